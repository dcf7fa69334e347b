// Strumenti > Cambia database: the open database is replaced by another one
// while the program runs.

#include "mainwindow/MDIForm1.h"

#include "core/errorreport.h"
#include "core/databasechecks.h"
#include "core/datachanges.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/programconnection.h"
#include "maintenance/backup.h"
#include "startup/databasechoice.h"
#include "startup/login.h"
#include "startup/settingsload.h"
#include "platform/vb/strings.h"


using core::guarded;

// The child windows close first, each asking to save as it would; the chosen
// database then replaces the open one, its year and settings are made ready,
// the user logs in on it, and a database just made from the template gets
// its first-run steps.
void MDIForm1::CambiaDatabase()
{
    guarded(QStringLiteral("MDIForm1_mnuStrumentiCambia_Click"), [&] {
        // Whatever failed, the program goes on with a connection.
        if (!maintenance::guardedFileOperation(QStringLiteral("MDIForm1_CambiaDatabase"), [&] { changeDatabase(); }))
            reopenConnection();
    });
}

void MDIForm1::changeDatabase()
{
    // No window may keep working on the database that goes away; a window
    // that stays open with edits not saved keeps the open database.
    const core::DataChange change = core::DataChange::database(QStringLiteral("Cambia database"));
    if (!core::prepareChange(change))
        return;
    // The flag tells that this choice made the database from the template.
    ModIni::NuovoDb = false;
    if (!ModIni::SetDBname(false))
        return;
    // The user of the old database is nobody on the new one: the login asks
    // again (a database without users lets in, as at the start), and the
    // caption names no user until then.
    ModGlobali::LoginUtente.clear();
    core::closeProgramConnection();
    core::openChosenProgramConnection();
    setCaption();
    ModApertura::PreparaDatabase();
    ModDocumenti::MsgInfo(QStringLiteral("Operazione effettuata."), QStringLiteral("Cambia database"));
    ModGlobali::LivelloUtente = 0;
    if (!ModApertura::Entrata()) {
        // A refused login ends the program.
        close();
        return;
    }
    // Nobody logged in: the database has no users and lets everyone in with
    // every right it allows, as at the start (an outdated or read-only one
    // only to look).
    if (ModGlobali::LivelloUtente == 0)
        ModGlobali::LivelloUtente = ModIni::DatabaseNonAggiornato() || ModIni::DatabaseSolaLettura() ? 1 : 3;
    setCaption();
    ImpostaMenu(this);
    core::changeDone(change);
    if (ModIni::NuovoDb) {
        CaricaNextNumber(true);
        CaricaIntestazione(true);
        CaricaInfoSetup(QStringLiteral("Complimenti!") + vb::vbCrLf + QStringLiteral("Ora è possibile utilizzare Lorvo"),
                        QString(),
                        QStringLiteral("Suggerimento") + vb::vbCrLf
                            + QStringLiteral("Per controllare e modificare le impostazioni")
                            + QStringLiteral(" del programma, selezionare dal menù:") + vb::vbCrLf
                            + QStringLiteral("Strumenti --> Impostazioni programma"));
        ModIni::NuovoDb = false;
    }
}

// The program's connection, closed and opened again on ModIni::PathDb the way
// the start opens it. From then on the windows work on that database, and the
// caption names it through whatever follows (the new database's setup pages,
// the login).
void MDIForm1::reopenConnection()
{
    core::closeProgramConnection();
    core::openProgramConnection();
    setCaption();
}
