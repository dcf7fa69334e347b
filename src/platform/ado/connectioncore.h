#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/enums.h"
#include "platform/ado/writtenvalues.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

struct RowStore;
struct StatementShape;

// The state of one row before a batch wrote it, kept while the writing
// transaction is open so that a rollback gives the recordset its pending
// changes back.
struct RowSnapshot {
    int row = 0;
    std::uint8_t status = 0;
    std::vector<vb::Variant> values;
    std::vector<vb::Variant> originals;     // empty when the row had none
};

struct BatchUndo {
    int level = 0;                          // transaction level the batch was written at
    std::weak_ptr<RowStore> store;
    std::vector<RowSnapshot> rows;
};

// One open SQLite connection shared by a Connection and every recordset
// opened on it; it outlives the Connection object while recordsets hold it.
class ConnectionCore {
public:
    ConnectionCore() = default;
    ConnectionCore(const ConnectionCore&) = delete;
    ConnectionCore& operator=(const ConnectionCore&) = delete;
    ~ConnectionCore();

    // With admit, the connection is open and its schema read when admit is
    // asked, and nothing has been written; when admit says no the connection
    // closes again and open returns false.
    bool open(const QString& path, bool readOnly = false, const std::function<bool()>& admit = {});
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* db() const;                    // raises 3704 when closed

    // A prepared statement, from the cache when the same text ran before.
    sqlite3_stmt* acquire(const QString& sql);
    void release(sqlite3_stmt* stmt);
    // What the rows of a cached statement look like, worked out at one of
    // its runs and kept while the statement stays in the cache (see
    // snapshotloader); null when not known.
    std::shared_ptr<const StatementShape> shape(sqlite3_stmt* stmt) const;
    // Whether "SELECT column FROM table" compiles ("SELECT *" for an empty
    // column); false on any failure; raises 3704 when closed.
    bool selects(const QString& table, const QString& column) const;
    void rememberShape(sqlite3_stmt* stmt, std::shared_ptr<const StatementShape> shape);

    // Rows this connection changed since it opened; the version of the
    // file's content as other connections' commits moved it (see
    // Connection::contentMark). Both raise 3704 when closed.
    std::int64_t opening() const;           // which of the process's openings this one is
    std::int64_t ownChanges() const;
    std::int64_t othersVersion();

    int transactionLevel() const { return level_; }
    int beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void rememberBatch(BatchUndo undo);

    CursorLocationEnum cursorLocation = adUseServer;

    // See Connection::setWriteObserver; raises 3704 when closed. The
    // columns watched (setWatchedColumns) are read with the rows written.
    void setWriteObserver(WriteObserver observer);

private:
    // The values of a row of a watched table, read just before the engine
    // writes it and told with the write that follows.
    struct RowValues {
        QString table;
        long long rowid = 0;
        std::vector<vb::Variant> before;
        std::vector<vb::Variant> after;
    };

    static void rowWritten(void* self, int operation, const char* database, const char* table, long long rowid);
    static void rowAboutToBeWritten(void* self, sqlite3* db, int operation, const char* database, const char* table,
                                    long long oldRowid, long long newRowid);
    // The positions of columns in table, -1 for a column it lacks.
    std::vector<int> columnPositions(const QString& table, const QStringList& columns);
    static int authorize(void* self, int action, const char* first, const char* second, const char* database,
                         const char* trigger);
    QString runningWriter() const;

    void run(const char* sql);
    void dropCache();
    void abandon();
    void restoreBatchesFrom(int level);
    void followEngine();

    sqlite3* db_ = nullptr;
    std::int64_t opening_ = 0;
    int level_ = 0;
    QHash<QString, sqlite3_stmt*> cache_;
    QSet<sqlite3_stmt*> cached_;
    QSet<sqlite3_stmt*> inUse_;
    QHash<sqlite3_stmt*, std::shared_ptr<const StatementShape>> shapes_;
    std::vector<BatchUndo> undo_;
    WriteObserver writeObserver_;
    // Watched tables by upper-case name: the positions of their columns.
    QHash<QString, std::vector<int>> watched_;
    std::optional<RowValues> rowValues_;
};

// Uses a statement for one execution and hands it back reset.
class StatementLease {
public:
    StatementLease(ConnectionCore& core, const QString& sql) : core_(core), stmt_(core.acquire(sql)) {}
    ~StatementLease() { core_.release(stmt_); }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    ConnectionCore& core_;
    sqlite3_stmt* stmt_;
};

// Whether the rollback journal of a writer that stopped half-way lies beside
// the file at path.
bool rollbackJournalBeside(const QString& path);

// Steps stmt once; true for a row, false when done; raises on failure.
bool stepRow(sqlite3* db, sqlite3_stmt* stmt, const QString& source);

} // namespace ado::detail
