/*
 * Builds the SELECT that lists documents of either direction, and reads back the one picked by its
 * FATT_ID. numberSearchQuery gathers conditions and values side by side, so that the nth ? belongs
 * to the nth value; a field left empty adds neither. Both functions choose between the same two
 * tables by outgoing.
 */
#include "printing/numbersearch.h"

#include "core/periods.h"
#include "core/query.h"

namespace printing {

core::BoundQuery numberSearchQuery(const NumberSearch& search)
{
    QStringList conditions;
    std::vector<vb::Variant> values;
    if (!search.kinds.isEmpty()) {
        // One marker for each kind: three kinds give IN (?, ?, ?), filled by the three values
        // added below.
        conditions << QStringLiteral("TIPO IN (") + QStringList(search.kinds.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                          + QLatin1Char(')');
        for (const QString& kind : search.kinds)
            values.emplace_back(kind);
    }
    if (const auto range = core::periodRange(search.periodKind, search.from, search.to)) {
        // The upper bound is exclusive, so that a document with a time of day on the last day
        // still matches.
        conditions << QStringLiteral("DATA_FATT >= ? AND DATA_FATT < ?");
        values.emplace_back(range->first);
        values.emplace_back(core::dayAfter(*range));
    }
    if (!search.account.isEmpty()) {
        conditions << QStringLiteral("CONTO_ID=?");
        values.emplace_back(search.account);
    }
    if (search.outgoing)
        conditions << QStringLiteral("NOT ELIMINATO");
    // The table is one of two names written here.
    QString sql = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM ")
        + (search.outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA"));
    // Without conditions the WHERE goes too, and the whole table is listed.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return {sql + QStringLiteral(" ORDER BY CONTO_ID, TIPO, DATA_FATT, FATT_NUM"), std::move(values)};
}

std::optional<PickedDocument> pickedDocument(bool outgoing, long id)
{
    const ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT FATT_NUM, DATA_FATT, CONTO_ID FROM ")
            + (outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA")) + QStringLiteral(" WHERE FATT_ID = ?"),
        {vb::Variant(id)});
    if (rs.eof())
        return std::nullopt;
    // A null date becomes a default vb::Date instead of being converted.
    const vb::Variant date = rs.fields(1).value();
    return PickedDocument{rs.fields(0).value().toString(), date.isNull() ? vb::Date() : date.toDate(),
                          rs.fields(2).value().toString()};
}

} // namespace printing
