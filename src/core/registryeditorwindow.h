#pragma once

#include "core/windowmembers.h"

// The registry entry editor frmModAnag, as the Anagrafica menu commands it
// (with RowCommands for its addresses and contacts).
class RegistryEditorWindow {
public:
    virtual ~RegistryEditorWindow() = default;

    // The place of the address being edited: codes of country, region and
    // province, and the town's name.
    struct Luogo {
        QString paese;
        QString regione;
        QString provincia;
        QString citta;
    };
    virtual Luogo luogoRecapito() const { windowmembers::missing(); }
    // Lets the user edit the party's alias (the command "Modifica ID").
    virtual void ModificaID() { windowmembers::missing(); }
    // Readies the grid of addresses and contacts for a command on an address
    // (modifica: an edit) or a contact (nuovo: a new one): the frame opened
    // when an address needs it, the nearest row of that kind selected, the
    // grid focused. False, after telling the user, when there is nothing to
    // act on (an edit with the addresses closed, a contact with them closed).
    virtual bool PreparaRecapito(bool modifica)
    {
        (void)modifica;
        windowmembers::missing();
    }
    virtual bool PreparaContatto(bool nuovo)
    {
        (void)nuovo;
        windowmembers::missing();
    }
    // The products' frame opened when it is closed, their grid focused.
    virtual void PreparaProdotti() { windowmembers::missing(); }
    // Sets the Anagrafica menu's address, contact and product commands for
    // the page and sub-editor the editor shows, as showing them set them;
    // the main window calls it after setting its menus for the editor.
    virtual void ImpostaMenuPannello() { windowmembers::missing(); }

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
