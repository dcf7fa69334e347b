#pragma once

#include "core/query.h"
#include "platform/vb/date.h"

#include <QString>

class QAction;
class QMenu;
class QWidget;

// What the start and the windows ask of the program's main window, MDIForm1,
// which implements this interface. The main window registers itself while it
// is loaded; before its load and after its unload mainWindow() answers with a
// stand-in: no container, no help, no child windows to close, and error 438
// (the object does not support this member) for everything else, as a call on
// a window that is not there.
namespace core {

class MainWindowApi {
public:
    virtual ~MainWindowApi() = default;

    // Brings the loaded window to the front and active.
    virtual void Show();
    // Closes the main window as the user would; its unload runs.
    virtual void unload();
    // The window dialogs centre themselves on; nullptr when there is none.
    virtual QWidget* container();
    // Closes every child window; one that refuses stays open.
    virtual void closeChildWindows();

    // The help topic contextId.
    virtual void CaricaGuida(long contextId);
    // The first-run information page: "annulla" when the user gave up.
    virtual QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda);
    // The folder chooser opened on drive and folder: the chosen folder, or an
    // empty text when the user cancelled.
    virtual QString CaricaChangeDir(const QString& drive, const QString& folder);
    virtual void CaricaNextNumber(bool primoAvvio);
    virtual void CaricaIntestazione(bool primoAvvio);
    virtual QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId);
    virtual void CaricaPagamenti(const QString& sql);
    // Puts the kept payment filter back to its defaults; applies it when
    // attiva.
    virtual void EliminaFiltroPag(bool attiva);
    // The date picker opened on start: the day chosen, or the zero date when
    // the user closed it.
    virtual vb::Date ApriCalendario(vb::Date start);

    // The menus and toolbar set for window, the active child window; for
    // the main window's own state when window is nullptr.
    virtual void ImpostaMenu(QWidget* window);
    // After a child window closed (chiusa, still loaded or already gone): the
    // menus set for the main window when no other child window is open,
    // otherwise for the child window now active.
    virtual void ImpostaMenuDopoChiusura(QWidget* chiusa = nullptr);
    // A submenu of the main window by name ("mnuPopToolbox", "mnuPagamenti",
    // "mnuAnagraficaCategorie", ...), shown by a child window as its popup
    // menu; an item of the menus by name, whose Enabled a popup copies.
    virtual QMenu* menu(const QString& name);
    virtual QAction* menuItem(const QString& name);
    // The main toolbar's button of key ("Nuovo", "Modifica", "Elimina" ...),
    // enabled or disabled by the active child window.
    virtual void setToolbarButtonEnabled(const QString& key, bool enabled);

    // The New/Open chooser on its page "doc", "arc" or "tab", in the working
    // mode already set.
    virtual void ApriFScelta(const QString& pagina);
    // The window of an outgoing or incoming document, opened or brought
    // forward (anno is not used); id 0 prepares a new document.
    virtual void ApriDoc(const QString& tipo, const QString& conto, long anno, long id);
    virtual void ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id);
    // The attachments of incoming document id.
    virtual void AllegaFile(long id);
    // The document register opened or brought forward on query, with the
    // document filter's words above it.
    virtual void ApriGrigliaDoc(const BoundQuery& query);
    // The generic commands on the active child window: a new record (the
    // New/Open chooser, always with forza), the selected record opened or
    // deleted.
    virtual void Nuovo(bool forza);
    virtual void Modifica();
    virtual void Elimina();
    // The document filter put back to its defaults, applied or only kept.
    virtual void EliminaFiltroDoc(bool attiva);
    // A new document generated from the register's selected row.
    virtual void GeneraDoc();
    // The print dialog.
    virtual void VisualizzaStampe();

    // A new line editor on the active document window.
    virtual void AggiungiDett();
    // The line selected in the active document window, in its line editor
    // (the open one brought forward; one open line per document).
    virtual void ModificaDett();
    // The modal picker of a line of document fattId; the line confirmed is
    // copied into the active line editor (CaricaDatiRigaCaricata).
    virtual void ApriFDettLista(long fattId);
    // A new list of the documents that sql selects, under titolo, not
    // modal; the document chosen in it opens.
    virtual void CaricaListaDoc(const QString& sql, const QString& titolo);
    // The modal list of the documents that sql selects, under titolo: the
    // FATT_ID of the document chosen, 0 when none is.
    virtual long CaricaListaDocModal(const QString& sql, const QString& titolo);

    // The list windows as pickers: each opens its list, or brings it forward
    // with its new title and rows; the row picked reaches the active window.
    // categoria: articles "" all, "M", "S"; parties "" clients, "F_", "V_",
    // "P_", "A_", "**Tutti**".
    virtual void CaricaArt(const QString& categoria);
    virtual void CaricaDescrLib();
    virtual void CaricaAnag(const QString& categoria);
    virtual void CaricaModalPag();
    virtual void CaricaMezPag();
    virtual void CaricaConsegna();
    virtual void CaricaProd(const QString& testo);
    virtual void CaricaComuni(const QString& paese, const QString& regione, const QString& provincia,
                              const QString& comune);
    // The lists of the tables that have no pick: VAT rates, accounts, users.
    virtual void CaricaIVA();
    virtual void CaricaConti();
    virtual void CaricaUtenti();
    // The modal address picker of party anaId; the address chosen goes to the
    // active window (InserisciIndirizzo).
    virtual void CaricaRecapiti(long anaId);
    // The contacts list, on party anaId when it is above 0.
    virtual void CaricaRubr(long anaId);

    // Links and unlinks the document of type, account and id with another
    // one the user chooses.
    virtual void CollegaDoc(const QString& tipo, const QString& conto, long id);
    virtual void ScollegaDoc(const QString& tipo, const QString& conto, long id);
    // The print dialog preset on document id ("U" outgoing, "E" incoming).
    virtual void StampaDoc(long id, const QString& direzione);
};

// The loaded main window, or the stand-in.
MainWindowApi& mainWindow();
bool mainWindowLoaded();

// Called by the main window itself as it loads (window) and as it unloads
// (nullptr).
void setMainWindow(MainWindowApi* window);

} // namespace core
