#pragma once

#include "platform/ado/recordset.h"

namespace documents {

// The lines of one document: its DETT_FATTURE rows (every column of the
// table) in a client-side recordset opened static with batch optimistic
// locking. The document window owns it, and a reload of the window replaces
// it; its line editors write into the set the window shows at that moment
// (documents::LineEditorOwner::rsDett) and keep none. Nothing reaches the
// database until the document's own save, which writes the document's
// FATT_ID into every line and then the whole set in one batch. A deleted line is no longer visible in the set, so its
// number can be given again to a new line.
using LineSet = ado::Recordset;

} // namespace documents
