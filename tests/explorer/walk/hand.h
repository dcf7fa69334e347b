#pragma once

// The user's hand: mouse presses and keys that go through the window system
// as a user's do. A press lands on whatever the window shows at its point
// (a control covered by another gets nothing), a window the user has not
// brought forward does not take it, a modal window keeps it from the
// windows behind; keys go to the window in front, which hands them to its
// focused control or to its open popup, and its shortcuts see them first.

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <Qt>
#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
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
// The chain of menus from the menu bar down to item: the menu bar's item
// first, item last; empty when item hangs from no menu bar.
QList<QAction*> menuPath(QAction* item);

// The user working the program's windows with the hand above: a window
// brought forward before anything in it is pressed, a menu item chosen
// through the menu bar, a drop-down entry through its button's arrow, a
// list scrolled with its scroll bar until the row shows. Each tells, through
// note, what it does beyond the press itself and what kept it from its aim;
// each returns whether it reached what it was for.
class User {
public:
    using Note = std::function<void(const QString&)>;
    explicit User(Note note);
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // A line told with the hand's own.
    void note(const QString& line) const { note_(line); }

    // The window that holds control brought in front as a user does: its
    // top-level window activated, its child window's title clicked (or,
    // hidden, the window chosen from the window menu).
    bool bringForward(QWidget* control);
    // A press on control, its window brought forward first.
    bool click(QWidget* control, Press how = Press::Click, std::optional<QPoint> at = {});
    // A button pressed on its face: a tool button with a drop-down arrow
    // beside the arrow.
    bool pressButton(QAbstractButton* button);
    // Whether the keys go to box now (it has the focus), told when they do
    // not.
    bool keysGoTo(QWidget* box);
    // A menu of the menu bar opened by a click on its title, then the item
    // next chooses in each menu that opens clicked, until one that opens no
    // menu.
    bool chooseFromMenuBar(QAction* top, const std::function<QAction*(QMenu*)>& next);
    // A main window's menu item chosen through the menu bar, or by its
    // shortcut.
    bool chooseMenuItem(QAction* item);
    bool pressShortcut(QAction* item);
    // A tool button's drop-down menu opened by its arrow, then entry clicked
    // in it (closed with Escape when entry is null).
    bool useDropDown(QToolButton* button, QAction* entry);
    // A list box opened by a click, then its item that reads text reached
    // with the arrow keys and taken with Enter.
    bool chooseIn(QComboBox* box, const QString& text);
    // A page of a scroll bar's groove clicked, forward or back.
    bool scrollAPage(QWidget* scrollBar, bool forward);
    // The cell of view at index pressed, the list first scrolled with its
    // scroll bars until the cell shows.
    bool pressCell(QAbstractItemView* view, const QModelIndex& index, Press how = Press::Click);
    // A child window closed with the close button of its title bar, brought
    // forward first.
    bool closeFrame(QMdiSubWindow* frame);

private:
    void popupPoll();

    Note note_;
    // What the user does in a drop-down menu that runs its own loop, done
    // from a timer once the menu shows.
    std::function<void(QMenu*)> popupChoice_;
    int popupPolls_ = 0;
    QTimer popupTimer_;
};

} // namespace explorer::hand
