#pragma once

#include "core/windowmembers.h"

#include <optional>

// The modal dialogs that serve one document, opened by the main window on a
// FATT_ID: the trash frmEliminaDoc and the generation dialog frmGenera
// (IDdoc), the picker of a line of a linked document frmDettaglioLista
// (IDdoc), the attachments of an incoming document frmFileAllegati (DocID)
// and the numbering tool frmNumerazione (IDdoc, after its operation).
class DocumentDialog {
public:
    virtual ~DocumentDialog() = default;
    // Loads the document fattId into the dialog.
    virtual void setIDdoc(long fattId) { (void)fattId; windowmembers::missing(); }
    // Whether the dialog ended with its work done, after its modal display:
    // frmGenera generated a document.
    virtual bool confermato() const { windowmembers::missing(); }
    // The NRIGA of the line the user confirmed in frmDettaglioLista; none
    // when the picker was closed without one.
    virtual std::optional<long> rigaConfermata() const { windowmembers::missing(); }
};
