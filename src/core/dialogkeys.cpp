/*
 * Gives a window its Enter and Escape handling through an event filter. Both setters create the
 * filter as a child of the window, so Qt deletes it with the window and the caller holds nothing.
 * A key press that the focused control leaves unaccepted travels up to the window, where the
 * filter presses a button, closes the window or lets the key pass.
 */
#include "core/dialogkeys.h"

#include "core/childwindows.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace core {

namespace {

// Sees the keys that no control of the window took for itself.
class DialogKeys : public QObject {
public:
    DialogKeys(QWidget* window, bool enter, QAbstractButton* defaultButton, EscapeKey escape)
        : QObject(window), window_(window), enter_(enter), default_(defaultButton), escape_(escape)
    {
        window->installEventFilter(this);
        if (auto* push = qobject_cast<QPushButton*>(defaultButton))
            push->setDefault(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter or
        // Ctrl+Escape still goes on to the window.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (enter_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            auto* focused = qobject_cast<QPushButton*>(window_->focusWidget());
            // A focused push button that is disabled does not fall back to the default button:
            // press returns false and the key passes on.
            return press(focused ? focused : default_.data());
        }
        if (escape_ == EscapeKey::Closes && key->key() == Qt::Key_Escape) {
            // The close box's own path: a child window closes through its
            // frame, any other window by itself.
            childwindows::close(window_);
            // The key counts as handled even when the window refuses to close, so the window's own
            // Escape handling does not run afterwards.
            return true;
        }
        return false;
    }

private:
    static bool press(QAbstractButton* button)
    {
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }

    QWidget* window_;
    bool enter_;
    // Becomes null when the button is destroyed before the window, and press then does nothing.
    QPointer<QAbstractButton> default_;
    EscapeKey escape_;
};

} // namespace

void setDialogButtons(QWidget* window, QAbstractButton* defaultButton, EscapeKey escape)
{
    new DialogKeys(window, true, defaultButton, escape);
}

void closeOnEscape(QWidget* window)
{
    new DialogKeys(window, false, nullptr, EscapeKey::Closes);
}

} // namespace core
