#include "core/databasechecks.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/programschema.h"
#include "core/programstate.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/vb/strings.h"

#include <QFileInfo>

using core::guarded;
using core::skipFailure;

namespace {

bool outdatedDatabase = false;
bool readOnlyDatabase = false;
bool backupCopyInUse = false;

const QString OutdatedMessage =
    QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.") + vb::vbCrLf
    + QStringLiteral("Poichè potrebbero insorgere problemi nell'utilizzo del programma l'utente potrà navigare in sola lettura.")
    + vb::vbCrLf
    + QStringLiteral("Per tornare ad utilizzare nel modo corretto il programma, cambiare il database o aggiornare il database corrente alla versione attuale del programma.");

const QString ReadOnlyMessage =
    QStringLiteral("Il database non può essere modificato: il file è in sola lettura oppure non si dispone dei permessi per scriverlo.")
    + vb::vbCrLf + QStringLiteral("L'utente potrà navigare in sola lettura.") + vb::vbCrLf
    + QStringLiteral("Per lavorare normalmente, rendere scrivibili il file e la sua cartella o cambiare il database.");

// The probes of the checks on a connection open on the file, or on none
// when the file did not open: then every probe answers false. A missing
// table or field answers false.
class Probes {
public:
    explicit Probes(ado::Connection* connection) : connection_(connection) {}

    // The marker table Narb of the program's databases.
    bool hasMarker() const { return hasField(QStringLiteral("Narb"), QStringLiteral("Narb")); }
    bool hasField(const QString& table, const QString& field) const
    {
        return connection_ && connection_->hasColumn(table, field);
    }
    bool hasTable(const QString& table) const { return connection_ && connection_->hasTable(table); }

private:
    ado::Connection* connection_;
};

// A short-lived connection of the checks to one file, for reading only. A
// failure to open is reported under the routine reportAs names, or passed
// over silently without one.
class LookingConnection {
public:
    explicit LookingConnection(const QString& path, const QString& reportAs = {})
    {
        const auto open = [&] {
            connection_.open(ModIni::StringaConnessioneLettura(path));
            opened_ = true;
        };
        if (reportAs.isEmpty())
            skipFailure(open);
        else
            guarded(reportAs, open);
    }
    ~LookingConnection()
    {
        if (opened_)
            skipFailure([&] { connection_.close(); });
    }
    LookingConnection(const LookingConnection&) = delete;
    LookingConnection& operator=(const LookingConnection&) = delete;

    Probes probes() { return Probes(opened_ ? &connection_ : nullptr); }

private:
    ado::Connection connection_;
    bool opened_ = false;
};

// A database of the current version has the VAT class of rates and lines.
bool ofCurrentVersion(const Probes& probes)
{
    return probes.hasField(QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("TIPO_IVA"))
        && probes.hasField(QStringLiteral("DETT_FATTURE"), QStringLiteral("TIPO_IVA"));
}

// The version check on the probes of its file (see CtrlAggiornamentoDb).
bool checkVersion(const Probes& probes, const QString& path)
{
    bool result = false;
    guarded(QStringLiteral("ModIni_CtrlAggiornamentoDb"), [&] {
        const bool currentVersion = ofCurrentVersion(probes);
        outdatedDatabase = !currentVersion;
        readOnlyDatabase = !core::databaseWritable(path);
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

// Columns a database of an older version lacks and the program lives with:
// the VAT class, which the version check tells and lets open for reading
// only; the backup settings, without which the settings load leaves the
// clean-up of copies unavailable; and the marker's origin and moment, which a
// copy takes as it is made and which reading the marker does without.
bool mayBeMissing(const QString& table, const QString& column)
{
    static const struct {
        const char* table;
        const char* column;
    } olderVersion[] = {
        {"ALIQUOTE_IVA", "TIPO_IVA"}, {"DETT_FATTURE", "TIPO_IVA"}, {"IMPOSTAZIONI", "CREA_BCK_AUTO"},
        {"IMPOSTAZIONI", "UNO_AL_GIORNO"}, {"IMPOSTAZIONI", "APERTURA"}, {"IMPOSTAZIONI", "PULIZIABCK"},
        {"IMPOSTAZIONI", "NBCK"}, {"Narb", "ORIGINE"}, {"Narb", "DATA_COPIA"},
    };
    for (const auto& older : olderVersion) {
        if (table.compare(QLatin1String(older.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(older.column), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The tables (by name) and columns (as TABLE.COLUMN) of the program's
// schema that the file lacks; a missing table stands for its columns.
QStringList missingFrom(const Probes& probes)
{
    QStringList missing;
    for (const core::SchemaTable& table : core::programSchema()) {
        if (!probes.hasTable(table.name)) {
            missing << table.name;
            continue;
        }
        for (const QString& column : table.columns) {
            if (!mayBeMissing(table.name, column) && !probes.hasField(table.name, column))
                missing << table.name + QLatin1Char('.') + column;
        }
    }
    return missing;
}

// dbValido, then whether the file holds every table and column the program
// uses, and then, for a file that passes both, CtrlAggiornamentoDb.
core::DatabaseCheck schemaCheck(const Probes& probes)
{
    core::DatabaseCheck check;
    if (!probes.hasMarker())
        return check;
    check.missing = missingFrom(probes);
    // An older version had no deliveries table either: such a database opens
    // for reading only, after the version check's message.
    check.olderVersion = !ofCurrentVersion(probes);
    if (check.olderVersion)
        check.missing.removeAll(QStringLiteral("CONSEGNE"));
    check.valid = check.missing.isEmpty();
    if (!check.valid)
        check.olderVersion = false;
    return check;
}

core::DatabaseCheck checkWith(const Probes& probes, const QString& path)
{
    core::DatabaseCheck check = schemaCheck(probes);
    if (check.valid)
        check.current = checkVersion(probes, path);
    return check;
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
    LookingConnection connection(path, QStringLiteral("ModIni_dbValido"));
    return connection.probes().hasMarker();
}

bool CtrlAggiornamentoDb(const QString& path)
{
    LookingConnection connection(path);
    return checkVersion(connection.probes(), path);
}

bool DatabaseNonAggiornato()
{
    return outdatedDatabase;
}

bool DatabaseSolaLettura()
{
    return readOnlyDatabase || backupCopyInUse;
}

bool DatabaseCopiaDiBackup()
{
    return backupCopyInUse;
}

} // namespace ModIni

core::DatabaseCheck core::checkDatabase(const QString& path)
{
    LookingConnection connection(path, QStringLiteral("ModIni_dbValido"));
    return checkWith(connection.probes(), path);
}

core::DatabaseCheck core::inspectDatabase(const QString& path)
{
    LookingConnection connection(path);
    core::DatabaseCheck check = schemaCheck(connection.probes());
    check.current = check.valid && !check.olderVersion;
    return check;
}

core::DatabaseCheck core::checkDatabase(ado::Connection& connection, const QString& path)
{
    return checkWith(Probes(&connection), path);
}

// A file marked read-only is left unwritten by everyone, its owner included;
// the engine also needs to write its journal beside the file.
bool core::databaseWritable(const QString& path)
{
    const QFileInfo file(path);
    return file.isWritable() && file.permissions().testFlag(QFileDevice::WriteOwner)
        && QFileInfo(file.absolutePath()).isWritable();
}

void core::setDatabaseIsBackupCopy(bool copy)
{
    backupCopyInUse = copy;
}

void core::resetDatabaseChecks()
{
    outdatedDatabase = false;
    readOnlyDatabase = false;
    backupCopyInUse = false;
}

QString core::refusalText(const QString& refusal, const DatabaseCheck& check)
{
    if (check.missing.isEmpty())
        return refusal;
    // A file that lacks most of the schema is named by its first few gaps.
    constexpr qsizetype Named = 10;
    QStringList names;
    for (const QString& name : check.missing.mid(0, Named))
        names << (name.contains(QLatin1Char('.')) ? QStringLiteral("colonna ") : QStringLiteral("tabella ")) + name;
    QString text = refusal + vb::vbCrLf + QStringLiteral("Nel database mancano: ") + names.join(QStringLiteral(", "));
    if (check.missing.size() > Named)
        text += QStringLiteral(" e altre %1 tabelle o colonne").arg(check.missing.size() - Named);
    return text + QLatin1Char('.');
}
