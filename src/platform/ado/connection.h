#pragma once

#include "platform/ado/enums.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace ado {

class Recordset;

// A row that a statement writes into a table of the database, as the engine
// writes it: the kind of write, the table, and the text of the statement
// that wrote it (the outermost one running: a trigger's rows are told under
// the statement that fired it).
enum class WriteKind { Insert, Update, Delete };
struct Write {
    WriteKind kind = WriteKind::Insert;
    QString database;                       // "main", or "temp" for a temporary table
    QString table;
    QString statement;
};
// Told each row written, while the statement runs; it must neither throw nor
// use the connection.
using WriteObserver = std::function<void(const Write&)>;
namespace detail { class ConnectionCore; }

// A connection to one database file. Copies share the same connection, as
// object references did; several Connection objects may open the same file
// at once (a reader sees committed data only and is never blocked).
class Connection {
public:
    Connection();                           // a new, closed connection

    // "PROVIDER=...;Data Source=<path>;[Mode=Read;]": the provider is
    // ignored; Mode=Read opens the file read-only. A missing file or one that
    // is not a database raises -2147467259.
    void open(const QString& connectionString, const QString& userId = {}, const QString& password = {});
    // Opens as open() does, and lets admit look at the open connection
    // before anything may be written: a connection that may write switches
    // the file to the journal mode WAL as it opens, which must not happen to
    // a file admit refuses (another program's database). When admit says no
    // the connection closes, leaving the file as it was, and openChecked
    // returns false; when admit fails it closes too and the failure goes on.
    // A rollback journal lying beside the file, which a writing connection's
    // first read would play back into it, is left alone by a first look on a
    // connection that only reads, before the file is opened for writing; a
    // WAL journal found beside a refused file stays there unfolded.
    using Admission = std::function<bool(Connection&)>;
    bool openChecked(const QString& connectionString, const Admission& admit);
    // Ends any open transaction (rolled back), folds the journal into the
    // file so that the file can be copied, and closes. Recordsets opened on
    // it keep their rows.
    void close();
    ObjectStateEnum state() const;
    QString connectionString() const;

    CursorLocationEnum cursorLocation() const;
    void setCursorLocation(CursorLocationEnum location);

    // Runs one statement; a row-returning one gives an open read-only
    // recordset, any other a closed one. recordsAffected gets the number of
    // rows changed.
    Recordset execute(const QString& sql, long* recordsAffected = nullptr);

    // Where the file's content stands as this connection sees it: the mark
    // moves with every row this connection writes (also rows a rollback
    // takes back), every transaction another connection commits to the
    // file, and every new opening of the connection (on any file). Two
    // equal marks: rows read at the first read the same at the second.
    // 3704 when closed.
    struct ContentMark {
        std::int64_t opening = -1;
        std::int64_t ownChanges = -1;
        std::int64_t othersVersion = -1;
        bool operator==(const ContentMark&) const = default;
    };
    ContentMark contentMark() const;

    // Whether "SELECT column FROM table" (or "SELECT * FROM table" for
    // hasTable) would compile here: a view answers as a table does, names
    // are compared as SQLite compares them (case does not matter). Any
    // failure to look answers false; 3704 when closed. No row is read.
    bool hasColumn(const QString& table, const QString& column) const;
    bool hasTable(const QString& table) const;

    // Every row written on this connection from now until it closes is told
    // to observer (an empty one stops it). A delete of a whole table is told
    // row by row too.
    void setWriteObserver(WriteObserver observer);

    // Transactions nest; beginTrans returns the new level (1 = outermost).
    long beginTrans();
    void commitTrans();
    void rollbackTrans();

private:
    friend class Recordset;
    friend class Command;
    std::shared_ptr<detail::ConnectionCore> core_;
    QString connectionString_;
};

// The steps of an outermost transaction on any connection, told to one
// listener of the process as they happen: begun, its commit starting, its
// commit done. It lets a supervisor of the process (a test that interrupts
// it) know where an interruption fell; nullptr removes the listener.
enum class TransactionStep { Begun, Committing, Committed };
using TransactionListener = void (*)(TransactionStep);
void setTransactionListener(TransactionListener listener);

// The file named by the Data Source item of an old connection string.
QString dataSourceOf(const QString& connectionString);
// The value as an item of a connection string holds it: as it is when it can
// be, otherwise in double quotes (a ';', a quote, blanks at either end).
QString connectionValue(const QString& value);
// Whether its Mode item asks for reading only ("Read", not "ReadWrite").
bool isReadOnlyMode(const QString& connectionString);

} // namespace ado
