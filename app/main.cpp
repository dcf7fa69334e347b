#include "core/programapplication.h"
#include "mainwindow/MDIForm1.h"
#include "startup/firstrunpages.h"
#include "startup/start.h"
#include "startup/toolkitsetup.h"

int main(int argc, char** argv)
{
    startup::prepareProcess();
    core::ProgramApplication app(argc, argv);
    const startup::ToolkitSetup toolkit;

    // The start shows the first-run windows through this link.
    FirstRunPages firstRunPages;
    startup::setFirstRunWindows(&firstRunPages);

    if (!ModGenerale::Main([] { MDIForm1::Load(); }))
        return 0;
    // From here on the program lives in the main window, and ends with it.
    return app.exec();
}
