/*
 * Reads the VAT figures of a month or a year from the document tables and adds them up in exact
 * cents. Each view builds its SQL from the constant texts below, with a list of bound values that
 * must follow the order of the question marks. monthRows gives one row per document and rateRows
 * splits the outgoing documents by VAT code and description through vatParts. yearRows adds the
 * documents into months and then walks the months in order, carrying unused credit forward.
 * Whether a document is due or credit is decided in one place, MonthRow::addsToDue, for the month
 * and the year alike.
 */
#include "core/vatsummary.h"

#include "core/amounts.h"
#include "core/periods.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/vatparts.h"
#include "platform/ado/recordset.h"

#include <algorithm>
#include <cmath>

namespace core::vatsummary {

namespace {

vb::Currency cents(const vb::Variant& value)
{
    return core::roundToCents(value);
}

QString textOf(const ado::Field& field)
{
    const vb::Variant value = field.value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

QString textOf(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}


// The columns of a month row: the stored amounts, which the row takes to the
// cent each and subtracts exactly (an incoming document's VAT is its
// deductible part, the VAT less NON_DETR).
const QString OutgoingColumns = QStringLiteral(
    "SELECT 'U' AS MOV, FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, IMPONIBILE_IVA, IMP_IVA AS IVA, 0 AS NON_DETR, "
    "TOT_FATT, RAGIONE_SOCIALE, COGNOME, NOME "
    "FROM FATTURE WHERE ELIMINATO=0 AND TIPO IN ('F','N') AND DATA_FATT >= ? AND DATA_FATT < ?");
// Must list its columns in the order of OutgoingColumns, since UNION ALL pairs them by position.
// The aliases are repeated because this text can also run alone, and the fields are looked up by
// name.
const QString IncomingColumns = QStringLiteral(
    "SELECT 'E' AS MOV, FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, IMPONIBILE_IVA, IMP_IVA AS IVA, "
    "IVA_NON_DETR AS NON_DETR, TOT_FATT, RAGIONE_SOCIALE, COGNOME, NOME "
    "FROM DOC_ENTRATA WHERE TIPO IN ('F','N') AND DATA_FATT >= ? AND DATA_FATT < ?");

// The lines of each outgoing document of the month; a document without
// lines gives one row of Nulls.
const QString OutgoingLines = QStringLiteral(
    "SELECT F.FATT_ID, D.NRIGA, D.IMPORTO, D.IVA, D.DESCR_IVA, D.TIPO_IVA FROM FATTURE F "
    "LEFT JOIN DETT_FATTURE D ON F.FATT_ID=D.FATT_ID "
    "WHERE F.ELIMINATO=0 AND F.TIPO IN ('F','N') AND F.DATA_FATT >= ? AND F.DATA_FATT < ?");

// The first day of the filter's month and the first day of the next.
std::vector<vb::Variant> monthBounds(const Filter& filter)
{
    // Two values for the two question marks of a half-open range: December 2024 gives 1 December
    // 2024 and 1 January 2025. A document dated on the last day with a time of day still falls
    // inside.
    const vb::Date day = vb::DateSerial(filter.year, filter.month, 1);
    const core::DateRange month = *core::periodRange(int(core::PeriodKind::Month), day, day);
    return {vb::Variant(month.first), vb::Variant(core::dayAfter(month))};
}

// The VAT of each document of the year with its month, type and direction:
// the months add the documents' cents.
const QString YearOutgoing = QStringLiteral(
    "SELECT 'U' AS MOV, MONTH(DATA_FATT) AS MESE, TIPO, IMP_IVA AS IVA, 0 AS NON_DETR FROM FATTURE "
    "WHERE ELIMINATO=0 AND TIPO IN ('F','N') AND ANNO=?");
const QString YearIncoming = QStringLiteral(
    "SELECT 'E' AS MOV, MONTH(DATA_FATT) AS MESE, TIPO, IMP_IVA AS IVA, IVA_NON_DETR AS NON_DETR "
    "FROM DOC_ENTRATA WHERE TIPO IN ('F','N') AND ANNO=?");

} // namespace

// True when both tests agree, either way: "U" with "F" and "E" with "N" add; "U" with "N" and "E"
// with "F" subtract. A type other than "F" is treated like "N".
bool MonthRow::addsToDue() const
{
    return (mov == QLatin1String("U")) == (tipo.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0);
}

std::vector<MonthRow> monthRows(const Filter& filter)
{
    const std::vector<vb::Variant> bounds = monthBounds(filter);
    const QString account = filter.conto.isEmpty() ? QString() : QStringLiteral(" AND CONTO_ID=?");
    QStringList parts;
    std::vector<vb::Variant> values;
    // Appends a SELECT and its values together, so that the two stay in step. Both directions with
    // an account bind first day, next month's first day, account, and then the same three again.
    const auto addPart = [&](const QString& columns) {
        parts << columns + account;
        values.insert(values.end(), bounds.begin(), bounds.end());
        if (!account.isEmpty())
            values.emplace_back(filter.conto);
    };
    if (filter.uscite)
        addPart(OutgoingColumns);
    if (filter.entrate)
        addPart(IncomingColumns);
    std::vector<MonthRow> rows;
    // With neither direction ticked there is no SELECT to run, and the month is empty.
    if (parts.isEmpty())
        return rows;
    // The ordering applies to the whole union. MOV is descending because "U" sorts after "E" and
    // outgoing documents come first.
    const QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY DATA_FATT, MOV DESC, FATT_ID");
    ado::Recordset rs = core::queryBound(core::BoundQuery{sql, std::move(values)});
    // Each field is found by its name once; it follows the cursor.
    const auto field = [&](const char* name) { return rs.fields(QString::fromLatin1(name)); };
    const ado::Field id = field("FATT_ID"), mov = field("MOV"), tipo = field("TIPO"), conto = field("CONTO_ID"),
                     numero = field("FATT_NUM"), data = field("DATA_FATT"), imponibile = field("IMPONIBILE_IVA"),
                     iva = field("IVA"), nonDetraibile = field("NON_DETR"), totale = field("TOT_FATT"),
                     ragioneSociale = field("RAGIONE_SOCIALE"), cognome = field("COGNOME"), nome = field("NOME");
    // A record count may be -1 when the provider does not know it; as an unsigned size that would
    // be an enormous reservation.
    rows.reserve(std::size_t(std::max(0L, rs.recordCount())));
    for (; !rs.eof(); rs.moveNext()) {
        MonthRow row;
        row.id = id.value().toLong();
        row.mov = textOf(mov);
        row.tipo = textOf(tipo);
        row.conto = textOf(conto);
        row.numero = textOf(numero);
        const vb::Variant date = data.value();
        // Only the day is kept; a blank date becomes the default vb::Date.
        row.data = ModGenerale::IsBlank(date) ? vb::Date() : vb::DateValue(date.toDate());
        row.imponibile = cents(imponibile.value());
        const vb::Currency imposta = cents(iva.value());
        // The row shows the deductible VAT, but imposta keeps the whole VAT for the subtraction
        // below. With taxable 100, VAT 22, non-deductible 8.80 and total 130, iva is 13.20 and
        // nonImponibile 8.
        row.iva = imposta - cents(nonDetraibile.value());
        row.totale = cents(totale.value());
        // What the total holds beyond its taxable amount and its VAT.
        row.nonImponibile = ModGenerale::IsBlank(totale.value()) ? vb::Currency() : row.totale - row.imponibile - imposta;
        row.ragioneSociale = textOf(ragioneSociale);
        row.cognome = textOf(cognome);
        row.nome = textOf(nome);
        rows.push_back(std::move(row));
    }
    return rows;
}

vb::Currency MonthRow::counted(vb::Currency amount) const
{
    return addsToDue() ? amount : -amount;
}

MonthTotals monthTotals(const std::vector<MonthRow>& rows)
{
    MonthTotals totals;
    for (const MonthRow& row : rows) {
        // Adds amounts already rounded in monthRows, so the totals match the rows shown without
        // another rounding.
        totals.imponibile = totals.imponibile + row.counted(row.imponibile);
        totals.iva = totals.iva + row.counted(row.iva);
    }
    return totals;
}

namespace {

// The rate rows of one document from its lines: one per VAT code and
// description, the rows of one code sharing the code's VAT as the document
// states it (vatParts), in descending order of the code and then by
// description; the lines without a code last, on a row without a rate with
// their amounts added; no line at all gives one such row of zeros.
void appendRateRows(long id, const std::vector<core::PartLine>& lines, bool hasLines, std::vector<RateRow>& rows)
{
    std::vector<core::VatPart> parts = core::vatParts(lines);
    // vatParts returns codes ascending. Comparing the code alone in a stable sort turns the codes
    // round, 22 before 10, and leaves the descriptions within a code ascending.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const core::VatPart& a, const core::VatPart& b) { return a.code > b.code; });
    for (const core::VatPart& part : parts)
        rows.push_back(RateRow{id, true, part.rate, part.part, part.amount, part.vat});
    vb::Currency unrated;
    // Starts true for a document without lines, so that it still gets its row of zeros.
    bool anyUnrated = !hasLines;
    for (const core::PartLine& line : lines) {
        if (!ModGenerale::IsBlank(line.rate))
            continue;
        anyUnrated = true;
        if (!ModGenerale::IsBlank(line.amount))
            unrated = unrated + line.amount.toCurrency();
    }
    // Comes in addition to the rated rows: a document with one line at 22 and one without a code
    // gives two rows. The unrated amounts are rounded once, after adding.
    if (anyUnrated)
        rows.push_back(RateRow{id, false, 0.0, {}, core::roundToCents(unrated), {}});
}

} // namespace

// Reads the lines as one stream and closes a document whenever FATT_ID changes. This relies on the
// ORDER BY: if a document's rows were scattered, it would be split into several sets, each rounded
// on its own. The movement ticks are not looked at.
std::vector<RateRow> rateRows(const Filter& filter)
{
    std::vector<vb::Variant> values = monthBounds(filter);
    QString sql = OutgoingLines;
    if (!filter.conto.isEmpty()) {
        sql += QStringLiteral(" AND F.CONTO_ID=?");
        values.emplace_back(filter.conto);
    }
    sql += QStringLiteral(" ORDER BY F.FATT_ID, D.NRIGA");
    std::vector<RateRow> rows;
    ado::ForwardCursor rs = core::queryForward(core::BoundQuery{sql, std::move(values)});
    long id = 0;
    bool hasLines = false;
    std::vector<core::PartLine> lines;
    // Writes out the document gathered so far and empties the buffer for the next. An id of 0
    // means that no document has been started yet.
    const auto close = [&] {
        if (id != 0)
            appendRateRows(id, lines, hasLines, rows);
        lines.clear();
        hasLines = false;
    };
    for (; !rs.eof(); rs.moveNext()) {
        const long document = rs.fields(QStringLiteral("FATT_ID")).value().toLong();
        if (document != id) {
            // Has to run before id changes, because the gathered lines belong to the old id.
            close();
            id = document;
        }
        // A document without lines comes from the LEFT JOIN with a Null NRIGA. Skipping after id
        // is set leaves it open with hasLines false, which gives its zero row.
        if (ModGenerale::IsBlank(rs.fields(QStringLiteral("NRIGA")).value()))
            continue;
        hasLines = true;
        const QString kind = textOf(rs.fields(QStringLiteral("TIPO_IVA")).value());
        lines.push_back(core::PartLine{rs.fields(QStringLiteral("IMPORTO")).value(), rs.fields(QStringLiteral("IVA")).value(),
                                       textOf(rs.fields(QStringLiteral("DESCR_IVA")).value()),
                                       kind.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0});
    }
    // No change of id follows the last document, so it is closed here.
    close();
    return rows;
}

std::vector<YearRow> yearRows(const Filter& filter)
{
    const QString account = filter.conto.isEmpty() ? QString() : QStringLiteral(" AND CONTO_ID=?");
    std::vector<vb::Variant> values{vb::Variant(long(filter.year))};
    if (!account.isEmpty())
        values.emplace_back(filter.conto);
    // The year and the optional account are bound a second time, for the incoming half of the
    // union.
    values.emplace_back(long(filter.year));
    if (!account.isEmpty())
        values.emplace_back(filter.conto);
    // UNION ALL is needed: these rows carry no document id, so a plain UNION would merge two
    // documents with the same month, type and VAT into one.
    const QString sql = YearOutgoing + account + QStringLiteral(" UNION ALL ") + YearIncoming + account;
    // Each month's documents, their VAT added to the cent.
    vb::Currency due[13];
    // Thirteen places let the month number index directly; place 0 stays unused.
    vb::Currency credit[13];
    long documents[13] = {};
    ado::ForwardCursor rs = core::queryForward(core::BoundQuery{sql, std::move(values)});
    for (; !rs.eof(); rs.moveNext()) {
        const vb::Variant monthValue = rs.fields(QStringLiteral("MESE")).value();
        // A document without a date has no month and is left out of both the sums and the count.
        if (ModGenerale::IsBlank(monthValue))
            continue;
        const long month = monthValue.toLong();
        if (month < 1 || month > 12)
            continue;
        // An incoming document counts its deductible VAT only.
        const vb::Currency amount = cents(rs.fields(QStringLiteral("IVA")).value())
                                    - cents(rs.fields(QStringLiteral("NON_DETR")).value());
        // A row filled only with direction and type, to apply the same addsToDue rule as the month
        // view.
        MonthRow kind;
        kind.mov = textOf(rs.fields(QStringLiteral("MOV")).value());
        kind.tipo = textOf(rs.fields(QStringLiteral("TIPO")).value());
        vb::Currency& sum = (kind.addsToDue() ? due : credit)[month];
        sum = sum + amount;
        ++documents[month];
    }
    std::vector<YearRow> rows;
    vb::Currency carried;
    for (int month = 1; month <= 12; ++month) {
        YearRow row;
        row.month = month;
        row.documenti = documents[month];
        row.due = due[month];
        row.credit = credit[month];
        // January with due 100 and credit 150 gives -50, so 50 is carried; February with due 80
        // and credit 10 gives 80 - 10 - 50 = 20 to pay. A balance of exactly 0 leaves both pagato
        // and residuo at 0.
        const vb::Currency balance = row.due - row.credit - carried;
        if (balance > vb::Currency()) {
            row.pagato = balance;
        } else {
            row.residuo = -balance;
        }
        // A month with something to pay has residuo 0, so the carried credit is used up there and
        // not subtracted again.
        carried = row.residuo;
        rows.push_back(row);
    }
    return rows;
}

YearTotals yearTotals(const std::vector<YearRow>& rows)
{
    YearTotals totals;
    for (const YearRow& row : rows) {
        totals.due = totals.due + row.due;
        totals.credit = totals.credit + row.credit;
        totals.pagato = totals.pagato + row.pagato;
        // Overwritten, not added: each residual already contains the earlier ones, so the last
        // row's stands. The rows must therefore be in month order.
        totals.residuo = row.residuo;
    }
    return totals;
}

} // namespace core::vatsummary
