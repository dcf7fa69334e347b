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

bool isChild(const QWidget* window)
{
    return areaOf(window) != nullptr;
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
