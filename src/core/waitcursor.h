#pragma once

#include <QApplication>
#include <QCursor>

// The hourglass over the whole program while a step keeps the user waiting;
// the arrow comes back when the step ends, however it ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
