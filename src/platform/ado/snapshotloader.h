#pragma once

#include "platform/ado/parameters.h"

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
// The values of parameters are bound to its ? in the order they are written.
StatementResult runStatement(ConnectionCore& connection, const QString& jetSql, bool withKeys,
                             const ParameterValues& parameters = {});

} // namespace ado::detail
