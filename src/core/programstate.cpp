/*
 * Calls each module's own reset in turn, so a module with new state must be added here.
 */
#include "core/programstate.h"

#include "core/documentwrites.h"
#include "core/mainwindowapi.h"
#include "platform/vb/date.h"

namespace core {

void resetProgramState()
{
    setMainWindow(nullptr);
    resetLoadedWindows();
    resetHelp();
    resetIcons();
    resetDecoders();
    resetErrorReport();
    resetDatabaseChecks();
    resetGlobals();
    documentwrites::reset();
    // An empty clock replaces one set earlier.
    vb::setClock({});
}

} // namespace core
