#include "maintenance/backup.h"

#include "core/databasemark.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/workfiles.h"
#include "platform/ado/connection.h"
#include "platform/ado/databasefile.h"
#include "platform/os/files.h"
#include "platform/os/filetimes.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "core/databasechecks.h"
#include "core/datachanges.h"
#include "core/inifile.h"
#include "platform/vb/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

using core::guarded;
using core::skipFailure;

namespace {

const QString CopyTitle = QStringLiteral("Crea copia backup");
constexpr long FirstLevelThatChangesData = 2;

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The name of today's automatic copy of the current database in folder.
QString automaticCopyName(QString folder, bool oneADay)
{
    const QString stamp = vb::Format(vb::Variant(vb::Now()),
                                     oneADay ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMMdd-hhnnss"));
    return ModGenerale::AddSepDir(folder) + ModGenerale::GetOnlyFileName(ModIni::PathDb) + QLatin1Char('-')
           + stamp + QStringLiteral(".mdb");
}

// The automatic copy's three settings, read from the settings row of the
// current database; each is Empty when the table has no row.
struct AutomaticCopySettings {
    vb::Variant on;
    vb::Variant atOpening;
    vb::Variant oneADay;
};

AutomaticCopySettings automaticCopySettings()
{
    // Each through the value helper: a settings row without its column (an
    // older database) is reported as the helper's failed look-up, and no copy
    // is made on a setting that could not be read.
    const auto setting = [](const char* column) {
        return ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("IMPOSTAZIONI"), QLatin1String(column),
                                            QString());
    };
    AutomaticCopySettings settings;
    settings.on = setting("CREA_BCK_AUTO");
    if (vb::CBool(settings.on)) {
        settings.atOpening = setting("APERTURA");
        settings.oneADay = setting("UNO_AL_GIORNO");
        if (settings.atOpening.isEmpty() || settings.oneADay.isEmpty())
            return {};
    }
    return settings;
}

// Writes the mark "BACKUP" into the marker table of the copy, with the
// database it was made from and the moment it was made; a copy of a database
// made before copies recorded these gets the columns of the record first. A
// copy without the table raises -2147217865 (the database is not one of the
// current version).
void markAsBackup(const QString& copy, const QDateTime& made)
{
    core::addCopyRecordColumns(copy);
    ado::Connection connection;
    connection.open(connectionStringFor(copy));
    connection.setCursorLocation(ado::adUseClient);
    try {
        core::markAsBackupCopy(connection, core::databaseIdentity(ModIni::PathDb), made);
    } catch (...) {
        skipFailure([&] { connection.close(); });
        throw;
    }
    connection.close();
}

// The file's creation time is the moment the copy was taken, as it records
// it. Its last-write time stays the database's own.
void stampCopyTimes(const QString& copy, const QDateTime& made, const QDateTime& databaseWritten)
{
    os::FileTimes times;
    times.created = made;
    times.accessed = databaseWritten;
    times.written = databaseWritten;
    os::setFileTimes(copy, times);
}

// Makes the copy beside its target under a work name, marks and checks it,
// and only then puts it in place in one step: a copy that fails half-way
// never replaces an earlier file of the same name and never counts as made.
bool copyCurrentDatabase(const QString& file)
{
    if (!os::fileExists(ModIni::PathDb))
        throw vb::Error(vb::ErrNo::FileNotFound, vb::errorText(vb::ErrNo::FileNotFound));
    if (ModGenerale::DbAperto(ModIni::PathDb))
        throw vb::Error(vb::ErrNo::PermissionDenied, vb::errorText(vb::ErrNo::PermissionDenied));
    const std::optional<os::FileTimes> databaseTimes = os::fileTimes(ModIni::PathDb);
    const QDateTime made = vb::Now().toQDateTime();
    core::clearLeftovers();
    const QString work = core::backupWorkFile();
    core::removeWorkFile(work);
    const QString fileName = QFileInfo(file).fileName();
    os::removePendingCopies(QFileInfo(file).absolutePath(), [&](const QString& target) { return target == fileName; });
    try {
        ado::copyDatabase(ModIni::PathDb, work);
        markAsBackup(work, made);
        ado::makeSelfContained(work);
        if (!ado::databaseIntact(work) || !ModApertura::BckValido(work)) {
            core::removeWorkFile(work);
            return false;
        }
        os::fileCopy(work, file);
        core::removeWorkFile(work);
    } catch (...) {
        skipFailure([&] { core::removeWorkFile(work); });
        throw;
    }
    stampCopyTimes(file, made, databaseTimes ? databaseTimes->written : QDateTime());
    return true;
}

// The failures of a copy told in its own words; any other runs the standard
// error report.
constexpr core::PassedOn CopyFailuresTold = {vb::ErrNo::FileNotFound, vb::ErrNo::PermissionDenied,
                                             vb::ErrNo::PathFileAccess, vb::ErrNo::MissingTable};

void reportCopyFailure(const vb::Error& error)
{
    switch (error.number) {
    case vb::ErrNo::FileNotFound:
        ModDocumenti::MsgErrore(
            QStringLiteral("Controllare che esista il file del database nella cartella di installazione"), CopyTitle);
        break;
    case vb::ErrNo::PermissionDenied:
        maintenance::showDatabaseInUse();
        break;
    case vb::ErrNo::PathFileAccess:
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile creare la copia del database. Controllare di aver "
                                               "inserito il nome e la directory di backup validi."),
                                CopyTitle);
        break;
    case vb::ErrNo::MissingTable:
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile creare la copia del database: il database utilizzato "
                                               "non è aggiornato oppure non è un database valido."),
                                CopyTitle);
        break;
    default:
        core::runErrorTail(error, QStringLiteral("ModApertura_CreaCopia"));
    }
}

// True when file is the working database or one of the journal files SQLite
// keeps beside it, whether or not that journal exists at the moment: a copy
// under a journal's name would be taken for the journal at the next opening.
bool namesWorkingDatabase(const QString& file)
{
    const QFileInfo target(file);
    const QFileInfo database(ModIni::PathDb);
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || folder != QFileInfo(database.absolutePath()).canonicalFilePath())
        return false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (target.fileName() == database.fileName() + QLatin1String(suffix))
            return true;
    return false;
}

// Asks what CreaCopia needs before it starts: a folder that exists (created
// on request) and leave to replace a file of the same name.
bool targetReady(const QString& file)
{
    const QString folder = ModGenerale::SeparaPath(file);
    if (!folderExists(folder)) {
        if (ModDocumenti::YesNO(QStringLiteral("La directory inserita non esiste. Crearla?")) != 6)
            return false;
        if (!skipFailure([&] { os::mkDir(folder); })) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile creare la directory indicata."));
            return false;
        }
    }
    if (QFileInfo::exists(file)
        && ModDocumenti::YesNO(QStringLiteral("Il file indicato già esiste. Sostituirlo?")) != 6)
        return false;
    return true;
}

bool copyUnderClosedConnection(const QString& file);

// The copy procedure without the level check: the automatic copies are made
// whoever is logged in.
bool makeCopy(const QString& file, const QString& done = {})
{
    // A backup copy in use is only looked at: it stays as it is, and so
    // does the folder of copies it may stand in.
    if (ModIni::DatabaseCopiaDiBackup())
        return false;
    if (file.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Impostare una directory di backup"));
        return false;
    }
    // Replacing the database with its own copy would leave the working file
    // marked as a backup.
    if (namesWorkingDatabase(file)) {
        reportCopyFailure(vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess)));
        return false;
    }
    if (!targetReady(file))
        return false;
    return maintenance::onWholeDatabase(CopyTitle, [&] { return copyUnderClosedConnection(file); }, done);
}

// The copy itself, the connection closed while the file is copied and opened
// again afterwards, then the clean-up of the older copies.
bool copyUnderClosedConnection(const QString& file)
{
    bool made = false;
    const bool completed = guarded(
        QStringLiteral("ModApertura_CreaCopia"), CopyFailuresTold,
        [&] {
            core::closeProgramConnection();
            made = copyCurrentDatabase(file);
            if (!made)
                ModDocumenti::MsgErrore(
                    QStringLiteral("La creazione del database di backup non è riuscita.") + vb::vbCrLf
                        + QStringLiteral("Controllare che il database non sia attualmente aperto")
                        + QStringLiteral(" da qualcun altro prima di ritentare l'operazione."),
                    CopyTitle);
        },
        reportCopyFailure);
    if (!completed) {
        skipFailure([] { core::openProgramConnection(); });
        return false;
    }
    guarded(QStringLiteral("ModApertura_CreaCopia"), [] { core::openProgramConnection(); });
    ModApertura::PuliziaBck(file);
    return made;
}

// A file no clean-up deletes, whatever its mark: the database in use, the
// one the INI file names (the next start opens it), and a file the user has
// made read-only to keep it.
bool keptWhateverItsMark(const QString& path)
{
    const QString file = core::databaseIdentity(path);
    const QString named = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"),
                                                     ModIni::NomeFileIni());
    return file == core::databaseIdentity(ModIni::PathDb) || (!named.isEmpty() && file == core::databaseIdentity(named))
           || !core::databaseWritable(path);
}

// The copies of the database in use that a clean-up may delete: those of
// other databases sharing the folder are theirs to count.
std::vector<maintenance::BackupCopy> removableCopies(const QString& folder)
{
    std::vector<maintenance::BackupCopy> copies = maintenance::backupCopiesIn(folder);
    std::erase_if(copies, [](const maintenance::BackupCopy& copy) {
        return !copy.ofDatabaseInUse || keptWhateverItsMark(copy.path) || ModGenerale::DbAperto(copy.path);
    });
    return copies;
}

// A copy that records no database counts as one of database when its name is
// one the automatic copy gives database's copies.
bool namedAsAutomaticCopyOf(const QString& path, const QString& database)
{
    static const QRegularExpression stamp(QStringLiteral("^-\\d{8}(-\\d{6})?\\.mdb$"));
    const QString name = QFileInfo(path).fileName();
    const QString base = ModGenerale::GetOnlyFileName(database);
    return name.startsWith(base) && stamp.match(name.mid(base.size())).hasMatch();
}

bool copyOfDatabase(const QString& path, const core::DatabaseMark& mark, const QString& database)
{
    if (!mark.backupCopy)
        return false;
    if (!mark.origin.isEmpty())
        return mark.origin == core::databaseIdentity(database);
    return namedAsAutomaticCopyOf(path, database);
}

} // namespace

namespace maintenance {

void showDatabaseInUse()
{
    ModDocumenti::MsgErrore(
        QStringLiteral("Il database risulta aperto da uno o più utenti. Impossibile effettuare l'operazione."));
}

bool guardedFileOperation(const QString& routine, const std::function<void()>& operation)
{
    return guarded(routine, {vb::ErrNo::PermissionDenied}, operation, [](const vb::Error&) { showDatabaseInUse(); });
}

bool onWholeDatabase(const QString& title, const std::function<bool()>& operation, const QString& done)
{
    core::DataChange change = core::DataChange::database(title);
    change.fatto = done;
    return core::runChange(change, operation);
}

bool copyAfter(const QString& file, const QString& done)
{
    if (!maintenanceAllowed())
        return false;
    return makeCopy(file, done);
}

bool maintenanceAllowed()
{
    return ModGlobali::LivelloUtente >= FirstLevelThatChangesData;
}

} // namespace maintenance

namespace ModGenerale {

bool DbAperto(const QString& path)
{
    return ado::databaseInUse(path);
}

} // namespace ModGenerale

namespace ModApertura {

void CreaBckAuto(bool apertura)
{
    guarded(QStringLiteral("ModApertura_CreaBckAuto"), [&] {
        if (ModIni::DatabaseCopiaDiBackup())
            return;
        const AutomaticCopySettings settings = automaticCopySettings();
        if (!vb::CBool(settings.on) || vb::CBool(settings.atOpening) != apertura)
            return;
        const bool oneADay = vb::CBool(settings.oneADay);
        const QString folder = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"),
                                                          ModIni::NomeFileIni());
        if (!folderExists(folder)) {
            ModDocumenti::MsgErrore(QStringLiteral("La directory di backup non esiste. Copia di backup non creata."),
                                    QStringLiteral("Crea copia di backup automatico"));
            return;
        }
        const QString file = automaticCopyName(folder, oneADay);
        if (oneADay && QFileInfo::exists(file))
            return;
        makeCopy(file);
    });
}

bool CreaCopia(const QString& file)
{
    if (!maintenance::maintenanceAllowed())
        return false;
    return makeCopy(file);
}

void PuliziaBck(const QString& file)
{
    guarded(QStringLiteral("ModApertura_PuliziaBck"), [&] {
        if (ModGlobali::NBCK == -1 || !ModGlobali::PULIZIABCK)
            return;
        // The copy just made is never one of those that go, whatever the
        // count says: it is one of those kept, and at least it is kept.
        std::vector<maintenance::BackupCopy> copies = removableCopies(ModGenerale::SeparaPath(file));
        const QString made = QFileInfo(file).canonicalFilePath();
        std::erase_if(copies, [&](const maintenance::BackupCopy& copy) {
            return !made.isEmpty() && QFileInfo(copy.path).canonicalFilePath() == made;
        });
        const size_t othersKept = size_t(std::max(1L, ModGlobali::NBCK)) - 1;
        while (copies.size() > othersKept) {
            // The copy made first goes first; on equal moments the one listed first.
            const auto oldest = std::min_element(copies.begin(), copies.end(),
                [](const maintenance::BackupCopy& a, const maintenance::BackupCopy& b) { return a.made < b.made; });
            os::kill(oldest->path);
            copies.erase(oldest);
        }
    });
}

bool BckValido(const QString& path)
{
    return core::readMarkOf(path).backupCopy;
}

bool CopiaDelDatabase(const QString& path, const QString& database)
{
    return copyOfDatabase(path, core::readMarkOf(path), database);
}

QString DataCopia(const QString& path)
{
    const std::optional<maintenance::BackupCopy> copy = maintenance::backupCopy(path);
    if (copy)
        return maintenance::madeShown(*copy);
    vb::Date created, accessed, written;
    ModGetSetDateFile::GetDateFile(path, created, accessed, written, true);
    return vb::Format(vb::Variant(created), QStringLiteral("General Date"));
}

} // namespace ModApertura

namespace maintenance {

std::optional<BackupCopy> backupCopy(const QString& path)
{
    const core::DatabaseMark mark = core::readMarkOf(path);
    if (!mark.backupCopy)
        return std::nullopt;
    BackupCopy copy;
    copy.path = path;
    copy.origin = mark.origin;
    copy.made = mark.made;
    // A copy made before copies recorded their moment: its file tells.
    if (!copy.made.isValid()) {
        const std::optional<os::FileTimes> times = os::fileTimes(path);
        if (times)
            copy.made = times->created;
    }
    copy.ofDatabaseInUse = copyOfDatabase(path, mark, ModIni::PathDb);
    return copy;
}

std::vector<BackupCopy> backupCopiesIn(const QString& folder)
{
    std::vector<BackupCopy> copies;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (std::optional<BackupCopy> copy = backupCopy(dir.filePath(name)))
            copies.push_back(std::move(*copy));
    return copies;
}

QString madeShown(const BackupCopy& copy)
{
    return vb::Format(vb::Variant(vb::Date::fromQDateTime(copy.made.toLocalTime())), QStringLiteral("General Date"));
}

QString whoseCopy(const BackupCopy& copy)
{
    if (copy.ofDatabaseInUse)
        return QStringLiteral("copia di questo database");
    if (!copy.origin.isEmpty())
        return QStringLiteral("copia di ") + ModGenerale::InQuotes(copy.origin);
    return QStringLiteral("database non indicato");
}

} // namespace maintenance
