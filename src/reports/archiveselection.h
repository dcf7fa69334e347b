#pragma once

#include "reports/printoptions.h"
#include "reports/reportskeleton.h"

#include <optional>

// The rows the article list and the free-description list print.
namespace ModStampaArc {

// The numbers a print of articles filters by, read from the texts typed in
// the dialog (Italian format); a bound left empty is no bound.
struct ArticleFilter {
    std::optional<double> iva;
    std::optional<double> prezzoDa;
    std::optional<double> prezzoA;
};

// The filter of opts, or the message that refuses a text that is no number.
struct ArticleFilterReading {
    ArticleFilter filter;
    QString refusal;
};
ArticleFilterReading readArticleFilter(const TypeStampaArc& opts);

// The articles (tipologia 0) that opts and filter choose, or the free
// descriptions (tipologia 2), which no filter narrows. The categories ticked
// form one group joined by OR (none ticked: every category); a single price
// bound selects the articles priced exactly at it.
reports::BoundQuery CreaStringaArc(int tipologia, const TypeStampaArc& opts, const ArticleFilter& filter);

// The bounds of the article turnover list, read as the article filter's.
struct TurnoverFilter {
    std::optional<double> iva;
    std::optional<double> qtaDa;
    std::optional<double> qtaA;
    std::optional<double> nettoDa;
    std::optional<double> nettoA;
    std::optional<double> lordoDa;
    std::optional<double> lordoA;
};
struct TurnoverFilterReading {
    TurnoverFilter filter;
    QString refusal;
};
TurnoverFilterReading readTurnoverFilter(const TypeStampaArc& opts);

// The article codes sold on live invoices and fiscal receipts of every year,
// one row per code, description, VAT rate and unit price, with the quantity
// summed (QTAFATT) and the turnover at the unit price before any discount:
// net (FATTNETTO), its VAT (IMPIVA) and gross (FATTLORDO), with the unit
// price (PREZZO) and the rate (ALIQUOTA, 0 for the zero rates). The bounds
// test the summed values; a single bound selects the rows equal to it.
reports::BoundQuery CreaStringaArcFatt(const TurnoverFilter& filter);

// A turnover row as the list prints it, to the cent: the net is the unit
// price times the quantity, worked out exactly and rounded once; the VAT is
// that net's at the rate, rounded; the gross the two added, so that the row
// adds across and the totals add the rows.
struct TurnoverFigures {
    vb::Currency net;
    vb::Currency vat;
    vb::Currency gross;
};
TurnoverFigures turnoverFigures(const vb::Variant& price, const vb::Variant& quantity, const vb::Variant& rate);

} // namespace ModStampaArc
