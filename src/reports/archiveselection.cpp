#include "reports/archiveselection.h"

#include "core/amounts.h"
#include "core/italiannumbers.h"
#include "core/sqlliterals.h"

namespace ModStampaArc {

namespace {

// A bound typed in a box: empty is none, a number in the Italian format is
// the bound, anything else refuses the print.
bool readBound(const QString& text, std::optional<double>& bound)
{
    if (text.trimmed().isEmpty())
        return true;
    bound = core::parseItalianNumber(text);
    return bound.has_value();
}

bool readBound(const QString& text, std::optional<vb::Currency>& bound)
{
    if (text.trimmed().isEmpty())
        return true;
    bound = core::parseItalianAmount(text);
    return bound.has_value();
}

// The SQL range's meaning on an exact value: between two bounds, both
// included; equal to a single bound; anything without a bound.
bool inRange(vb::Currency value, const std::optional<vb::Currency>& from, const std::optional<vb::Currency>& to)
{
    if (from && to)
        return *from <= value && value <= *to;
    if (from || to)
        return value == (to ? *to : *from);
    return true;
}

// "expr BETWEEN ? AND ?" for two bounds, "expr=?" for one, nothing for none,
// joined to conditions with AND.
void appendRange(reports::BoundQuery& query, QStringList& conditions, const QString& expression,
                 const std::optional<double>& from, const std::optional<double>& to)
{
    if (from && to) {
        conditions << expression + QStringLiteral(" BETWEEN ? AND ?");
        query.values.emplace_back(*from);
        query.values.emplace_back(*to);
    } else if (from || to) {
        conditions << expression + QStringLiteral("=?");
        query.values.emplace_back(to ? *to : *from);
    }
}

} // namespace

ArticleFilterReading readArticleFilter(const TypeStampaArc& opts)
{
    ArticleFilterReading reading;
    if (!readBound(opts.Iva, reading.filter.iva))
        reading.refusal = QStringLiteral("L'aliquota Iva indicata non è un numero valido.");
    else if (!readBound(opts.PrezzoDa, reading.filter.prezzoDa) || !readBound(opts.PrezzoA, reading.filter.prezzoA))
        reading.refusal = QStringLiteral("Il prezzo indicato non è un numero valido.");
    return reading;
}

reports::BoundQuery CreaStringaArc(int tipologia, const TypeStampaArc& opts, const ArticleFilter& filter)
{
    reports::BoundQuery query{QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=?"), {vb::Variant(long(tipologia))}};
    if (tipologia != 0)
        return query;
    QStringList categories;
    if (opts.Merce)
        categories << QStringLiteral("CATEGORIA='M'");
    if (opts.Servizio)
        categories << QStringLiteral("CATEGORIA='S'");
    if (!categories.isEmpty())
        query.sql += QStringLiteral(" AND (") + categories.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QStringList conditions;
    appendRange(query, conditions, QStringLiteral("IVA"), filter.iva, std::nullopt);
    appendRange(query, conditions, QStringLiteral("PREZZO"), filter.prezzoDa, filter.prezzoA);
    for (const QString& condition : conditions)
        query.sql += QStringLiteral(" AND ") + condition;
    return query;
}

TurnoverFilterReading readTurnoverFilter(const TypeStampaArc& opts)
{
    TurnoverFilterReading reading;
    TurnoverFilter& f = reading.filter;
    if (!readBound(opts.Iva, f.iva))
        reading.refusal = QStringLiteral("L'aliquota Iva indicata non è un numero valido.");
    else if (!readBound(opts.QtaFattDa, f.qtaDa) || !readBound(opts.QtaFattA, f.qtaA))
        reading.refusal = QStringLiteral("La quantità fatturata indicata non è un numero valido.");
    else if (!readBound(opts.FattNettoDa, f.nettoDa) || !readBound(opts.FattNettoA, f.nettoA))
        reading.refusal = QStringLiteral("Il fatturato netto indicato non è un numero valido.");
    else if (!readBound(opts.FattLordoDa, f.lordoDa) || !readBound(opts.FattLordoA, f.lordoA))
        reading.refusal = QStringLiteral("Il fatturato lordo indicato non è un numero valido.");
    return reading;
}

reports::BoundQuery CreaStringaArcFatt(const TurnoverFilter& filter)
{
    // The zero rates (0, or kept as 1000 + their id, above 100) carry no VAT,
    // as on the documents themselves.
    const QString rate = QStringLiteral("IIF(IVA>0 AND IVA<=100,IVA,0)");
    reports::BoundQuery query{QStringLiteral("SELECT ART_ID, DESCRIZIONE, SUM(QUANTITA) AS QTAFATT, IVA, PREZZO, ") + rate
                                  + QStringLiteral(" AS ALIQUOTA FROM DETT_FATTURE WHERE NOT ISNULL(ART_ID)"
                                                   " AND NOT ISNULL(QUANTITA) AND NOT ISNULL(PREZZO) AND NOT ISNULL(IVA)"
                                                   " AND FATT_ID IN (SELECT FATT_ID FROM FATTURE WHERE NOT ELIMINATO"
                                                   " AND (TIPO='F' OR TIPO='R'))"
                                                   " GROUP BY ART_ID, DESCRIZIONE, IVA, PREZZO"),
                              {}};
    // The summed quantity is a binary fraction here, a hair off the figure
    // printed, and the turnover is worked out on each row: their bounds are
    // tested on the printed figures.
    QStringList conditions;
    appendRange(query, conditions, QStringLiteral("IVA"), filter.iva, std::nullopt);
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" HAVING ") + conditions.join(QStringLiteral(" AND "));
    return query;
}

TurnoverFigures turnoverFigures(const ado::ForwardCursor& row)
{
    const auto exact = [&row](const char* field) {
        const vb::Variant value = row.fields(QLatin1String(field)).value();
        return ModGenerale::IsBlank(value) ? vb::Currency() : vb::CCur(value);
    };
    const vb::Variant rate = row.fields(QStringLiteral("ALIQUOTA")).value();
    TurnoverFigures figures;
    figures.quantity = exact("QTAFATT");
    // The row is one line of the summed quantity at the unit price, without
    // discount: its order amount, that amount's VAT and its total.
    const core::LineFigures line =
        core::lineFigures(exact("PREZZO"), figures.quantity, {}, ModGenerale::IsBlank(rate) ? 0.0 : rate.toDouble());
    figures.net = line.taxable;
    figures.vat = line.vat;
    figures.gross = line.total;
    return figures;
}

bool withinBounds(const TurnoverFigures& figures, const TurnoverFilter& filter)
{
    return inRange(figures.quantity, filter.qtaDa, filter.qtaA) && inRange(figures.net, filter.nettoDa, filter.nettoA)
           && inRange(figures.gross, filter.lordoDa, filter.lordoA);
}

void skipUnlisted(ado::ForwardCursor& rs, const TurnoverFilter& filter)
{
    while (!rs.eof() && !withinBounds(turnoverFigures(rs), filter))
        rs.moveNext();
}

} // namespace ModStampaArc
