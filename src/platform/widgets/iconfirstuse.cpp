/*
 * Puts off making an icon until it is painted, measured or asked for a picture: those calls go
 * through made(), which runs the maker once, keeps its icon and lets that icon answer.
 */
#include "iconfirstuse.h"

#include <QIconEngine>
#include <QPainter>

namespace widgets {

namespace {

class OnFirstUse : public QIconEngine {
public:
    explicit OnFirstUse(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }
    // A clone taken before first use copies make_ and runs it for itself; a later one shares the
    // finished icon.
    QIconEngine* clone() const override { return new OnFirstUse(*this); }
    QString key() const override { return QStringLiteral("OnFirstUse"); }

private:
    OnFirstUse(const OnFirstUse&) = default;

    const QIcon& made()
    {
        // make_ is emptied before the maker runs, so a maker that comes back here gets the still
        // null icon instead of recursing, and one that throws is not run again.
        if (make_) {
            const std::function<QIcon()> make = std::move(make_);
            make_ = nullptr;
            icon_ = make();
        }
        return icon_;
    }

    std::function<QIcon()> make_;   // empty once made
    QIcon icon_;
};

} // namespace

QIcon iconOnFirstUse(std::function<QIcon()> make)
{
    return QIcon(new OnFirstUse(std::move(make)));
}

} // namespace widgets
