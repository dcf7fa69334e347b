#pragma once

#include "reports/documentselection.h"
#include "reports/printoptions.h"

#include <QString>

// The layouts of the printed documents: every document the selection holds,
// one after the other in one new PDF file, each on pages of its own with the
// layout of its kind (invoices and credit notes, receipts, quotes and orders,
// transport documents). Returns the file's path, or an empty text after
// saying why nothing was printed (no document, a failure: the partial file
// is removed).
namespace reports {

QString printDocuments(const DocumentSelection& selection, const TypeStampaDoc& options);

} // namespace reports
