/*
 * Puts one run's values into a prepared statement by position and takes them out when the object
 * goes.
 */
#include "platform/ado/parameters.h"

#include "platform/ado/values.h"
#include "platform/vb/error.h"

#include <sqlite3.h>

namespace ado::detail {

namespace {
constexpr long MissingParameters = -2147217904;   // 0x80040E10
}

ParameterBinding::ParameterBinding(sqlite3_stmt* stmt, const ParameterValues& values) : stmt_(stmt)
{
    // SQLite returns the largest parameter index, so ?1 and ?3 alone ask for three values.
    if (sqlite3_bind_parameter_count(stmt) != int(values.size()))
        throw vb::Error(MissingParameters,
                        QStringLiteral("Nessun valore specificato per uno o più parametri necessari."),
                        QStringLiteral("ado.Command"));
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(stmt, int(i) + 1, values[i]);
}

ParameterBinding::~ParameterBinding()
{
    // sqlite3_reset keeps bindings, hence this call.
    sqlite3_clear_bindings(stmt_);
}

} // namespace ado::detail
