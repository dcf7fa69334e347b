#include "core/windowmembers.h"

#include "platform/vb/error.h"

namespace windowmembers {

void missing()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport);
}

QWidget* controlNamed(QWidget* window, const QString& name)
{
    if (!window)
        missing();
    auto* found = window->findChild<QWidget*>(name);
    if (!found)
        missing();
    return found;
}

QString nameOf(const QWidget* window)
{
    return window ? window->objectName() : QString();
}

} // namespace windowmembers
