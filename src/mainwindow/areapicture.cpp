#include "mainwindow/areapicture.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The client area's own picture, drawn to the area's size (a picture of one
// size repeated over a larger area would show its seams): a lavender lightest
// at the top left that darkens towards the bottom right, with three pale
// sheets of paper overlapping on the right. The area shows it at the first
// paint, so it is drawn cheaply. The colour follows x/Width + y/Height only:
// every row is a stretch of one strip of the gradient, shifted by
// y*Width/Height pixels (to the nearest pixel, a shade the eye cannot tell).
// Each set of sheets that covers a stretch gives its own strip, the sheets
// laid on it in their order; a paint copies the exposed rows stretch by
// stretch from those strips straight onto the area, with no whole picture
// made in between (a window's worth of fresh memory cost the start more
// than the copy itself).
class AreaBackground {
public:
    explicit AreaBackground(const QSize& size) : size_(size)
    {
        if (size.isEmpty())
            return;
        const int width = size.width();
        const int height = size.height();
        QColor grey[Sheets];
        for (int i = 0; i < Sheets; ++i) {
            const QPoint topLeft(int(std::ceil((0.56 + 0.03 * i) * width)),
                                 int(std::ceil((0.22 + 0.04 * i) * height)));
            const QPoint bottomRight(int((0.80 + 0.03 * i) * width), int((0.74 + 0.04 * i) * height));
            sheet_[i] = QRect(topLeft, bottomRight);
            // Each sheet lets 55% of what is below show through its grey.
            const int shade = 248 - 6 * i;
            grey[i] = QColor(shade, shade, shade, 115);
        }
        // strips_[set]: the gradient under the sheets of the set (bit i:
        // sheet i). The colour is at its darkest from x/Width + y/Height =
        // 1.6 on. The gradient is worked out once, and the sheets laid on
        // copies of it.
        strips_[0] = QImage(2 * width, 1, QImage::Format_RGB32);
        {
            QPainter painter(&strips_[0]);
            QLinearGradient gradient(0, 0, 1.6 * width, 0);
            gradient.setColorAt(0, QColor(240, 235, 246));
            gradient.setColorAt(1, QColor(210, 201, 224));
            painter.fillRect(strips_[0].rect(), gradient);
        }
        for (int set = 1; set < (1 << Sheets); ++set) {
            strips_[set] = strips_[0].copy();
            QPainter painter(&strips_[set]);
            for (int i = 0; i < Sheets; ++i)
                if (set & (1 << i))
                    painter.fillRect(strips_[set].rect(), grey[i]);
        }
    }

    const QSize& size() const { return size_; }

    // Draws the part of the picture inside exposed.
    void draw(QPainter& painter, const QRect& exposed) const
    {
        const QRect area = exposed & QRect(QPoint(0, 0), size_);
        const int width = size_.width();
        const int height = size_.height();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int shift = (y * width + height / 2) / height;
            // The stretches of the row: its ends and the edges of the sheets on it.
            int edges[2 + 2 * Sheets] = {0, width};
            int count = 2;
            const auto addEdge = [&](int x) {   // kept in order as they come
                int at = count++;
                for (; at > 0 && edges[at - 1] > x; --at)
                    edges[at] = edges[at - 1];
                edges[at] = x;
            };
            for (const QRect& r : sheet_)
                if (y >= r.top() && y <= r.bottom()) {
                    addEdge(r.left());
                    addEdge(r.right() + 1);
                }
            for (int e = 0; e + 1 < count; ++e) {
                const int from = std::max(edges[e], area.left());
                const int to = std::min(edges[e + 1], area.right() + 1);
                if (from >= to)
                    continue;
                int set = 0;
                for (int i = 0; i < Sheets; ++i)
                    if (sheet_[i].contains(from, y))
                        set |= 1 << i;
                painter.drawImage(QPoint(from, y), strips_[set], QRect(shift + from, 0, to - from, 1));
            }
        }
    }

private:
    static constexpr int Sheets = 3;
    QSize size_;
    QRect sheet_[Sheets];
    QImage strips_[1 << Sheets];
};

// Draws the picture on the area's viewport, the exposed part only, made
// again each time the area changes size. The area's own background stays
// empty: a picture set as the area's brush is filled in as a pattern, which
// on a whole window costs the start several times what a plain copy of the
// same pixels costs.
class AreaPicture : public QObject {
public:
    explicit AreaPicture(QMdiArea* area) : QObject(area), viewport_(area->viewport())
    {
        area->setBackground(Qt::NoBrush);
        viewport_->installEventFilter(this);
    }

protected:
    // The viewport is kept apart from the area: while the area is being
    // destroyed its viewport still sends events, and the area can no longer
    // be asked for it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != viewport_ || event->type() != QEvent::Paint)
            return false;
        // Drawn before the area paints its (empty) background and its windows' frames.
        if (!background_ || background_->size() != viewport_->size())
            background_ = std::make_unique<AreaBackground>(viewport_->size());
        QPainter painter(viewport_);
        background_->draw(painter, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

private:
    QWidget* viewport_;
    std::unique_ptr<AreaBackground> background_;
};

} // namespace

void showAreaPicture(QMdiArea* area)
{
    new AreaPicture(area);
}
