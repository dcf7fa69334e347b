// What each item of the main window's menus and popup menus and each button
// of its toolbar does: one handler per item, named after it, whose failures
// are reported as "MDIForm1_<item>_Click".

#include "mainwindow/MDIForm1.h"

#include "core/contactslist.h"
#include "core/controls.h"
#include "core/documentcommands.h"
#include "core/documentregister.h"
#include "core/documentlines.h"
#include "core/documentwindow.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/lineeditorwindow.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/paymentslist.h"
#include "core/placeswindow.h"
#include "core/printdialog.h"
#include "core/query.h"
#include "core/recordwindow.h"
#include "core/registryeditorwindow.h"
#include "core/rowcommands.h"
#include "core/shell.h"
#include "core/vatsummarywindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/ModMenu.h"
#include "mainwindow/menus.h"
#include "platform/vb/date.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/typingend.h"

#include <QAction>
#include <QAbstractButton>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>

using core::guarded;
using windowmembers::as;

namespace {

using Handler = std::function<void(MDIForm1&, QWidget*)>;

// A command that changes data: refused to a user who may only view and print.
Handler writing(Handler handler)
{
    return [handler = std::move(handler)](MDIForm1& m, QWidget* chosen) {
        if (levelgate::allowChange())
            handler(m, chosen);
    };
}

// The window the user chose the command for, as a taker of Protocol; null
// when it is of another kind or there is none. A command has its items
// enabled only for a window of its kind (the menus follow the window in
// front), so it then does nothing: it never reaches into another window.
template <class Protocol>
Protocol* taker(QWidget* chosen)
{
    return dynamic_cast<Protocol*>(chosen);
}

// The level names of the places popup, by the end of an item's name.
const char* const Livelli[] = {"Paese", "Regione", "Provincia", "Comune"};

} // namespace

// ---- The handlers, by item --------------------------------------------------------

const QHash<QString, MDIForm1::Handler>& MDIForm1::handlers()
{
    static const QHash<QString, Handler> table = [] {
        QHash<QString, Handler> h;
        // File
        h["mnuFileNuovo"] = [](MDIForm1& m, QWidget* w) { m.Nuovo(true, w); };
        h["mnuFileApri"] = [](MDIForm1& m, QWidget*) { m.Apri(); };
        h["mnuFileSalva"] = [](MDIForm1& m, QWidget* w) { m.Salva(w); };
        h["mnuFileChiudi"] = [](MDIForm1& m, QWidget* w) { m.chiudiFinestraAttiva(w); };
        h["mnuFileEsci"] = [](MDIForm1& m, QWidget*) { m.close(); };
        // Modifica
        h["mnuModificaModifica"] = [](MDIForm1& m, QWidget* w) { m.Modifica(w); };
        h["mnuModificaElimina"] = [](MDIForm1& m, QWidget* w) { m.Elimina(w); };
        h["mnuModificaFiltroDocAttiva"] = [](MDIForm1& m, QWidget*) { m.ApriFiltroDoc(); };
        h["mnuModificaFiltroDocDisattiva"] = [](MDIForm1& m, QWidget* w) { m.EliminaFiltroDoc(true, w); };
        h["mnuModificaFiltroPagAttiva"] = [](MDIForm1& m, QWidget*) { m.ApriFiltroPag(); };
        h["mnuModificaFiltroPagDisattiva"] = [](MDIForm1& m, QWidget* w) { m.EliminaFiltroPag(true, w); };
        // Stampe
        h["mnuStampeDocumenti"] = [](MDIForm1& m, QWidget*) { m.mostraStampe(QStringLiteral("doc"), true, false); };
        h["mnuStampePagamenti"] = [](MDIForm1& m, QWidget*) { m.mostraStampe(QStringLiteral("pag"), false, false); };
        h["mnuStampeClienti"] = [](MDIForm1& m, QWidget*) { m.mostraStampe(QStringLiteral("cli"), false, false); };
        h["mnuStampeArchivi"] = [](MDIForm1& m, QWidget*) { m.mostraStampe(QStringLiteral("arc"), false, false); };
        // Strumenti
        h["mnuStrumentiImpostazioni"] = [](MDIForm1& m, QWidget*) { m.mnuStrumentiImpostazioni_Click(); };
        h["mnuStrumentiManutenzione"] = [](MDIForm1& m, QWidget*) { m.mnuStrumentiManutenzione_Click(); };
        h["mnuStrumentiGestAnni"] = writing([](MDIForm1& m, QWidget*) { m.CaricaNextNumber(false); });
        h["mnuStrumentiCambia"] = [](MDIForm1& m, QWidget*) { m.CambiaDatabase(); };
        h["mnuStrumentiProtezione"] = [](MDIForm1& m, QWidget*) {
            if (levelgate::allowUserManagement())
                m.CaricaUtenti();
        };
        h["mnuStrumentiIntestazione"] = writing([](MDIForm1& m, QWidget*) { m.CaricaIntestazione(false); });
        h["mnuStrumentiGestioneRiempi"] =
            writing([](MDIForm1& m, QWidget*) { m.CaricaNumerazione(QStringLiteral("riempi"), 0); });
        h["mnuStrumentiGestioneCambiaNum"] =
            writing([](MDIForm1& m, QWidget* w) { m.CaricaNumerazione(QStringLiteral("cambia"), m.documentoSelezionato(w)); });
        h["mnuStrumentiGestioneSposta"] =
            writing([](MDIForm1& m, QWidget* w) { m.CaricaNumerazione(QStringLiteral("sposta"), m.documentoSelezionato(w)); });
        h["mnuStrumentiCestino"] = writing([](MDIForm1& m, QWidget*) { m.CaricaNumerazione(QStringLiteral("cestino"), 0); });
        h["mnuStrumentiAnalisi"] = [](MDIForm1& m, QWidget*) { m.analisiAnomalie(); };
        h["mnuStrumentiScadenzario"] = [](MDIForm1& m, QWidget*) {
            m.CaricaPagamenti(m.ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0));
        };
        h["mnuStrumentiRiepilogo"] = [](MDIForm1& m, QWidget*) { m.CaricaRiepilogoIVA(); };
        // Documento
        h["mnuDocumentoCambiaAnagrafica"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QString()); });
        h["mnuDocumentoCambiaIndirizzo"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentWindow>(w)) t->CambiaRec(); });
        h["mnuDocumentoCambiaModalitaPagamento"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaModalPag(w); });
        h["mnuDocumentoApplicaModalitaPagamento"] =
            writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentWindow>(w)) t->ApplicaModPag(); });
        h["mnuDocumentoDettaglioAggiungi"] = [](MDIForm1& m, QWidget* w) { m.AggiungiDett(w); };
        h["mnuDocumentoDettaglioModifica"] = [](MDIForm1& m, QWidget* w) { m.ModificaDett(w); };
        h["mnuDocumentoDettaglioElimina"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentLines>(w)) t->EliminaDett(); });
        h["mnuDocumentoDettaglioImposta"] =
            writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<LineEditorWindow>(w)) t->ImpostaArticolo(QStringLiteral("100"), 1); });
        h["mnuDocumentoDettaglioScegliArticolo"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaArt(w, QString()); });
        h["mnuDocumentoDettaglioScegliDescrizione"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaDescrLib(w); });
        h["mnuDocumentoDettaglioApplicaSconto"] =
            writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<LineEditorWindow>(w)) t->ApplicaSconto(); });
        h["mnuDocumentoDettaglioCalcola"] = [](MDIForm1& m, QWidget* w) { m.CalcolaSconto(w); };
        h["mnuDocumentoDettaglioCaricaRiga"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<LineEditorWindow>(w)) t->CaricaRiga(); });
        h["mnuDocumentoPagamenti"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->VisPag(); };
        h["mnuDocumentoDocumentiCollegati"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->VisDocColl(); };
        h["mnuDocumentoCollega"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->Collega(); });
        h["mnuDocumentoScollega"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->Scollega(); });
        h["mnuDocumentoGenera"] = writing([](MDIForm1& m, QWidget* w) { m.GeneraDoc(w); });
        h["mnuDocumentoAllegaFile"] = [](MDIForm1& m, QWidget* w) { m.allegatiDellaRiga(w); };
        // Anagrafica
        h["mnuAnagraficaCategorieTutte"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QStringLiteral("**Tutti**")); };
        h["mnuAnagraficaCategorieClienti"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QString()); };
        h["mnuAnagraficaCategorieFornitori"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QStringLiteral("F_")); };
        h["mnuAnagraficaCategorieVettori"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QStringLiteral("V_")); };
        h["mnuAnagraficaCategoriePersonale"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QStringLiteral("P_")); };
        h["mnuAnagraficaCategorieAltro"] = [](MDIForm1& m, QWidget* w) { m.CaricaAnag(w, QStringLiteral("A_")); };
        h["mnuAnagraficaPagamenti"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->VisPag(); };
        h["mnuAnagraficaDocumentiCollegati"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<DocumentCommands>(w)) t->VisDocColl(); };
        h["mnuAnagraficaVisRubrica"] = [](MDIForm1& m, QWidget*) { m.CaricaRubr(0); };
        h["mnuAnagraficaGeneraID"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->GeneraID(); });
        h["mnuAnagraficaModificaID"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->ModificaID(); });
        h["mnuAnagraficaSelezionaComune"] = writing([](MDIForm1& m, QWidget* w) {
            auto* editor = taker<RegistryEditorWindow>(w);
            if (!editor)
                return;
            const RegistryEditorWindow::Luogo luogo = editor->luogoRecapito();
            m.CaricaComuni(w, luogo.paese, luogo.regione, luogo.provincia, luogo.citta);
        });
        h["mnuAnagraficaScegliModalitaPagamento"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaModalPag(w); });
        h["mnuAnagraficaRecapitoNuovo"] = writing([](MDIForm1& m, QWidget* w) { m.comandoRecapito(w, RigaAnagrafica::Nuovo); });
        h["mnuAnagraficaRecapitoModifica"] = writing([](MDIForm1& m, QWidget* w) { m.comandoRecapito(w, RigaAnagrafica::Modifica); });
        h["mnuAnagraficaRecapitoElimina"] = writing([](MDIForm1& m, QWidget* w) { m.comandoRecapito(w, RigaAnagrafica::Elimina); });
        h["mnuAnagraficaRecapitoOk"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->OkRec(); });
        h["mnuAnagraficaRecapitoAnnulla"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->AnnullaRec(); };
        h["mnuAnagraficaRubricaNuovo"] = writing([](MDIForm1& m, QWidget* w) { m.comandoContatto(w, RigaAnagrafica::Nuovo); });
        h["mnuAnagraficaRubricaModifica"] = writing([](MDIForm1& m, QWidget* w) { m.comandoContatto(w, RigaAnagrafica::Modifica); });
        h["mnuAnagraficaRubricaElimina"] = writing([](MDIForm1& m, QWidget* w) { m.comandoContatto(w, RigaAnagrafica::Elimina); });
        h["mnuAnagraficaRubricaOk"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->OkRubr(); });
        h["mnuAnagraficaRubricaAnnulla"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<RegistryEditorWindow>(w)) t->AnnullaRubr(); };
        h["mnuAnagraficaProdottiNuovo"] = writing([](MDIForm1& m, QWidget* w) { m.comandoProdotto(w, true); });
        h["mnuAnagraficaProdottiElimina"] = writing([](MDIForm1& m, QWidget* w) { m.comandoProdotto(w, false); });
        // Pagamenti
        h["mnuPagamentiNuovo"] = [](MDIForm1& m, QWidget* w) { m.Nuovo(false, w); };
        h["mnuPagamentiModifica"] = [](MDIForm1& m, QWidget* w) { m.Modifica(w); };
        h["mnuPagamentiElimina"] = [](MDIForm1& m, QWidget* w) { m.Elimina(w); };
        h["mnuPagamentiRateizza"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaRateizza(w); });
        h["mnuPagamentiUnifica"] = writing([](MDIForm1& m, QWidget* w) { m.CaricaUnifica(w); });
        h["mnuPagamentiPaga"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<PaymentsList>(w)) t->Paga(true); });
        h["mnuPagamentiAnnullaPaga"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<PaymentsList>(w)) t->Paga(false); });
        h["mnuPagamentiVisDoc"] = [](MDIForm1& m, QWidget* w) { m.documentoDellaRata(w); };
        // Finestra and ?
        h["mnuFinestraRiduci"] = [](MDIForm1& m, QWidget*) { m.riduciTutto(); };
        h["mnuInformazioniGuida"] = [](MDIForm1& m, QWidget*) { m.CaricaGuida(1022); };
        h["mnuInformazioniInformazioniProgramma"] = [](MDIForm1& m, QWidget*) { m.CaricaInfoProgramma(); };
        h["mnuInformazioniNarb"] = [](MDIForm1& m, QWidget*) { m.CaricaInfoNarb(); };
        // The places popup, one item per level of each command.
        h["mnuPopComuniRicarica"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<ListWindow>(w)) t->Toolbar(QStringLiteral("Ricarica")); };
        h["mnuPopComuniInserisci"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<ListWindow>(w)) t->Toolbar(QStringLiteral("Inserisci")); };
        for (const char* livello : Livelli) {
            const QString level = QString::fromLatin1(livello);
            h["mnuPopComuniNuovo" + level] = writing([level](MDIForm1& m, QWidget* w) { m.comandoLuogo(w, level, QStringLiteral("ins")); });
            h["mnuPopComuniModifica" + level] =
                writing([level](MDIForm1& m, QWidget* w) { m.comandoLuogo(w, level, QStringLiteral("mod")); });
            h["mnuPopComuniElimina" + level] = writing([level](MDIForm1&, QWidget* w) { if (auto* t = taker<PlacesWindow>(w)) t->Elimina(level); });
            h["mnuPopComuniTrova" + level] = [level](MDIForm1& m, QWidget*) { m.TrovaComune(level.toLower()); };
        }
        // The register's popup
        h["mnuPopDocumentoNuovo"] = [](MDIForm1& m, QWidget* w) { m.Nuovo(true, w); };
        h["mnuPopDocumentoModifica"] = [](MDIForm1& m, QWidget* w) { m.Modifica(w); };
        h["mnuPopDocumentoElimina"] = [](MDIForm1& m, QWidget* w) { m.Elimina(w); };
        h["mnuPopDocumentoStampa"] = [](MDIForm1& m, QWidget* w) { m.VisualizzaStampe(w); };
        // A popup item does what its menu item does: the handler is copied out
        // before the insertion, which may move every entry of the table.
        h.insert(QStringLiteral("mnuPopDocumentoPagamenti"), h.value(QStringLiteral("mnuDocumentoPagamenti")));
        h.insert(QStringLiteral("mnuPopDocumentoDocumentiCollegati"), h.value(QStringLiteral("mnuDocumentoDocumentiCollegati")));
        h.insert(QStringLiteral("mnuPopDocumentoCollega"), h.value(QStringLiteral("mnuDocumentoCollega")));
        h.insert(QStringLiteral("mnuPopDocumentoScollega"), h.value(QStringLiteral("mnuDocumentoScollega")));
        h.insert(QStringLiteral("mnuPopDocumentoGenera"), h.value(QStringLiteral("mnuDocumentoGenera")));
        h.insert(QStringLiteral("mnuPopDocumentoAllegaFile"), h.value(QStringLiteral("mnuDocumentoAllegaFile")));
        // The lines popup
        h["mnuPopDettaglioNuovo"] = [](MDIForm1& m, QWidget* w) { m.AggiungiDett(w); };
        h["mnuPopDettaglioModifica"] = [](MDIForm1& m, QWidget* w) { m.ModificaDett(w); };
        h.insert(QStringLiteral("mnuPopDettaglioElimina"), h.value(QStringLiteral("mnuDocumentoDettaglioElimina")));
        // The list windows' popup
        h["mnuPopToolboxCategorieTutte"] = [](MDIForm1& m, QWidget* w) { m.CaricaArt(w, QString()); };
        h["mnuPopToolboxCategorieMerci"] = [](MDIForm1& m, QWidget* w) { m.CaricaArt(w, QStringLiteral("M")); };
        h["mnuPopToolboxCategorieServizi"] = [](MDIForm1& m, QWidget* w) { m.CaricaArt(w, QStringLiteral("S")); };
        const QList<QPair<const char*, const char*>> toolbox = {
            {"mnuPopToolboxRicarica", "Ricarica"}, {"mnuPopToolboxNuovo", "Nuovo"},
            {"mnuPopToolboxModifica", "Modifica"}, {"mnuPopToolboxElimina", "Elimina"},
            {"mnuPopToolboxInserisci", "Inserisci"}, {"mnuPopToolboxPagamenti", "Pagamenti"},
            {"mnuPopToolboxDocumentiCollegati", "DocColl"}, {"mnuPopToolboxRubrica", "Rubrica"}};
        for (const auto& [item, key] : toolbox) {
            const QString k = QString::fromLatin1(key);
            h[QString::fromLatin1(item)] = [k](MDIForm1&, QWidget* w) { if (auto* t = taker<ListWindow>(w)) t->Toolbar(k); };
        }
        // The VAT summary's popup
        h["mnuPopRiepilogoDocumento"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<VatSummaryWindow>(w)) t->Invio(); };
        h["mnuPopRiepilogoAnno"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<VatSummaryWindow>(w)) t->VisualizzaAnno(); };
        h["mnuPopRiepilogoMese"] = [](MDIForm1&, QWidget* w) { if (auto* t = taker<VatSummaryWindow>(w)) t->Invio(); };
        // The contacts popup
        h["mnuPopRubricaNuovo"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RowCommands>(w)) t->Nuovo(); });
        h["mnuPopRubricaModifica"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RowCommands>(w)) t->Modifica(); });
        h["mnuPopRubricaElimina"] = writing([](MDIForm1&, QWidget* w) { if (auto* t = taker<RowCommands>(w)) t->Elimina(); });
        h["mnuPopRubricaMail"] = [](MDIForm1&, QWidget* w) {
            auto* book = taker<ContactsList>(w);
            if (!book)
                return;
            const ContactsList::Contatto contatto = book->contattoSelezionato();
            if (contatto.tipo == QLatin1String("E-Mail"))
                ModGenerale::InviaMail(contatto.valore);
            else
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un indirizzo E-Mail."));
        };
        h["mnuPopRubricaWeb"] = [](MDIForm1&, QWidget* w) {
            auto* book = taker<ContactsList>(w);
            if (!book)
                return;
            const ContactsList::Contatto contatto = book->contattoSelezionato();
            ModGenerale::ApriWeb(contatto.tipo == QLatin1String("Web") ? contatto.valore : QString());
        };
        return h;
    }();
    return table;
}

void MDIForm1::menuClick(const QString& item)
{
    const auto found = handlers().constFind(item);
    if (found == handlers().constEnd())
        return;   // titles, separators and "Annulla" only close the popup
    // A popup's item is for the window that opened the popup.
    QWidget* popupOwner = ModGenerale::popupOwner(menus_.item(item));
    runCommand(QStringLiteral("MDIForm1_") + item + QStringLiteral("_Click"),
               [&](QWidget* chosen) { (*found)(*this, chosen); }, popupOwner);
}

// The item is not asked whether it is enabled: its state follows the window
// in front, which need not be chosen; the command checks what it needs
// (the user's level, a selected row) on chosen itself.
void MDIForm1::menuCommand(const QString& name, QWidget* chosen)
{
    const auto found = handlers().constFind(name);
    if (found == handlers().constEnd())
        return;
    runCommand(QStringLiteral("MDIForm1_") + name + QStringLiteral("_Click"),
               [&](QWidget* window) { (*found)(*this, window); }, chosen);
}

// A menu item, a toolbar button or a command given by the program leaves the
// focus where it was: what the user is still typing there is finished first,
// as leaving the box would finish it (a date read, the box beside a code
// filled), so that the command works on what was typed, and a text that is
// refused stops the command once the user has been told. (A mouse press
// outside a date being typed has finished that date already.)
//
// The window the command is for is caught first, as the user acts: whatever
// comes in front meanwhile (a box refusing its text takes the focus back to
// its own window), the command acts on that one window or, once it has
// closed, on none.
void MDIForm1::runCommand(const QString& routine, const std::function<void(QWidget* chosen)>& command,
                          QWidget* chosenFor)
{
    const QPointer<QWidget> chosen(chosenFor ? chosenFor : (childOpen() ? ActiveForm() : nullptr));
    guarded(routine, [&] {
        if (widgets::finishTypingInFocus())
            command(chosen.data());
    });
}

// ---- Handlers with their own steps -------------------------------------------------

// File > Chiudi: a kept dialog is hidden; any other window closes as its
// close box closes it, so a window with changes asks whether to save them
// instead of dropping them (its Annulla would discard them unasked).
void MDIForm1::chiudiFinestraAttiva(QWidget* window)
{
    if (!childOpen())
        return;
    if (!window)
        return;
    if (closingOf(window) == childwindows::Closing::Hides) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->hide();
        window->hide();
        return;
    }
    core::skipFailure([&] { closeChild(window); });
}

// Finestra > Riduci tutto a icone.
void MDIForm1::riduciTutto()
{
    // The area lines the minimised windows up along its bottom edge; the
    // kept dialogs, hidden, are minimised without being shown.
    const QList<QWidget*> windows = Forms::loaded();
    for (qsizetype i = windows.size() - 1; i >= 1; --i)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(windows[i]->parentWidget())) {
            if (frame->isHidden())
                frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
            else
                frame->showMinimized();
        }
}

// Pagamenti > Visualizza documento: the document of the selected instalment.
void MDIForm1::documentoDellaRata(QWidget* payments)
{
    if (!windowkinds::is(payments, WindowKind::frmPagamenti))
        return;
    const RataSelezionata rata = as<PaymentsList>(payments).rataSelezionata();
    if (rata.docId == 0) {
        ModDocumenti::MsgErrore(QStringLiteral("Nessun documento selezionato."));
        return;
    }
    const long anno = rata.dataDoc ? vb::Year(*rata.dataDoc) : 0;
    if (rata.movimento == QLatin1String("E"))
        ApriDoc(rata.tipoDoc, rata.contoDoc, anno, rata.docId);
    else
        ApriDocEntrata(rata.tipoDoc, rata.contoDoc, anno, rata.docId);
}

// The address, contact and product commands act on the registry editor only.
void MDIForm1::comandoRecapito(QWidget* editor, RigaAnagrafica comando)
{
    if (!windowkinds::is(editor, WindowKind::frmModAnag))
        return;
    if (as<RegistryEditorWindow>(editor).PreparaRecapito(comando == RigaAnagrafica::Modifica))
        eseguiComandoRiga(editor, comando);
}

void MDIForm1::comandoContatto(QWidget* editor, RigaAnagrafica comando)
{
    if (!windowkinds::is(editor, WindowKind::frmModAnag))
        return;
    if (as<RegistryEditorWindow>(editor).PreparaContatto(comando == RigaAnagrafica::Nuovo))
        eseguiComandoRiga(editor, comando);
}

void MDIForm1::eseguiComandoRiga(QWidget* editor, RigaAnagrafica comando)
{
    switch (comando) {
    case RigaAnagrafica::Nuovo:
        as<RowCommands>(editor).Inserisci();
        break;
    case RigaAnagrafica::Modifica:
        Modifica(editor);
        break;
    case RigaAnagrafica::Elimina:
        Elimina(editor);
        break;
    }
}

void MDIForm1::comandoProdotto(QWidget* editor, bool nuovo)
{
    if (!windowkinds::is(editor, WindowKind::frmModAnag))
        return;
    auto& anagrafica = as<RegistryEditorWindow>(editor);
    anagrafica.PreparaProdotti();
    if (nuovo)
        anagrafica.NuovoProd();
    else
        anagrafica.EliminaProd();
}

// Documento > File allegati: only an incoming document has attachments.
void MDIForm1::allegatiDellaRiga(QWidget* registro)
{
    if (!windowkinds::is(registro, WindowKind::frmGrigliaDoc))
        return;
    const DocumentRegister::Riga riga = as<DocumentRegister>(registro).documentoSelezionato();
    if (riga.entrata)
        AllegaFile(riga.fattId);
    else
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i file allegati."));
}

// The document selected in the register, or 0.
long MDIForm1::documentoSelezionato(QWidget* window)
{
    if (!childOpen())
        return 0;
    if (!windowkinds::is(window, WindowKind::frmGrigliaDoc))
        return 0;
    // The numbering tool works on outgoing documents: an incoming row, whose
    // id counts apart, names none of them.
    const DocumentRegister::Riga riga = as<DocumentRegister>(window).documentoSelezionato();
    return riga.entrata ? 0 : riga.fattId;
}

void MDIForm1::analisiAnomalie()
{
    if (!frmDocFiltro())
        return;
    auto& filter = as<FilterDialog>(frmDocFiltro());
    filter.Rimpicciolisci(false);
    filter.VisLsvwAnom();
    ModMenu::ImpostaMenu(frmDocFiltro());
    showChild(frmDocFiltro());
}

// The kept print dialog on a print family; the document preset first from the
// menu, after the family from the toolbar's button menu.
void MDIForm1::mostraStampe(const QString& famiglia, bool documenti, bool dallaBarra)
{
    if (documenti && !dallaBarra)
        StampaDoc(0, QStringLiteral("U"));
    if (!frmStampe())
        return;
    if (!dallaBarra)
        ModMenu::ImpostaMenu(frmStampe());
    as<PrintDialog>(frmStampe()).setTipoStampa(famiglia);
    if (documenti && dallaBarra)
        StampaDoc(0, QStringLiteral("U"));
    if (dallaBarra)
        ModMenu::ImpostaMenu(frmStampe());
    showChild(frmStampe());
}

// The places popup's Nuovo and Modifica: the window refuses first when it
// must.
void MDIForm1::comandoLuogo(QWidget* window, const QString& livello, const QString& operazione)
{
    if (!windowkinds::is(window, WindowKind::frmComuni))
        return;
    auto& places = as<PlacesWindow>(window);
    if (!places.CtrlDatiIns(livello, operazione))
        places.ApriModComuni(livello, operazione);
}

// ---- Toolbar -------------------------------------------------------------------------

void MDIForm1::Toolbar1_ButtonClick(const QString& key)
{
    runCommand(QStringLiteral("MDIForm1_Toolbar1_ButtonClick"), [&](QWidget* chosen) {
        if (key == QLatin1String("Nuovo"))
            Nuovo(false, chosen);
        else if (key == QLatin1String("Apri"))
            Apri();
        else if (key == QLatin1String("Modifica"))
            Modifica(chosen);
        else if (key == QLatin1String("Elimina"))
            Elimina(chosen);
        else if (key == QLatin1String("Stampa"))
            VisualizzaStampe(chosen);
        else if (key == QLatin1String("Salva"))
            Salva(chosen);
        else if (key == QLatin1String("Annulla"))
            Annulla(chosen);
        else if (key == QLatin1String("Trova"))
            ApriFiltro(chosen);
        else if (key == QLatin1String("AnnullaFiltro"))
            EliminaFiltro(chosen);
        else if (key == QLatin1String("Artgenerico"))
            handlers().value(QStringLiteral("mnuDocumentoDettaglioImposta"))(*this, chosen);
        else if (key == QLatin1String("Artspecifico"))
            CaricaArt(chosen, QString());
        else if (key == QLatin1String("Descrlibera"))
            CaricaDescrLib(chosen);
        else if (key == QLatin1String("Anagrafica"))
            CaricaAnag(chosen, QStringLiteral("**Tutti**"));
        else if (key == QLatin1String("Rubrica"))
            CaricaRubr(0);
        else if (key == QLatin1String("Scadenzario"))
            CaricaPagamenti(ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0));
        else if (key == QLatin1String("Pagamenti"))
            CaricaPagamenti(ImpostaFiltroPag(QStringLiteral("T"), false, 0, 0));
        else if (key == QLatin1String("DocU"))
            registroDocumenti(QStringLiteral("F"));
        else if (key == QLatin1String("DocE"))
            registroDocumenti(QStringLiteral("Fe"));
        else if (key == QLatin1String("Tabelle")) {
            ModGlobali::OperazioneCorrente = QStringLiteral("vis");
            ApriFScelta(QStringLiteral("tab"));
        } else
            close();
    });
}

void MDIForm1::Toolbar1_ButtonMenuClick(const QString& key)
{
    runCommand(QStringLiteral("MDIForm1_Toolbar1_ButtonMenuClick"), [&](QWidget* chosen) {
        if (key.startsWith(QLatin1String("Stampa"))) {
            static const QHash<QString, QString> famiglie = {{QStringLiteral("StampaDocumenti"), QStringLiteral("doc")},
                                                              {QStringLiteral("StampaPagamenti"), QStringLiteral("pag")},
                                                              {QStringLiteral("StampaClienti"), QStringLiteral("cli")},
                                                              {QStringLiteral("StampaArchivi"), QStringLiteral("arc")}};
            mostraStampe(famiglie.value(key), key == QLatin1String("StampaDocumenti"), true);
        }
        if (key.startsWith(QLatin1String("Tab"))) {
            if (key == QLatin1String("TabAliquote"))
                CaricaIVA();
            else if (key == QLatin1String("TabConti"))
                CaricaConti();
            else if (key == QLatin1String("TabComuni"))
                CaricaComuni(chosen, ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE);
            else if (key == QLatin1String("TabMezpag"))
                CaricaMezPag(chosen);
            else if (key == QLatin1String("TabModpag"))
                CaricaModalPag(chosen);
            else if (key == QLatin1String("TabProd"))
                CaricaProd(chosen, QString());
            else if (key == QLatin1String("TabConsegne"))
                CaricaConsegna(chosen);
        }
        if (key.startsWith(QLatin1String("Docum")))
            registroDocumenti(key.mid(5));
    });
}

// The register of one document type, for the account of the first document
// and the current year.
void MDIForm1::registroDocumenti(const QString& tipo)
{
    const QString conto =
        ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("FATTURE"), QStringLiteral("CONTO_ID"), QString())
            .toString();
    ApriGrigliaDoc(ImpostaFiltroGrigliaDoc(tipo, conto, vb::Year(vb::Today())));
}
