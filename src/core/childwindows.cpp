#include "core/childwindows.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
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

QMdiSubWindow* frameOf(const QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QMdiArea* areaOf(const QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    return frame ? frame->mdiArea() : nullptr;
}

} // namespace

namespace childwindows {

bool isChild(const QWidget* window)
{
    return areaOf(window) != nullptr;
}

void showBeside(QWidget* window, const QWidget* beside)
{
    if (QMdiArea* area = areaOf(beside)) {
        // The frame goes around the size the window's load gave it; the
        // client area would give a window without a layout no height at all.
        const bool sized = window->testAttribute(Qt::WA_Resized);
        const QSize size = window->size();
        // Sized before it shows, so that a placement the window restores at
        // its first show holds.
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        if (sized)
            frame->resize(size.grownBy(frame->contentsMargins()));
        frame->show();
        area->setActiveSubWindow(frame);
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
