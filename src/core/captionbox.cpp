#include "core/captionbox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace core {

namespace {

// Brings the box's start back into sight around its focus changes.
class StartInSight : public QObject {
public:
    explicit StartInSight(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::FocusIn) {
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
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                box_->setCursorPosition(0);
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void showCaption(QLineEdit* box, const QString& caption)
{
    static const char* const kept = "captionFromStart";
    if (!box->property(kept).toBool()) {
        new StartInSight(box);
        box->setProperty(kept, true);
    }
    box->setText(caption);
    box->setCursorPosition(0);
}

} // namespace core
