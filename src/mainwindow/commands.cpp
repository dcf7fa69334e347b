// The main window's commands on the window the user chose them for (Apri,
// Nuovo, Modifica, Elimina, Salva, Annulla), the openers of document windows
// and the operations on them, and the line-editor openers. Each command is
// given its window by the caller and works on it to the end: a window that
// came in front meanwhile (a box refusing its text takes the focus back)
// never receives another window's command.

#include "mainwindow/MDIForm1.h"

#include "core/datachanges.h"
#include "core/documentdialog.h"
#include "core/documentlists.h"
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
#include "core/query.h"
#include "core/recordwindow.h"
#include "core/rowcommands.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "documents/frmCalcSconto.h"
#include "documents/frmDettaglio.h"
#include "documents/lineeditor.h"
#include "incoming/incomingdocument.h"
#include "mainwindow/FrmSceltaFile.h"
#include "mainwindow/ModMenu.h"
#include "mainwindow/windowregistry.h"
#include "platform/ui/ui.h"
#include "platform/vb/currency.h"
#include "platform/vb/format.h"
#include "platform/vb/rounding.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

using core::guarded;
using windowkinds::isOneOf;
using windowmembers::as;

namespace {

const QString Ins = QStringLiteral("ins");
const QString Mod = QStringLiteral("mod");
const QString Vis = QStringLiteral("vis");

// The kinds whose record the generic Salva and Annulla store or drop.
bool recordKind(const QWidget* window)
{
    return isOneOf(window, {WindowKind::FrmDocumento, WindowKind::frmDocEntrata, WindowKind::frmDettaglio,
                            WindowKind::frmModAnag, WindowKind::frmModUte, WindowKind::frmModAliq,
                            WindowKind::frmModConto, WindowKind::frmModComuni, WindowKind::frmModArt,
                            WindowKind::frmModDescrLib});
}

} // namespace

// ---- Child windows -------------------------------------------------------------

QWidget* MDIForm1::ActiveForm() const
{
    return Forms::activeChild();
}

bool MDIForm1::childOpen() const
{
    return ModDocumenti::FormsLoaded(ModGlobali::NumFormBase);
}

QWidget* MDIForm1::loadChild(const QString& name)
{
    QWidget* window = WindowRegistry::create(name, nullptr);
    if (window)
        Forms::add(window);
    return window;
}

// A window the user closes is destroyed, except the kept filters and print
// dialog, which only hide.
childwindows::Closing MDIForm1::closingOf(const QWidget* window) const
{
    const bool kept = window == frmDocFiltro_ || window == frmPagFiltro_ || window == frmStampe_;
    return kept ? childwindows::Closing::Hides : childwindows::Closing::Destroys;
}

QMdiSubWindow* MDIForm1::frameFor(QWidget* window)
{
    return childwindows::frameIn(mdiArea, window, closingOf(window));
}

void MDIForm1::showChild(QWidget* window)
{
    childwindows::show(mdiArea, window, closingOf(window));
}

// The window is brought forward by its tag, not by its caption, which two
// windows may share (two new documents of one type).
bool MDIForm1::bringForward(const QString& tag)
{
    QWidget* window = Forms::withTag(tag);
    if (!window)
        return false;
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (frame && frame->isMinimized())
        frame->showNormal();
    Forms::ZOrder(window, 0);
    // The keys go back where the user left them in that window (a list's
    // grid, a box), not to the window's frame, where no key does anything.
    QWidget* keys = window->focusWidget();
    (keys && window->isAncestorOf(keys) ? keys : window)->setFocus();
    return true;
}

void MDIForm1::closeChild(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

// ---- Generic commands ------------------------------------------------------------

void MDIForm1::Apri()
{
    guarded(QStringLiteral("MDIForm1_Apri"), [&] {
        ModGlobali::OperazioneCorrente = Vis;
        ApriFScelta(QStringLiteral("doc"));
    });
}

void MDIForm1::ApriFScelta(const QString& pagina)
{
    guarded(QStringLiteral("MDIForm1_ApriFScelta"), [&] {
        auto chooser = std::make_unique<FrmSceltaFile>(*this, this);
        fSceltaFile_ = chooser.get();
        Forms::setTag(chooser.get(), chooser->objectName());
        chooser->setVisTab(pagina);
        ui::current().showModal(*chooser);
    });
}

void MDIForm1::Nuovo(bool forza, QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_Nuovo"), [&] {
        ModGlobali::OperazioneCorrente = Ins;
        QWidget* active = childOpen() ? chosen : nullptr;
        const std::optional<WindowKind> kind = windowkinds::of(active);
        if (forza || !active) {
            ApriFScelta(QStringLiteral("doc"));
        } else if (kind == WindowKind::FrmDocumento && ModMenu::FocusInDett(active)) {
            if (levelgate::allowChange())
                openLineEditor(active, Ins);
        } else if (kind == WindowKind::frmPagamenti) {
            if (levelgate::allowChange())
                CaricaModPag(active);
        } else if (kind == WindowKind::frmModAnag) {
            if (levelgate::allowChange())
                as<RowCommands>(active).Inserisci();
        } else {
            ApriFScelta(QStringLiteral("doc"));
        }
    });
}

void MDIForm1::Modifica(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_Modifica"), [&] {
        ModGlobali::OperazioneCorrente = Mod;
        if (!childOpen())
            return;
        QWidget* active = chosen;
        const std::optional<WindowKind> kind = windowkinds::of(active);
        if (kind == WindowKind::frmGrigliaDoc) {
            openRegisterRow(active);
        } else if (kind == WindowKind::FrmDocumento) {
            if (ModMenu::FocusInDett(active))
                ModificaDett(active);
            else
                ApriFScelta(QStringLiteral("doc"));
        } else if (kind == WindowKind::frmPagamenti) {
            if (levelgate::allowChange())
                CaricaModPag(active);
        } else if (kind == WindowKind::frmModAnag || kind == WindowKind::frmRubrAnag) {
            if (levelgate::allowChange())
                as<RowCommands>(active).Modifica();
        }
    });
}

// The document of the register's selected row, in its own window.
void MDIForm1::openRegisterRow(QWidget* grid)
{
    auto& registro = as<DocumentRegister>(grid);
    const DocumentRegister::Riga riga = registro.documentoSelezionato();
    if (riga.documento()) {
        if (!riga.entrata)
            ApriDoc(riga.tipo, riga.conto, riga.anno, riga.fattId);
        else
            ApriDocEntrata(riga.tipo, riga.conto, riga.anno, riga.fattId);
    } else {
        ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
    }
    registro.selezionaRigaIntera();
}

void MDIForm1::Elimina(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_Elimina"), [&] {
        if (!childOpen())
            return;
        QWidget* active = chosen;
        const std::optional<WindowKind> kind = windowkinds::of(active);
        const bool writes = isOneOf(active, {WindowKind::frmGrigliaDoc, WindowKind::FrmDocumento,
                                             WindowKind::frmPagamenti, WindowKind::frmModAnag,
                                             WindowKind::frmRubrAnag});
        if (writes && !levelgate::allowChange())
            return;
        if (kind == WindowKind::frmGrigliaDoc)
            deleteRegisterRow(active);
        else if (kind == WindowKind::FrmDocumento)
            as<DocumentLines>(active).EliminaDett();
        else if (kind == WindowKind::frmPagamenti)
            as<PaymentsList>(active).EliminaRata();
        else if (kind == WindowKind::frmModAnag || kind == WindowKind::frmRubrAnag)
            as<RowCommands>(active).Elimina();
    });
}

// A document shown whole by a window is not deleted from the register: that
// window comes forward.
void MDIForm1::deleteRegisterRow(QWidget* grid)
{
    const DocumentRegister::Riga riga = as<DocumentRegister>(grid).documentoSelezionato();
    if (!riga.documento()) {
        ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
        return;
    }
    const core::DocumentRef document{riga.entrata ? QStringLiteral("E") : QStringLiteral("U"), riga.fattId};
    const QList<QWidget*> open = core::windowsShowing(core::DataChange::removal({document}, QStringLiteral("Elimina")));
    if (!open.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Il documento risulta in modifica. Impossibile eliminare il documento."));
        bringForward(Forms::tagOf(open.first()));
        return;
    }
    if (riga.entrata)
        EliminaDocEntrata(riga.fattId);
    else
        ApriEliminaDoc(grid);
}

void MDIForm1::Salva(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_Salva"), [&] {
        if (!childOpen())
            return;
        QWidget* active = chosen;
        if (!recordKind(active))
            return;
        if (!levelgate::allowChange())
            return;
        const bool document = isOneOf(active, {WindowKind::FrmDocumento, WindowKind::frmDocEntrata});
        const unsigned long changes = core::changesDone();
        as<RecordWindow>(active).Salva();
        // The windows that hold the document followed a save that stored it;
        // after a save refused, the lists of documents and instalments are
        // read again all the same. Either way they pass through the front
        // and go behind, the document ending in front.
        const bool stored = core::changesDone() != changes;
        if (document)
            for (const QString& tag : {QStringLiteral("frmGrigliaDoc"), QStringLiteral("frmPagamenti")})
                passBehind(tag, !stored);
    });
}

void MDIForm1::passBehind(const QString& tag, bool reload)
{
    QWidget* list = Forms::withTag(tag);
    if (!list)
        return;
    bringForward(tag);
    if (reload) {
        // The list reads its rows again, as after an operation on documents.
        core::DataChange change;
        change.operazione = list->windowTitle();
        guarded(list->objectName() + QStringLiteral("_CaricaDati"),
                [&] { as<core::HeldData>(list).reload(change); });
    }
    Forms::ZOrder(list, 1);
}

void MDIForm1::Annulla(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_Annulla"), [&] {
        if (!childOpen())
            return;
        QWidget* active = chosen;
        if (recordKind(active))
            as<RecordWindow>(active).Annulla();
    });
}


// ---- Document windows ---------------------------------------------------------

void MDIForm1::ApriDoc(const QString& tipo, const QString& conto, long anno, long id)
{
    Q_UNUSED(anno);
    guarded(QStringLiteral("MDIForm1_ApriDoc"), [&] {
        openDocument(core::DocumentRef{QStringLiteral("U"), id}, tipo, conto, true);
    });
}

void MDIForm1::ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id)
{
    Q_UNUSED(anno);
    guarded(QStringLiteral("MDIForm1_ApriDocEntrata"), [&] {
        openDocument(core::DocumentRef{QStringLiteral("E"), id}, tipo, conto, false);
    });
}

// A document is never open in two windows: its open window comes forward,
// found by the document itself whatever type and account the caller's list
// still shows. A stored document opens with the type and account it has now,
// which its save writes; one that no longer exists opens no window.
void MDIForm1::openDocument(const core::DocumentRef& document, QString tipo, QString conto, bool setsMode)
{
    if (document.id >= 1) {
        if (QWidget* open = Forms::ofDocument(document)) {
            bringForward(Forms::tagOf(open));
            return;
        }
        const std::optional<core::StoredDocument> stored = core::storedDocument(document);
        if (!stored) {
            ModDocumenti::MsgErrore(QStringLiteral("Il documento selezionato non esiste più."));
            return;
        }
        tipo = stored->tipo;
        conto = stored->conto;
    }
    const bool uscita = document.movimento == QLatin1String("U");
    const QString tag = uscita ? windowtags::documento(document.id, tipo, conto)
                               : windowtags::documentoEntrata(document.id, tipo, conto);
    // A new document of the same type and account already open comes forward.
    if (bringForward(tag))
        return;
    if (setsMode)
        ModGlobali::OperazioneCorrente = document.id >= 1 ? Mod : Ins;
    QWidget* window = loadChild(windowkinds::name(uscita ? WindowKind::FrmDocumento : WindowKind::frmDocEntrata));
    if (!window)
        return;
    auto& shown = as<DocumentWindow>(window);
    shown.setTipoDoc(tipo);
    shown.setContoDoc(conto);
    shown.setIDdoc(document.id);
    Forms::setTag(window, tag);
    showChild(window);
}

void MDIForm1::ApriGrigliaDoc(const core::BoundQuery& query)
{
    guarded(QStringLiteral("MDIForm1_ApriGrigliaDoc"), [&] {
        const QString name = QStringLiteral("frmGrigliaDoc");
        QWidget* grid = Forms::withTag(name);
        if (grid) {
            bringForward(name);
        } else {
            grid = loadChild(name);
            if (!grid)
                return;
            Forms::setTag(grid, name);
        }
        frmGrigliaDoc_ = grid;
        auto& registro = as<DocumentRegister>(grid);
        registro.setQuery(query);
        if (frmDocFiltro())
            registro.setDescrizioneFiltro(as<FilterDialog>(frmDocFiltro()).CreaStringaLabel());
        ModMenu::SetButtonFiltroDoc(grid);
        showChild(grid);
    });
}

// The trash dialog moves the documents it names to the trash, and the
// windows that show them follow; the register keeps its row selected whole.
void MDIForm1::ApriEliminaDoc(QWidget* grid)
{
    guarded(QStringLiteral("MDIForm1_ApriEliminaDoc"), [&] {
        auto& registro = as<DocumentRegister>(grid);
        std::unique_ptr<QWidget> trash(WindowRegistry::create(QStringLiteral("frmEliminaDoc"), this));
        if (trash) {
            as<DocumentDialog>(trash.get()).setIDdoc(registro.documentoSelezionato().fattId);
            ui::current().showModal(*trash);
        }
        registro.selezionaRigaIntera();
    });
}

// An incoming document goes for good, with its own instalments (movement
// "U"), in one transaction; the windows that show it follow.
void MDIForm1::EliminaDocEntrata(long id)
{
    guarded(QStringLiteral("MDIForm1_EliminaDocEntrata"), [&] {
        if (!levelgate::allowChange())
            return;
        if (ModDocumenti::YesNO(QStringLiteral("Sei sicuro di voler eliminare definitivamente il documento "
                                               "selezionato?"))
            != ui::vbYes)
            return;
        // The files attached go too when the user says so; otherwise they
        // stay in their folder.
        const bool removeFiles =
            !incoming::filesOf(id, ModGlobali::DirFileAllegati).isEmpty()
            && ModDocumenti::YesNO(QStringLiteral("Eliminare anche i file allegati al documento?")) == ui::vbYes;
        core::runChange(
            core::DataChange::removal({core::DocumentRef{QStringLiteral("E"), id}}, QStringLiteral("Elimina documento"))
                .writing({QStringLiteral("PAGAMENTI"), QStringLiteral("DOC_ENTRATA")}),
            [&] {
                incoming::deleteDocument(id, ModGlobali::DirFileAllegati, removeFiles);
                return true;
            });
    });
}

void MDIForm1::AllegaFile(long id)
{
    guarded(QStringLiteral("MDIForm1_AllegaFile"), [&] {
        if (id < 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Salvare il documento prima di allegare file."));
            return;
        }
        std::unique_ptr<QWidget> attachments(WindowRegistry::create(QStringLiteral("frmFileAllegati"), this));
        if (!attachments)
            return;
        as<DocumentDialog>(attachments.get()).setIDdoc(id);
        ui::current().showModal(*attachments);
    });
}

// ---- Line editors --------------------------------------------------------------

void MDIForm1::AggiungiDett(QWidget* document)
{
    guarded(QStringLiteral("MDIForm1_AggiungiDett"), [&] {
        // Without a document there is nothing to add a line to.
        if (windowkinds::is(document, WindowKind::FrmDocumento) && levelgate::allowChange())
            openLineEditor(document, Ins);
    });
}

// A document has at most one line editor open: a second is refused, so that
// no editor's save is lost.
QWidget* MDIForm1::openLineEditor(QWidget* document, const QString& mode)
{
    if (QWidget* open = documents::openLineEditorOf(document)) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile aprire più di una riga di dettaglio per documento."));
        bringForward(Forms::tagOf(open));
        return nullptr;
    }
    QWidget* editor = loadChild(QStringLiteral("frmDettaglio"));
    if (!editor)
        return nullptr;
    // The editor is in its frame, not yet shown, while the document sets it up.
    QMdiSubWindow* frame = frameFor(editor);
    listenToLineEditor(editor, document);
    as<DocumentLines>(document).ApriDett(editor, mode);
    // The document tags the editor it has set up; one it refused is dropped.
    if (Forms::tagOf(editor).isEmpty()) {
        Forms::remove(editor);
        frame->deleteLater();
        return nullptr;
    }
    showChild(editor);
    return editor;
}

void MDIForm1::ModificaDett(QWidget* document)
{
    guarded(QStringLiteral("MDIForm1_ModificaDett"), [&] {
        if (!windowkinds::is(document, WindowKind::FrmDocumento))
            return;
        const QString nriga = as<DocumentLines>(document).rigaSelezionata();
        const QString tag = documents::lineEditorTag(Forms::tagOf(document), nriga.toLong());
        if (!nriga.isEmpty() && bringForward(tag))
            return;
        openLineEditor(document, Mod);
    });
}

// Every open line editor is heard, each tied to its own document window by
// the window itself: a document saved for the first time changes its tag,
// and several documents may have an editor open at once.
void MDIForm1::listenToLineEditor(QWidget* editor, QWidget* document)
{
    as<LineEditorWindow>(editor).setDocumento(document);
    const QPointer<QWidget> heard(editor);
    connect(&as<LineEditorWindow>(editor).lineEditorEvents(), &LineEditorEvents::Salvataggio, this,
            [this, heard](ado::Recordset&) {
                if (heard)
                    fDett_Salvataggio(heard);
            });
}

// The document refills its lines from the set it shows now, the one the
// editor has just written into.
void MDIForm1::fDett_Salvataggio(QWidget* editor)
{
    guarded(QStringLiteral("MDIForm1_fDett_Salvataggio"), [&] {
        auto& document = as<documents::LineEditorOwner>(as<LineEditorWindow>(editor).documento());
        documents::LineSet& righe = document.rsDett();
        righe.setSort(QStringLiteral("NRIGA"));
        righe.moveFirst();
        document.ImpostaCampiDett(righe);
        closeChild(editor);
    });
}

void MDIForm1::ApriFDettLista(QWidget* editor, long fattId)
{
    guarded(QStringLiteral("MDIForm1_ApriFDettLista"), [&] {
        const QPointer<QWidget> taker(editor);
        std::unique_ptr<QWidget> picker(WindowRegistry::create(QStringLiteral("frmDettaglioLista"), this));
        if (!picker)
            return;
        as<DocumentDialog>(picker.get()).setIDdoc(fattId);
        ui::current().showModal(*picker);
        const std::optional<long> riga = as<DocumentDialog>(picker.get()).rigaConfermata();
        if (!riga)
            return;
        // The editor may have closed while the picker was open.
        if (taker)
            as<LineEditorWindow>(taker).CaricaDatiRigaCaricata(fattId, *riga);
    });
}

void MDIForm1::CalcolaSconto(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_CalcolaSconto"), [&] {
        auto* editor = qobject_cast<frmDettaglio*>(chosen);
        if (!editor || !levelgate::allowChange())
            return;
        documents::calcolaSconto(*editor);
    });
}
