#pragma once

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

// The hourglass over the whole program while a step keeps the user waiting;
// the arrow comes back when the step ends, however it ends. While no window
// of the program is on the screen (the main window building itself at the
// start) there is nothing for it to show over, and it is not set: setting it
// reads the cursor theme, a good part of what the start costs.
class WaitCursor {
public:
    WaitCursor() : shown_(anyWindowShown())
    {
        if (shown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown_)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    static bool anyWindowShown()
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (const QWindow* window : windows)
            if (window->isVisible())
                return true;
        return false;
    }

    bool shown_;
};
