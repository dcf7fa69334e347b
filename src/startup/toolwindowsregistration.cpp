/*
 * Gives the main window's registry one factory per tool window, filed under the window's class
 * name, so that registering builds no window.
 */
#include "startup/toolwindowsregistration.h"

#include "mainwindow/windowregistry.h"
#include "startup/frmImpostazioni.h"
#include "startup/frmInfoProgramma.h"
#include "startup/frmNarb.h"
#include "startup/frmUtilityDb.h"

namespace toolwindows {

namespace {
// Window is fixed when the template is instantiated, so the lambda captures nothing; the type
// needs a constructor taking a QWidget* parent.
template <class Window>
WindowRegistry::Factory factory()
{
    return [](QWidget* parent) -> QWidget* { return new Window(parent); };
}
} // namespace

void registerWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("frmImpostazioni"), factory<frmImpostazioni>());
    WindowRegistry::registerWindow(QStringLiteral("frmUtilityDb"), factory<frmUtilityDb>());
    WindowRegistry::registerWindow(QStringLiteral("frmInfoProgramma"), factory<frmInfoProgramma>());
    WindowRegistry::registerWindow(QStringLiteral("frmNarb"), factory<frmNarb>());
}

} // namespace toolwindows
