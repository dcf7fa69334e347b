#pragma once

// The main window loaded on a database, with stand-in child windows of any
// kind: a window named as a window of the program, given its kind when the
// main window tells that kind apart, that takes part in every protocol and
// writes each member called on it into one shared log; it answers the
// protocols' questions from its own controls, which the tests set.

#include "core/contactslist.h"
#include "core/datachanges.h"
#include "core/documentcommands.h"
#include "core/documentdialog.h"
#include "core/documentlines.h"
#include "core/documentregister.h"
#include "core/documentwindow.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/lineeditorwindow.h"
#include "core/numberingsetup.h"
#include "core/listwindow.h"
#include "core/numberingtool.h"
#include "core/partyshown.h"
#include "core/paymentslist.h"
#include "core/pickprotocol.h"
#include "core/placeswindow.h"
#include "core/recordwindow.h"
#include "core/registryeditorwindow.h"
#include "core/rowcommands.h"
#include "core/vatsummarywindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "documents/lineeditor.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/windowregistry.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"
#include "support/databasesandbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <ostream>

// Texts in test failures read as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace hub {

// Every member called on a stand-in window, as "<window name>.<member>(<args>)".
inline QStringList& calls()
{
    static QStringList log;
    return log;
}

// A window of kind name. Its members log themselves; Annulla closes it, as
// the program's record windows do.
class Finestra : public QWidget,
                 public RecordWindow,
                 public DocumentWindow,
                 public DocumentLines,
                 public documents::LineEditorOwner,
                 public DocumentCommands,
                 public DocumentDialog,
                 public LineEditorWindow,
                 public ListWindow,
                 public PickList,
                 public PickTaker,
                 public RowCommands,
                 public RegistryEditorWindow,
                 public ContactsList,
                 public PlacesWindow,
                 public PlaceSearchList,
                 public FilterDialog,
                 public DocumentRegister,
                 public PaymentsList,
                 public VatSummaryWindow,
                 public NumberingTool,
                 public PartyShown,
                 public core::HeldData {
public:
    explicit Finestra(const QString& name, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(name);
        if (const std::optional<WindowKind> kind = windowkinds::named(name))
            windowkinds::mark(this, *kind);
        setWindowTitle(name);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* control : std::initializer_list<QWidget*>{txtOperazione, cckBloccata, cckFiltroAttivo, Label1,
                                                                 Label3, Text1, txtAlias, griglia, fxgDoc, dbgDoc,
                                                                 frRecapiti})
            layout->addWidget(control);
        txtOperazione->setText(QStringLiteral("mod"));
        for (widgets::FlexGrid* grid : {griglia, fxgDoc}) {
            grid->setCols(8);
            grid->setRows(2);
            grid->setRow(1);
        }
    }

    void log(const QString& member) { calls() << objectName() + QLatin1Char('.') + member; }

    void Salva() override { log(QStringLiteral("Salva()")); }
    void Annulla() override
    {
        log(QStringLiteral("Annulla()"));
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
    }
    void setTipoDoc(const QString& tipo) override { log(QStringLiteral("TipoDoc(%1)").arg(tipo)); }
    void setContoDoc(const QString& conto) override { log(QStringLiteral("ContoDoc(%1)").arg(conto)); }
    void setIDdoc(long id) override
    {
        log(QStringLiteral("IDdoc(%1)").arg(id));
        if (objectName() == QLatin1String("frmDettaglioLista")) {
            Text1->setText(QStringLiteral("ok"));
            griglia->setTextMatrix(1, 1, QStringLiteral("4"));
        }
    }
    void CambiaRec() override { log(QStringLiteral("CambiaRec()")); }
    bool soloVisione() const override { return txtOperazione->text() == QLatin1String("vis"); }
    bool bloccato() const override { return cckBloccata->isChecked(); }
    void ApplicaModPag() override { log(QStringLiteral("ApplicaModPag()")); }
    void ImpostaPanels() override { log(QStringLiteral("ImpostaPanels()")); }
    // The line editor opened by the document: tagged and shown.
    void ApriDett(QWidget* editor, const QString& mode) override
    {
        log(QStringLiteral("ApriDett(%1)").arg(mode));
        Forms::setTag(editor, documents::lineEditorTag(Forms::tagOf(this), mode == QLatin1String("ins")
                                                                                 ? 0
                                                                                 : rigaSelezionata().toLong()));
    }
    void EliminaDett() override { log(QStringLiteral("EliminaDett()")); }
    // Set with every menu state for a document window: not logged.
    void ImpostaMenuDett(bool) override {}
    // Set with every menu state for a registry editor: not logged.
    void ImpostaMenuPannello() override {}
    QString rigaSelezionata() const override { return riga; }
    bool focusNelleRighe() const override
    {
        const QWidget* focus = focusWidget();
        return focus && (focus == dbgDoc || dbgDoc->isAncestorOf(focus));
    }
    documents::LineSet& rsDett() override { return righe; }
    void ImpostaCampiDett(documents::LineSet& lines) override
    {
        log(QStringLiteral("ImpostaCampiDett(%1)").arg(lines.recordCount()));
    }
    void VisDocColl() override { log(QStringLiteral("VisDocColl()")); }
    void VisPag() override { log(QStringLiteral("VisPag()")); }
    void Collega() override { log(QStringLiteral("Collega()")); }
    void Scollega() override { log(QStringLiteral("Scollega()")); }
    LineEditorEvents& lineEditorEvents() override { return events; }
    void setDocumento(QWidget* document) override { owner = document; }
    QWidget* documento() const override { return owner; }
    void ImpostaArticolo(const QString& code, int kind) override
    {
        log(QStringLiteral("ImpostaArticolo(%1,%2)").arg(code).arg(kind));
    }
    void CaricaDatiRigaCaricata(long fattId, long nriga) override
    {
        log(QStringLiteral("CaricaDatiRigaCaricata(%1,%2)").arg(fattId).arg(nriga));
    }
    void setSqlString(const QString& sql) override { log(QStringLiteral("SqlString(%1)").arg(sql)); }
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override
    {
        QStringList texts;
        for (const vb::Variant& value : valori)
            texts << value.toString();
        log(QStringLiteral("caricaQuery(%1|%2)").arg(sql, texts.join(QLatin1Char('|'))));
    }
    void CaricaDatiRs() override { log(QStringLiteral("CaricaDatiRs()")); }
    // A stand-in holds what an operation touches only when the test says
    // so; its reload is logged however it is asked.
    bool holds(const core::DataChange&) const override { return holdsData; }
    void reload(const core::DataChange&) override { log(QStringLiteral("reload()")); }
    // A stand-in of a document's window shows its document whole.
    bool showsWhole() const override
    {
        return windowkinds::is(this, WindowKind::FrmDocumento) || windowkinds::is(this, WindowKind::frmDocEntrata);
    }
    void Toolbar(const QString& key) override { log(QStringLiteral("Toolbar(%1)").arg(key)); }
    void NuovoRecord() override { log(QStringLiteral("NuovoRecord()")); }
    PickEvents& pickEvents() override { return picks; }
    void setRichiedente(QWidget* window) override { asker = window; }
    QWidget* richiedente() const override { return asker; }
    void InserisciArt(const QString& code, int kind) override
    {
        log(QStringLiteral("InserisciArt(%1,%2)").arg(code).arg(kind));
    }
    void InserisciAnag(long id) override { log(QStringLiteral("InserisciAnag(%1)").arg(id)); }
    void InserisciModPag(long id) override { log(QStringLiteral("InserisciModPag(%1)").arg(id)); }
    void InserisciMezPag(long id) override { log(QStringLiteral("InserisciMezPag(%1)").arg(id)); }
    void InserisciComune(const QString& paese, const QString& regione, const QString& provincia,
                         const QString& comune, const QString& cap) override
    {
        log(QStringLiteral("InserisciComune(%1,%2,%3,%4,%5)").arg(paese, regione, provincia, comune, cap));
    }
    void InserisciIndirizzo(long id) override { log(QStringLiteral("InserisciIndirizzo(%1)").arg(id)); }
    void setAnaID(long id) override { log(QStringLiteral("AnaID(%1)").arg(id)); }
    void Inserisci() override { log(QStringLiteral("Inserisci()")); }
    void Nuovo() override { log(QStringLiteral("Nuovo()")); }
    void Modifica() override { log(QStringLiteral("Modifica()")); }
    void Elimina() override { log(QStringLiteral("Elimina()")); }
    void ApriFrameRecapiti() override
    {
        log(QStringLiteral("ApriFrameRecapiti()"));
        frRecapiti->show();
    }
    void VisRecapiti() override { log(QStringLiteral("VisRecapiti()")); }
    int CercaRigaRec(int row) override
    {
        log(QStringLiteral("CercaRigaRec(%1)").arg(row));
        return row;
    }
    int CercaRigaC(int row) override
    {
        log(QStringLiteral("CercaRigaC(%1)").arg(row));
        return row + 1;
    }
    void setPaese(const QString& code) override { log(QStringLiteral("Paese(%1)").arg(code)); }
    void setRegione(const QString& code) override { log(QStringLiteral("Regione(%1)").arg(code)); }
    void setProvincia(const QString& code) override { log(QStringLiteral("Provincia(%1)").arg(code)); }
    void setComune(const QString& name) override { log(QStringLiteral("Comune(%1)").arg(name)); }
    bool CtrlDatiIns(const QString& level, const QString& operation) override
    {
        log(QStringLiteral("CtrlDatiIns(%1,%2)").arg(level, operation));
        return refuses;
    }
    void ApriModComuni(const QString& level, const QString& operation) override
    {
        log(QStringLiteral("ApriModComuni(%1,%2)").arg(level, operation));
    }
    void setLuogo(const QString& level) override { log(QStringLiteral("Luogo(%1)").arg(level)); }
    void Elimina(const QString& level) override { log(QStringLiteral("Elimina(%1)").arg(level)); }
    void EliminaRata() override { log(QStringLiteral("EliminaRata()")); }
    void Paga(bool pay) override { log(QStringLiteral("Paga(%1)").arg(pay)); }
    void Rimpicciolisci(bool collapse) override { log(QStringLiteral("Rimpicciolisci(%1)").arg(collapse)); }
    void VisLsvwAnom() override { log(QStringLiteral("VisLsvwAnom()")); }
    QString CreaStringaLabel() override { return QStringLiteral("filtro"); }
    core::BoundQuery CreaQueryFiltro() override { return {QStringLiteral("SELECT ") + objectName(), {}}; }
    void preimpostaDocumenti(const PresetDocumenti& p) override
    {
        log(QStringLiteral("preimpostaDocumenti(%1,%2,%3,%4)").arg(p.entrata).arg(p.uscita).arg(p.tipo, p.conto));
    }
    void preimpostaPagamenti(const PresetPagamenti& p) override
    {
        log(QStringLiteral("preimpostaPagamenti(%1,%2)").arg(p.movimento.value_or(-1)).arg(p.tipoDoc));
    }
    void Invio() override { log(QStringLiteral("Invio()")); }
    void VisualizzaAnno() override { log(QStringLiteral("VisualizzaAnno()")); }
    void Stampa() override { log(QStringLiteral("Stampa()")); }
    void setOperazione(const QString& operation) override { log(QStringLiteral("Operazione(%1)").arg(operation)); }

    widgets::FlexGrid* fxg() override { return griglia; }
    // The party an entry editor or the contacts book shows: the code box.
    QString codiceParteMostrata() const override { return txtAlias->text(); }
    // The title goes where the real windows show it: Label3 on the lists of
    // documents, Label1 on the others.
    void setTitolo(const QString& titolo) override
    {
        (objectName().startsWith(QLatin1String("frmListaDoc")) ? Label3 : Label1)->setText(titolo);
    }
    // A dialog's answer in Text1, the line picker's NRIGA in column 1.
    bool confermato() const override { return Text1->text() == QLatin1String("ok"); }
    std::optional<long> rigaConfermata() const override
    {
        if (!confermato())
            return std::nullopt;
        return griglia->textMatrix(griglia->row(), 1).toLong();
    }
    // The contacts list's row: value in column 3, kind in column 4.
    Contatto contattoSelezionato() const override
    {
        return {griglia->textMatrix(griglia->row(), 3), griglia->textMatrix(griglia->row(), 4)};
    }

    // The register: its query logged, its selected row read from fxgDoc
    // (column 0 FATT_ID, 4 year, 5 account, 6 type, 7 direction).
    void setQuery(const core::BoundQuery& query) override { log(QStringLiteral("StringSql(%1)").arg(query.sql)); }
    void setDescrizioneFiltro(const QString& testo) override { log(QStringLiteral("Descrizione(%1)").arg(testo)); }
    bool filtroAttivo() const override { return cckFiltroAttivo->isChecked(); }
    void setFiltroAttivo(bool attivo) override { cckFiltroAttivo->setChecked(attivo); }
    Riga documentoSelezionato() const override
    {
        const auto cell = [&](int col) { return fxgDoc->textMatrix(fxgDoc->row(), col); };
        Riga riga;
        if (cell(0).isEmpty())
            return riga;
        riga.fattId = cell(0).toLong();
        riga.anno = cell(4).toLong();
        riga.conto = cell(5);
        riga.tipo = cell(6);
        riga.entrata = cell(7).startsWith(QLatin1Char('E'));
        return riga;
    }
    void selezionaRigaIntera() override {}

    QLineEdit* txtOperazione = new QLineEdit(this);
    QCheckBox* cckBloccata = new QCheckBox(this);
    QCheckBox* cckFiltroAttivo = new QCheckBox(this);
    QLabel* Label1 = new QLabel(this);
    QLabel* Label3 = new QLabel(this);
    QLineEdit* Text1 = new QLineEdit(this);
    QLineEdit* txtAlias = new QLineEdit(this);
    widgets::FlexGrid* griglia = new widgets::FlexGrid(this);
    widgets::FlexGrid* fxgDoc = new widgets::FlexGrid(this);
    QLineEdit* dbgDoc = new QLineEdit(this);
    QGroupBox* frRecapiti = new QGroupBox(this);
    LineEditorEvents events;
    documents::LineSet righe;
    QPointer<QWidget> owner;
    PickEvents picks;
    QPointer<QWidget> asker;
    QString riga;
    bool refuses = false;
    bool holdsData = false;
};

// The main window on a fresh database, at level 3, with stand-in windows
// registered under the names the main window opens.
class HubTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("programma.mdb")));
        ModGlobali::LivelloUtente = 3;
        ModGlobali::OperazioneCorrente.clear();
        calls().clear();
        main = &MDIForm1::Load();
    }

    // The program on 12/03/2011 with that year's accounts, its settings not
    // written back when windows close.
    void startIn2011()
    {
        vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(10, 0)); });
        ModGlobali::SALVA_IMPO_FORM = false;
        ModApertura::InsertConti(2011);
    }

    // The line editors, then the document windows, drop what they hold not
    // saved, so that the windows close at the end of a test asking nothing.
    static void dropUnsavedDocuments()
    {
        for (const WindowKind kind : {WindowKind::frmDettaglio, WindowKind::FrmDocumento, WindowKind::frmDocEntrata})
            for (QWidget* window : Forms::loaded())
                if (windowkinds::is(window, kind))
                    windowmembers::as<RecordWindow>(window).Annulla();
    }

    void TearDown() override
    {
        for (QWidget* window : Forms::loaded())
            if (window != main)
                if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    frame->setAttribute(Qt::WA_DeleteOnClose);
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Nothing of this test stays loaded for the next one. A test that
        // failed half-way may leave a window inside another one left: each
        // is deleted once, the inner one with the outer.
        QList<QPointer<QWidget>> left;
        for (QWidget* window : Forms::loaded())
            left << window;
        for (const QPointer<QWidget>& window : left) {
            Forms::remove(window);
            delete window.data();
        }
        for (const QString& name : registered_)
            WindowRegistry::registerWindow(name, {});
        calls().clear();
        DatabaseSandbox::TearDown();
    }

    // Stand-ins for the windows named, made whenever the main window opens one.
    void registerKinds(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const QString kind = QString::fromLatin1(name);
            WindowRegistry::registerWindow(kind, [kind](QWidget* parent) { return new Finestra(kind, parent); });
            registered_ << kind;
        }
    }

    // A child window of kind, tagged tag (its name when empty), active.
    Finestra* open(const QString& kind, const QString& tag = {})
    {
        auto* window = new Finestra(kind);
        Forms::setTag(window, tag.isEmpty() ? kind : tag);
        Forms::add(window);
        QMdiSubWindow* frame = main->mdiArea->addSubWindow(window);
        frame->show();
        main->mdiArea->setActiveSubWindow(frame);
        return window;
    }

    Finestra* active() const { return dynamic_cast<Finestra*>(main->ActiveForm()); }

    MDIForm1* main = nullptr;
    QStringList registered_;
};

} // namespace hub
