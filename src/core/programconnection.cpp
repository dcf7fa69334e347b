#include "core/programconnection.h"

#include "core/databasemark.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/query.h"

namespace core {

namespace {

QString programConnectionString(bool readOnly)
{
    return readOnly ? ModIni::StringaConnessioneLettura(ModIni::PathDb) : connectionStringFor(ModIni::PathDb);
}

// A file the program opens as its database is the user's work from then on,
// whatever it was before: a backup copy opened so (the database moved to
// another computer, a copy chosen by hand) loses its backup mark at once, so
// that no clean-up of old copies ever takes it for one. A file whose marker
// cannot be read is one no clean-up takes either; a marker that cannot be
// written is reported and the database stays open.
void markOpenedDatabase()
{
    bool copy = false;
    skipFailure([&] { copy = markedAsBackupCopy(ModGlobali::Connessione); });
    if (copy)
        guarded(QStringLiteral("ModApertura_SegnaDatabaseDiLavoro"),
                [] { markAsWorkingDatabase(ModGlobali::Connessione); });
}

} // namespace

void openProgramConnection()
{
    ModGlobali::Connessione = ado::Connection();
    const bool readOnly = ModIni::DatabaseSolaLettura();
    ModGlobali::Connessione.open(programConnectionString(readOnly));
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    if (!readOnly)
        markOpenedDatabase();
}

DatabaseCheck openCheckedProgramConnection()
{
    DatabaseCheck check;
    ModGlobali::Connessione = ado::Connection();
    const QString path = ModIni::PathDb;
    const bool readOnly = !databaseWritable(path);
    guarded(QStringLiteral("ModIni_dbValido"), [&] {
        ModGlobali::Connessione.openChecked(programConnectionString(readOnly),
                                            [&](ado::Connection& opened) {
                                                check = checkDatabase(opened, path);
                                                return check.valid;
                                            });
    });
    if (ModGlobali::Connessione.state() != ado::adStateOpen)
        return {};
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    if (!readOnly)
        markOpenedDatabase();
    return check;
}

void closeProgramConnection()
{
    if (ModGlobali::Connessione.state() == ado::adStateOpen)
        ModGlobali::Connessione.close();
    ModGlobali::Connessione = ado::Connection();
}

} // namespace core
