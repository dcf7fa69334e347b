#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// A window's Alt keys: Alt (and no other modifier) with a letter runs the
// window's procedure for it when the key is released. The key's press is
// swallowed, wherever the focus is, so that the box with the focus does not
// take the letter: a shortcut acts and types nothing.
namespace core {

class AltKeys : public QObject {
public:
    using QObject::QObject;

    void add(int key, std::function<void()> action);
    // Takes the keys of window and of every control in it, before they do.
    // A window that sees its controls' keys itself asks the two below.
    void watch(QWidget* window);

    // True for the press of one of the keys: the window swallows it.
    bool isShortcut(const QKeyEvent* key);
    // Runs the key's procedure on its release; true when it was one of them.
    // A key pressed with Alt counts when released after Alt, as fast fingers do.
    bool keyUp(const QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shortcut {
        int key;
        std::function<void()> action;
    };
    const Shortcut* find(const QKeyEvent* key) const;
    const Shortcut* findKey(int key) const;
    QList<Shortcut> shortcuts_;
    int pressed_ = 0;   // the shortcut's key whose press was swallowed
};

} // namespace core
