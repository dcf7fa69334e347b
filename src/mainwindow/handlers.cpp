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
#include "platform/widgets/datepicker.h"
#include "platform/widgets/toolbar.h"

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

using Handler = std::function<void(MDIForm1&)>;

// A command that changes data: refused to a user who may only view and print.
Handler writing(Handler handler)
{
    return [handler = std::move(handler)](MDIForm1& m) {
        if (levelgate::allowChange())
            handler(m);
    };
}

template <class Protocol>
Protocol& active(MDIForm1& m)
{
    return as<Protocol>(m.ActiveForm());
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
        h["mnuFileNuovo"] = [](MDIForm1& m) { m.Nuovo(true); };
        h["mnuFileApri"] = [](MDIForm1& m) { m.Apri(); };
        h["mnuFileSalva"] = [](MDIForm1& m) { m.Salva(); };
        h["mnuFileChiudi"] = [](MDIForm1& m) { m.chiudiFinestraAttiva(); };
        h["mnuFileEsci"] = [](MDIForm1& m) { m.close(); };
        // Modifica
        h["mnuModificaModifica"] = [](MDIForm1& m) { m.Modifica(); };
        h["mnuModificaElimina"] = [](MDIForm1& m) { m.Elimina(); };
        h["mnuModificaFiltroDocAttiva"] = [](MDIForm1& m) { m.ApriFiltroDoc(); };
        h["mnuModificaFiltroDocDisattiva"] = [](MDIForm1& m) { m.EliminaFiltroDoc(true); };
        h["mnuModificaFiltroPagAttiva"] = [](MDIForm1& m) { m.ApriFiltroPag(); };
        h["mnuModificaFiltroPagDisattiva"] = [](MDIForm1& m) { m.EliminaFiltroPag(true); };
        // Stampe
        h["mnuStampeDocumenti"] = [](MDIForm1& m) { m.mostraStampe(QStringLiteral("doc"), true, false); };
        h["mnuStampePagamenti"] = [](MDIForm1& m) { m.mostraStampe(QStringLiteral("pag"), false, false); };
        h["mnuStampeClienti"] = [](MDIForm1& m) { m.mostraStampe(QStringLiteral("cli"), false, false); };
        h["mnuStampeArchivi"] = [](MDIForm1& m) { m.mostraStampe(QStringLiteral("arc"), false, false); };
        // Strumenti
        h["mnuStrumentiImpostazioni"] = [](MDIForm1& m) { m.mnuStrumentiImpostazioni_Click(); };
        h["mnuStrumentiManutenzione"] = [](MDIForm1& m) { m.mnuStrumentiManutenzione_Click(); };
        h["mnuStrumentiGestAnni"] = writing([](MDIForm1& m) { m.CaricaNextNumber(false); });
        h["mnuStrumentiCambia"] = [](MDIForm1& m) { m.CambiaDatabase(); };
        h["mnuStrumentiProtezione"] = [](MDIForm1& m) {
            if (levelgate::allowUserManagement())
                m.CaricaUtenti();
        };
        h["mnuStrumentiIntestazione"] = writing([](MDIForm1& m) { m.CaricaIntestazione(false); });
        h["mnuStrumentiGestioneRiempi"] =
            writing([](MDIForm1& m) { m.CaricaNumerazione(QStringLiteral("riempi"), 0); });
        h["mnuStrumentiGestioneCambiaNum"] =
            writing([](MDIForm1& m) { m.CaricaNumerazione(QStringLiteral("cambia"), m.documentoSelezionato()); });
        h["mnuStrumentiGestioneSposta"] =
            writing([](MDIForm1& m) { m.CaricaNumerazione(QStringLiteral("sposta"), m.documentoSelezionato()); });
        h["mnuStrumentiCestino"] = writing([](MDIForm1& m) { m.CaricaNumerazione(QStringLiteral("cestino"), 0); });
        h["mnuStrumentiAnalisi"] = [](MDIForm1& m) { m.analisiAnomalie(); };
        h["mnuStrumentiScadenzario"] = [](MDIForm1& m) {
            m.CaricaPagamenti(m.ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0));
        };
        h["mnuStrumentiRiepilogo"] = [](MDIForm1& m) { m.CaricaRiepilogoIVA(); };
        // Documento
        h["mnuDocumentoCambiaAnagrafica"] = writing([](MDIForm1& m) { m.CaricaAnag(QString()); });
        h["mnuDocumentoCambiaIndirizzo"] = writing([](MDIForm1& m) { active<DocumentWindow>(m).CambiaRec(); });
        h["mnuDocumentoCambiaModalitaPagamento"] = writing([](MDIForm1& m) { m.CaricaModalPag(); });
        h["mnuDocumentoApplicaModalitaPagamento"] =
            writing([](MDIForm1& m) { active<DocumentWindow>(m).ApplicaModPag(); });
        h["mnuDocumentoDettaglioAggiungi"] = [](MDIForm1& m) { m.AggiungiDett(); };
        h["mnuDocumentoDettaglioModifica"] = [](MDIForm1& m) { m.ModificaDett(); };
        h["mnuDocumentoDettaglioElimina"] = writing([](MDIForm1& m) { active<DocumentLines>(m).EliminaDett(); });
        h["mnuDocumentoDettaglioImposta"] =
            writing([](MDIForm1& m) { active<LineEditorWindow>(m).ImpostaArticolo(QStringLiteral("100"), 1); });
        h["mnuDocumentoDettaglioScegliArticolo"] = writing([](MDIForm1& m) { m.CaricaArt(QString()); });
        h["mnuDocumentoDettaglioScegliDescrizione"] = writing([](MDIForm1& m) { m.CaricaDescrLib(); });
        h["mnuDocumentoDettaglioApplicaSconto"] =
            writing([](MDIForm1& m) { active<LineEditorWindow>(m).ApplicaSconto(); });
        h["mnuDocumentoDettaglioCalcola"] = [](MDIForm1& m) { m.CalcolaSconto(); };
        h["mnuDocumentoDettaglioCaricaRiga"] = writing([](MDIForm1& m) { active<LineEditorWindow>(m).CaricaRiga(); });
        h["mnuDocumentoPagamenti"] = [](MDIForm1& m) { active<DocumentCommands>(m).VisPag(); };
        h["mnuDocumentoDocumentiCollegati"] = [](MDIForm1& m) { active<DocumentCommands>(m).VisDocColl(); };
        h["mnuDocumentoCollega"] = writing([](MDIForm1& m) { active<DocumentCommands>(m).Collega(); });
        h["mnuDocumentoScollega"] = writing([](MDIForm1& m) { active<DocumentCommands>(m).Scollega(); });
        h["mnuDocumentoGenera"] = writing([](MDIForm1& m) { m.GeneraDoc(); });
        h["mnuDocumentoAllegaFile"] = [](MDIForm1& m) { m.allegatiDellaRiga(); };
        // Anagrafica
        h["mnuAnagraficaCategorieTutte"] = [](MDIForm1& m) { m.CaricaAnag(QStringLiteral("**Tutti**")); };
        h["mnuAnagraficaCategorieClienti"] = [](MDIForm1& m) { m.CaricaAnag(QString()); };
        h["mnuAnagraficaCategorieFornitori"] = [](MDIForm1& m) { m.CaricaAnag(QStringLiteral("F_")); };
        h["mnuAnagraficaCategorieVettori"] = [](MDIForm1& m) { m.CaricaAnag(QStringLiteral("V_")); };
        h["mnuAnagraficaCategoriePersonale"] = [](MDIForm1& m) { m.CaricaAnag(QStringLiteral("P_")); };
        h["mnuAnagraficaCategorieAltro"] = [](MDIForm1& m) { m.CaricaAnag(QStringLiteral("A_")); };
        h["mnuAnagraficaPagamenti"] = [](MDIForm1& m) { active<DocumentCommands>(m).VisPag(); };
        h["mnuAnagraficaDocumentiCollegati"] = [](MDIForm1& m) { active<DocumentCommands>(m).VisDocColl(); };
        h["mnuAnagraficaVisRubrica"] = [](MDIForm1& m) { m.CaricaRubr(0); };
        h["mnuAnagraficaGeneraID"] = writing([](MDIForm1& m) { active<RegistryEditorWindow>(m).GeneraID(); });
        h["mnuAnagraficaModificaID"] = writing([](MDIForm1& m) { active<RegistryEditorWindow>(m).ModificaID(); });
        h["mnuAnagraficaSelezionaComune"] = writing([](MDIForm1& m) {
            const RegistryEditorWindow::Luogo luogo = active<RegistryEditorWindow>(m).luogoRecapito();
            m.CaricaComuni(luogo.paese, luogo.regione, luogo.provincia, luogo.citta);
        });
        h["mnuAnagraficaScegliModalitaPagamento"] = writing([](MDIForm1& m) { m.CaricaModalPag(); });
        h["mnuAnagraficaRecapitoNuovo"] = writing([](MDIForm1& m) { m.comandoRecapito(RigaAnagrafica::Nuovo); });
        h["mnuAnagraficaRecapitoModifica"] = writing([](MDIForm1& m) { m.comandoRecapito(RigaAnagrafica::Modifica); });
        h["mnuAnagraficaRecapitoElimina"] = writing([](MDIForm1& m) { m.comandoRecapito(RigaAnagrafica::Elimina); });
        h["mnuAnagraficaRecapitoOk"] = writing([](MDIForm1& m) { active<RegistryEditorWindow>(m).OkRec(); });
        h["mnuAnagraficaRecapitoAnnulla"] = [](MDIForm1& m) { active<RegistryEditorWindow>(m).AnnullaRec(); };
        h["mnuAnagraficaRubricaNuovo"] = writing([](MDIForm1& m) { m.comandoContatto(RigaAnagrafica::Nuovo); });
        h["mnuAnagraficaRubricaModifica"] = writing([](MDIForm1& m) { m.comandoContatto(RigaAnagrafica::Modifica); });
        h["mnuAnagraficaRubricaElimina"] = writing([](MDIForm1& m) { m.comandoContatto(RigaAnagrafica::Elimina); });
        h["mnuAnagraficaRubricaOk"] = writing([](MDIForm1& m) { active<RegistryEditorWindow>(m).OkRubr(); });
        h["mnuAnagraficaRubricaAnnulla"] = [](MDIForm1& m) { active<RegistryEditorWindow>(m).AnnullaRubr(); };
        h["mnuAnagraficaProdottiNuovo"] = writing([](MDIForm1& m) { m.comandoProdotto(true); });
        h["mnuAnagraficaProdottiElimina"] = writing([](MDIForm1& m) { m.comandoProdotto(false); });
        // Pagamenti
        h["mnuPagamentiNuovo"] = [](MDIForm1& m) { m.Nuovo(false); };
        h["mnuPagamentiModifica"] = [](MDIForm1& m) { m.Modifica(); };
        h["mnuPagamentiElimina"] = [](MDIForm1& m) { m.Elimina(); };
        h["mnuPagamentiRateizza"] = writing([](MDIForm1& m) { m.CaricaRateizza(); });
        h["mnuPagamentiUnifica"] = writing([](MDIForm1& m) { m.CaricaUnifica(); });
        h["mnuPagamentiPaga"] = writing([](MDIForm1& m) { active<PaymentsList>(m).Paga(true); });
        h["mnuPagamentiAnnullaPaga"] = writing([](MDIForm1& m) { active<PaymentsList>(m).Paga(false); });
        h["mnuPagamentiVisDoc"] = [](MDIForm1& m) { m.documentoDellaRata(); };
        // Finestra and ?
        h["mnuFinestraRiduci"] = [](MDIForm1& m) { m.riduciTutto(); };
        h["mnuInformazioniGuida"] = [](MDIForm1& m) { m.CaricaGuida(1022); };
        h["mnuInformazioniInformazioniProgramma"] = [](MDIForm1& m) { m.CaricaInfoProgramma(); };
        h["mnuInformazioniNarb"] = [](MDIForm1& m) { m.CaricaInfoNarb(); };
        // The places popup, one item per level of each command.
        h["mnuPopComuniRicarica"] = [](MDIForm1& m) { active<ListWindow>(m).Toolbar(QStringLiteral("Ricarica")); };
        h["mnuPopComuniInserisci"] = [](MDIForm1& m) { active<ListWindow>(m).Toolbar(QStringLiteral("Inserisci")); };
        for (const char* livello : Livelli) {
            const QString level = QString::fromLatin1(livello);
            h["mnuPopComuniNuovo" + level] = writing([level](MDIForm1& m) { m.comandoLuogo(level, QStringLiteral("ins")); });
            h["mnuPopComuniModifica" + level] =
                writing([level](MDIForm1& m) { m.comandoLuogo(level, QStringLiteral("mod")); });
            h["mnuPopComuniElimina" + level] = writing([level](MDIForm1& m) { active<PlacesWindow>(m).Elimina(level); });
            h["mnuPopComuniTrova" + level] = [level](MDIForm1& m) { m.TrovaComune(level.toLower()); };
        }
        // The register's popup
        h["mnuPopDocumentoNuovo"] = [](MDIForm1& m) { m.Nuovo(true); };
        h["mnuPopDocumentoModifica"] = [](MDIForm1& m) { m.Modifica(); };
        h["mnuPopDocumentoElimina"] = [](MDIForm1& m) { m.Elimina(); };
        h["mnuPopDocumentoStampa"] = [](MDIForm1& m) { m.VisualizzaStampe(); };
        // A popup item does what its menu item does: the handler is copied out
        // before the insertion, which may move every entry of the table.
        h.insert(QStringLiteral("mnuPopDocumentoPagamenti"), h.value(QStringLiteral("mnuDocumentoPagamenti")));
        h.insert(QStringLiteral("mnuPopDocumentoDocumentiCollegati"), h.value(QStringLiteral("mnuDocumentoDocumentiCollegati")));
        h.insert(QStringLiteral("mnuPopDocumentoCollega"), h.value(QStringLiteral("mnuDocumentoCollega")));
        h.insert(QStringLiteral("mnuPopDocumentoScollega"), h.value(QStringLiteral("mnuDocumentoScollega")));
        h.insert(QStringLiteral("mnuPopDocumentoGenera"), h.value(QStringLiteral("mnuDocumentoGenera")));
        h.insert(QStringLiteral("mnuPopDocumentoAllegaFile"), h.value(QStringLiteral("mnuDocumentoAllegaFile")));
        // The lines popup
        h["mnuPopDettaglioNuovo"] = [](MDIForm1& m) { m.AggiungiDett(); };
        h["mnuPopDettaglioModifica"] = [](MDIForm1& m) { m.ModificaDett(); };
        h.insert(QStringLiteral("mnuPopDettaglioElimina"), h.value(QStringLiteral("mnuDocumentoDettaglioElimina")));
        // The list windows' popup
        h["mnuPopToolboxCategorieTutte"] = [](MDIForm1& m) { m.CaricaArt(QString()); };
        h["mnuPopToolboxCategorieMerci"] = [](MDIForm1& m) { m.CaricaArt(QStringLiteral("M")); };
        h["mnuPopToolboxCategorieServizi"] = [](MDIForm1& m) { m.CaricaArt(QStringLiteral("S")); };
        const QList<QPair<const char*, const char*>> toolbox = {
            {"mnuPopToolboxRicarica", "Ricarica"}, {"mnuPopToolboxNuovo", "Nuovo"},
            {"mnuPopToolboxModifica", "Modifica"}, {"mnuPopToolboxElimina", "Elimina"},
            {"mnuPopToolboxInserisci", "Inserisci"}, {"mnuPopToolboxPagamenti", "Pagamenti"},
            {"mnuPopToolboxDocumentiCollegati", "DocColl"}, {"mnuPopToolboxRubrica", "Rubrica"}};
        for (const auto& [item, key] : toolbox) {
            const QString k = QString::fromLatin1(key);
            h[QString::fromLatin1(item)] = [k](MDIForm1& m) { active<ListWindow>(m).Toolbar(k); };
        }
        // The VAT summary's popup
        h["mnuPopRiepilogoDocumento"] = [](MDIForm1& m) { active<VatSummaryWindow>(m).Invio(); };
        h["mnuPopRiepilogoAnno"] = [](MDIForm1& m) { active<VatSummaryWindow>(m).VisualizzaAnno(); };
        h["mnuPopRiepilogoMese"] = [](MDIForm1& m) { active<VatSummaryWindow>(m).Invio(); };
        // The contacts popup
        h["mnuPopRubricaNuovo"] = writing([](MDIForm1& m) { active<RowCommands>(m).Nuovo(); });
        h["mnuPopRubricaModifica"] = writing([](MDIForm1& m) { active<RowCommands>(m).Modifica(); });
        h["mnuPopRubricaElimina"] = writing([](MDIForm1& m) { active<RowCommands>(m).Elimina(); });
        h["mnuPopRubricaMail"] = [](MDIForm1& m) {
            const ContactsList::Contatto contatto = active<ContactsList>(m).contattoSelezionato();
            if (contatto.tipo == QLatin1String("E-Mail"))
                ModGenerale::InviaMail(contatto.valore);
            else
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un indirizzo E-Mail."));
        };
        h["mnuPopRubricaWeb"] = [](MDIForm1& m) {
            const ContactsList::Contatto contatto = active<ContactsList>(m).contattoSelezionato();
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
    runCommand(QStringLiteral("MDIForm1_") + item + QStringLiteral("_Click"), [&] { (*found)(*this); });
}

// A menu chosen with its letters, or a command given by the program, leaves
// the focus where it was: a date the user is still typing there is finished
// first, so that the command works on the date typed, and a text that is no
// date stops the command once the user has been told. (A mouse press on a
// menu or a toolbar button has finished the typing already, as every press
// does.)
void MDIForm1::runCommand(const QString& routine, const std::function<void()>& command)
{
    guarded(routine, [&] {
        if (widgets::DatePicker::finishTypingInFocus())
            command();
    });
}

// ---- Handlers with their own steps -------------------------------------------------

// File > Chiudi: a kept dialog is hidden; any other window closes as its
// close box closes it, so a window with changes asks whether to save them
// instead of dropping them (its Annulla would discard them unasked).
void MDIForm1::chiudiFinestraAttiva()
{
    if (!childOpen())
        return;
    QWidget* window = ActiveForm();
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
void MDIForm1::documentoDellaRata()
{
    const RataSelezionata rata = as<PaymentsList>(ActiveForm()).rataSelezionata();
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
void MDIForm1::comandoRecapito(RigaAnagrafica comando)
{
    QWidget* editor = ActiveForm();
    if (!windowkinds::is(editor, WindowKind::frmModAnag))
        return;
    if (as<RegistryEditorWindow>(editor).PreparaRecapito(comando == RigaAnagrafica::Modifica))
        eseguiComandoRiga(editor, comando);
}

void MDIForm1::comandoContatto(RigaAnagrafica comando)
{
    QWidget* editor = ActiveForm();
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
        Modifica();
        break;
    case RigaAnagrafica::Elimina:
        Elimina();
        break;
    }
}

void MDIForm1::comandoProdotto(bool nuovo)
{
    QWidget* editor = ActiveForm();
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
void MDIForm1::allegatiDellaRiga()
{
    const DocumentRegister::Riga riga = as<DocumentRegister>(ActiveForm()).documentoSelezionato();
    if (riga.entrata)
        AllegaFile(riga.fattId);
    else
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i file allegati."));
}

// The document selected in the register, or 0.
long MDIForm1::documentoSelezionato()
{
    if (!childOpen())
        return 0;
    QWidget* window = ActiveForm();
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
void MDIForm1::comandoLuogo(const QString& livello, const QString& operazione)
{
    auto& places = active<PlacesWindow>(*this);
    if (!places.CtrlDatiIns(livello, operazione))
        places.ApriModComuni(livello, operazione);
}

// ---- Toolbar -------------------------------------------------------------------------

void MDIForm1::Toolbar1_ButtonClick(const QString& key)
{
    runCommand(QStringLiteral("MDIForm1_Toolbar1_ButtonClick"), [&] {
        if (key == QLatin1String("Nuovo"))
            Nuovo(false);
        else if (key == QLatin1String("Apri"))
            Apri();
        else if (key == QLatin1String("Modifica"))
            Modifica();
        else if (key == QLatin1String("Elimina"))
            Elimina();
        else if (key == QLatin1String("Stampa"))
            VisualizzaStampe();
        else if (key == QLatin1String("Salva"))
            Salva();
        else if (key == QLatin1String("Annulla"))
            Annulla();
        else if (key == QLatin1String("Trova"))
            ApriFiltro();
        else if (key == QLatin1String("AnnullaFiltro"))
            EliminaFiltro();
        else if (key == QLatin1String("Artgenerico"))
            handlers().value(QStringLiteral("mnuDocumentoDettaglioImposta"))(*this);
        else if (key == QLatin1String("Artspecifico"))
            CaricaArt(QString());
        else if (key == QLatin1String("Descrlibera"))
            CaricaDescrLib();
        else if (key == QLatin1String("Anagrafica"))
            CaricaAnag(QStringLiteral("**Tutti**"));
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
    runCommand(QStringLiteral("MDIForm1_Toolbar1_ButtonMenuClick"), [&] {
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
                CaricaComuni(ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE);
            else if (key == QLatin1String("TabMezpag"))
                CaricaMezPag();
            else if (key == QLatin1String("TabModpag"))
                CaricaModalPag();
            else if (key == QLatin1String("TabProd"))
                CaricaProd(QString());
            else if (key == QLatin1String("TabConsegne"))
                CaricaConsegna();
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
