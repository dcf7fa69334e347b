#pragma once

#include "core/query.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

// The queries behind the lists of documents that windows hand to the main
// window: each selects FATT_ID, TIPO, FATT_NUM, DATA_FATT and CONTO_ID, with
// every id and code bound.
namespace core {

struct DocumentRef;

// The live outgoing documents linked to document id, on either side of the
// link, oldest first.
BoundQuery linkedDocuments(long id);

// The live outgoing documents written for the party whose code is alias.
BoundQuery partyDocuments(const QString& alias);

// A document as it is stored now, for the windows that name it by its id:
// what they show of it may have changed since they read it (renumbered,
// moved to another account, its account's code changed).
struct StoredDocument {
    QString tipo;
    QString conto;
    QString numero;
    vb::Variant data;       // DATA_FATT as stored
    bool eliminato = false; // an outgoing document in the trash
    // Still in the lists of documents: stored and not in the trash.
    bool live() const { return !eliminato; }
};
// Nullopt when no document of its direction has that id any more.
std::optional<StoredDocument> storedDocument(const DocumentRef& document);

} // namespace core
