#include "core/wholefigures.h"

#include "platform/widgets/figuretext.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace core {

namespace {

// The margin a text box keeps each side of its text, and the room its cursor
// takes after it: a text wider than the rest scrolls.
constexpr int TextMargin = 2;
constexpr int CursorRoom = 2;

// The width a box has for its text.
int textRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).width() - 2 * TextMargin - CursorRoom;
}

// Keeps its box's font fitted to the figure it shows. It lives as a child of
// the box and goes with it.
class FigureFitter : public QObject {
public:
    explicit FigureFitter(QLineEdit* box) : QObject(box), box_(box), own_(box->font())
    {
        setObjectName(QStringLiteral("figureFitter"));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { fit(); });
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && !fitting_) {
            own_ = box_->font();   // the window gave the box a font of its own
            fit();
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange) {
            fit();
        }
        return false;
    }

private:
    void fit()
    {
        const QFont wanted = widgets::fontToFit(own_, box_->text(), textRoom(box_));
        if (wanted == box_->font())
            return;
        fitting_ = true;
        box_->setFont(wanted);
        fitting_ = false;
    }

    QLineEdit* box_;
    QFont own_;
    bool fitting_ = false;
};

} // namespace

void showFiguresWhole(QLineEdit* box)
{
    if (!box->findChild<FigureFitter*>(QStringLiteral("figureFitter"), Qt::FindDirectChildrenOnly))
        new FigureFitter(box);
}

} // namespace core
