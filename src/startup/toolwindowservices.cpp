/*
 * Passes the tool windows' requests on to the main window, looked up afresh at each call, so no
 * pointer to it is kept here. Without a main window chooseFolder raises, while the others return
 * null or do nothing.
 */
#include "startup/toolwindowservices.h"

#include "core/errorreport.h"
#include "core/workingmode.h"
#include "mainwindow/MDIForm1.h"
#include "platform/vb/error.h"


namespace toolwindows {

QWidget* mainWindow()
{
    return MDIForm1::instance();
}

QString chooseFolder(const QString& start)
{
    MDIForm1* main = MDIForm1::instance();
    if (!main)
        vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("MDIForm1"));
    return main->CaricaChangeDir(start, start);
}

void showHelp(long contextId)
{
    if (MDIForm1* main = MDIForm1::instance())
        main->CaricaGuida(contextId);
}

void closeChildWindows()
{
    errorreport::skipFailure([] {
        if (MDIForm1* main = MDIForm1::instance())
            ModDocumenti::ChiudiFinestre(main);
    });
}

} // namespace toolwindows
