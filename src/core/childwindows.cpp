#include "core/childwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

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

QWidget* active(const QWidget* window)
{
    QMdiArea* area = areaOf(window);
    QMdiSubWindow* current = area ? area->activeSubWindow() : nullptr;
    return current ? current->widget() : nullptr;
}

void sendBehind(QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    QMdiArea* area = areaOf(window);
    if (!area)
        return;
    // The front-most other visible child window takes the activation.
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* next = nullptr;
    for (qsizetype i = stack.size() - 1; i >= 0 && !next; --i)
        if (stack[i] != frame && stack[i]->isVisible())
            next = stack[i];
    frame->lower();
    if (next)
        area->setActiveSubWindow(next);
}

void bringToFront(QWidget* window)
{
    if (QMdiArea* area = areaOf(window)) {
        QMdiSubWindow* frame = frameOf(window);
        frame->raise();
        area->setActiveSubWindow(frame);
    }
}

void showBeside(QWidget* window, const QWidget* beside)
{
    if (QMdiArea* area = areaOf(beside)) {
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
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

bool close(QWidget* window)
{
    if (!window)
        return true;
    if (QMdiSubWindow* frame = frameOf(window))
        return frame->close();
    return window->close();
}

} // namespace childwindows
