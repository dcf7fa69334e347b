#include "documents/numbering.h"

#include "core/globals.h"
#include "core/sqlliterals.h"
#include "core/query.h"

#include <vector>

namespace {

// The first value that a query on the live documents of one numbering
// reads, with the conditions that follow; the values are bound in order:
// type, account, year, then the given ones. Empty when no row matches.
// column and more are texts written by the callers below.
vb::Variant firstOfLiveDocuments(const QString& column, const documents::NumberingKey& key, const QString& more,
                                 std::initializer_list<vb::Variant> values)
{
    std::vector<vb::Variant> bound{key.tipo, key.conto, key.anno};
    bound.insert(bound.end(), values.begin(), values.end());
    return core::valueBound(
        QStringLiteral("SELECT TOP 1 %1 FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=? AND NOT ELIMINATO").arg(column)
            + more,
        bound);
}

// DATA_FATT of the live document of key with the nearest number below
// (below true) or above numero; no value when there is none. One row is
// read, through the numbering's index, however full the year is.
vb::Variant neighbourDate(const documents::NumberingKey& key, long numero, bool below)
{
    return firstOfLiveDocuments(QStringLiteral("DATA_FATT"), key,
                                below ? QStringLiteral(" AND FATT_NUM<? ORDER BY FATT_NUM DESC")
                                      : QStringLiteral(" AND FATT_NUM>? ORDER BY FATT_NUM"),
                                {numero});
}

} // namespace

namespace documents {

long firstFreeNumber(const NumberingKey& key, long from)
{
    long numero = from;
    while (numberTaken(key, numero, 0))
        ++numero;
    return numero;
}

bool numberTaken(const NumberingKey& key, long numero, long fattId)
{
    return !ModGenerale::IsBlank(
        firstOfLiveDocuments(QStringLiteral("FATT_ID"), key, QStringLiteral(" AND FATT_NUM=? AND NOT (FATT_ID=?)"),
                             {numero, fattId}));
}

QString dateOrderRefusal(const NumberingKey& key, long numero, vb::Date date)
{
    const vb::Date day = vb::DateValue(date);
    const vb::Variant previous = neighbourDate(key, numero, true);
    const vb::Date lower = ModGenerale::IsBlank(previous) ? vb::DateSerial(int(key.anno), 1, 1)
                                                          : vb::DateValue(previous.toDate());
    if (day < lower)
        return QStringLiteral("La data deve essere successiva o uguale a quella del documento precedente.");
    const vb::Variant next = neighbourDate(key, numero, false);
    const vb::Date upper = ModGenerale::IsBlank(next) ? vb::DateSerial(int(key.anno), 12, 31)
                                                      : vb::DateValue(next.toDate());
    if (day > upper)
        return QStringLiteral("La data deve essere precedente o uguale a quella del documento successivo.");
    return {};
}

} // namespace documents
