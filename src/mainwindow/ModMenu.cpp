/*
 * Sets which menu items and toolbar buttons of the main window are enabled or visible, to suit the
 * window in front and the level of the logged-in user. ImpostaMenu drives it: MenuGenerico first
 * puts everything back to a baseline, one procedure for the window's kind then opens that kind's
 * commands, and SetMenuProtectionMode takes away what the user level may not do. That order
 * matters, since each stage overwrites the one before. No state is kept here: it lives in the menu
 * actions and toolbar buttons, reached through the loaded MDIForm1, and DopoChiusura starts the
 * same sequence again after a window has closed.
 */
#include "mainwindow/ModMenu.h"

#include "core/documentlines.h"
#include "core/documentregister.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/paymentslist.h"
#include "core/registryeditorwindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"
#include "platform/widgets/toolbar.h"

#include <QAction>
#include <QVariant>
#include <initializer_list>

using core::guarded;

namespace {

using Names = std::initializer_list<const char*>;

// Runs step under the report of "ModMenu_<procedure>" on the loaded main
// window; nothing happens without one.
template <class Step>
void onMainWindow(const char* procedure, Step step)
{
    MDIForm1* main = MDIForm1::instance();
    // Makes the procedures built on this helper harmless before the main window is loaded and
    // after it is gone: they return without a report.
    if (!main)
        return;
    guarded(QStringLiteral("ModMenu_") + QLatin1String(procedure), [&] { step(*main); });
}

// Looks an item up by name and returns a reference, so callers need no null check. The name must
// be one that Menus knows. missing() must not come back here, because the line after it would
// dereference a null pointer.
QAction& item(MDIForm1& main, const char* name)
{
    QAction* found = main.menus().item(QString::fromLatin1(name));
    if (!found)
        windowmembers::missing();
    return *found;
}

// Works through the names in order and undoes nothing, so if a lookup fails partway, the earlier
// names keep their new state and the later ones their old one.
void enable(MDIForm1& main, Names names, bool enabled = true)
{
    for (const char* name : names)
        item(main, name).setEnabled(enabled);
}

// Visibility is separate from enabling. MenuGenerico hides a menu such as mnuDocumento and also
// disables many items inside it, so a kind that needs the menu has to call both show and enable.
void show(MDIForm1& main, Names names, bool visible = true)
{
    for (const char* name : names)
        item(main, name).setVisible(visible);
}

// Finds toolbar buttons by key. A menu item and the button for the same command are separate
// objects here, so a change to one has to be matched by a change to the other, as with
// mnuFileSalva and Salva.
void buttons(MDIForm1& main, Names keys, bool enabled)
{
    for (const char* key : keys)
        main.Toolbar1->button(QString::fromLatin1(key)).setEnabled(enabled);
}

// The document register's or the payments list's filter mark.
bool filterInForce(QWidget* frm)
{
    // The cast goes from QWidget across to an interface the window may also implement, and gives
    // null when it does not. Anything that is not a payments list is then taken as a document
    // register, so callers must pass one of these two.
    if (auto* payments = dynamic_cast<PaymentsList*>(frm))
        return payments->filtroAttivo();
    return windowmembers::as<DocumentRegister>(frm).filtroAttivo();
}

// Whether frm is the main window itself, which has the menus of no child.
bool isMainWindow(const QWidget* frm)
{
    // The null test is needed: with no main window loaded instance() is null too, and a null frm
    // would otherwise compare equal and count as the main window.
    return frm && frm == MDIForm1::instance();
}

} // namespace

namespace ModMenu {

// Rebuilds the menus from scratch for frm, so the result does not depend on which window was in
// front before. A window whose kind matches no branch keeps the baseline of MenuGenerico, less
// what the user level takes away.
void ImpostaMenu(QWidget* frm)
{
    // Must come first. Going from a document to the accounts list, for example, MenuDoc had shown
    // mnuDocumento and enabled mnuFileSalva; MenuMDI does not turn these off, so without this
    // reset they would stay.
    MenuGenerico();
    // The optional is empty for a window of no known kind, and an empty optional equals no kind,
    // so the comparisons below are simply false.
    const std::optional<WindowKind> kind = windowkinds::of(frm);
    if (isMainWindow(frm)
        || windowkinds::isOneOf(frm, {WindowKind::frmAnagrafica, WindowKind::frmArticoli, WindowKind::frmComuni,
                                      WindowKind::frmDescrLib, WindowKind::frmModalPag, WindowKind::frmMezPag,
                                      WindowKind::frmConti, WindowKind::frmUtenti, WindowKind::frmAliquoteIVA,
                                      WindowKind::frmRiepilogoIVA, WindowKind::frmDocFiltro, WindowKind::frmPagFiltro,
                                      WindowKind::frmStampe}))
        MenuMDI(frm);
    else if (kind == WindowKind::frmGrigliaDoc)
        MenuGrigliaDoc(frm);
    else if (kind == WindowKind::FrmDocumento)
        MenuDoc(frm);
    else if (kind == WindowKind::frmListaDoc)
        MenuListe(frm);
    else if (windowkinds::isOneOf(frm, {WindowKind::frmModAnag, WindowKind::frmModArt, WindowKind::frmModComuni,
                                        WindowKind::frmModDescrLib, WindowKind::frmModConto, WindowKind::frmModAliq,
                                        WindowKind::frmModUte}))
        MenuMod(frm);
    else if (kind == WindowKind::frmDettaglio)
        MenuDett(frm);
    else if (kind == WindowKind::frmPagamenti)
        MenuPag(frm);
    else if (kind == WindowKind::frmDocEntrata)
        MenuDocEntrata(frm);
    else if (kind == WindowKind::frmRubrAnag)
        MenuRubrica();
    // Has to follow the kind's procedure, which enables commands without looking at the user
    // level. At level 1 a document first gets mnuFileSalva from MenuDoc and loses it again here.
    SetMenuProtectionMode(frm);
    // A document window's line commands follow its lines grid, whatever
    // set the menus for it.
    if (kind == WindowKind::FrmDocumento)
        if (auto* lines = dynamic_cast<DocumentLines*>(frm))
            lines->ImpostaMenuDett(FocusInDett(frm));
}

// False for a null window and for one without document lines, so it can be asked of any window.
bool FocusInDett(QWidget* frm)
{
    auto* lines = dynamic_cast<DocumentLines*>(frm);
    return lines && lines->focusNelleRighe();
}

// The baseline for the other procedures: general commands on, commands that belong to one kind of
// window off, and the document, registry and payments menus hidden. A new command that a kind's
// procedure enables should also be listed here as off, or it stays enabled after the user moves to
// another window.
void MenuGenerico()
{
    onMainWindow("MenuGenerico", [](MDIForm1& m) {
        enable(m, {"mnuFile", "mnuFileNuovo", "mnuFileApri", "mnuFileEsci", "mnuModifica", "mnuModificaFiltroDoc",
                   "mnuModificaFiltroPag", "mnuStampe", "mnuStampeDocumenti", "mnuStampePagamenti",
                   "mnuStampeClienti", "mnuStampeArchivi", "mnuStrumenti", "mnuStrumentiImpostazioni",
                   "mnuStrumentiManutenzione", "mnuStrumentiGestAnni", "mnuStrumentiCambia",
                   "mnuStrumentiProtezione", "mnuStrumentiIntestazione", "mnuStrumentiGestione",
                   "mnuStrumentiGestioneRiempi", "mnuStrumentiGestioneCambiaNum", "mnuStrumentiGestioneSposta",
                   "mnuStrumentiCestino", "mnuStrumentiAnalisi", "mnuStrumentiScadenzario", "mnuStrumentiRiepilogo",
                   "mnuFinestra", "mnuFinestraRiduci", "mnuInformazioni", "mnuInformazioniGuida",
                   "mnuInformazioniInformazioniProgramma", "mnuInformazioniNarb"});
        enable(m,
               {"mnuFileSalva", "mnuFileChiudi", "mnuModificaModifica", "mnuModificaElimina",
                "mnuModificaFiltroDocAttiva", "mnuModificaFiltroDocDisattiva", "mnuModificaFiltroPagAttiva",
                "mnuModificaFiltroPagDisattiva", "mnuDocumentoCambiaAnagrafica", "mnuDocumentoCambiaIndirizzo",
                "mnuDocumentoCambiaModalitaPagamento", "mnuDocumentoApplicaModalitaPagamento",
                "mnuDocumentoDettaglio", "mnuDocumentoDettaglioAggiungi", "mnuDocumentoDettaglioModifica",
                "mnuDocumentoDettaglioElimina", "mnuDocumentoDettaglioImposta", "mnuDocumentoDettaglioScegliArticolo",
                "mnuDocumentoDettaglioScegliDescrizione", "mnuDocumentoDettaglioApplicaSconto",
                "mnuDocumentoDettaglioCalcola", "mnuDocumentoDettaglioCaricaRiga", "mnuDocumentoPagamenti",
                "mnuDocumentoDocumentiCollegati", "mnuDocumentoCollega", "mnuDocumentoScollega",
                "mnuDocumentoGenera", "mnuDocumentoAllegaFile", "mnuAnagraficaCategorie",
                "mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti", "mnuAnagraficaCategorieFornitori",
                "mnuAnagraficaCategorieVettori", "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro",
                "mnuAnagraficaPagamenti", "mnuAnagraficaDocumentiCollegati", "mnuAnagraficaVisRubrica",
                "mnuAnagraficaGeneraID", "mnuAnagraficaModificaID", "mnuAnagraficaSelezionaComune",
                "mnuAnagraficaScegliModalitaPagamento", "mnuAnagraficaRecapito", "mnuAnagraficaRecapitoNuovo",
                "mnuAnagraficaRecapitoModifica", "mnuAnagraficaRecapitoElimina", "mnuAnagraficaRecapitoOk",
                "mnuAnagraficaRecapitoAnnulla", "mnuAnagraficaRubrica", "mnuAnagraficaRubricaNuovo",
                "mnuAnagraficaRubricaModifica", "mnuAnagraficaRubricaElimina", "mnuAnagraficaRubricaOk",
                "mnuAnagraficaRubricaAnnulla", "mnuAnagraficaProdotti", "mnuAnagraficaProdottiProdotti",
                "mnuAnagraficaProdottiNuovo", "mnuAnagraficaProdottiElimina", "mnuAnagraficaProdottiAnnullaPop",
                "mnuPagamentiRateizza", "mnuPagamentiUnifica", "mnuPagamentiPaga", "mnuPagamentiAnnullaPaga"},
               false);
        show(m,
             {"mnuDocumento", "mnuAnagrafica", "mnuPagamenti", "mnuPop", "mnuAnagraficaCategorieCategorie",
              "mnuAnagraficaCategorieTrattino1", "mnuAnagraficaCategorieTrattino2", "mnuAnagraficaCategorieTrattino3",
              "mnuAnagraficaCategorieAnnulla"},
             false);
        // Must come before the two lists below, because it enables each button, including Modifica
        // and Salva, which the last list then turns off. A button in neither list, such as
        // AnnullaFiltro, stays on until the kind's procedure decides about it.
        AbilitaButtons(true);
        buttons(m, {"Nuovo", "Apri", "Stampa", "Trova", "Anagrafica", "Rubrica", "Scadenzario", "Pagamenti", "Uscita"},
                true);
        buttons(m, {"Modifica", "Elimina", "Salva", "Annulla", "Artgenerico"}, false);
    });
}

// Serves the main window itself and the plain list, filter and print windows. Since Modifica and
// Elimina are already off from the baseline, it mainly has to turn off the toolbar commands that
// have no use in these windows.
void MenuMDI(QWidget* frm)
{
    onMainWindow("MenuMDI", [&](MDIForm1& m) {
        // Chiudi closes a child window, so the main window does not get it.
        if (!isMainWindow(frm))
            enable(m, {"mnuFileChiudi"});
        // The registry list is the one window of this group with a menu of its own. Of the
        // separators hidden by the baseline just the second is shown again; the others and the
        // cancel item stay hidden.
        if (windowkinds::is(frm, WindowKind::frmAnagrafica)) {
            show(m, {"mnuAnagrafica", "mnuAnagraficaCategorieTrattino2"});
            enable(m, {"mnuAnagraficaCategorie", "mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                       "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                       "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro", "mnuAnagraficaPagamenti",
                       "mnuAnagraficaDocumentiCollegati", "mnuAnagraficaVisRubrica", "mnuAnagraficaRecapito",
                       "mnuAnagraficaRubrica", "mnuAnagraficaProdotti"});
        }
        buttons(m, {"Salva", "Annulla", "Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

// For the document register, where whole documents are opened, deleted, linked and generated, but
// nothing is saved. Trova is not mentioned, so it stays on from the baseline.
void MenuGrigliaDoc(QWidget* frm)
{
    onMainWindow("MenuGrigliaDoc", [&](MDIForm1& m) {
        enable(m, {"mnuFileChiudi", "mnuModificaModifica", "mnuModificaElimina", "mnuModificaFiltroDocAttiva"});
        show(m, {"mnuDocumento"});
        enable(m, {"mnuDocumentoPagamenti", "mnuDocumentoDocumentiCollegati", "mnuDocumentoCollega",
                   "mnuDocumentoScollega", "mnuDocumentoGenera", "mnuDocumentoAllegaFile"});
        // The commands that remove the filter depend on the register's present state, so they are
        // set apart from the fixed lists. AnnullaFiltro is decided here and is therefore missing
        // from the lists below.
        SetButtonFiltroDoc(frm);
        buttons(m, {"Modifica", "Elimina"}, true);
        buttons(m, {"Salva", "Annulla", "Artgenerico"}, false);
    });
}

// For a document being edited. It enables adding, changing and deleting lines, but not the
// commands that work inside a single line, which MenuDett enables. ImpostaMenu later lets the
// document adjust its line commands to where the focus is.
void MenuDoc(QWidget*)
{
    onMainWindow("MenuDoc", [](MDIForm1& m) {
        enable(m, {"mnuFileSalva", "mnuFileChiudi"});
        show(m, {"mnuDocumento"});
        enable(m, {"mnuDocumentoCambiaAnagrafica", "mnuDocumentoCambiaIndirizzo",
                   "mnuDocumentoCambiaModalitaPagamento", "mnuDocumentoApplicaModalitaPagamento",
                   "mnuDocumentoDettaglio", "mnuDocumentoDettaglioAggiungi", "mnuDocumentoDettaglioModifica",
                   "mnuDocumentoDettaglioElimina", "mnuDocumentoPagamenti", "mnuDocumentoDocumentiCollegati",
                   "mnuDocumentoCollega", "mnuDocumentoScollega"});
        buttons(m, {"Salva", "Annulla"}, true);
        buttons(m, {"Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

void MenuListe(QWidget*)
{
    onMainWindow("MenuListe", [](MDIForm1& m) {
        enable(m, {"mnuFileChiudi"});
        buttons(m, {"Salva", "Annulla", "Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

// For the editors of single records. They share saving and closing; the registry editor alone also
// gets its menu.
void MenuMod(QWidget* frm)
{
    onMainWindow("MenuMod", [&](MDIForm1& m) {
        enable(m, {"mnuFileSalva", "mnuFileChiudi"});
        if (windowkinds::is(frm, WindowKind::frmModAnag)) {
            show(m, {"mnuAnagrafica"});
            enable(m, {"mnuAnagraficaVisRubrica", "mnuAnagraficaGeneraID", "mnuAnagraficaModificaID",
                       "mnuAnagraficaSelezionaComune", "mnuAnagraficaScegliModalitaPagamento",
                       "mnuAnagraficaRecapito", "mnuAnagraficaRubrica", "mnuAnagraficaProdotti"});
            // Its address, contact and product commands follow the page
            // it shows, also when it comes back in front.
            if (auto* editor = dynamic_cast<RegistryEditorWindow*>(frm))
                editor->ImpostaMenuPannello();
        }
        buttons(m, {"Salva", "Annulla"}, true);
        buttons(m, {"Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

// For the line editor. The parent item mnuDocumentoDettaglio is enabled along with its commands,
// since the baseline disables both. This is the one kind of window for which Artgenerico is turned
// on.
void MenuDett(QWidget*)
{
    onMainWindow("MenuDett", [](MDIForm1& m) {
        enable(m, {"mnuFileSalva", "mnuFileChiudi"});
        show(m, {"mnuDocumento"});
        enable(m, {"mnuDocumentoDettaglio", "mnuDocumentoDettaglioImposta", "mnuDocumentoDettaglioScegliArticolo",
                   "mnuDocumentoDettaglioScegliDescrizione", "mnuDocumentoDettaglioApplicaSconto",
                   "mnuDocumentoDettaglioCalcola", "mnuDocumentoDettaglioCaricaRiga"});
        buttons(m, {"Salva", "Annulla", "Artgenerico"}, true);
        buttons(m, {"Trova", "AnnullaFiltro"}, false);
    });
}

// The payments counterpart of MenuGrigliaDoc: Trova again stays on from the baseline, and the
// state of AnnullaFiltro comes from the list's own filter.
void MenuPag(QWidget* frm)
{
    onMainWindow("MenuPag", [&](MDIForm1& m) {
        enable(m, {"mnuFileChiudi", "mnuModificaModifica", "mnuModificaElimina", "mnuModificaFiltroPagAttiva"});
        show(m, {"mnuPagamenti"});
        enable(m, {"mnuPagamentiRateizza", "mnuPagamentiUnifica", "mnuPagamentiPaga", "mnuPagamentiAnnullaPaga",
                   "mnuPagamentiVisDoc"});
        SetButtonFiltroPag(frm);
        buttons(m, {"Modifica", "Elimina"}, true);
        buttons(m, {"Salva", "Annulla", "Artgenerico"}, false);
    });
}

// Like MenuDoc, but without the line commands and without linking or unlinking documents, which
// therefore stay disabled from the baseline.
void MenuDocEntrata(QWidget*)
{
    onMainWindow("MenuDocEntrata", [](MDIForm1& m) {
        enable(m, {"mnuFileSalva", "mnuFileChiudi"});
        show(m, {"mnuDocumento"});
        enable(m, {"mnuDocumentoCambiaAnagrafica", "mnuDocumentoCambiaIndirizzo",
                   "mnuDocumentoCambiaModalitaPagamento", "mnuDocumentoApplicaModalitaPagamento",
                   "mnuDocumentoPagamenti"});
        buttons(m, {"Salva", "Annulla"}, true);
        buttons(m, {"Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

void MenuRubrica()
{
    onMainWindow("MenuRubrica", [](MDIForm1& m) {
        enable(m, {"mnuFileChiudi", "mnuModificaModifica", "mnuModificaElimina"});
        // The toolbar's Modifica and Elimina act on the selected contact as
        // the menu's items and the keys do.
        buttons(m, {"Modifica", "Elimina"}, true);
        buttons(m, {"Salva", "Annulla", "Trova", "AnnullaFiltro", "Artgenerico"}, false);
    });
}

// Only ever disables, so it can narrow what the kind's procedure allowed but not restore anything.
// Going from level 1 to a higher one needs a full ImpostaMenu, not this call alone. A level other
// than 1 and 2 takes nothing away.
void SetMenuProtectionMode(QWidget* frm)
{
    onMainWindow("SetMenuProtectionMode", [&](MDIForm1& m) {
        // Written with a trailing underscore because register is a reserved word in C++.
        const bool register_ = windowkinds::is(frm, WindowKind::frmGrigliaDoc);
        switch (ModGlobali::LivelloUtente) {
        case 1:
            enable(m,
                   {"mnuFileNuovo", "mnuFileSalva", "mnuModificaElimina", "mnuStrumentiImpostazioni",
                    "mnuStrumentiManutenzione", "mnuStrumentiGestAnni", "mnuStrumentiProtezione",
                    "mnuStrumentiIntestazione", "mnuStrumentiGestioneRiempi", "mnuStrumentiGestioneCambiaNum",
                    "mnuStrumentiGestioneSposta", "mnuStrumentiCestino", "mnuDocumentoCambiaAnagrafica",
                    "mnuDocumentoCambiaIndirizzo", "mnuDocumentoCambiaModalitaPagamento",
                    "mnuDocumentoApplicaModalitaPagamento", "mnuDocumentoDettaglioAggiungi",
                    "mnuDocumentoDettaglioElimina", "mnuDocumentoDettaglioImposta",
                    "mnuDocumentoDettaglioScegliArticolo", "mnuDocumentoDettaglioScegliDescrizione",
                    "mnuDocumentoDettaglioApplicaSconto", "mnuDocumentoDettaglioCalcola",
                    "mnuDocumentoDettaglioCaricaRiga", "mnuDocumentoCollega", "mnuDocumentoScollega",
                    "mnuDocumentoGenera", "mnuDocumentoAllegaFile", "mnuAnagraficaGeneraID",
                    "mnuAnagraficaModificaID", "mnuAnagraficaSelezionaComune", "mnuAnagraficaScegliModalitaPagamento",
                    "mnuAnagraficaRecapitoNuovo", "mnuAnagraficaRecapitoModifica", "mnuAnagraficaRecapitoElimina",
                    "mnuAnagraficaRecapitoOk", "mnuAnagraficaRecapitoAnnulla", "mnuAnagraficaRubricaNuovo",
                    "mnuAnagraficaRubricaModifica", "mnuAnagraficaRubricaElimina", "mnuAnagraficaRubricaOk",
                    "mnuAnagraficaRubricaAnnulla", "mnuAnagraficaProdottiNuovo", "mnuAnagraficaProdottiElimina",
                    "mnuPagamentiRateizza", "mnuPagamentiUnifica", "mnuPagamentiPaga", "mnuPagamentiAnnullaPaga"},
                   false);
            buttons(m, {"Nuovo", "Elimina", "Salva", "Artgenerico"}, false);
            // At level 1 the register keeps Modifica in both the menu and the toolbar, while other
            // windows lose it. On the register Modifica stays on and Elimina goes off; on the
            // payments list, where MenuPag had enabled both, both go off.
            if (!register_) {
                enable(m, {"mnuModificaModifica"}, false);
                buttons(m, {"Modifica"}, false);
            }
            break;
        case 2:
            enable(m, {"mnuStrumentiProtezione"}, false);
            break;
        default:
            break;
        }
    });
}

void AbilitaButtons(bool enabled)
{
    onMainWindow("AbilitaButtons", [&](MDIForm1& m) {
        // The toolbar counts its buttons from 1, so the last index equals the count: with three
        // buttons the loop visits 1, 2 and 3, and with none it does nothing.
        for (int index = 1; index <= m.Toolbar1->buttonCount(); ++index)
            m.Toolbar1->button(index).setEnabled(enabled);
    });
}

// Keeps the menu item and the toolbar button in step: both are on while the register has a filter
// in force, and off otherwise. The window must be a register or a payments list, as filterInForce
// requires.
void SetButtonFiltroDoc(QWidget* frm)
{
    onMainWindow("SetButtonFiltroDoc", [&](MDIForm1& m) {
        const bool inForce = filterInForce(frm);
        enable(m, {"mnuModificaFiltroDocDisattiva"}, inForce);
        buttons(m, {"AnnullaFiltro"}, inForce);
    });
}

// Uses the same AnnullaFiltro button as SetButtonFiltroDoc but a different menu item, so the
// button reflects whichever of the two lists was set last.
void SetButtonFiltroPag(QWidget* frm)
{
    onMainWindow("SetButtonFiltroPag", [&](MDIForm1& m) {
        const bool inForce = filterInForce(frm);
        enable(m, {"mnuModificaFiltroPagDisattiva"}, inForce);
        buttons(m, {"AnnullaFiltro"}, inForce);
    });
}

// Takes the window that has just closed and passes it to the search for the one now in front.
void DopoChiusura(QWidget* chiusa)
{
    MDIForm1* main = MDIForm1::instance();
    if (!main)
        return;
    // When the area activates a window next, its own menus follow; when it
    // activates none (the main window is not active: a modal window closed
    // this one), commands act on the window in front, so its menus show.
    QWidget* next = Forms::inFront(chiusa);
    // With no child in front the main window stands in for it, which leaves the baseline commands,
    // with Chiudi disabled.
    ImpostaMenu(next ? next : main);
}

} // namespace ModMenu
