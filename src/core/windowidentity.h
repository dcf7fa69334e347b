#pragma once

#include <QSet>
#include <QString>
#include <optional>

class QWidget;
namespace core {
struct DocumentRef;
}

// How windows find one another: each carries a text tag (Forms::tagOf), and
// a window is found again by its tag among the loaded windows, never through
// a list of its own. Tags are compared exactly (ModDocumenti::FormExist), so
// an account code holding "*", "?", "#" or "[" finds its own window and no
// other. A line editor is tied to its document window itself
// (LineEditorWindow::documento), which its tag follows.
//
// Tags:
//   outgoing document  "FrmDocumento_" FATT_ID "_" TIPO "_" CONTO_ID
//   incoming document  "frmDocEntrata_" FATT_ID "_" TIPO "_" CONTO_ID
//   line editor        "frmDettaglio_" FATT_ID "_" TIPO "_" CONTO_ID "_" NRIGA
//                      ("nuova" in place of NRIGA for a new line)
//   single windows     their own name ("frmGrigliaDoc", "frmArticoli", ...)
// FATT_ID is a plain decimal number, 0 for a document not saved yet.
//
// A stored document is shown by one window at most, told by its direction
// and FATT_ID alone: the type and the account in its tag may have changed
// since the window was opened (a change of account code, a move to another
// account), so that a window is never looked for by them.
namespace windowtags {

QString documento(long fattId, const QString& tipo, const QString& conto);
QString documentoEntrata(long fattId, const QString& tipo, const QString& conto);

// The beginning of the tag of the window of a stored document, up to its
// FATT_ID: "FrmDocumento_12_" (movement "U") or "frmDocEntrata_12_" ("E").
QString identita(const core::DocumentRef& document);

// What the tag of a document window names. The account is the rest of the
// tag after the type, so that a code holding "_" is read whole.
struct DocumentoNominato {
    QString movimento; // "U" an outgoing document, "E" an incoming one
    long fattId = 0;
    QString tipo;
    QString conto;
};
// Nothing for a tag that is not a document window's.
std::optional<DocumentoNominato> documentoDelTag(const QString& tag);

} // namespace windowtags

namespace Forms {

// The last loaded window (the main window excepted) whose tag is exactly tag,
// or nullptr.
QWidget* withTag(const QString& tag);
// The tags of the loaded windows (the main window excepted), for a pass
// that asks withTag for many tags at once.
QSet<QString> loadedTags();

// The window of the stored document (FATT_ID 1 or more), whatever type and
// account its tag names; nullptr when none shows it.
QWidget* ofDocument(const core::DocumentRef& document);
// The identities (windowtags::identita) of the stored documents shown in
// their windows, for a pass that asks about many documents at once.
QSet<QString> openDocuments();

// The child window that the main window reports as active: the active one,
// or, once that has gone with none activated after it, the shown one in
// front of the rest (which then becomes the active one); nullptr when there
// is none.
QWidget* activeChild();
// The shown child window in front of the rest, leaving aside the one whose
// closing runs (still shown meanwhile), or nullptr: the one activeChild
// gives once the active one has gone.
QWidget* inFront(const QWidget* leaving);

// Sends a child window behind the others (position 1), making the one in
// front of the rest active, or brings it to the front (position 0) and
// makes it active.
void ZOrder(QWidget* window, int position);

} // namespace Forms
