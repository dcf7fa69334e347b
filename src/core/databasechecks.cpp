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

// The probes of the version check, on one connection for reading: each
// prepares a query that reads no row, so a missing table or field answers
// false. A file that does not open answers false to every probe.
class VersionProbes {
public:
    explicit VersionProbes(const QString& path)
    {
        opened_ = skipFailure([&] {
            connection_.open(ModIni::StringaConnessioneLettura(path));
            connection_.setCursorLocation(ado::adUseClient);
        });
    }
    ~VersionProbes()
    {
        if (opened_)
            skipFailure([&] { connection_.close(); });
    }
    VersionProbes(const VersionProbes&) = delete;
    VersionProbes& operator=(const VersionProbes&) = delete;

    bool hasField(const QString& table, const QString& field)
    {
        return opens(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1=0"));
    }
    bool hasTable(const QString& table) { return opens(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0")); }

private:
    bool opens(const QString& sql)
    {
        return opened_ && skipFailure([&] {
            ado::Recordset rs;
            rs.open(sql, connection_, ado::adOpenStatic, ado::adLockReadOnly);
            rs.close();
        });
    }

    ado::Connection connection_;
    bool opened_ = false;
};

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
        VersionProbes probes(path);
        const bool currentVersion = probes.hasField(QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("TIPO_IVA"))
            && probes.hasField(QStringLiteral("DETT_FATTURE"), QStringLiteral("TIPO_IVA"));
        outdatedDatabase = !currentVersion;
        readOnlyDatabase = !writable(path);
        if (currentVersion) {
            result = probes.hasTable(QStringLiteral("CONSEGNE"));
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
