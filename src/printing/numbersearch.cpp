#include "printing/numbersearch.h"

#include "core/periods.h"
#include "core/query.h"
#include "core/sqlliterals.h"

namespace printing {

QString numberSearchSql(const NumberSearch& search)
{
    QStringList conditions;
    if (!search.kinds.isEmpty()) {
        QStringList kinds;
        for (const QString& kind : search.kinds)
            kinds << QStringLiteral("TIPO=") + ModGenerale::InQuotes(kind);
        conditions << QLatin1Char('(') + kinds.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (const auto range = core::periodRange(search.periodKind, search.from, search.to))
        conditions << QStringLiteral("DATA_FATT >= ") + ModGenerale::DateToSqlString(range->first)
                          + QStringLiteral(" AND DATA_FATT < ") + ModGenerale::DateToSqlString(core::dayAfter(*range));
    if (!search.account.isEmpty())
        conditions << QStringLiteral("CONTO_ID=") + ModGenerale::InQuotes(search.account);
    if (search.outgoing)
        conditions << QStringLiteral("NOT ELIMINATO");
    QString sql = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM ")
        + (search.outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA"));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY CONTO_ID, TIPO, DATA_FATT, FATT_NUM");
}

std::optional<PickedDocument> pickedDocument(bool outgoing, long id)
{
    const ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT FATT_NUM, DATA_FATT, CONTO_ID FROM ")
            + (outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA")) + QStringLiteral(" WHERE FATT_ID = ?"),
        {vb::Variant(id)});
    if (rs.eof())
        return std::nullopt;
    const vb::Variant date = rs.fields(1).value();
    return PickedDocument{rs.fields(0).value().toString(), date.isNull() ? vb::Date() : date.toDate(),
                          rs.fields(2).value().toString()};
}

} // namespace printing
