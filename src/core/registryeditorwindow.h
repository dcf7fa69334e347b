#pragma once

#include "core/windowmembers.h"

// The registry entry editor frmModAnag, as the Anagrafica menu commands it
// (with RowCommands for its addresses and contacts).
//
// Controls read or set by name: frRecapiti and frProdotti (frames), fxgRec
// (addresses and contacts: column 1 holds the row's kind, "R" an address,
// "C" a contact, "IC" a contacts heading) and fxgProd (grids), txtAlias, and
// txtPaese, txtRegione, txtProvincia, txtCitta (the place of the address
// being edited).
class RegistryEditorWindow {
public:
    virtual ~RegistryEditorWindow() = default;

    virtual void GeneraID() { windowmembers::missing(); }
    virtual void OkRec() { windowmembers::missing(); }
    virtual void AnnullaRec() { windowmembers::missing(); }
    virtual void OkRubr() { windowmembers::missing(); }
    virtual void AnnullaRubr() { windowmembers::missing(); }
    virtual void NuovoProd() { windowmembers::missing(); }
    virtual void EliminaProd() { windowmembers::missing(); }
    virtual void ApriFrameRecapiti() { windowmembers::missing(); }
    virtual void VisRecapiti() { windowmembers::missing(); }
    virtual void ApriFrameProdotti() { windowmembers::missing(); }
    virtual void VisLblProdotti() { windowmembers::missing(); }
    // The nearest address row at or above row (row itself when none); the
    // grid's current row moves while searching.
    virtual int CercaRigaRec(int row) { (void)row; windowmembers::missing(); }
    // The first contact row at or below row (row itself when none).
    virtual int CercaRigaC(int row) { (void)row; windowmembers::missing(); }
};
