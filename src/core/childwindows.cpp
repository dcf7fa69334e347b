#include "core/childwindows.h"

#include "core/placement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {

// Runs its task at the first show of the window it watches, then stops
// watching.
class FirstShow : public QObject {
public:
    FirstShow(QWidget* window, std::function<void()> task) : QObject(window), task_(std::move(task))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && task_) {
            watched->removeEventFilter(this);
            const std::function<void()> task = std::move(task_);
            task_ = nullptr;
            task();
        }
        return false;
    }

private:
    std::function<void()> task_;
};

// The window's own size and place, kept on its frame until the frame shows.
const char* const PlacedSize = "placedSize";
const char* const PlacedAt = "placedAt";

QMdiSubWindow* frameOf(const QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QMdiArea* areaOf(const QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    return frame ? frame->mdiArea() : nullptr;
}

// Set on a window whose controls follow its size.
const char* const FollowsItsSize = "followsItsSize";

// Every frame stands wholly inside its area whenever it is placed: when it
// opens (childwindows::show), and when it comes back to normal from
// minimised or maximised, to the place it had, which the area may no longer
// hold whole. Once more when the events of its showing are through, for a
// frame that the window's layout or its opener sized or moved after the
// show.
void keepInArea(QMdiSubWindow* frame)
{
    core::keepInWorkArea(frame);
    QTimer::singleShot(0, frame, [frame = QPointer<QMdiSubWindow>(frame)] {
        if (frame && frame->isVisible())
            core::keepInWorkArea(frame);
    });
}

void keepInAreaWhenRestored(QMdiSubWindow* frame)
{
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame, [frame](Qt::WindowStates was, Qt::WindowStates now) {
        const Qt::WindowStates apart = Qt::WindowMinimized | Qt::WindowMaximized;
        if ((was & apart) && !(now & apart))
            keepInArea(frame);
    });
}

// A frame around a window of fixed layout: no maximise button, and back to
// normal whenever it is maximised all the same (the area maximises the
// window it activates after a maximised one, wherever it had placed its
// frame).
void keepNormal(QMdiSubWindow* frame)
{
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame, [frame](Qt::WindowStates, Qt::WindowStates now) {
        if (now & Qt::WindowMaximized)
            frame->showNormal();
    });
}

// The window in front of the rest becomes the active one when no shown
// window is: the area itself hands the activation on in the order windows
// were activated, to a kept window (a filter, the print dialog) that is only
// hidden, or to none, and the window left in front would stay inactive,
// with another window's menus.
void activateFrontWhenNoneIs(QMdiArea& area)
{
    if (QMdiSubWindow* active = area.activeSubWindow(); active && active->isVisible())
        return;
    QMdiSubWindow* front = nullptr;
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::StackingOrder))
        if (frame->isVisible() && !frame->isMinimized())
            front = frame;
    if (front)
        area.setActiveSubWindow(front);
}

// Looks again, once the events of a frame's hiding or closing are through.
class ActivationWhenHidden : public QObject {
public:
    explicit ActivationWhenHidden(QMdiSubWindow* frame) : QObject(frame) { frame->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A frame being destroyed is hidden once it is no longer a frame:
        // the cast then finds none, and the area does its own hand-over.
        if (event->type() == QEvent::Hide)
            if (auto* frame = qobject_cast<QMdiSubWindow*>(watched))
                if (QMdiArea* area = frame->mdiArea())
                    QTimer::singleShot(0, area, [area] { activateFrontWhenNoneIs(*area); });
        return false;
    }
};

} // namespace

namespace childwindows {

bool isChild(const QWidget* window)
{
    return areaOf(window) != nullptr;
}

void followsItsSize(QWidget* window)
{
    window->setProperty(FollowsItsSize, true);
}

QMdiSubWindow* frameIn(QMdiArea* area, QWidget* window, Closing closing)
{
    if (QMdiSubWindow* frame = frameOf(window))
        return frame;
    const QRect placed = window->geometry();
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const bool moved = window->testAttribute(Qt::WA_Moved);
    QMdiSubWindow* frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose, closing == Closing::Destroys);
    new ActivationWhenHidden(frame);
    keepInAreaWhenRestored(frame);
    if (!window->property(FollowsItsSize).toBool())
        keepNormal(frame);
    // Kept until the frame shows: whoever framed the window may still set it
    // up. The client area would give a window without a layout no height at all.
    if (sized)
        frame->setProperty(PlacedSize, placed.size());
    if (moved)
        frame->setProperty(PlacedAt, placed.topLeft());
    return frame;
}

void show(QMdiArea* area, QWidget* window, Closing closing)
{
    QMdiSubWindow* frame = frameIn(area, window, closing);
    // The frame's title and borders go around the window's own size.
    if (const QVariant size = frame->property(PlacedSize); size.isValid())
        frame->resize(size.toSize().grownBy(frame->contentsMargins()));
    if (const QVariant at = frame->property(PlacedAt); at.isValid())
        frame->move(at.toPoint());
    frame->setProperty(PlacedSize, QVariant());
    frame->setProperty(PlacedAt, QVariant());
    frame->show();
    window->show();
    // After the window's first show, which may restore its remembered place.
    keepInArea(frame);
    area->setActiveSubWindow(frame);
}

void hide(QWidget* window)
{
    if (QMdiSubWindow* frame = frameOf(window))
        frame->hide();
    else
        window->hide();
}

void showBeside(QWidget* window, const QWidget* beside)
{
    if (QMdiArea* area = areaOf(beside)) {
        show(area, window);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void followActivation(QWidget* window, std::function<void()> activated)
{
    QMdiArea* area = areaOf(window);
    if (!area) {
        activated();
        return;
    }
    QObject::connect(area, &QMdiArea::subWindowActivated, window, [window, activated](QMdiSubWindow* sub) {
        if (sub && sub->widget() == window)
            activated();
    });
    if (area->activeSubWindow() == frameOf(window))
        activated();
}

void atFirstShow(QWidget* window, std::function<void()> task)
{
    new FirstShow(window, std::move(task));
}

void followActivationFromFirstShow(QWidget* window, std::function<void()> activated, std::function<void()> shown)
{
    atFirstShow(window, [window, activated = std::move(activated), shown = std::move(shown)] {
        if (shown)
            shown();
        followActivation(window, activated);
    });
}

bool close(QWidget* window)
{
    if (!window)
        return true;
    if (QMdiSubWindow* frame = frameOf(window))
        return frame->close();
    return window->close();
}

} // namespace childwindows
