#include "core/dialogkeys.h"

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
    DialogKeys(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
        : QObject(window), window_(window), default_(defaultButton), cancel_(cancelButton)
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
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<QPushButton*>(window_->focusWidget());
            return press(focused ? focused : default_.data());
        }
        if (key->key() == Qt::Key_Escape)
            return press(cancel_.data());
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
    QPointer<QAbstractButton> default_;
    QPointer<QAbstractButton> cancel_;
};

} // namespace

void setDialogButtons(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    new DialogKeys(window, defaultButton, cancelButton);
}

} // namespace core
