#include "maintenance/backup.h"

#include "maintenance/backupsettings.h"

#include "core/databasemark.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/settingrules.h"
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
const QString WrongTargetText = QStringLiteral("Impossibile creare la copia del database. Controllare di aver "
                                               "inserito il nome e la directory di backup validi.");
constexpr long FirstLevelThatChangesData = 2;

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The automatic copy's three settings, read from the settings row of the
// current database; nothing when the table has no row.
struct AutomaticCopySettings {
    bool on = false;
    bool atOpening = true;
    bool oneADay = true;
};

std::optional<AutomaticCopySettings> automaticCopySettings()
{
    // Each through the value helper first: a settings row without its column
    // (an older database) is reported as the helper's failed look-up, and no
    // copy is made on a setting that could not be read. Each is then read by
    // the rule of the Yes/No settings: a text no conversion reads as Yes or
    // No takes its default (the start has named it to the user).
    bool found = true;
    const auto setting = [&](const char* column, bool byDefault) {
        const QString name = QLatin1String(column);
        if (ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("IMPOSTAZIONI"), name, QString()).isEmpty()) {
            found = false;
            return byDefault;
        }
        return core::storedYesNoSetting(name).value_or(byDefault);
    };
    AutomaticCopySettings settings;
    settings.on = setting("CREA_BCK_AUTO", false);
    if (!found || !settings.on)
        return found ? std::optional(settings) : std::nullopt;
    settings.atOpening = setting("APERTURA", true);
    settings.oneADay = setting("UNO_AL_GIORNO", true);
    if (!found)
        return std::nullopt;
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
        // The database was found free above: a file that cannot be written
        // here is the target's, never the database held by others.
        try {
            os::fileCopy(work, file);
        } catch (const vb::Error& error) {
            if (error.number != vb::ErrNo::PermissionDenied)
                throw;
            throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
        }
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
        ModDocumenti::MsgErrore(WrongTargetText, CopyTitle);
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
    // A copy is written beside its name and then put in its place: where
    // files can be neither renamed nor removed it could be neither, and its
    // work file would stay behind. Nothing is written there.
    if (os::folderKeepsItsFiles(folder)) {
        ModDocumenti::MsgErrore(WrongTargetText + vb::vbCrLf
                                    + QStringLiteral("Nella directory di backup non è possibile rinominare o "
                                                     "eliminare i file."),
                                CopyTitle);
        return false;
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
        const std::optional<AutomaticCopySettings> settings = automaticCopySettings();
        if (!settings || !settings->on || settings->atOpening != apertura)
            return;
        const bool oneADay = settings->oneADay;
        // The folder is read by the rule it is saved by: a path relative to
        // wherever the program runs names no folder.
        const std::optional<QString> stored = core::storedFolder(
            IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"), ModIni::NomeFileIni()));
        const QString folder = stored.value_or(QString());
        if (!folderExists(folder)) {
            ModDocumenti::MsgErrore(QStringLiteral("La directory di backup non esiste. Copia di backup non creata."),
                                    QStringLiteral("Crea copia di backup automatico"));
            return;
        }
        const maintenance::AutomaticCopyTarget target =
            maintenance::automaticCopyTarget(folder, ModIni::PathDb, oneADay);
        if (oneADay && target.ownCopyExists)
            return;
        makeCopy(target.path);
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
            const auto oldest = std::min_element(copies.begin(), copies.end(), maintenance::madeBefore);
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

AutomaticCopyTarget automaticCopyTarget(const QString& folder, const QString& database, bool oneADay)
{
    const QString extension = QStringLiteral(".mdb");
    AutomaticCopyTarget target;
    target.path = immediateCopyPath(folder, database, oneADay, vb::Now());
    const QString base = target.path.chopped(extension.size());
    // The copy due now is this database's copy under the name of now, or
    // under the name of its own that name takes when another file holds it;
    // a copy of any other name (a manual copy) is not it.
    for (int n = 2; QFileInfo::exists(target.path) || QFileInfo(target.path).isSymLink(); ++n) {
        if (ModApertura::CopiaDelDatabase(target.path, database)) {
            target.ownCopyExists = true;
            return target;
        }
        target.path = base + QLatin1Char('-') + QString::number(n) + extension;
    }
    return target;
}

bool madeBefore(const BackupCopy& a, const BackupCopy& b)
{
    const QDateTime now = vb::Now().toQDateTime();
    const bool aAhead = a.made > now;
    const bool bAhead = b.made > now;
    if (aAhead != bAhead)
        return aAhead;
    return a.made < b.made;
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
