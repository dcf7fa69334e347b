#include "documents/numbering.h"

#include "core/globals.h"
#include "core/sqlliterals.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"

namespace {

// The live documents of one numbering, with the conditions that follow, the
// values bound in order: type, account, year, then the given ones.
ado::Recordset liveDocuments(const QString& columns, const documents::NumberingKey& key, const QString& more,
                             std::initializer_list<vb::Variant> values)
{
    ado::Command command(ModGlobali::Connessione,
                         QStringLiteral("SELECT %1 FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=? AND NOT ELIMINATO")
                                 .arg(columns)
                             + more);
    command.appendParameter(key.tipo);
    command.appendParameter(key.conto);
    command.appendParameter(key.anno);
    for (const vb::Variant& value : values)
        command.appendParameter(value);
    return command.openRecordset();
}

// DATA_FATT of the live document of key with the nearest number below
// (below true) or above numero; no value when there is none. One row is
// read, through the numbering's index, however full the year is.
vb::Variant neighbourDate(const documents::NumberingKey& key, long numero, bool below)
{
    ado::Recordset rs = liveDocuments(QStringLiteral("TOP 1 DATA_FATT"), key,
                                      below ? QStringLiteral(" AND FATT_NUM<? ORDER BY FATT_NUM DESC")
                                            : QStringLiteral(" AND FATT_NUM>? ORDER BY FATT_NUM"),
                                      {numero});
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
    ado::Recordset rs = liveDocuments(QStringLiteral("TOP 1 FATT_ID"), key, QStringLiteral(" AND FATT_NUM=? AND NOT (FATT_ID=?)"),
                                      {numero, fattId});
    const bool taken = !rs.eof();
    rs.close();
    return taken;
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
