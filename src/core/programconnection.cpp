#include "core/programconnection.h"

#include "core/databasechecks.h"
#include "core/globals.h"
#include "core/query.h"

namespace core {

void openProgramConnection()
{
    ModGlobali::Connessione = ado::Connection();
    ModGlobali::Connessione.open(ModIni::DatabaseSolaLettura() ? ModIni::StringaConnessioneLettura(ModIni::PathDb)
                                                               : connectionStringFor(ModIni::PathDb));
    ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
}

void closeProgramConnection()
{
    if (ModGlobali::Connessione.state() == ado::adStateOpen)
        ModGlobali::Connessione.close();
    ModGlobali::Connessione = ado::Connection();
}

} // namespace core
