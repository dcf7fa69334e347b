#pragma once

#include "core/windowmembers.h"

// The modal dialogs that serve one document, opened by the main window on a
// FATT_ID: the trash frmEliminaDoc and the generation dialog frmGenera
// (IDdoc), the picker of a line of a linked document frmDettaglioLista
// (IDdoc; it answers "ok" in its hidden Text1, the line's NRIGA in column 1
// of its grid fxgDett), the attachments of an incoming document
// frmFileAllegati (DocID) and the numbering tool frmNumerazione (IDdoc, after
// its operation).
class DocumentDialog {
public:
    virtual ~DocumentDialog() = default;
    // Loads the document fattId into the dialog.
    virtual void setIDdoc(long fattId) { (void)fattId; windowmembers::missing(); }
};
