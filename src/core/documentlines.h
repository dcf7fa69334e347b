#pragma once

#include "core/windowmembers.h"

namespace ado {
class Recordset;
}

// The lines of an outgoing document window, as the main window commands them
// (line editors opened, saved lines handed back, a line deleted).
class DocumentLines {
public:
    virtual ~DocumentLines() = default;

    // Opens editor (a new line editor, see LineEditorWindow) on this document
    // in mode "ins" (a new line) or "mod" (the selected line): caption, line
    // number, holder, document id, the set of lines last, its tag
    // (windowtags::rigaDettaglio), shown modeless. In "mod" with no line
    // selected it shows "Selezionare una riga di dettaglio." and opens
    // nothing.
    virtual void ApriDett(QWidget* editor, const QString& mode)
    {
        (void)editor;
        (void)mode;
        windowmembers::missing();
    }
    // Refills the lines grid and the totals from the document's set of lines,
    // after a line editor saved into it.
    virtual void ImpostaCampiDett(ado::Recordset& righe) { (void)righe; windowmembers::missing(); }
    // Deletes the selected line (refused while its editor is open).
    virtual void EliminaDett() { windowmembers::missing(); }
    // The line number (NRIGA) of the line selected in the lines grid; empty
    // when none is.
    virtual QString rigaSelezionata() const { windowmembers::missing(); }
};
