#pragma once

#include "core/windowmembers.h"
#include "platform/vb/currency.h"

#include <QObject>

namespace ado {
class Recordset;
}

// What the line editor frmDettaglio raises: Salvataggio, after it has
// written its line into the set of lines its document window shows and
// brought that window to the front. The main window listens to every editor
// it opens: the editor's own document (LineEditorWindow::documento) refills
// its lines from the set it shows (documents::LineEditorOwner), and the
// editor is unloaded.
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

    // The document window whose lines the editor edits, set by the main
    // window as it opens the editor. The editor holds the window itself, not
    // its tag, which changes when a new document is saved for the first
    // time; nullptr once that window is gone, or for an editor never tied.
    virtual void setDocumento(QWidget* document)
    {
        (void)document;
        windowmembers::missing();
    }
    virtual QWidget* documento() const { return nullptr; }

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
