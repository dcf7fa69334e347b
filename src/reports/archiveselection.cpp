#include "reports/archiveselection.h"

#include "core/italiannumbers.h"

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
    if (filter.iva) {
        query.sql += QStringLiteral(" AND IVA=?");
        query.values.emplace_back(*filter.iva);
    }
    if (filter.prezzoDa && filter.prezzoA) {
        query.sql += QStringLiteral(" AND PREZZO BETWEEN ? AND ?");
        query.values.emplace_back(*filter.prezzoDa);
        query.values.emplace_back(*filter.prezzoA);
    } else if (filter.prezzoDa || filter.prezzoA) {
        query.sql += QStringLiteral(" AND PREZZO=?");
        query.values.emplace_back(filter.prezzoA ? *filter.prezzoA : *filter.prezzoDa);
    }
    return query;
}

} // namespace ModStampaArc
