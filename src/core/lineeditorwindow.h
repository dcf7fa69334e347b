#pragma once

#include "core/windowmembers.h"
#include "platform/vb/currency.h"

#include <QObject>

namespace ado {
class Recordset;
}

// What the line editor frmDettaglio raises: Salvataggio, after it has
// written its line into the document's set of lines and brought the
// document window to the front. The main window receives it from the editor
// it opened last, hands the lines back to the document
// (documents::LineEditorOwner::ImpostaCampiDett) and unloads the editor.
class LineEditorEvents : public QObject {
    Q_OBJECT
signals:
    void Salvataggio(ado::Recordset& righe);
};

// The line editor frmDettaglio, as the main window's menus command it (its
// opening by the document window is documents::LineEditor).
class LineEditorWindow {
public:
    virtual ~LineEditorWindow() = default;

    virtual LineEditorEvents& lineEditorEvents() = 0;

    // Documento > Dettaglio > Applica sconto: the holder's discount.
    virtual void ApplicaSconto() { windowmembers::missing(); }
    // Documento > Dettaglio > Carica riga: a line of a linked document.
    virtual void CaricaRiga() { windowmembers::missing(); }
    // Loads the article code of kind into the line (the generic article is
    // "100" of kind 1).
    virtual void ImpostaArticolo(const QString& code, int kind)
    {
        (void)code;
        (void)kind;
        windowmembers::missing();
    }
    // Recomputes the line's amounts.
    virtual void CalcolaTotali() { windowmembers::missing(); }
    // Copies line nriga of document fattId into the editor.
    virtual void CaricaDatiRigaCaricata(long fattId, long nriga)
    {
        (void)fattId;
        (void)nriga;
        windowmembers::missing();
    }
};
