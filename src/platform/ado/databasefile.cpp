#include "platform/ado/databasefile.h"

#include "platform/ado/sqliteerror.h"
#include "platform/jet/dialect.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado {

namespace {

const QString Source = QStringLiteral("ado.DatabaseFile");

// One raw connection for a file-level operation, closed on every path out.
class FileHandle {
public:
    FileHandle(const QString& path, int flags)
    {
        if (!QFileInfo(path).isFile())
            return;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        // Indexes of text columns use the program's collation: checking or
        // rebuilding them needs it.
        jet::prepareConnection(db_);
    }
    ~FileHandle() { sqlite3_close_v2(db_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    sqlite3* get() const { return db_; }
    bool run(const char* sql) const { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

bool databaseInUse(const QString& path, int timeoutMs)
{
    FileHandle file(path, SQLITE_OPEN_READWRITE);
    if (!file.get())
        return true;
    sqlite3_busy_timeout(file.get(), timeoutMs);
    // In exclusive locking mode the first read takes the file for this
    // connection alone, which fails while any other connection has it open
    // (an open connection of the journal mode WAL holds a shared lock).
    const bool taken = file.run("PRAGMA locking_mode=EXCLUSIVE") && file.run("BEGIN EXCLUSIVE")
                       && file.run("SELECT count(*) FROM sqlite_master") && file.run("COMMIT");
    return !taken;
}

bool databaseIntact(const QString& path)
{
    // Opened for writing though nothing is written: a read-only connection
    // could not remove the journal files it makes beside a WAL file.
    FileHandle file(path, SQLITE_OPEN_READWRITE);
    if (!file.get())
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.get(), "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    // A sound file answers with the one row "ok"; a damaged one lists faults.
    bool intact = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        intact = text && qstrcmp(text, "ok") == 0 && sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    return intact;
}

namespace {

constexpr const char* JournalSuffixes[] = {"-wal", "-shm", "-journal"};

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void raiseCannotCreate()
{
    throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess), Source);
}

// Creates target as an empty file that only its owner reads and writes,
// exclusively: a name that exists in any form (a file, a folder, a link, one
// that points nowhere included) is refused, so a copy never lands where a
// planted link points. The names of its journal files are refused alike, as
// SQLite would create those through a link.
void createTargetFile(const QString& target)
{
    struct stat info {};
    for (const char* suffix : JournalSuffixes)
        if (::lstat(nativePath(target + QLatin1String(suffix)).constData(), &info) == 0)
            raiseCannotCreate();
    const int fd = ::open(nativePath(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        raiseCannotCreate();
    const bool privateFile = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;   // whatever the umask left
    ::close(fd);
    if (!privateFile) {
        ::unlink(nativePath(target).constData());
        raiseCannotCreate();
    }
}

} // namespace

void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray file = nativePath(path + QLatin1String(suffix));
        struct stat info {};
        // Only a plain file of this user is a work file of ours: a link, a
        // folder or another user's file at the name stays, and the copy that
        // needs the name then refuses it.
        if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::unlink(file.constData()) != 0 && errno != ENOENT)
            throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess), Source);
    }
}

void makeSelfContained(const QString& path)
{
    FileHandle file(path, SQLITE_OPEN_READWRITE);
    if (!file.get())
        throw vb::Error(vb::ErrNo::IntegrityViolation,
                        QStringLiteral("Impossibile aprire il file '%1' come database.").arg(path), Source);
    const int rc = sqlite3_exec(file.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqliteError(file.get(), rc, Source);
}

namespace {

void raiseCannotOpen(const QString& path)
{
    throw vb::Error(vb::ErrNo::IntegrityViolation,
                    QStringLiteral("Impossibile aprire il file '%1' come database.").arg(path), Source);
}

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// How the table stands: missing, without the column, or with it.
enum class ColumnState { NoTable, Missing, Present };

ColumnState columnState(sqlite3* db, const QString& table, const QString& column)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return ColumnState::NoTable;
    }
    const QByteArray tableName = table.toUtf8();
    sqlite3_bind_text(stmt, 1, tableName.constData(), -1, SQLITE_TRANSIENT);
    ColumnState state = ColumnState::NoTable;
    while (state != ColumnState::Present && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        state = name && QString::fromUtf8(name).compare(column, Qt::CaseInsensitive) == 0 ? ColumnState::Present
                                                                                           : ColumnState::Missing;
    }
    sqlite3_finalize(stmt);
    return state;
}

} // namespace

void addColumn(const QString& path, const QString& table, const QString& column, const QString& declaration)
{
    FileHandle file(path, SQLITE_OPEN_READWRITE);
    if (!file.get())
        raiseCannotOpen(path);
    if (columnState(file.get(), table, column) != ColumnState::Missing)
        return;
    const QByteArray sql = (QStringLiteral("ALTER TABLE ") + quotedName(table) + QStringLiteral(" ADD COLUMN ")
                            + quotedName(column) + QLatin1Char(' ') + declaration)
                               .toUtf8();
    const int rc = sqlite3_exec(file.get(), sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqliteError(file.get(), rc, Source);
}

void copyDatabase(const QString& source, const QString& target)
{
    // Read-write, so that a journal left by a program that ended abruptly is
    // folded in and its rows reach the copy.
    FileHandle from(source, SQLITE_OPEN_READWRITE);
    if (!from.get())
        raiseCannotOpen(source);
    createTargetFile(target);
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(nativePath(target).constData(), &to,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from.get(), "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
        } else {
            rc = sqlite3_errcode(to);
        }
    }
    if (rc != SQLITE_OK) {
        long number = 0;
        const QString description = describeSqliteError(to, rc, &number);
        sqlite3_close_v2(to);
        removeDatabaseFile(target);
        throw vb::Error(number, description, Source);
    }
    sqlite3_close_v2(to);
}

void compactDatabase(const QString& source, const QString& target)
{
    // Read-write, so that a journal left by a program that ended abruptly is
    // folded in and its rows reach the copy.
    FileHandle file(source, SQLITE_OPEN_READWRITE);
    if (!file.get())
        raiseCannotOpen(source);
    // VACUUM INTO fills the empty file made here.
    createTargetFile(target);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(file.get(), "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = QFile::encodeName(target);
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        removeDatabaseFile(target);
        raiseSqliteError(file.get(), rc, Source);
    }
}

} // namespace ado
