#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

class QWidget;

// The kinds of window that the shared code tells apart: the documents and
// their line editor, the kept filters and print dialog, the list windows
// (the register, the payments and the contacts among them), and the editors
// whose text boxes take their fields' limits. A window is
// given its kind where it is made (windowkinds::mark), which also names it;
// code that tells windows apart compares kinds. The class name stays text
// only where text is needed: the window's objectName (its placement is kept
// under it), the tag of a single window, the name the main window opens it by.
enum class WindowKind {
    FrmDocumento,
    frmDocEntrata,
    frmDettaglio,
    frmStampe,
    frmPagFiltro,
    frmDocFiltro,
    frmModAnag,
    frmImpostazioni,
    frmIntestazReport,
    frmModAliq,
    frmModArt,
    frmModComuni,
    frmModConto,
    frmModDescrLib,
    frmModPagamenti,
    frmModUte,
    frmNumAnni,
    frmArticoli,
    frmDescrLib,
    frmModalPag,
    frmMezPag,
    frmConsegne,
    frmAliquoteIVA,
    frmUtenti,
    frmProdotti,
    frmAnagrafica,
    frmComuni,
    frmConti,
    frmGrigliaDoc,
    frmListaDoc,
    frmPagamenti,
    frmRubrAnag,
    frmRiepilogoIVA,
};

namespace windowkinds {

// The class name of kind ("FrmDocumento").
QString name(WindowKind kind);

// The kind whose class name is exactly name (capital letters count), for a
// window opened or stood in by its name; nullopt when no kind has it.
std::optional<WindowKind> named(const QString& name);

// Gives window its kind and names it after the kind.
void mark(QWidget* window, WindowKind kind);

// The kind window was given; nullopt for a window given none, or null.
std::optional<WindowKind> of(const QWidget* window);

// Whether window was given kind.
bool is(const QWidget* window, WindowKind kind);

// Whether window was given one of kinds.
bool isOneOf(const QWidget* window, std::initializer_list<WindowKind> kinds);

} // namespace windowkinds
