#include "core/databasechecks.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/programstate.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/strings.h"

#include <QFileInfo>

using core::guarded;
using core::skipFailure;

namespace {

bool outdatedDatabase = false;
bool readOnlyDatabase = false;

const QString OutdatedMessage =
    QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.") + vb::vbCrLf
    + QStringLiteral("Poichè potrebbero insorgere problemi nell'utilizzo del programma l'utente potrà navigare in sola lettura.")
    + vb::vbCrLf
    + QStringLiteral("Per tornare ad utilizzare nel modo corretto il programma, cambiare il database o aggiornare il database corrente alla versione attuale del programma.");

const QString ReadOnlyMessage =
    QStringLiteral("Il database non può essere modificato: il file è in sola lettura oppure non si dispone dei permessi per scriverlo.")
    + vb::vbCrLf + QStringLiteral("L'utente potrà navigare in sola lettura.") + vb::vbCrLf
    + QStringLiteral("Per lavorare normalmente, rendere scrivibili il file e la sua cartella o cambiare il database.");

// A file marked read-only is left unwritten by everyone, its owner included;
// the engine also needs to write its journal beside the file.
bool writable(const QString& path)
{
    const QFileInfo file(path);
    return file.isWritable() && file.permissions().testFlag(QFileDevice::WriteOwner)
        && QFileInfo(file.absolutePath()).isWritable();
}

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
        readOnlyDatabase = !writable(path);
        if (currentVersion) {
            result = ModGenerale::EsisteTabella(path, QStringLiteral("CONSEGNE"));
            if (readOnlyDatabase) {
                ModDocumenti::MsgErrore(ReadOnlyMessage);
                ModGlobali::LivelloUtente = 1;
            }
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

bool DatabaseSolaLettura()
{
    return readOnlyDatabase;
}

} // namespace ModIni

void core::resetDatabaseChecks()
{
    outdatedDatabase = false;
    readOnlyDatabase = false;
}
