#include "documents/numbering.h"

#include "core/numberwindow.h"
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

QString dateOrderRefusal(const NumberingKey& key, long numero, vb::Date date, long fattId)
{
    const vb::Date day = vb::DateValue(date);
    const core::NumberWindow window = core::numberWindow(key.tipo, key.conto, key.anno, numero, false, fattId);
    if (day < window.first)
        return QStringLiteral("La data deve essere successiva o uguale a quella del documento precedente.");
    if (day > window.last)
        return QStringLiteral("La data deve essere precedente o uguale a quella del documento successivo.");
    return {};
}

} // namespace documents
