/*
 * Routes the database choice to the installed windows, or to a base-class object whose members
 * raise while none is installed.
 */
#include "startup/firstrunwindows.h"

#include "platform/vb/error.h"

namespace startup {

namespace {

FirstRunWindows*& installed()
{
    static FirstRunWindows* windows = nullptr;
    return windows;
}

} // namespace

QString FirstRunWindows::showInfoSetup(const QString&, const QString&, const QString&)
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("frmInfoSetup"));
}

DatabaseChooserAnswer FirstRunWindows::showDatabaseChooser()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("frmDatabase"));
}

FirstRunWindows& firstRunWindows()
{
    static FirstRunWindows missing;
    return installed() ? *installed() : missing;
}

void setFirstRunWindows(FirstRunWindows* windows)
{
    // Only the address is kept, so the installed object must outlive every later call through
    // firstRunWindows().
    installed() = windows;
}

} // namespace startup
