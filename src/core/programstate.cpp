#include "core/programstate.h"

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
    vb::setClock({});
}

} // namespace core
