#pragma once

#include "core/windowmembers.h"

// The commands on documents that several windows offer for their document or
// their selected row: the document window, the incoming document window
// (VisPag only), the document register and the registry list (VisPag and
// VisDocColl, for the selected party).
class DocumentCommands {
public:
    virtual ~DocumentCommands() = default;

    // Lists the linked documents.
    virtual void VisDocColl() { windowmembers::missing(); }
    // Opens the instalments of the document or party.
    virtual void VisPag() { windowmembers::missing(); }
    // Links or unlinks another document to this one.
    virtual void Collega() { windowmembers::missing(); }
    virtual void Scollega() { windowmembers::missing(); }
};
