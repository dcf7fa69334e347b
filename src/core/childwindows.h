#pragma once

#include <functional>

class QWidget;

// The child windows of the main window's client area, as the list and editor
// windows move them: which one is active, sending one behind the others or
// bringing it to the front, showing a new one beside another, closing one.
// A window that is not a child window (no client area around it) has no
// window underneath and moves nowhere.
namespace childwindows {

// The active child window of the client area window lives in; nullptr when
// window is not a child window or none is active.
QWidget* active(const QWidget* window);

// Sends window behind every other child window, so that the one that was
// under it becomes the active one.
void sendBehind(QWidget* window);

// Brings window in front of the others and makes it the active one.
void bringToFront(QWidget* window);

// Shows window as a child window of the client area beside lives in (a
// plain window when beside is not a child window); the window is destroyed
// when it closes.
void showBeside(QWidget* window, const QWidget* beside);

// Runs activated whenever window becomes the active child window, from now
// on, and at once when it is the active one already; a window that is not a
// child window counts as activated now. Call it when the window is shown.
void followActivation(QWidget* window, std::function<void()> activated);

// Closes window as the user would (its closing runs and may refuse); true
// when it closed.
bool close(QWidget* window);

} // namespace childwindows
