#pragma once

// The user's hand: mouse presses and keys that go through the window system
// as a user's do. A press lands on whatever the window shows at its point
// (a control covered by another gets nothing), a window the user has not
// brought forward does not take it, a modal window keeps it from the
// windows behind; keys go to the window in front, which hands them to its
// focused control or to its open popup, and its shortcuts see them first.

#include <QPoint>
#include <QRect>
#include <Qt>
#include <functional>
#include <optional>

class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QAction;
class QString;
class QToolButton;
class QWidget;
class QWindow;

namespace explorer::hand {

// A point of control where a press would land on it (or on a control inside
// it): the one asked for when it does, else its middle or another point of
// its face; none when control is hidden, disabled, or covered wherever it
// shows.
std::optional<QPoint> pressPoint(const QWidget* control, std::optional<QPoint> preferred = {});

enum class Press { Click, DoubleClick, RightClick };

// The press at point of control (in its coordinates): the pointer moved
// there, then pressed and released. False, with nothing sent, when the press
// would not land on control.
bool press(QWidget* control, QPoint point, Press how = Press::Click);
// The button held down at point, and let go.
bool pressDown(QWidget* control, QPoint point);
void letGo(QWidget* control, QPoint point);

// Where keys go now: the open popup's focused control or the popup, else
// the focused control of the window in front.
QWidget* keyReceiver();
// A key pressed and released, with modifiers and the text it types.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of text typed as its key.
void type(const QString& text);

// The title bar of a child window's frame and its close button, in the
// frame's coordinates (empty when the frame shows no title).
QRect titleBar(const QMdiSubWindow* frame);
QRect closeButton(const QMdiSubWindow* frame);
// The arrow of a tool button with a drop-down menu, in its coordinates.
QRect dropDownArrow(const QToolButton* button);
// The groove of a scroll bar after (forward) or before its handle.
QRect scrollPage(const QWidget* scrollBar, bool forward);

// The popups open, closed with Escape as a user does (at most a few).
void closePopups();

// Waits (events running) until ready holds or about a second passes.
bool waitFor(const std::function<bool()>& ready);

// Whether a menu item can be reached from the menu bar: it and every menu
// above it shown and enabled.
bool reachable(QAction* action);

} // namespace explorer::hand
