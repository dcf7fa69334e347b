#include "core/altkeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace core {

void AltKeys::add(int key, std::function<void()> action)
{
    shortcuts_.append(Shortcut{key, std::move(action)});
}

void AltKeys::watch(QWidget* window)
{
    window->installEventFilter(this);
    for (QWidget* control : window->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool AltKeys::isShortcut(const QKeyEvent* key)
{
    const Shortcut* shortcut = find(key);
    pressed_ = shortcut ? shortcut->key : 0;
    return shortcut != nullptr;
}

bool AltKeys::keyUp(const QKeyEvent* key)
{
    const Shortcut* shortcut = find(key);
    if (key->key() == pressed_) {
        shortcut = findKey(pressed_);
        pressed_ = 0;
    }
    if (shortcut)
        shortcut->action();
    return shortcut != nullptr;
}

// A text box takes the release of a key too, so the window would not see it:
// both halves of a shortcut stop at the first control that has them. The
// window claims its keys before any shortcut of the main window (the letter
// of a menu, even of a hidden one) can take them.
bool AltKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && find(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        return isShortcut(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease)
        return keyUp(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

const AltKeys::Shortcut* AltKeys::find(const QKeyEvent* key) const
{
    // The keypad flag says only where the key is.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    return findKey(key->key());
}

const AltKeys::Shortcut* AltKeys::findKey(int key) const
{
    for (const Shortcut& shortcut : shortcuts_)
        if (shortcut.key == key)
            return &shortcut;
    return nullptr;
}

} // namespace core
