#pragma once

#include <QString>
#include <memory>

namespace ado::detail {

class ConnectionCore;
struct RowStore;

struct StatementResult {
    std::shared_ptr<RowStore> rows;         // null for a statement that returns no rows
    long recordsAffected = 0;
};

// Translates one statement of the old dialect and runs it; a row-returning
// one is read whole into a snapshot (crosstabs pivoted), with a hidden rowid
// per base table when withKeys is set so that its rows can be written back.
StatementResult runStatement(ConnectionCore& connection, const QString& jetSql, bool withKeys);

} // namespace ado::detail
