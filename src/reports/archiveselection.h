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

} // namespace ModStampaArc
