#include "explorer/walk/hand.h"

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
    if (!at)
        at = top;
    return at == control || control->isAncestorOf(at);
}

// Whether the window of control takes the user's presses now: no modal
// window keeps them from it.
bool takesPresses(const QWidget* control)
{
    const QWidget* top = control->window();
    if (top->windowType() == Qt::Popup)
        return true;
    if (const QWidget* popup = QApplication::activePopupWidget(); popup && popup != top)
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == top;
}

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
    QPointer<QWindow> guard(window);
    QTest::mouseMove(window, point + QPoint(point.x() > 0 ? -1 : 1, 0));
    if (guard)
        QTest::mouseMove(window, point);
}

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
    options.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, frame));
    return options;
}

} // namespace

std::optional<QPoint> pressPoint(const QWidget* control, std::optional<QPoint> preferred)
{
    if (!control || !control->isVisible() || !control->isEnabled() || !windowOf(control) || !takesPresses(control))
        return std::nullopt;
    if (preferred)
        return landsOn(control, *preferred) ? preferred : std::nullopt;
    const QRect face = control->rect();
    if (landsOn(control, face.center()))
        return face.center();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QPoint point(face.width() * (2 * column + 1) / 6, face.height() * (2 * row + 1) / 6);
            if (landsOn(control, point))
                return point;
        }
    return std::nullopt;
}

bool pressDown(QWidget* control, QPoint point)
{
    QPointer<QWindow> window = windowOf(control);
    if (!pressPoint(control, point) || !window)
        return false;
    const QPoint inWindow = control->mapTo(control->window(), point);
    pointAt(window, inWindow);
    if (!window)
        return false;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    return true;
}

void letGo(QWidget* control, QPoint point)
{
    QPointer<QWidget> guard(control);
    QPointer<QWindow> window = control ? windowOf(control) : nullptr;
    if (!guard || !window)
        return;
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, control->mapTo(control->window(), point));
}

bool press(QWidget* control, QPoint point, Press how)
{
    QPointer<QWindow> window = windowOf(control);
    if (!pressPoint(control, point) || !window)
        return false;
    const QPoint inWindow = control->mapTo(control->window(), point);
    pointAt(window, inWindow);
    if (!window)
        return true;
    switch (how) {
    case Press::Click:
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        if (window)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        break;
    case Press::DoubleClick:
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
        QWindow* window = keyWindow();
        if (!window)
            return;
        const char16_t u = c.unicode();
        const Qt::Key code = u == u'\t'                ? Qt::Key_Tab
                             : u >= 0x20 && u < 0x7f ? Qt::Key(QChar(u).toUpper().unicode())
                                                     : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, code, QString(c), Qt::NoModifier);
    }
}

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

QRect scrollPage(const QWidget* scrollBar, bool forward)
{
    const auto* bar = qobject_cast<const QScrollBar*>(scrollBar);
    if (!bar)
        return {};
    QStyleOptionSlider options;
    options.initFrom(bar);
    options.subControls = QStyle::SC_All;
    options.orientation = bar->orientation();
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

void closePopups()
{
    for (int i = 0; i < 6; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        key(Qt::Key_Escape);
        if (QApplication::activePopupWidget() == popup && popup->isVisible())
            popup->close();
    }
}

bool waitFor(const std::function<bool()>& ready)
{
    return QTest::qWaitFor(ready, 1000);
}

// Whether a menu item can be reached from the menu bar: it and every menu
// above it shown and enabled.
bool reachable(QAction* action)
{
    for (int depth = 0; action && depth < 8; ++depth) {
        if (!action->isVisible() || !action->isEnabled())
            return false;
        QMenu* container = nullptr;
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

} // namespace explorer::hand
