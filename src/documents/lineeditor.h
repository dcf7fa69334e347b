#pragma once

#include "documents/lineset.h"

#include <QString>

class QWidget;

namespace documents {

// A line editor as its document window opens it (FrmDocumento::ApriDett).
// The window sets, in this order: the caption, Nriga (an existing line
// only), IDanag (when the holder's id is greater than 0), IDdoc, then
// RecordsetDett, which loads the editor; then the tag (lineEditorTag) and
// shows the editor modeless.
class LineEditor {
public:
    virtual ~LineEditor() = default;

    // The editor's window: caption, tag (Forms::setTag), show, close.
    virtual QWidget* form() = 0;
    // NRIGA of the line to edit; below 1 (the default) for a new line, until
    // the editor's first save gives the new line its number.
    virtual void setNriga(long nriga) = 0;
    virtual long Nriga() const = 0;
    // ANA_ID of the document's holder: the source of a new line's discount.
    virtual void setIDanag(long idAnag) = 0;
    // FATT_ID of the document; 0 while the document was never saved.
    virtual void setIDdoc(long idDoc) = 0;
    // Stores the document's set of lines and loads the editor from it: the
    // defaults of a new line, or the row whose NRIGA is Nriga.
    virtual void setRecordsetDett(const LineSet& lines) = 0;
};

// What the main window asks of a document window once one of its line
// editors has saved a line into the set (the editor's Salvataggio): the set
// comes sorted by NRIGA and on its first row.
class LineEditorOwner {
public:
    virtual ~LineEditorOwner() = default;

    // Refills the lines grid from the set and recomputes the totals.
    virtual void ImpostaCampiDett(LineSet& lines) = 0;
};

// The identity (tag) of a line editor of the document whose window carries
// documentTag ("FrmDocumento_<FATT_ID>_<type>_<account>"): "frmDettaglio",
// the document's tag from its first "_", "_" and the line's number, or
// "nuova" for a new line (nriga below 1).
QString lineEditorTag(const QString& documentTag, long nriga);

// The open line editor of the document window document (the last one
// loaded), or nullptr when it has none. The editor is known by the window
// the main window tied it to (LineEditorWindow::documento), so it is found
// whatever the document's tag has become since. A document has at most one
// open line editor: the openers refuse a second.
QWidget* openLineEditorOf(const QWidget* document);

// A new document saved for the first time: its open line editor takes the
// document's id (fattId) and a tag made again from the document's new tag.
void documentFirstSaved(QWidget* document, long fattId);

} // namespace documents
