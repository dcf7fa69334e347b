#pragma once

#include "core/windowmembers.h"

// The document windows: the outgoing document FrmDocumento and the incoming
// document frmDocEntrata. The main window opens one by setting, in this
// order, TipoDoc (lays the window out for the type), ContoDoc and IDdoc
// (loads the document, or prepares a new one for 0); it then tags the window
// (windowtags::documento / documentoEntrata) and shows it.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual void setTipoDoc(const QString& tipo) { (void)tipo; windowmembers::missing(); }
    virtual void setContoDoc(const QString& conto) { (void)conto; windowmembers::missing(); }
    virtual void setIDdoc(long fattId) { (void)fattId; windowmembers::missing(); }

    // Documento > Cambia recapito: the address picker for the party whose
    // fields were used last.
    virtual void CambiaRec() { windowmembers::missing(); }
    // Documento > Applica modalità di pagamento: the holder's own terms.
    virtual void ApplicaModPag() { windowmembers::missing(); }
    // The print dialog preset on this document.
    virtual void Stampa() { windowmembers::missing(); }
    // Saves the document as the window's own save command does: true only
    // when it was stored; a refused or failed save keeps the user's edits.
    virtual bool SalvaDocumento() { windowmembers::missing(); }
    // Shows the stored document again (after its number, date or account
    // changed elsewhere).
    virtual void CaricaDati() { windowmembers::missing(); }
    // The document's state as a list's pick asks it: whether the window
    // only shows the document (its mode "vis"), and whether the document is
    // locked (FrmDocumento's "Bloccato" box).
    virtual bool soloVisione() const { windowmembers::missing(); }
    virtual bool bloccato() const { windowmembers::missing(); }
    // Refreshes the status panels (payment state, links) and the menu items
    // that follow them.
    virtual void ImpostaPanels() { windowmembers::missing(); }
};
