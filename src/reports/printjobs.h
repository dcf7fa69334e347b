#pragma once

#include "reports/printoptions.h"

#include <QString>

// The print jobs, one per family of the print dialog and the VAT summary's.
// Each copies its record, reads with bound queries, writes one PDF file (new,
// unique, owner-only, in the user's private temporary folder) and returns its
// path; it returns an empty text when nothing was printed: after its own
// message for an empty selection, or after reporting a failure, having
// deleted its partial file. The caller opens a returned path.

namespace ModStampaDoc {
QString StampaDocumenti(const TypeStampaDoc& opts);
}

namespace ModStampaAnag {
QString StampaAnagrafica(const TypeStampaAnag& opts);
}

namespace ModStampaClienti {
QString StampaClienti(const TypeStampaClienti& opts);
}

namespace ModStampaPag {
QString StampaPagamenti(const TypeStampaPag& opts);
}

namespace ModStampaArc {
QString StampaArchivi(const TypeStampaArc& opts);
}

namespace ModStampaTab {
QString StampaTabelle(const TypeStampaTab& opts);
}

namespace ModStampaRiep {
QString StampaRiep(const TypeStampaRiep& opts);
}
