#include "core/programconnection.h"

#include "core/databasemark.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/writecheck.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"

namespace core {

namespace {

QString programConnectionString(bool readOnly)
{
    return readOnly ? ModIni::StringaConnessioneLettura(ModIni::PathDb) : connectionStringFor(ModIni::PathDb);
}

// A backup copy about to be opened as the database: true when the user wants
// only to view it. The safe answer is the default one, and Escape gives none
// (a Yes/No box waits for a button).
bool viewOnly(const QString& path)
{
    if (!readMarkOf(path).backupCopy)
        return false;
    const QString question =
        QStringLiteral("Il file ") + ModGenerale::InQuotes(path) + QStringLiteral(" è una copia di backup.")
        + vb::vbCrLf + vb::vbCrLf
        + QStringLiteral("Sì: si lavora nella copia, che diventa il database di lavoro e non è più una copia di backup.")
        + vb::vbCrLf
        + QStringLiteral("No: la copia viene aperta solo in visione (sola lettura) e resta una copia di backup.")
        + vb::vbCrLf + vb::vbCrLf + QStringLiteral("Lavorare nella copia?");
    const int style = ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2;
    return ModBox::BoxEx(true, question, style, QStringLiteral("Apri database"), QString()).toInt() != ui::vbYes;
}

// A file opened to work in is the user's work from then on, whatever it was
// before: a backup copy opened so (the database moved to another computer, a
// copy chosen by hand) loses its backup mark at once, so that no clean-up of
// old copies ever takes it for one. A file whose marker cannot be read is
// one no clean-up takes either; a marker that cannot be written is reported,
// the database stays open and counts as a copy still.
void markOpenedDatabase()
{
    bool copy = false;
    skipFailure([&] { copy = markedAsBackupCopy(ModGlobali::Connessione); });
    if (copy)
        guarded(QStringLiteral("ModApertura_SegnaDatabaseDiLavoro"),
                [] { markAsWorkingDatabase(ModGlobali::Connessione); });
}

// After an opening: whether the database in use is a copy still.
void noteWhetherACopy()
{
    bool copy = false;
    skipFailure([&] { copy = markedAsBackupCopy(ModGlobali::Connessione); });
    setDatabaseIsBackupCopy(copy);
}

void openOn(bool readOnly)
{
    ModGlobali::Connessione = ado::Connection();
    ModGlobali::Connessione.open(programConnectionString(readOnly));
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    writecheck::watch(ModGlobali::Connessione);
    if (!readOnly)
        markOpenedDatabase();
    noteWhetherACopy();
}

} // namespace

void openProgramConnection()
{
    openOn(ModIni::DatabaseSolaLettura());
}

void openChosenProgramConnection()
{
    const bool writable = databaseWritable(ModIni::PathDb);
    openOn(!writable || viewOnly(ModIni::PathDb));
}

DatabaseCheck openCheckedProgramConnection()
{
    DatabaseCheck check;
    ModGlobali::Connessione = ado::Connection();
    const QString path = ModIni::PathDb;
    const bool readOnly = !databaseWritable(path) || viewOnly(path);
    guarded(QStringLiteral("ModIni_dbValido"), [&] {
        ModGlobali::Connessione.openChecked(programConnectionString(readOnly),
                                            [&](ado::Connection& opened) {
                                                check = checkDatabase(opened, path);
                                                return check.valid;
                                            });
    });
    if (ModGlobali::Connessione.state() != ado::adStateOpen) {
        DatabaseCheck refused;
        refused.missing = check.missing;
        return refused;
    }
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    writecheck::watch(ModGlobali::Connessione);
    if (!readOnly)
        markOpenedDatabase();
    noteWhetherACopy();
    return check;
}

void closeProgramConnection()
{
    if (ModGlobali::Connessione.state() == ado::adStateOpen)
        ModGlobali::Connessione.close();
    ModGlobali::Connessione = ado::Connection();
}

} // namespace core
