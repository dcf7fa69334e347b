#pragma once

#include "documents/lineset.h"

#include <QString>

class QWidget;

namespace documents {

// A line editor as its document window opens it (FrmDocumento::ApriDett).
// The window sets, in this order: the caption (lineEditorCaption), Nriga (an
// existing line only), IDanag (when the holder's id is greater than 0),
// IDdoc, then RecordsetDett, which loads the editor; then the tag
// (lineEditorTag) and shows the editor modeless. The editor keeps no set of
// lines of its own: each time it reads or writes the lines it asks its
// document window (LineEditorOwner::rsDett) for the set that window shows.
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
    // Loads the editor from the document's set of lines: the defaults of a
    // new line, or the row whose NRIGA is Nriga.
    virtual void setRecordsetDett(const LineSet& lines) = 0;
    // Shows the number of document IDdoc as it is stored now (empty for a
    // document never saved). The values the user has typed stay.
    virtual void mostraNumeroDocumento() = 0;
    // Before an operation that reads or changes the document: the line the
    // user typed and has not saved is saved into the document's lines after
    // the editor's closing question. True when the editor holds no such line
    // any more; false when it keeps it (No, or its save refused).
    virtual bool settleLine() = 0;
};

// A document window as its line editors and the main window reach it.
class LineEditorOwner {
public:
    virtual ~LineEditorOwner() = default;

    // The set of lines the window shows now. A reload of the window
    // (CaricaDati) replaces the set, so a line editor asks for it each time
    // it reads or writes a line, and never keeps one.
    virtual LineSet& rsDett() = 0;
    // Refills the lines grid from the set and recomputes the totals; the
    // main window calls it once a line editor has saved a line into the set
    // (the editor's Salvataggio), with the set sorted by NRIGA and on its
    // first row.
    virtual void ImpostaCampiDett(LineSet& lines) = 0;
};

// The identity (tag) of a line editor of the document whose window carries
// documentTag ("FrmDocumento_<FATT_ID>_<type>_<account>"): "frmDettaglio",
// the document's tag from its first "_", "_" and the line's number, or
// "nuova" for a new line (nriga below 1).
QString lineEditorTag(const QString& documentTag, long nriga);

// The caption of a line editor of the document window captioned
// documentCaption: that caption, ". Riga di dettaglio ", then "numero " and
// the line's number, or "nuova" for a new line (nriga below 1).
QString lineEditorCaption(const QString& documentCaption, long nriga);

// The open line editor of the document window document (the last one
// loaded), or nullptr when it has none. The editor is known by the window
// the main window tied it to (LineEditorWindow::documento), so it is found
// whatever the document's tag has become since. A document has at most one
// open line editor: the openers refuse a second.
QWidget* openLineEditorOf(const QWidget* document);

// The document window document shows its document again: saved (fattId its
// id, new after the first save) or reloaded. Its open line editor comes
// along: it takes the document's id, shows its number, and takes a caption
// and a tag made again from the document window's, as an editor opened now
// would have them. The line the user is editing stays in the editor as
// typed; saved, it goes into the set the document window shows then.
void documentShownAgain(QWidget* document, long fattId);

} // namespace documents
