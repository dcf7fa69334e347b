#pragma once

#include "core/windowmembers.h"

// The lines of an outgoing document window, as the main window commands them
// (line editors opened, a line deleted). The saved lines are handed back
// through documents::LineEditorOwner.
class DocumentLines {
public:
    virtual ~DocumentLines() = default;

    // Sets editor (a new line editor, documents::LineEditor) up on this
    // document in mode "ins" (a new line) or "mod" (the selected line):
    // caption, line number, holder, document id, the set of lines last, then
    // its tag (documents::lineEditorTag). The main window then shows the
    // tagged editor among its child windows. In "mod" with no line selected
    // it shows "Selezionare una riga di dettaglio." and leaves the editor
    // untagged, which the main window drops.
    virtual void ApriDett(QWidget* editor, const QString& mode)
    {
        (void)editor;
        (void)mode;
        windowmembers::missing();
    }
    // Deletes the selected line (refused while its editor is open).
    virtual void EliminaDett() { windowmembers::missing(); }
    // Sets the line commands of the main window's menus and toolbar for this
    // document, focus telling whether its lines grid has the focus; the main
    // window calls it after setting its menus for the document.
    virtual void ImpostaMenuDett(bool focus)
    {
        (void)focus;
        windowmembers::missing();
    }
    // The line number (NRIGA) of the line selected in the lines grid; empty
    // when none is.
    virtual QString rigaSelezionata() const { windowmembers::missing(); }
    // Whether the lines grid (dbgDoc) or a control inside it has the focus.
    virtual bool focusNelleRighe() const { windowmembers::missing(); }
};
