/*
 * Each statement gets its own command on the shared connection ModGlobali::Connessione, with its
 * values bound before it runs; valore reads through apri, read-only by default.
 */
#include "registry/queries.h"

#include "core/globals.h"
#include "platform/ado/command.h"

namespace registry {

ado::Recordset apri(const QString& sql, std::initializer_list<vb::Variant> values, bool writable)
{
    ado::Command command(ModGlobali::Connessione, sql);
    command.setParameters(values);
    return command.openRecordset(ado::adOpenStatic, writable ? ado::adLockOptimistic : ado::adLockReadOnly);
}

void esegui(const QString& sql, std::initializer_list<vb::Variant> values)
{
    ado::Command command(ModGlobali::Connessione, sql);
    command.setParameters(values);
    command.execute();
}

vb::Variant valore(const QString& sql, std::initializer_list<vb::Variant> values)
{
    const ado::Recordset rs = apri(sql, values);
    // The end is tested first, because a recordset without rows has no current record to read a
    // field from.
    return rs.eof() ? vb::Variant() : rs.fields(0).value();
}

} // namespace registry
