#pragma once

#include "platform/ado/parameters.h"
#include "platform/ado/values.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace jet { struct Statement; }

namespace ado::detail {

class ConnectionCore;
struct Layout;
struct RowStore;

// The layout of a statement's rows and where each cell comes from.
struct StatementShape {
    std::shared_ptr<const Layout> layout;
    std::vector<int> sourceOfCell;          // the statement's column of each cell
    std::vector<ColumnKind> kinds;          // how each cell is read
    bool untyped = false;                   // expression columns wait for their first value
    int reprepared = 0;                     // SQLite's count of new preparations when worked out
    // What the last reading of the statement held, to size the next one.
    mutable std::atomic<int> rowsRead{0};
    mutable std::atomic<std::size_t> bytesRead{0};
};

// The shape of stmt's rows: the one worked out at an earlier run while
// SQLite has not prepared the statement again since (a change of the schema
// does, at the first step after it), else read from the statement now.
std::shared_ptr<const StatementShape> shapeOf(ConnectionCore& connection, sqlite3_stmt* stmt,
                                              const jet::Statement& statement);

struct StatementResult {
    std::shared_ptr<RowStore> rows;         // null for a statement that returns no rows
    long recordsAffected = 0;
};

// Translates one statement of the old dialect and runs it; a row-returning
// one is read whole into a snapshot (crosstabs pivoted), with a hidden rowid
// per base table when withKeys is set so that its rows can be written back.
// The values of parameters are bound to its ? in the order they are written.
StatementResult runStatement(ConnectionCore& connection, const QString& jetSql, bool withKeys,
                             const ParameterValues& parameters = {});

} // namespace ado::detail
