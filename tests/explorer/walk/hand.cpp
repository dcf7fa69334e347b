/*
 * Plays a user's mouse and keyboard against live Qt windows by sending QTest events to the native
 * window that would get them. The free functions find a point of a widget that is neither covered
 * nor blocked by a popup or modal window, map it into its window and send the press there. User
 * builds whole gestures on them: it brings the window and its MDI frame forward, then clicks,
 * walks menus, scrolls a cell into sight or closes a frame. Handlers run while events are sent and
 * may delete widgets, so QPointer guards are tested again afterwards. A true result mostly says
 * that the input went out, not that the program acted on it.
 */
#include "explorer/walk/hand.h"

#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenuBar>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTitleBar>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace explorer::hand {

namespace {

// Whether a press at point of control (in its coordinates) would reach it:
// the window's control at that point is control or one inside it.
bool landsOn(const QWidget* control, QPoint point)
{
    if (!control->rect().contains(point))
        return false;
    const QWidget* top = control->window();
    const QPoint inTop = control->mapTo(top, point);
    if (!top->rect().contains(inTop))
        return false;
    const QWidget* at = top->childAt(inTop);
    // childAt gives null where no child covers the point; there the press goes to the window
    // itself.
    if (!at)
        at = top;
    return at == control || control->isAncestorOf(at);
}

// Whether the window of control takes the user's presses now: no modal
// window keeps them from it.
bool takesPresses(const QWidget* control)
{
    const QWidget* top = control->window();
    // A popup takes presses even while a modal window is open, so this test comes before the modal
    // one.
    if (top->windowType() == Qt::Popup)
        return true;
    // An open popup grabs the mouse, so a press meant for another window would go to the popup
    // instead.
    if (const QWidget* popup = QApplication::activePopupWidget(); popup && popup != top)
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == top;
}

// The native window that QTest sends to; null as long as the top-level widget has none.
QWindow* windowOf(const QWidget* control)
{
    const QWidget* top = control->window();
    return top ? top->windowHandle() : nullptr;
}

// The window that keys go to: an open popup's, else the one with the focus.
QWindow* keyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active->windowHandle();
    return nullptr;
}

// The pointer moved onto point of window, coming from beside it: a control
// that tracks what the pointer hovers (a title bar's buttons) sees it arrive
// also where the pointer already stood, after the window under it changed.
void pointAt(QWindow* window, QPoint point)
{
    // The first move already runs handlers, which may close the window before the second one.
    QPointer<QWindow> guard(window);
    // The detour stays inside the left edge: x 40 is reached from 39, x 0 from 1.
    QTest::mouseMove(window, point + QPoint(point.x() > 0 ? -1 : 1, 0));
    if (guard)
        QTest::mouseMove(window, point);
}

// Describes the frame's title bar to its style, so that the style computes the places of the
// title's parts for this frame's flags and state.
QStyleOptionTitleBar titleOptions(const QMdiSubWindow* frame)
{
    QStyleOptionTitleBar options;
    options.initFrom(frame);
    options.text = frame->windowTitle();
    options.titleBarFlags = frame->windowFlags();
    options.titleBarState = int(frame->windowState());
    if (frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame) {
        options.state |= QStyle::State_Active;
        options.titleBarState |= QStyle::State_Active;
    }
    // Comes last, because the style is asked for the height with the options filled in above. The
    // rect is in frame coordinates and spans the full width.
    options.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, frame));
    return options;
}

} // namespace

// Gives a point, in control's coordinates, where a press would reach it now, or nothing when it is
// null, hidden, disabled or blocked. A preferred point is taken or refused as it stands; no other
// point is tried in its place.
std::optional<QPoint> pressPoint(const QWidget* control, std::optional<QPoint> preferred)
{
    if (!control || !control->isVisible() || !control->isEnabled() || !windowOf(control) || !takesPresses(control))
        return std::nullopt;
    if (preferred)
        return landsOn(control, *preferred) ? preferred : std::nullopt;
    const QRect face = control->rect();
    if (landsOn(control, face.center()))
        return face.center();
    // The centre is covered: try the middles of a three by three grid, row by row from the top
    // left. A face 60 wide and 30 high gives x 10, 30, 50 and y 5, 15, 25.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QPoint point(face.width() * (2 * column + 1) / 6, face.height() * (2 * row + 1) / 6);
            if (landsOn(control, point))
                return point;
        }
    return std::nullopt;
}

// Presses the left button and leaves it held; letGo is the other half. The two are separate for
// controls that open a menu inside the press, as useDropDown needs. control must not be null.
bool pressDown(QWidget* control, QPoint point)
{
    QPointer<QWindow> window = windowOf(control);
    if (!pressPoint(control, point) || !window)
        return false;
    // Mapped before the pointer moves, because the move can delete control.
    const QPoint inWindow = control->mapTo(control->window(), point);
    pointAt(window, inWindow);
    if (!window)
        return false;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    return true;
}

// Does not ask pressPoint: the release must follow its press even when a popup, a modal window or
// a disabled state now keeps presses from control.
void letGo(QWidget* control, QPoint point)
{
    QPointer<QWidget> guard(control);
    QPointer<QWindow> window = control ? windowOf(control) : nullptr;
    if (!guard || !window)
        return;
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, control->mapTo(control->window(), point));
}

// Sends the whole gesture at point and returns false only when nothing was sent. control must not
// be null; the window is not brought forward here, which is the task of User::click.
bool press(QWidget* control, QPoint point, Press how)
{
    QPointer<QWindow> window = windowOf(control);
    if (!pressPoint(control, point) || !window)
        return false;
    const QPoint inWindow = control->mapTo(control->window(), point);
    pointAt(window, inWindow);
    // The pointer's arrival alone closed the window; the input had its effect, so this counts as
    // pressed.
    if (!window)
        return true;
    switch (how) {
    case Press::Click:
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        // A handler of the press may have destroyed the window, and then there is nothing to
        // release on.
        if (window)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        break;
    case Press::DoubleClick:
        // mouseDClick sends its own presses and releases.
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        break;
    case Press::RightClick:
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, inWindow);
        if (window)
            QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, inWindow);
        break;
    }
    return true;
}

// The widget that the next key would reach, in the order Qt decides it: a keyboard grabber, an
// open popup, the focus widget, then the active window. Null when there is none of them.
QWidget* keyReceiver()
{
    if (QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Without a window to receive it the key is dropped silently.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = keyWindow())
        QTest::keyClick(window, key, modifiers);
}

void type(const QString& text)
{
    // One key per character, with its text: the key code of a printable
    // ASCII character is its upper-case code, any other letter has none.
    for (const QChar c : text) {
        // Asked anew for each character, since the one before may have opened or closed a window.
        QWindow* window = keyWindow();
        if (!window)
            return;
        const char16_t u = c.unicode();
        // So 'a' (0x61) becomes Key_A (0x41), '5' stays Key_5, and 'é' goes out as Key_unknown
        // with only its text.
        const Qt::Key code = u == u'\t'                ? Qt::Key_Tab
                             : u >= 0x20 && u < 0x7f ? Qt::Key(QChar(u).toUpper().unicode())
                                                     : Qt::Key_unknown;
        // No Shift for capitals: the text carries the case.
        QTest::sendKeyEvent(QTest::Click, window, code, QString(c), Qt::NoModifier);
    }
}

// Empty for a null or maximized frame, which bringForward takes as a sign to use the window menu
// instead.
QRect titleBar(const QMdiSubWindow* frame)
{
    if (!frame || frame->isMaximized())
        return {};
    return titleOptions(frame).rect;
}

QRect closeButton(const QMdiSubWindow* frame)
{
    if (!frame || frame->isMaximized())
        return {};
    const QStyleOptionTitleBar options = titleOptions(frame);
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &options, QStyle::SC_TitleBarCloseButton, frame);
}

// The arrow's part of the button in button coordinates. The options claim a separate arrow
// whatever the button's popup mode is, so callers check for MenuButtonPopup first.
QRect dropDownArrow(const QToolButton* button)
{
    QStyleOptionToolButton options;
    options.initFrom(button);
    options.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    options.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    options.toolButtonStyle = button->toolButtonStyle();
    options.iconSize = button->iconSize();
    options.icon = button->icon();
    options.arrowType = button->arrowType();
    options.rect = button->rect();
    return button->style()->subControlRect(QStyle::CC_ToolButton, &options, QStyle::SC_ToolButtonMenu, button);
}

// The stretch of the groove on one side of the slider, where a click moves by a page. It is empty
// for a widget that is no scroll bar and shrinks to nothing as the slider nears that end, so it
// must be computed anew after each page.
QRect scrollPage(const QWidget* scrollBar, bool forward)
{
    const auto* bar = qobject_cast<const QScrollBar*>(scrollBar);
    if (!bar)
        return {};
    QStyleOptionSlider options;
    options.initFrom(bar);
    options.subControls = QStyle::SC_All;
    options.orientation = bar->orientation();
    // initFrom knows nothing of the orientation, so the state flag is set here.
    if (bar->orientation() == Qt::Horizontal)
        options.state |= QStyle::State_Horizontal;
    options.minimum = bar->minimum();
    options.maximum = bar->maximum();
    options.sliderPosition = bar->sliderPosition();
    options.sliderValue = bar->value();
    options.singleStep = bar->singleStep();
    options.pageStep = bar->pageStep();
    options.upsideDown = bar->invertedAppearance();
    options.rect = bar->rect();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &options,
                                        forward ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage, bar);
}

// Closes nested popups from the innermost outwards, at most six, so a popup that refuses to go
// cannot hold the loop.
void closePopups()
{
    for (int i = 0; i < 6; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        key(Qt::Key_Escape);
        // Escape may have deleted popup, so the pointer is compared first and used only if it is
        // still the active one.
        if (QApplication::activePopupWidget() == popup && popup->isVisible())
            popup->close();
    }
}

// Runs the event loop until ready holds, for at most a second; objects that ready looks at can be
// deleted meanwhile.
bool waitFor(const std::function<bool()>& ready)
{
    return QTest::qWaitFor(ready, 1000);
}

// Whether a user could get to action through the menu bar: climbs from the action to its menu, to
// that menu's own action and so on, and each must be visible and enabled. The limit of eight
// levels ends the climb even if menus contain each other.
bool reachable(QAction* action)
{
    for (int depth = 0; action && depth < 8; ++depth) {
        if (!action->isVisible() || !action->isEnabled())
            return false;
        QMenu* container = nullptr;
        // A menu bar ends the climb at once; among several menus the last one listed is followed.
        for (QObject* object : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object))
                container = menu;
            else if (qobject_cast<QMenuBar*>(object))
                return true;
        if (!container)
            return false;
        action = container->menuAction();
    }
    return false;
}

// Climbs as reachable does, but without looking at visibility or enabling. The result runs from
// the menu bar's title to item, for example title, submenu, item; it is empty when no menu bar is
// reached within eight levels.
QList<QAction*> menuPath(QAction* item)
{
    QList<QAction*> path;
    for (QAction* action = item; action && path.size() < 8;) {
        path.prepend(action);
        QMenu* container = nullptr;
        for (QObject* object : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object))
                container = menu;
            else if (qobject_cast<QMenuBar*>(object))
                return path;
        if (!container)
            return {};
        action = container->menuAction();
    }
    return {};
}

namespace {

// The nearest MDI frame around control, or control itself if it is one; null outside the MDI area.
QMdiSubWindow* frameOf(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget))
            return frame;
    return nullptr;
}

QString nameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("none");
}

} // namespace

User::User(Note note) : note_(std::move(note))
{
    popupTimer_.setInterval(10);
    // The lambda holds this, so the User must stay in place while the timer can fire.
    QObject::connect(&popupTimer_, &QTimer::timeout, [this] { popupPoll(); });
}

// Works in two stages: first the top-level window is activated, then, within the main window, the
// MDI frame around control. It runs events, so callers must check that control still exists
// afterwards.
bool User::bringForward(QWidget* control)
{
    if (!control)
        return false;
    QWidget* top = control->window();
    // An open popup is in front already.
    if (top->windowType() == Qt::Popup)
        return true;
    if (QApplication::activeWindow() != top) {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top)
            return false;
        // As a click on its title: the window system activates it, also
        // when a window it owns (the help) is the active one.
        note_(QStringLiteral("  %1 brought forward").arg(top->objectName()));
        if (QWindow* handle = top->windowHandle())
            handle->requestActivate();
        static_cast<void>(QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 1000));
        if (QApplication::activeWindow() != top) {
            note_(QStringLiteral("  (%1 does not come forward: %2 stays in front)")
                      .arg(top->objectName(), nameOf(QApplication::activeWindow())));
            return false;
        }
    }
    MDIForm1* main = MDIForm1::instance();
    QMdiSubWindow* frame = main && top == main ? frameOf(control) : nullptr;
    if (!frame || main->mdiArea->activeSubWindow() == frame)
        return true;
    // Taken now, because the frame may be gone by the time the last note is written.
    const QString name = frame->widget() ? frame->widget()->objectName() : QStringLiteral("?");
    const QRect title = titleBar(frame);
    std::optional<QPoint> at;
    // A title 300 wide is tried at x 100, 150, 50 and 6, and the first uncovered point is kept. An
    // empty title leaves at unset.
    for (const int x : {title.width() / 3, title.width() / 2, title.width() / 6, 6}) {
        if (title.isEmpty() || at)
            break;
        at = pressPoint(frame, QPoint(x, title.center().y()));
    }
    QPointer<QMdiSubWindow> guard(frame);
    if (at) {
        note_(QStringLiteral("  click the title of %1").arg(name));
        press(frame, *at);
    } else if (QMenu* windows = main->menus().menu(QStringLiteral("mnuFinestra"))) {
        // Its title hidden behind other windows: chosen from the window menu.
        note_(QStringLiteral("  %1 chosen from the window menu").arg(name));
        // Counts the visible frames from 1, as the menu's entries are matched by number: the third
        // gives the prefix "&3 ". The space at its end keeps "&1 " from matching "&12 ".
        int number = 0;
        for (QMdiSubWindow* other : main->mdiArea->subWindowList()) {
            if (other->isHidden() || !other->widget())
                continue;
            ++number;
            if (other == frame)
                break;
        }
        const QString prefix = QStringLiteral("&%1 ").arg(number);
        // This calls bringForward again for the menu bar, which lies in no frame, so the recursion
        // ends there.
        chooseFromMenuBar(windows->menuAction(), [prefix](QMenu* menu) -> QAction* {
            for (QAction* item : menu->actions())
                if (item->property("childWindow").toBool() && item->text().startsWith(prefix))
                    return item;
            return nullptr;
        });
    }
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are carried out explicitly, so that guard tells whether the frame still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    main = MDIForm1::instance();
    if (!guard || (main && main->mdiArea->activeSubWindow() != guard)) {
        note_(QStringLiteral("  (%1 does not come forward)").arg(name));
        return false;
    }
    return true;
}

// Brings control forward, then presses it at the given point, or at one that pressPoint finds.
bool User::click(QWidget* control, Press how, std::optional<QPoint> at)
{
    QPointer<QWidget> guard(control);
    if (!control || !bringForward(control) || !guard)
        return false;
    const std::optional<QPoint> point = pressPoint(control, at);
    if (!point) {
        note_(QStringLiteral("  (nothing of it shows to press)"));
        return false;
    }
    return press(control, *point, how);
}

bool User::pressButton(QAbstractButton* button)
{
    if (!button)
        return false;
    // Beside the arrow, when it has one.
    std::optional<QPoint> at;
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup) {
        const QRect arrow = dropDownArrow(tool);
        // Halfway between the left edge and the arrow: an arrow starting at 40 gives x 20. At
        // least 1, so that the point stays inside the button.
        at = QPoint(std::max(1, arrow.left() / 2), tool->height() / 2);
    }
    return click(button, Press::Click, at);
}

bool User::keysGoTo(QWidget* box)
{
    QWidget* focus = keyReceiver();
    // A child with the focus counts too, such as the edit field inside a box.
    const bool inBox = box && focus && (focus == box || box->isAncestorOf(focus));
    if (!inBox) {
        const auto name = [](const QWidget* widget) {
            return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
        };
        note_(QStringLiteral("  (the box did not take the focus: the keys go to %1)")
                  .arg(focus ? name(focus->window()) + QLatin1Char('/') + name(focus) : QStringLiteral("nothing")));
    }
    return inBox;
}

// Opens top's menu and asks next, in each menu that opens, for the entry to press. An entry with a
// submenu leads one level deeper; one without ends the walk with true. On failure after opening,
// the popups are closed again.
bool User::chooseFromMenuBar(QAction* top, const std::function<QAction*(QMenu*)>& next)
{
    MDIForm1* main = MDIForm1::instance();
    QMenuBar* bar = main ? main->menuBar() : nullptr;
    if (!bar || !top || !top->menu())
        return false;
    const QRect title = bar->actionGeometry(top);
    if (title.isEmpty() || !bringForward(bar) || !click(bar, Press::Click, title.center())) {
        note_(QStringLiteral("  (the menu bar does not show %1)").arg(top->objectName()));
        return false;
    }
    QPointer<QMenu> menu(top->menu());
    for (int depth = 0; depth < 8; ++depth) {
        // The wait also ends when the menu is deleted, which the second test then tells apart from
        // an open one.
        if (!waitFor([&] { return !menu || menu->isVisible(); }) || !menu) {
            note_(QStringLiteral("  (the menu does not open)"));
            closePopups();
            return false;
        }
        QAction* item = next(menu);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            note_(QStringLiteral("  (the item is not there or grey once its menu opened)"));
            closePopups();
            return false;
        }
        // Read before the press, which may delete the item along with its menu.
        QPointer<QMenu> sub(item->menu());
        if (!press(menu, menu->actionGeometry(item).center())) {
            note_(QStringLiteral("  (the item does not show)"));
            closePopups();
            return false;
        }
        if (!sub)
            return true;
        menu = sub;
    }
    closePopups();
    return false;
}

bool User::chooseMenuItem(QAction* item)
{
    const QList<QAction*> path = menuPath(item);
    if (path.isEmpty())
        return false;
    int depth = 0;
    // The title, path[0], is pressed by chooseFromMenuBar, so the first menu is asked for path[1].
    // The reference to depth holds because all calls come before chooseFromMenuBar returns.
    return chooseFromMenuBar(path[0], [&depth, path](QMenu*) -> QAction* {
        ++depth;
        return depth < path.size() ? path[depth] : nullptr;
    });
}

bool User::pressShortcut(QAction* item)
{
    MDIForm1* main = MDIForm1::instance();
    const QKeySequence shortcut = item ? item->shortcut() : QKeySequence();
    // Bringing the menu bar forward activates the main window, where the keys are to arrive.
    if (shortcut.isEmpty() || !main || !bringForward(main->menuBar()))
        return false;
    note_(QStringLiteral("  by its shortcut ") + shortcut.toString());
    key(shortcut[0].key(), shortcut[0].keyboardModifiers());
    return true;
}

// Opens the button's menu and presses entry in it, or leaves with Escape when entry is missing,
// hidden or disabled. True says that a menu opened and was dealt with, so it covers the Escape
// case too.
bool User::useDropDown(QToolButton* button, QAction* entry)
{
    QPointer<QToolButton> guard(button);
    if (!button || !bringForward(button) || !guard)
        return false;
    // Without a separate arrow the whole button opens the menu.
    const QRect arrow = button->popupMode() == QToolButton::MenuButtonPopup ? dropDownArrow(button) : button->rect();
    const std::optional<QPoint> at = pressPoint(button, arrow.center());
    if (!at) {
        note_(QStringLiteral("  (its arrow does not show)"));
        return false;
    }
    // The menu runs its own loop while it is open: what the user chooses
    // in it is done from inside that loop.
    QPointer<QAction> target(entry);
    popupChoice_ = [this, target](QMenu* menu) {
        QPointer<QMenu> open(menu);
        if (target && target->isVisible() && target->isEnabled() && menu->actions().contains(target)) {
            note_(QStringLiteral("  choose ") + target->text());
            press(menu, menu->actionGeometry(target).center());
        } else {
            note_(QStringLiteral("  menu closed with Escape"));
            key(Qt::Key_Escape);
        }
        // A menu left open would keep pressDown from returning.
        if (open && open->isVisible())
            open->close();
    };
    popupPolls_ = 0;
    // Must start before the press: pressDown comes back only after the menu has closed, and until
    // then the timer is what acts.
    popupTimer_.start();
    const bool pressed = pressDown(button, *at);
    // popupPoll empties popupChoice_ when it finds the menu, so an empty one means that the choice
    // was made.
    const bool chosen = !popupChoice_;
    popupTimer_.stop();
    popupChoice_ = nullptr;
    if (pressed && guard)
        letGo(button, *at);
    if (pressed && !chosen)
        note_(QStringLiteral("  (no menu opened)"));
    return pressed && chosen;
}

void User::popupPoll()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->isVisible() && popupChoice_) {
        // Timer and choice are cleared before choose runs, since its events could otherwise bring
        // this method in a second time for the same menu.
        popupTimer_.stop();
        const std::function<void(QMenu*)> choose = std::move(popupChoice_);
        popupChoice_ = nullptr;
        // Gives up after 200 polls without a menu, about two seconds at 10 ms each.
        choose(menu);
    } else if (++popupPolls_ > 200) {
        popupTimer_.stop();
    }
}

// Picks the entry with the arrow keys as a user would, and reports whether the box really ended on
// it. False at once if no entry has this text.
bool User::chooseIn(QComboBox* box, const QString& text)
{
    QPointer<QComboBox> guard(box);
    const int wanted = box ? box->findText(text) : -1;
    if (wanted < 0 || !click(box) || !guard)
        return false;
    // The list opens under the box with its current item marked; the
    // arrows move the mark, Enter takes it. A list that does not open takes
    // the arrows itself.
    QAbstractItemView* list = guard->view();
    const bool open = list && list->isVisible() && QApplication::activePopupWidget() == list->window();
    if (!open)
        note_(QStringLiteral("  (its list does not open: the arrows go to the box)"));
    // The position to steer by: the list's mark while it is open, else the box's own entry.
    const auto at = [&] { return open ? list->currentIndex().row() : guard->currentIndex(); };
    // One key per row, three Downs from row 2 to row 5. The cap of 60 ends the loop when the mark
    // does not move; guard is tested before at, which uses it.
    for (int i = 0; i < 60 && guard && at() != wanted; ++i)
        key(at() < wanted ? Qt::Key_Down : Qt::Key_Up);
    if (guard && open && list->isVisible())
        key(Qt::Key_Return);
    return guard && guard->currentIndex() == wanted;
}

// False when no page area is left on that side, so at the end of the range nothing is pressed.
bool User::scrollAPage(QWidget* scrollBar, bool forward)
{
    const QRect page = hand::scrollPage(scrollBar, forward);
    return !page.isEmpty() && click(scrollBar, Press::Click, page.center());
}

bool User::pressCell(QAbstractItemView* view, const QModelIndex& index, Press how)
{
    QPointer<QAbstractItemView> guard(view);
    // Persistent, because scrolling runs events in which rows may move or vanish.
    const QPersistentModelIndex cell(index);
    // A page at a time towards the cell, as far as the scroll bars go.
    for (int pages = 0; pages < 200 && guard && cell.isValid(); ++pages) {
        const QRect shown = guard->viewport()->rect();
        const QRect rect = guard->visualRect(cell);
        if (rect.isEmpty())
            break;
        if (shown.contains(rect.center()))
            return click(guard->viewport(), how, rect.center());
        // Rows come first: with a viewport 200 high and the cell's centre at y 450, the vertical
        // bar moves until y fits, and only then the horizontal one.
        const bool across = rect.center().y() >= shown.top() && rect.center().y() <= shown.bottom();
        QScrollBar* bar = across ? guard->horizontalScrollBar() : guard->verticalScrollBar();
        const bool forward = across ? rect.center().x() > shown.right() : rect.center().y() > shown.bottom();
        if (pages == 0)
            note_(QStringLiteral("  the list scrolled to its row %1").arg(cell.row()));
        const int before = bar ? bar->value() : 0;
        // A bar whose value did not change has reached its end, and further pages would bring the
        // cell no nearer.
        if (!bar || !bar->isVisible() || !scrollAPage(bar, forward) || !guard || bar->value() == before)
            break;
    }
    note_(QStringLiteral("  (the row does not come into sight)"));
    return false;
}

// Closes through the title's button, so the frame can still refuse; true says only that the button
// was pressed. frame must not be null, and a maximized one has no button here and gives false.
bool User::closeFrame(QMdiSubWindow* frame)
{
    QPointer<QMdiSubWindow> guard(frame);
    if (!frame->widget() || !bringForward(frame->widget()) || !guard)
        return false;
    const QRect button = closeButton(guard);
    if (button.isEmpty() || !pressPoint(guard, button.center())) {
        note_(QStringLiteral("  (its close button does not show)"));
        return false;
    }
    return press(guard, button.center());
}

} // namespace explorer::hand
