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

// The probes of the checks, on one connection for reading: each opens a
// query that reads no row (the marker's reads the one row of its table), so a
// missing table or field answers false. A file that does not open answers
// false to every probe.
class Probes {
public:
    // A failure to open is reported under the routine reportAs names, or
    // passed over silently without one.
    explicit Probes(const QString& path, const QString& reportAs = {})
    {
        const auto open = [&] {
            connection_.open(ModIni::StringaConnessioneLettura(path));
            connection_.setCursorLocation(ado::adUseClient);
            opened_ = true;
        };
        if (reportAs.isEmpty())
            skipFailure(open);
        else
            guarded(reportAs, open);
    }
    ~Probes()
    {
        if (opened_)
            skipFailure([&] { connection_.close(); });
    }
    Probes(const Probes&) = delete;
    Probes& operator=(const Probes&) = delete;

    bool opened() const { return opened_; }

    // The marker table Narb of the program's databases.
    bool hasMarker()
    {
        return opened_ && skipFailure([&] {
            ado::Recordset marker;
            marker.open(QStringLiteral("SELECT Narb FROM Narb"), connection_, ado::adOpenStatic, ado::adLockOptimistic);
            marker.requery();
            marker.close();
        });
    }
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

// The version check on the probes of its file (see CtrlAggiornamentoDb).
bool checkVersion(Probes& probes, const QString& path)
{
    bool result = false;
    guarded(QStringLiteral("ModIni_CtrlAggiornamentoDb"), [&] {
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
    Probes probes(path, QStringLiteral("ModIni_dbValido"));
    return probes.hasMarker();
}

bool CtrlAggiornamentoDb(const QString& path)
{
    Probes probes(path);
    return checkVersion(probes, path);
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

core::DatabaseCheck core::checkDatabase(const QString& path)
{
    DatabaseCheck check;
    Probes probes(path, QStringLiteral("ModIni_dbValido"));
    check.valid = probes.hasMarker();
    if (check.valid)
        check.current = checkVersion(probes, path);
    return check;
}

void core::resetDatabaseChecks()
{
    outdatedDatabase = false;
    readOnlyDatabase = false;
}
