#pragma once

#include "reports/printoptions.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>
#include <vector>

// The documents a document print selects: a SELECT with its values bound in
// order to its ?, and the type letter of the chosen document kind, which the
// layouts and the register list's title read.
struct DocumentSelection {
    QString sql;
    std::vector<vb::Variant> values;
    QString tipo;   // "P", "B", "F", "O", "N" or "R"
    // The same documents' ids alone, in the same order, with the same
    // values: what a print walks, reading the documents' rows a few at a time;
    // empty, the print walks sql itself.
    QString idSql{};
};

namespace ModStampaDoc {

// Whether a carrier narrows a print of direction mov (0 outgoing) and
// document kind doc (the dialog's order, 1 transport documents): only
// outgoing transport documents name their carrier.
bool carrierApplies(int mov, int doc);

// The carrier code a print is narrowed to: where a carrier applies and one
// is chosen; the selection and the printed criteria both take it from here.
std::optional<QString> carrierCriterion(const TypeStampaDoc& opts);

// The selection of the documents that opts chooses.
DocumentSelection CreaStringaSelezioneDoc(const TypeStampaDoc& opts);

// The register list of the selected documents in a new PDF file: its path,
// or an empty text when nothing was printed.
QString Lista(const DocumentSelection& selection, const TypeStampaDoc& opts);

} // namespace ModStampaDoc
