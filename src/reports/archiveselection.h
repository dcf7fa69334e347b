#pragma once

#include "platform/ado/forwardcursor.h"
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

// The bounds of the article turnover list, read as the article filter's;
// the quantity and turnover bounds exactly, as the printed figures they are
// compared with.
struct TurnoverFilter {
    std::optional<double> iva;
    std::optional<vb::Currency> qtaDa;
    std::optional<vb::Currency> qtaA;
    std::optional<vb::Currency> nettoDa;
    std::optional<vb::Currency> nettoA;
    std::optional<vb::Currency> lordoDa;
    std::optional<vb::Currency> lordoA;
};
struct TurnoverFilterReading {
    TurnoverFilter filter;
    QString refusal;
};
TurnoverFilterReading readTurnoverFilter(const TypeStampaArc& opts);

// The article codes sold on live invoices and fiscal receipts of every year,
// one row per code, description, VAT rate and unit price, with the quantity
// summed (QTAFATT), with the unit price (PREZZO) and the rate (ALIQUOTA, 0
// for the zero rates); the turnover is worked out on each row
// (turnoverFigures). Only the rate bound is tested here: the others are
// tested on each row's figures (withinBounds).
reports::BoundQuery CreaStringaArcFatt(const TurnoverFilter& filter);

// A turnover row as the list prints it, to the cent: the summed quantity;
// net, VAT and gross are the figures of a line of that quantity at the unit
// price without discount (core::lineFigures): the net its order amount, the
// VAT that amount's, the gross the two added, so that the row adds across
// and the totals add the rows.
struct TurnoverFigures {
    vb::Currency quantity;
    vb::Currency net;
    vb::Currency vat;
    vb::Currency gross;
};
// The figures of the row the cursor stands on.
TurnoverFigures turnoverFigures(const ado::ForwardCursor& row);

// Whether a row's figures lie within the filter's quantity, net and gross
// bounds: between both bounds, both included, or equal to a single one.
bool withinBounds(const TurnoverFigures& figures, const TurnoverFilter& filter);

// Moves rs past the rows outside the bounds: to the next row the list
// prints, or to its end.
void skipUnlisted(ado::ForwardCursor& rs, const TurnoverFilter& filter);

} // namespace ModStampaArc
