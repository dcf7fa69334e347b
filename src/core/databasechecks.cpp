#include "core/databasechecks.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/programstate.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/strings.h"

using core::guarded;
using core::skipFailure;

namespace {

bool outdatedDatabase = false;

const QString OutdatedMessage =
    QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.") + vb::vbCrLf
    + QStringLiteral("Poichè potrebbero insorgere problemi nell'utilizzo del programma l'utente potrà navigare in sola lettura.")
    + vb::vbCrLf
    + QStringLiteral("Per tornare ad utilizzare nel modo corretto il programma, cambiare il database o aggiornare il database corrente alla versione attuale del programma.");

} // namespace

namespace ModApertura {

bool ProvaApertura(const QString& path)
{
    return skipFailure([&] {
        ado::Connection connection;
        connection.open(ModIni::StringaConnessioneLettura(path));
        connection.close();
    });
}

} // namespace ModApertura

namespace ModIni {

QString StringaConnessioneLettura(const QString& path)
{
    return connectionStringFor(path) + QStringLiteral("Mode=Read;");
}

bool dbValido(const QString& path)
{
    bool valid = false;
    guarded(QStringLiteral("ModIni_dbValido"), [&] {
        ado::Connection connection;
        connection.open(StringaConnessioneLettura(path));
        connection.setCursorLocation(ado::adUseClient);
        valid = skipFailure([&] {
            ado::Recordset marker;
            marker.open(QStringLiteral("SELECT Narb FROM Narb"), connection, ado::adOpenStatic, ado::adLockOptimistic);
            marker.requery();
            marker.close();
        });
        connection.close();
    });
    return valid;
}

bool CtrlAggiornamentoDb(const QString& path)
{
    bool result = false;
    guarded(QStringLiteral("ModIni_CtrlAggiornamentoDb"), [&] {
        const bool currentVersion = ModGenerale::EsisteCampo(path, QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("TIPO_IVA"))
            && ModGenerale::EsisteCampo(path, QStringLiteral("DETT_FATTURE"), QStringLiteral("TIPO_IVA"));
        outdatedDatabase = !currentVersion;
        if (currentVersion) {
            result = ModGenerale::EsisteTabella(path, QStringLiteral("CONSEGNE"));
            return;
        }
        ModDocumenti::MsgErrore(OutdatedMessage);
        ModGlobali::LivelloUtente = 1;
        result = true;
    });
    return result;
}

bool DatabaseNonAggiornato()
{
    return outdatedDatabase;
}

} // namespace ModIni

void core::resetDatabaseChecks()
{
    outdatedDatabase = false;
}
