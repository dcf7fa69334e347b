#include "startup/start.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/os/folders.h"
#include "platform/os/singleinstance.h"
#include "platform/ui/ui.h"
#include "core/databasechecks.h"
#include "platform/vb/strings.h"
#include "startup/databasechoice.h"
#include "startup/endofprogram.h"
#include "startup/login.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/windowopeners.h"
#include "core/programconnection.h"
#include "core/workfiles.h"
#include "startup/settingsload.h"

#include <QCoreApplication>
#include <memory>

using core::guarded;

namespace {


std::unique_ptr<os::SingleInstance>& instanceLock()
{
    static std::unique_ptr<os::SingleInstance> lock;
    return lock;
}

bool takeInstanceLock()
{
    auto& lock = instanceLock();
    if (!lock)
        lock = std::make_unique<os::SingleInstance>(os::exeName());
    if (lock->acquire())
        return true;
    lock.reset();
    return false;
}

void tellAlreadyRunning()
{
    ui::current().message(ui::Message{os::exeName() + QStringLiteral(" è già in esecuzione "),
                                      ui::vbExclamation | ui::vbOKOnly, QCoreApplication::applicationName(),
                                      ui::BoxLook::Plain});
}

// Whether the stored database opens: a file that is no database at all is
// told as the choice tells it; a database is checked on the program's
// connection as it opens, before anything is written to it. A database not
// of this program, one lacking a table or column the program uses (named in
// the message), or the template (which opening would change), is refused.
bool storedDatabaseOpens()
{
    const QString title = QStringLiteral("Apri database");
    core::DatabaseCheck check;
    if (!ModIni::IsModello(ModIni::PathDb)) {
        if (!startup::opensAsDatabase(ModIni::PathDb, title))
            return false;
        check = core::openCheckedProgramConnection();
        if (check.valid)
            return true;
    }
    ModDocumenti::MsgErrore(
        core::refusalText(QStringLiteral("Il database inserito non è aggiornato o non è valido."), check), title);
    return false;
}

// A refused file is left as it was and sends the user to the choice, whose
// answer is then opened.
void openStoredDatabase()
{
    if (storedDatabaseOpens())
        return;
    if (!ModIni::SetDBname(false))
        startup::endProgram();
    core::openChosenProgramConnection();
}

// After a new database: the year's starting numbers, the letterhead, and a
// last page of advice. They are done once: a later change of database in
// this run is not a first run.
void firstRunSteps()
{
    core::openers().CaricaNextNumber(true);
    core::openers().CaricaIntestazione(true);
    core::help().CaricaInfoSetup(QStringLiteral("Complimenti!") + vb::vbCrLf + QStringLiteral("Ora è possibile utilizzare Lorvo"),
                               QString(),
                               QStringLiteral("Suggerimento:") + vb::vbCrLf
                                   + QStringLiteral("Per controllare e modificare le impostazioni")
                                   + QStringLiteral(" del programma, selezionare dal menù:") + vb::vbCrLf
                                   + QStringLiteral("Strumenti --> Impostazioni programma"));
    ModIni::NuovoDb = false;
}

void openScheduleAtStart()
{
    core::openers().CaricaPagamenti(core::openers().ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0));
}

} // namespace

namespace ModGenerale {

bool Main(const MainWindowLoader& loadMainWindow)
{
    if (!takeInstanceLock()) {
        tellAlreadyRunning();
        return false;
    }
    // A step of the start that ends the program (a refused login, no
    // database) says so by EndOfProgram; what follows then sees no main window.
    try {
        ModApertura::MainApp(loadMainWindow);
    } catch (const startup::EndOfProgram&) {
    }
    const bool goesOn = core::mainWindowLoaded();
    if (!goesOn)
        startup::releaseInstanceLock();
    return goesOn;
}

} // namespace ModGenerale

namespace ModApertura {

void MainApp(const ModGenerale::MainWindowLoader& loadMainWindow)
{
    guarded(QStringLiteral("ModApertura_MainApp"), [&] {
        ModIni::Init();
        if (ModIni::PathDb.isEmpty())
            return;
        // What an operation stopped half-way left beside the database goes
        // (or, when the database is not whole, its safety copy comes back)
        // before the database is checked and opened.
        core::clearLeftovers();
        openStoredDatabase();
        ModGlobali::NumFormBase = 4;
        PreparaDatabase();
        loadMainWindow();
        if (!Entrata()) {
            core::hub().unload();
            startup::endProgram();
        }
        core::hub().Show();
        if (ModIni::NuovoDb)
            firstRunSteps();
        if (ModGlobali::VIS_SCADENZARIO)
            openScheduleAtStart();
    });
}

} // namespace ModApertura

namespace startup {

void releaseInstanceLock()
{
    instanceLock().reset();
}

} // namespace startup
