#pragma once

#include "reports/reportskeleton.h"

namespace ModStampaAnag {

// "Scheda anagrafica": one card per selected party (the rows of the card's
// selection), each beginning on a new page and numbering its own pages.
// The path of the file, or an empty text when nothing was printed.
QString SchedaStampa(const reports::BoundQuery& query);

} // namespace ModStampaAnag
