#include "documents/numbering.h"

#include "core/globals.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"

namespace {

// " TIPO=... AND CONTO_ID=... AND ANNO=... AND NOT ELIMINATO": the live documents of one numbering.
QString liveDocumentsOf(const documents::NumberingKey& key)
{
    return QStringLiteral(" TIPO=%1 AND CONTO_ID=%2 AND ANNO=%3 AND NOT ELIMINATO")
        .arg(ModGenerale::InQuotes(key.tipo), ModGenerale::InQuotes(key.conto))
        .arg(key.anno);
}

bool anyRow(const QString& sql)
{
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, sql);
    const bool found = !rs.eof();
    rs.close();
    return found;
}

// DATA_FATT of the live document of key with the nearest number below
// (below true) or above numero; no value when there is none.
vb::Variant neighbourDate(const documents::NumberingKey& key, long numero, bool below)
{
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT DATA_FATT FROM FATTURE WHERE") + liveDocumentsOf(key)
                                    + (below ? QStringLiteral(" AND FATT_NUM<%1 ORDER BY FATT_NUM DESC")
                                             : QStringLiteral(" AND FATT_NUM>%1 ORDER BY FATT_NUM"))
                                          .arg(numero));
    const vb::Variant date = rs.eof() ? vb::Variant() : rs.fields(0).value();
    rs.close();
    return date;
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
    return anyRow(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE") + liveDocumentsOf(key)
                  + QStringLiteral(" AND FATT_NUM=%1 AND NOT (FATT_ID=%2)").arg(numero).arg(fattId));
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
