#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The child windows of the main window's client area as a list window
// handles its editor: showing a new one beside another, following its
// activations, closing it as the user would.
namespace childwindows {

// window lives in the client area, in a frame of its own.
bool isChild(const QWidget* window);

// Closing a child window destroys it, or only hides it (a window the main
// window keeps for the next opening).
enum class Closing { Destroys, Hides };

// window lays its controls out again whenever its size changes (a list whose
// grid follows the window): its frame may be maximised. Every other child
// window keeps the layout it was designed with, so its frame offers no
// maximise and stays normal even when the area would show it maximised
// (after a maximised window): its controls stay inside its frame. Call it
// when the window is made, before it is framed.
void followsItsSize(QWidget* window);

// The frame of window in area, made (not shown) when the window has none yet.
// The frame goes around the size the window's load gave it and stands where
// its load placed it; a window its load placed nowhere stands where the area
// puts a new frame.
QMdiSubWindow* frameIn(QMdiArea* area, QWidget* window, Closing closing = Closing::Destroys);

// Shows window as a child window of area, in its frame (made as frameIn
// makes it), and makes it the active child window. The frame is placed
// before it shows, so that a placement the window restores at its first show
// holds. Wherever it was placed (by its load, by the area beside the other
// windows, by the place it restores), the frame then stands wholly inside
// the area: moved in, and at the area's top-left when larger than the area;
// the same whenever it comes back to normal from minimised or maximised.
void show(QMdiArea* area, QWidget* window, Closing closing = Closing::Destroys);

// Shows window as a child window of the client area beside lives in (a
// plain window when beside is not a child window); the window is destroyed
// when it closes.
void showBeside(QWidget* window, const QWidget* beside);

// Runs activated whenever window becomes the active child window, from now
// on, and at once when it is the active one already; a window that is not a
// child window counts as activated now. Call it when the window is shown.
void followActivation(QWidget* window, std::function<void()> activated);

// The same from the window's first show, when it already stands in its frame
// if it is a child window: shown runs then, once, before the activations are
// followed. Call it once, when the window is made.
void followActivationFromFirstShow(QWidget* window, std::function<void()> activated,
                                   std::function<void()> shown = {});

// Runs task once, at the window's first show, when a child window already
// stands in its frame. Call it once, when the window is made.
void atFirstShow(QWidget* window, std::function<void()> task);

// Hides window as its own cancel does: with its frame when it is a child
// window, so that no empty frame stays behind in the client area.
void hide(QWidget* window);

// Closes window as the user would (its closing runs and may refuse); true
// when it closed.
bool close(QWidget* window);

} // namespace childwindows
