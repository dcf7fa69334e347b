#pragma once

#include "reports/printoptions.h"
#include "reports/reportskeleton.h"

// The rows of the payments report: one per instalment of the chosen
// documents and one, with empty instalment columns, per chosen document
// without instalments. A document's rows come together, its id before its
// due dates, so that no document is printed or counted twice.
namespace ModStampaPag {

// A typed number chooses the document by itself: besides it only the kinds,
// the account and the document period apply, and the party, due dates,
// instalment type, payment dates, means and state neither select nor print.
bool numberDecides(const TypeStampaPag& opts);

reports::BoundQuery CreaStringaSelezionePag(const TypeStampaPag& opts);

} // namespace ModStampaPag
