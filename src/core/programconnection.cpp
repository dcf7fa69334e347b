#include "core/programconnection.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/query.h"

namespace core {

namespace {

QString programConnectionString(bool readOnly)
{
    return readOnly ? ModIni::StringaConnessioneLettura(ModIni::PathDb) : connectionStringFor(ModIni::PathDb);
}

} // namespace

void openProgramConnection()
{
    ModGlobali::Connessione = ado::Connection();
    ModGlobali::Connessione.open(programConnectionString(ModIni::DatabaseSolaLettura()));
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
}

DatabaseCheck openCheckedProgramConnection()
{
    DatabaseCheck check;
    ModGlobali::Connessione = ado::Connection();
    const QString path = ModIni::PathDb;
    guarded(QStringLiteral("ModIni_dbValido"), [&] {
        ModGlobali::Connessione.openChecked(programConnectionString(!databaseWritable(path)),
                                            [&](ado::Connection& opened) {
                                                check = checkDatabase(opened, path);
                                                return check.valid;
                                            });
    });
    if (ModGlobali::Connessione.state() != ado::adStateOpen)
        return {};
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    return check;
}

void closeProgramConnection()
{
    if (ModGlobali::Connessione.state() == ado::adStateOpen)
        ModGlobali::Connessione.close();
    ModGlobali::Connessione = ado::Connection();
}

} // namespace core
