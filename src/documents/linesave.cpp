/*
 * Writes one edited line into the document's in-memory set, and answers what is asked around it:
 * which number a new line gets and whether the VAT rates still fit. The scans walk a clone, so the
 * caller's current row stays put, while findLine and writeLine move the set itself. A write
 * converts the record first, then finds or adds the row, and takes the change back if a field or
 * the update fails.
 */
#include "documents/linesave.h"

#include "core/sqlliterals.h"
#include "documents/lineamounts.h"
#include "documents/totals.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

#include <set>
#include <utility>
#include <vector>

using vb::Variant;

namespace {

const QString NrigaField = QStringLiteral("NRIGA");

Variant textOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// A number box's text as the line stores it, read as every number box reads.
Variant numberOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::null() : Variant(documents::readAmount(text).toDouble());
}

// The distinct rates of the lines other than line except.
std::set<double> ratesOf(const documents::LineSet& lines, long except)
{
    // Lines at 20, 20 and 4 leave two entries here, so the size is the number of different rates.
    std::set<double> rates;
    documents::LineSet copy = lines.clone();
    for (copy.moveFirst(); !copy.eof(); copy.moveNext()) {
        // With except at 0 or below no line is skipped, which is how ControllaNumAliquote counts
        // the whole set.
        if (except > 0 && copy.fields(NrigaField).value().toLong() == except)
            continue;
        if (const auto rate = documents::countedRate(copy.fields(QStringLiteral("IVA")).value()))
            rates.insert(*rate);
    }
    return rates;
}

// The fields of a line as the save writes them, in their order.
std::vector<std::pair<QString, Variant>> fieldsOf(const documents::LineRecord& record)
{
    // The last character of iva is cut without a look at it, so the text must end in "%": "20%"
    // stores 20, a bare "20" would store 2.
    const bool hasRate = !record.iva.isEmpty();
    return {
        {QStringLiteral("ART_ID"), Variant(record.artId)},
        {QStringLiteral("ALIAS"), textOrNull(record.alias)},
        {QStringLiteral("DESCRIZIONE"), Variant(documents::savedDescription(record.descrizione))},
        {QStringLiteral("IVA"), hasRate ? numberOrNull(record.iva.left(record.iva.size() - 1)) : Variant::null()},
        {QStringLiteral("DESCR_IVA"), hasRate ? Variant(record.descrIva) : Variant::null()},
        {QStringLiteral("TIPO_IVA"), textOrNull(record.tipoIva)},
        {QStringLiteral("PREZZO"), numberOrNull(record.prezzo)},
        {QStringLiteral("QUANTITA"), numberOrNull(record.quantita)},
        {QStringLiteral("SCONTO"), numberOrNull(record.sconto)},
        {QStringLiteral("IMPORTO"), record.quantita.isEmpty() ? Variant::null() : numberOrNull(record.imponibile)},
    };
}

} // namespace

namespace documents {

long TrovaNriga(const LineSet& lines)
{
    long highest = 0;
    LineSet copy = lines.clone();
    for (copy.moveFirst(); !copy.eof(); copy.moveNext())
        highest = std::max<long>(highest, copy.fields(NrigaField).value().toLong());
    return highest + 1;
}

bool ControllaNumAliquote(const LineSet& lines)
{
    return ratesOf(lines, 0).size() <= 4;
}

bool fitsFourRates(const LineSet& lines, long nriga, const QString& iva)
{
    // The line's old rate is left out first: with 4, 10, 20 and 22 on one line each, turning the
    // 10 into 5 still makes four.
    std::set<double> rates = ratesOf(lines, nriga);
    if (!iva.isEmpty())
        rates.insert(*countedRate(Variant(readAmount(iva.left(iva.size() - 1)).toDouble())));
    return rates.size() <= 4;
}

void findLine(LineSet& lines, long nriga)
{
    if (lines.recordCount() > 0) {
        // The search runs from the current row on, so it must start at the first; without a match
        // the set stands at its end.
        lines.moveFirst();
        lines.find(NrigaField + QStringLiteral(" = ") + QString::number(nriga));
    }
    if (lines.recordCount() == 0 || lines.eof())
        throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"));
}

long writeLine(LineSet& lines, long nriga, const LineRecord& record)
{
    const auto values = fieldsOf(record);   // a text that is no number fails here, before any write
    const bool isNew = nriga < 1;
    std::vector<Variant> before;
    if (isNew) {
        // Taken before addNew, so the blank row is not among those scanned.
        nriga = TrovaNriga(lines);
        lines.addNew();
    } else {
        findLine(lines, nriga);
        // Kept in the order of values, since the undo pairs the two by index.
        for (const auto& [name, value] : values)
            before.push_back(lines.fields(name).value());
    }
    try {
        if (isNew)
            lines.fields(NrigaField).setValue(Variant(nriga));
        for (const auto& [name, value] : values)
            lines.fields(name).setValue(value);
        lines.update();
    } catch (...) {
        // The snapshot keeps the row as it was before the write that failed.
        if (isNew) {
            lines.cancelUpdate();
        } else {
            for (std::size_t i = 0; i < values.size(); ++i)
                lines.fields(values[i].first).setValue(before[i]);
            lines.update();
        }
        throw;
    }
    return nriga;
}

QString savedDescription(const QString& text)
{
    QString description = text;
    return ModGenerale::SwitchString(description, QStringLiteral("\t"), QStringLiteral(" "));
}

} // namespace documents
