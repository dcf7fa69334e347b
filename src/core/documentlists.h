#pragma once

#include "core/query.h"

#include <QString>

// The queries behind the lists of documents that windows hand to the main
// window: each selects FATT_ID, TIPO, FATT_NUM, DATA_FATT and CONTO_ID, with
// every id and code bound.
namespace core {

// The live outgoing documents linked to document id, on either side of the
// link, oldest first.
BoundQuery linkedDocuments(long id);

// The live outgoing documents written for the party whose code is alias.
BoundQuery partyDocuments(const QString& alias);

} // namespace core
