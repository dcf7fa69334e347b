#include "core/captionbox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace core {

namespace {

// Brings the box's start back into sight when it is shown and around its
// focus changes.
class StartInSight : public QObject {
public:
    explicit StartInSight(QLineEdit* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        // A text set while the user was in another window (a list that
        // chose a party) replaces what the cursor stood in.
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!box_->hasFocus())
                away_ = false;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::Paint) {
            // A text set by the program while the user is elsewhere in the
            // window (a search filling it, a record loaded, its signals
            // blocked or not): the line edit put its cursor at the end and
            // would show the tail. The box the user is in, or left for another
            // window or a popup, keeps its cursor.
            if (!box_->hasFocus() && !away_ && box_->cursorPosition() != 0)
                box_->setCursorPosition(0);
        } else if (event->type() == QEvent::FocusIn) {
            away_ = false;
            // The box selects its whole text as the focus arrives, after this
            // filter: the same selection then runs back to the start.
            QTimer::singleShot(0, box_, [box = box_] {
                const int length = int(box->text().size());
                if (box->hasFocus() && length > 0 && box->selectionLength() == length)
                    box->setSelection(length, -length);
            });
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking the focus leaves the box as it
            // is, as the box itself does; any other leaving brings it home.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            away_ = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            if (!away_)
                box_->setCursorPosition(0);
        }
        return false;
    }

private:
    QLineEdit* box_;
    bool away_ = false;   // the focus went to another window or a popup
};

} // namespace

void showFromStart(QLineEdit* box)
{
    static const char* const kept = "captionFromStart";
    if (box->property(kept).toBool())
        return;
    new StartInSight(box);
    box->setProperty(kept, true);
    box->setCursorPosition(0);
}

void showCaption(QLineEdit* box, const QString& caption)
{
    showFromStart(box);
    box->setText(caption);
    box->setCursorPosition(0);
}

} // namespace core
