#include "platform/ado/connectioncore.h"

#include "platform/ado/busytimeout.h"
#include "platform/ado/connection.h"
#include "platform/ado/rowstore.h"
#include "platform/ado/sqliteerror.h"
#include "platform/jet/dialect.h"
#include "platform/jet/values.h"
#include "platform/vb/error.h"

#include <QFileInfo>
#include <cstring>
#include <QUrl>
// The values a write replaces are read by the engine's pre-update hook, which
// the system's SQLite library is built with; its header declares it only on
// request.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#endif
#include <sqlite3.h>

namespace ado {

namespace {
TransactionListener transactionListener = nullptr;
int busyTimeoutMs = DefaultBusyTimeoutMs;
} // namespace

void setTransactionListener(TransactionListener listener)
{
    transactionListener = listener;
}

void setBusyTimeout(int milliseconds)
{
    busyTimeoutMs = milliseconds;
}

} // namespace ado

namespace ado::detail {

namespace {

void tellTransactionStep(TransactionStep step)
{
    if (transactionListener)
        transactionListener(step);
}

const QString Source = QStringLiteral("ado.Connection");
// Counts the openings of every connection of the process.
std::int64_t openings = 0;
constexpr int CacheLimit = 128;

QString savepointName(int level)
{
    return QStringLiteral("lorvo_level_%1").arg(level);
}

// A file opened for reading only is looked at without anything created
// beside it: with no journal file of committed rows next to it, its whole
// content is in the file, which is then read as unchanging (no "-shm" or
// "-wal" file made). A file with such a journal is read through it.
QByteArray openName(const QString& path, bool readOnly)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QUrl::fromLocalFile(absolute).toEncoded();
    if (!readOnly || QFileInfo::exists(absolute + QStringLiteral("-wal")))
        return name;
    return name + "?immutable=1";
}

} // namespace

ConnectionCore::~ConnectionCore()
{
    close();
}

bool ConnectionCore::open(const QString& path, bool readOnly, const std::function<bool()>& admit)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw vb::Error(vb::ErrNo::IntegrityViolation,
                        QStringLiteral("Impossibile trovare il file '%1'.").arg(path), Source);
    const bool walBeside = QFileInfo::exists(info.absoluteFilePath() + QStringLiteral("-wal"));
    sqlite3* db = nullptr;
    // The program has one thread: no locking inside SQLite.
    const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(openName(path, readOnly).constData(), &db,
                                   access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        long number = 0;
        const QString text = describeSqliteError(db, rc, &number);
        sqlite3_close_v2(db);
        throw vb::Error(vb::ErrNo::IntegrityViolation, text, Source);
    }
    db_ = db;
    opening_ = ++openings;
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        // Double-quoted texts must never be taken for names, nor names for texts.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // A connection that may not write does not try, at its close, to fold
        // a journal it finds beside the file into the file: the attempt
        // could only fail, after syncing the journal to the disk.
        if (readOnly)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        run("PRAGMA foreign_keys=OFF");
        // Reading the schema here tells a foreign file at once; a read-only
        // file keeps its journal mode.
        run("SELECT count(*) FROM sqlite_master");
        jet::prepareConnection(db_);
        if (admit && !admit()) {
            // A WAL journal that lay beside the file stays there as it was:
            // closing does not fold it into the file.
            if (walBeside)
                sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            abandon();
            return false;
        }
        if (!sqlite3_db_readonly(db_, "main"))
            run("PRAGMA journal_mode=WAL");
    } catch (...) {
        abandon();
        throw;
    }
    return true;
}

// Closes a connection that was never put to use: nothing of its own to fold
// into the file. Its statements go first, the dialect's too (a check may have
// read rows), or the connection would stay open on the file.
void ConnectionCore::abandon()
{
    dropCache();
    jet::releaseStatements(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void ConnectionCore::close()
{
    if (!db_)
        return;
    if (level_ > 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        restoreBatchesFrom(1);
        level_ = 0;
    }
    setWriteObserver({});
    dropCache();
    jet::releaseStatements(db_);
    // Folding the journal back into the file lets it be copied on its own.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3* ConnectionCore::db() const
{
    if (!db_)
        throw vb::Error(vb::ErrNo::ObjectClosed,
                        QStringLiteral("Operazione non consentita se l'oggetto è chiuso."), Source);
    return db_;
}

sqlite3_stmt* ConnectionCore::acquire(const QString& sql)
{
    sqlite3* handle = db();
    auto cached = cache_.constFind(sql);
    if (cached != cache_.constEnd() && !inUse_.contains(cached.value())) {
        inUse_.insert(cached.value());
        return cached.value();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(handle, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        raiseSqliteError(handle, rc == SQLITE_OK ? SQLITE_ERROR : rc, Source);
    }
    if (cached == cache_.constEnd()) {
        if (cache_.size() >= CacheLimit)
            dropCache();
        cache_.insert(sql, stmt);
        cached_.insert(stmt);
        inUse_.insert(stmt);
    }
    return stmt;
}

void ConnectionCore::release(sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    inUse_.remove(stmt);
    if (!cached_.contains(stmt))
        sqlite3_finalize(stmt);
}

std::shared_ptr<const StatementShape> ConnectionCore::shape(sqlite3_stmt* stmt) const
{
    return shapes_.value(stmt);
}

void ConnectionCore::rememberShape(sqlite3_stmt* stmt, std::shared_ptr<const StatementShape> shape)
{
    // A statement finalized after its run may give its address to another.
    if (cached_.contains(stmt))
        shapes_.insert(stmt, std::move(shape));
}

bool ConnectionCore::selects(const QString& table, const QString& column) const
{
    sqlite3* handle = db();
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    // A field of a table is found in the schema already read; a view, or a
    // name not found there, is asked by compiling the select.
    if (!column.isEmpty()
        && sqlite3_table_column_metadata(handle, nullptr, tableName.constData(), columnName.constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr)
               == SQLITE_OK)
        return true;
    const auto quoted = [](QByteArray name) { return '"' + name.replace('"', "\"\"") + '"'; };
    const QByteArray sql = "SELECT " + (column.isEmpty() ? QByteArray("*") : quoted(columnName)) + " FROM "
        + quoted(tableName);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK && stmt;
}

void ConnectionCore::dropCache()
{
    shapes_.clear();
    // Statements in use stay alive until their lease ends.
    for (sqlite3_stmt* stmt : std::as_const(cache_)) {
        if (!inUse_.contains(stmt))
            sqlite3_finalize(stmt);
    }
    cache_.clear();
    cached_.clear();
}

std::int64_t ConnectionCore::opening() const
{
    db();
    return opening_;
}

std::int64_t ConnectionCore::ownChanges() const
{
    return sqlite3_total_changes64(db());
}

std::int64_t ConnectionCore::othersVersion()
{
    StatementLease version(*this, QStringLiteral("PRAGMA data_version"));
    return stepRow(db_, version.get(), Source) ? sqlite3_column_int64(version.get(), 0) : -1;
}

void ConnectionCore::run(const char* sql)
{
    const int rc = sqlite3_exec(db(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqliteError(db_, rc, Source);
}

int ConnectionCore::beginTransaction()
{
    // The outer level takes the write lock at once, so two writers queue at
    // the start instead of failing half-way.
    if (level_ == 0) {
        run("BEGIN IMMEDIATE");
        tellTransactionStep(TransactionStep::Begun);
    } else {
        run(QStringLiteral("SAVEPOINT %1").arg(savepointName(level_ + 1)).toUtf8().constData());
    }
    return ++level_;
}

void ConnectionCore::commitTransaction()
{
    if (level_ == 0)
        throw vb::Error(AdoErr::NoTransaction, QStringLiteral("Nessuna transazione attiva."), Source);
    try {
        if (level_ == 1) {
            tellTransactionStep(TransactionStep::Committing);
            run("COMMIT");
            tellTransactionStep(TransactionStep::Committed);
        } else {
            run(QStringLiteral("RELEASE %1").arg(savepointName(level_)).toUtf8().constData());
        }
    } catch (...) {
        // A commit refused because the file is busy leaves the transaction
        // open, for the caller to roll back; one the engine ended itself is
        // over here too.
        followEngine();
        throw;
    }
    --level_;
    for (auto it = undo_.begin(); it != undo_.end();) {
        if (level_ == 0) {
            it = undo_.erase(it);
            continue;
        }
        it->level = std::min(it->level, level_);
        ++it;
    }
}

void ConnectionCore::rollbackTransaction()
{
    if (level_ == 0)
        throw vb::Error(AdoErr::NoTransaction, QStringLiteral("Nessuna transazione attiva."), Source);
    try {
        if (level_ == 1) {
            run("ROLLBACK");
        } else {
            const QString name = savepointName(level_);
            run(QStringLiteral("ROLLBACK TO %1").arg(name).toUtf8().constData());
            run(QStringLiteral("RELEASE %1").arg(name).toUtf8().constData());
        }
    } catch (...) {
        followEngine();
        // A transaction the engine has ended already has nothing left to
        // undo; an outer level that goes on finds it gone at its commit.
        if (level_ == 0)
            return;
        throw;
    }
    restoreBatchesFrom(level_);
    --level_;
}

// After a failure, the engine may have rolled the whole transaction back by
// itself (a full disk, a failed write or lock): the levels follow it, so
// that no later statement believes itself inside a transaction that is gone
// and the next one begins afresh, taking the write lock, instead of nesting
// in it.
void ConnectionCore::followEngine()
{
    if (level_ > 0 && db_ && sqlite3_get_autocommit(db_)) {
        restoreBatchesFrom(1);
        level_ = 0;
    }
}

} // namespace ado::detail

namespace ado {

namespace {

WatchedColumns watchedColumns;
// The values of the row being told to an observer.
WrittenValues toldValues;

} // namespace

void setWatchedColumns(const WatchedColumns& watched)
{
    watchedColumns = watched;
}

const WrittenValues& writtenValues()
{
    return toldValues;
}

} // namespace ado

namespace ado::detail {

void ConnectionCore::setWriteObserver(WriteObserver observer)
{
    const WatchedColumns& watched = watchedColumns;
    sqlite3* handle = db();
    writeObserver_ = std::move(observer);
    const bool watching = bool(writeObserver_);
    watched_.clear();
    rowValues_.reset();
    if (watching)
        for (auto it = watched.cbegin(); it != watched.cend(); ++it)
            watched_.insert(it.key().toUpper(), columnPositions(it.key(), it.value()));
    const bool readsValues = watching && !watched_.isEmpty();
    sqlite3_update_hook(handle, watching ? &ConnectionCore::rowWritten : nullptr, watching ? this : nullptr);
    sqlite3_preupdate_hook(handle, readsValues ? &ConnectionCore::rowAboutToBeWritten : nullptr,
                           readsValues ? this : nullptr);
    sqlite3_set_authorizer(handle, watching ? &ConnectionCore::authorize : nullptr, watching ? this : nullptr);
    // Statements prepared before were authorized without the observer.
    dropCache();
}

std::vector<int> ConnectionCore::columnPositions(const QString& table, const QStringList& columns)
{
    std::vector<int> positions(std::size_t(columns.size()), -1);
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, QStringLiteral("PRAGMA main.table_info(\"%1\")").arg(quoted).toUtf8().constData(), -1,
                           &stmt, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return positions;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int position = sqlite3_column_int(stmt, 0);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                positions[std::size_t(i)] = position;
    }
    sqlite3_finalize(stmt);
    return positions;
}

// The engine empties a table deleted whole without telling its rows; an
// authorizer that answers "ignore" to a delete makes it delete them one by
// one, each told, the statement running otherwise as it would.
int ConnectionCore::authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_DELETE ? SQLITE_IGNORE : SQLITE_OK;
}

void ConnectionCore::rowAboutToBeWritten(void* self, sqlite3* db, int operation, const char* database,
                                         const char* table, long long oldRowid, long long newRowid)
{
    auto& core = *static_cast<ConnectionCore*>(self);
    // Called from inside the engine: nothing may leave it by an exception.
    try {
        core.rowValues_.reset();
        if (std::strcmp(database, "main") != 0)
            return;
        const QString name = QString::fromUtf8(table);
        const auto found = core.watched_.constFind(name.toUpper());
        if (found == core.watched_.cend())
            return;
        RowValues values;
        values.table = name;
        values.rowid = operation == SQLITE_DELETE ? oldRowid : newRowid;
        const auto read = [db](int (*reader)(sqlite3*, int, sqlite3_value**), int position) {
            sqlite3_value* value = nullptr;
            if (position < 0 || reader(db, position, &value) != SQLITE_OK || !value)
                return vb::Variant::null();
            return jet::variantFromSqlite(value);
        };
        for (const int position : *found) {
            if (operation != SQLITE_INSERT)
                values.before.push_back(read(&sqlite3_preupdate_old, position));
            if (operation != SQLITE_DELETE)
                values.after.push_back(read(&sqlite3_preupdate_new, position));
        }
        core.rowValues_ = std::move(values);
    } catch (...) {
        core.rowValues_.reset();
    }
}

void ConnectionCore::rowWritten(void* self, int operation, const char* database, const char* table, long long rowid)
{
    auto& core = *static_cast<ConnectionCore*>(self);
    Write write;
    write.kind = operation == SQLITE_INSERT ? WriteKind::Insert
                 : operation == SQLITE_DELETE ? WriteKind::Delete
                                              : WriteKind::Update;
    write.database = QString::fromUtf8(database);
    write.table = QString::fromUtf8(table);
    write.statement = core.runningWriter();
    // The values read before this very row was written.
    toldValues = {};
    if (core.rowValues_ && core.rowValues_->rowid == rowid && core.rowValues_->table == write.table) {
        toldValues.before = std::move(core.rowValues_->before);
        toldValues.after = std::move(core.rowValues_->after);
    }
    core.rowValues_.reset();
    // Called from inside the engine: nothing may leave it by an exception.
    try {
        core.writeObserver_(write);
    } catch (...) {
    }
    toldValues = {};
}

// The text of the statement writing now: the one of the connection that is
// running and may write.
QString ConnectionCore::runningWriter() const
{
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db_, nullptr); stmt; stmt = sqlite3_next_stmt(db_, stmt)) {
        if (sqlite3_stmt_busy(stmt) && !sqlite3_stmt_readonly(stmt))
            return QString::fromUtf8(sqlite3_sql(stmt));
    }
    return {};
}

void ConnectionCore::rememberBatch(BatchUndo undo)
{
    undo.level = level_;
    undo_.push_back(std::move(undo));
}

// Gives back, newest first, the pending changes that batches wrote inside
// the levels being undone: the rows are pending again and a later save
// writes them.
void ConnectionCore::restoreBatchesFrom(int level)
{
    while (!undo_.empty() && undo_.back().level >= level) {
        BatchUndo undo = std::move(undo_.back());
        undo_.pop_back();
        const std::shared_ptr<RowStore> store = undo.store.lock();
        if (!store)
            continue;
        for (auto it = undo.rows.rbegin(); it != undo.rows.rend(); ++it) {
            store->setValues(it->row, it->values);
            store->status[it->row] = RowStatus(it->status);
            if (it->originals.empty())
                store->originals.erase(it->row);
            else
                store->originals[it->row] = it->originals;
        }
    }
}

bool rollbackJournalBeside(const QString& path)
{
    return QFileInfo::exists(QFileInfo(path).absoluteFilePath() + QStringLiteral("-journal"));
}

bool stepRow(sqlite3* db, sqlite3_stmt* stmt, const QString& source)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raiseSqliteError(db, rc, source);
}

} // namespace ado::detail
