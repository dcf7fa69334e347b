// The generic commands reach the right member of the active window, or end
// in the report of the missing member; documents are never open twice; line
// editors open once per document and hand their lines back; a user who may
// only view and print is refused by every command that writes.

#include "hubsandbox.h"

#include "support/documentlines.h"

#include "core/errorreport.h"
#include "documents/FrmDocumento.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/toolbar.h"
#include "core/numberingsetup.h"
#include "startup/settingsload.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/error.h"

namespace {

using hub::calls;
using hub::Finestra;

class CommandsTest : public hub::HubTest {
protected:
    // The chooser is answered by closing it.
    void expectChooser() { ui.answerModal([](QWidget& chooser) { chooser.close(); }); }

    // The names come in the order the windows were shown and cover the whole test so far. Nothing
    // clears them between steps, so a test that opens two modal windows must expect both.
    QStringList modalWindows() const
    {
        QStringList names;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Modal)
                names << record.text;
        return names;
    }

    // The message texts are picked out of the same record as the modal windows and also add up
    // over the test. That is why tests with several messages look at last() and not at the whole
    // list.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Message)
                texts << record.text;
        return texts;
    }
};

TEST_F(CommandsTest, WithNoChildWindowNuovoOpensTheChooserAndTheOthersDoNothing)
{
    expectChooser();
    main->Nuovo(false);
    EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("ins"));
    // The mode changes to "mod" although no window opens. The single modal window checked at the
    // end is the one from Nuovo, so a chooser opened by Modifica would show up as a second name.
    main->Modifica();
    EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("mod"));
    main->Elimina();
    main->Salva();
    main->Annulla();
    EXPECT_EQ(modalWindows(), QStringList{QStringLiteral("FrmSceltaFile")});
    EXPECT_TRUE(calls().isEmpty());
}

// One row of the routing table: a window of the given kind is put in front, the focus is placed,
// the command runs on the main window and the log is compared with the expected calls. An empty
// list means that the command must leave the window alone.
struct RouteCase {
    // This becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    const char* kind;
    bool focusInLines;
    std::function<void(MDIForm1&)> command;
    QStringList expected;   // calls on the windows; "chooser" when the chooser opens
};

class RouteTest : public CommandsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, EachKindGetsItsMember)
{
    registerKinds({"frmDettaglio"});
    // The tag joins kind, document id, type and account: here document 3 of type F on account 001.
    // Each kind in the table gets this same tag, since the route is to follow the window's kind
    // and not its tag.
    Finestra* window = open(QString::fromLatin1(GetParam().kind), QStringLiteral("FrmDocumento_3_F_001"));
    window->riga = QStringLiteral("2");
    // The focus decides what Modifica means on a document: in the lines it edits the current line,
    // elsewhere it opens the chooser. The alias field stands for "elsewhere".
    if (GetParam().focusInLines)
        window->dbgDoc->setFocus();
    else
        window->txtAlias->setFocus();
    // The word "chooser" is no logged call but a marker. It switches the comparison from the call
    // log to the modal windows and queues the answer that closes the chooser; without a queued
    // answer there would be nothing to close it.
    const bool chooser = GetParam().expected == QStringList{QStringLiteral("chooser")};
    if (chooser)
        expectChooser();
    GetParam().command(*main);
    const QStringList seen = chooser ? modalWindows() : calls();
    const QStringList expected = chooser ? QStringList{QStringLiteral("FrmSceltaFile")} : GetParam().expected;
    EXPECT_EQ(seen, expected);
}

// The two document Modifica rows differ only in the focus. Elimina is run with the focus outside
// the lines and still deletes a line, so for that command the focus does not count.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RouteTest,
    ::testing::Values(
        RouteCase{"DocumentLinesModifica", "FrmDocumento", true, [](MDIForm1& m) { m.Modifica(); },
                  {"FrmDocumento.ApriDett(mod)"}},
        RouteCase{"DocumentHeaderModifica", "FrmDocumento", false, [](MDIForm1& m) { m.Modifica(); }, {"chooser"}},
        RouteCase{"DocumentElimina", "FrmDocumento", false, [](MDIForm1& m) { m.Elimina(); }, {"FrmDocumento.EliminaDett()"}},
        RouteCase{"DocumentSalva", "FrmDocumento", false, [](MDIForm1& m) { m.Salva(); }, {"FrmDocumento.Salva()"}},
        RouteCase{"DocumentAnnulla", "FrmDocumento", false, [](MDIForm1& m) { m.Annulla(); }, {"FrmDocumento.Annulla()"}},
        RouteCase{"RegistryEditorModifica", "frmModAnag", false, [](MDIForm1& m) { m.Modifica(); }, {"frmModAnag.Modifica()"}},
        RouteCase{"RegistryEditorElimina", "frmModAnag", false, [](MDIForm1& m) { m.Elimina(); }, {"frmModAnag.Elimina()"}},
        RouteCase{"PaymentsElimina", "frmPagamenti", false, [](MDIForm1& m) { m.Elimina(); }, {"frmPagamenti.EliminaRata()"}},
        RouteCase{"LineEditorSalva", "frmDettaglio", false, [](MDIForm1& m) { m.Salva(); }, {"frmDettaglio.Salva()"}},
        RouteCase{"PlaceEditorAnnulla", "frmModComuni", false, [](MDIForm1& m) { m.Annulla(); }, {"frmModComuni.Annulla()"}},
        RouteCase{"ContactsModifica", "frmRubrAnag", false, [](MDIForm1& m) { m.Modifica(); }, {"frmRubrAnag.Modifica()"}},
        RouteCase{"ContactsElimina", "frmRubrAnag", false, [](MDIForm1& m) { m.Elimina(); }, {"frmRubrAnag.Elimina()"}},
        RouteCase{"ListSalvaNothing", "frmArticoli", false, [](MDIForm1& m) { m.Salva(); }, {}},
        RouteCase{"RegisterAnnullaNothing", "frmGrigliaDoc", false, [](MDIForm1& m) { m.Annulla(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, NuovoOnTheLinesOpensALineEditorAndOnTheRegistryEditorStartsARow)
{
    registerKinds({"frmDettaglio"});
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    document->dbgDoc->setFocus();
    main->Nuovo(false);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("FrmDocumento.ApriDett(ins)")});
    ASSERT_NE(active(), nullptr);
    // A new line has no number yet, so its editor's tag ends in "nuova" where an existing line has
    // its number, as in "frmDettaglio_3_F_001_2".
    EXPECT_EQ(Forms::tagOf(active()), QStringLiteral("frmDettaglio_3_F_001_nuova"));

    calls().clear();
    open(QStringLiteral("frmModAnag"));
    main->Nuovo(false);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("frmModAnag.Inserisci()")});
}

// A window of a kind that stores records but lacks the member.
TEST_F(CommandsTest, AMissingMemberEndsTheCommandWithTheStandardReport)
{
    // A plain QWidget marked as an article editor passes the check on the kind, so the command
    // goes on to call Salva and finds no such member.
    auto* lacking = new QWidget;
    windowkinds::mark(lacking, WindowKind::frmModArt);
    Forms::add(lacking);
    main->mdiArea->addSubWindow(lacking)->show();
    ui.answerMessage(ui::vbOK);
    main->Salva();
    ASSERT_EQ(messages().size(), 1);
    // 438 is Visual Basic's error number for an object that does not support the property or
    // method asked of it. The report also names the command in which it arose.
    EXPECT_TRUE(messages().first().contains(QStringLiteral("438"))) << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("MDIForm1_Salva")));
}

// A document's save that stores nothing still has the command read the
// open register and instalment list again, in that order. The document
// stays in front.
TEST_F(CommandsTest, SavingADocumentThatStoresNothingReloadsTheListsAndKeepsTheDocumentInFront)
{
    open(QStringLiteral("frmGrigliaDoc"))->holdsData = true;
    open(QStringLiteral("frmPagamenti"))->holdsData = true;
    // The document is opened last and so is in front when Salva runs. The expected log has its own
    // save first and then the two lists, which must be read without coming forward themselves.
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    main->Salva();
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("FrmDocumento.Salva()"), QStringLiteral("frmGrigliaDoc.reload()"),
                                    QStringLiteral("frmPagamenti.reload()")}));
    EXPECT_EQ(active(), document);
}

// The open register and instalment list are read once whatever the save's
// outcome: by the command after a save refused, by the document's own save
// when it stores the document.
TEST_F(CommandsTest, SavingARealDocumentReadsTheRegisterAndPaymentsOnceWhateverTheOutcome)
{
    // The accounts and the numbering are set up for 2011 because the document is dated 12 March
    // 2011; the second save below has to find that year ready.
    ModApertura::InsertConti(2011);
    ModApertura::InsertNuovoAnnoNumerazione(2011);
    for (const QString& list : {QStringLiteral("frmGrigliaDoc"), QStringLiteral("frmPagamenti")}) {
        Finestra* window = open(list);
        window->setWindowTitle(list == QLatin1String("frmGrigliaDoc") ? QStringLiteral("Documenti")
                                                                       : QStringLiteral("Pagamenti"));
        window->holdsData = true;
    }
    // The mode is set before the document is built, and id 0 marks it as not stored. After a save
    // the id tells the outcome: still 0 when refused, 1 or more when stored.
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    auto* document = new FrmDocumento;
    document->setTipoDoc(QStringLiteral("F"));
    document->setContoDoc(QStringLiteral("001"));
    document->setIDdoc(0);
    document->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 12)));
    Forms::setTag(document, QStringLiteral("FrmDocumento_0_F_001"));
    QMdiSubWindow* frame = main->mdiArea->addSubWindow(document);
    frame->show();
    main->mdiArea->setActiveSubWindow(frame);
    // The same expectation serves both saves. The two paths reload the lists from different
    // places, so a reload done by both the document and the command would appear here as a
    // repeated entry.
    const QStringList eachOnce{QStringLiteral("frmGrigliaDoc.reload()"), QStringLiteral("frmPagamenti.reload()")};

    // Refused by the total check: a line's amount beyond the range of money.
    testlines::append(*document, QStringLiteral("Riga"), 1e15, 22);
    ui.answerMessage(ui::vbOK);
    main->Salva();
    EXPECT_EQ(document->IDdoc(), 0);
    EXPECT_EQ(calls(), eachOnce);
    EXPECT_EQ(main->ActiveForm(), document);

    calls().clear();
    // The amount is brought back into range on the same line, and update() writes the edit into
    // the set of lines before the save reads it. No answer is queued for this save, as no message
    // is expected.
    document->rsDett().fields(QStringLiteral("IMPORTO")).setValue(100.0);
    document->rsDett().update();
    main->Salva();
    EXPECT_GE(document->IDdoc(), 1);
    EXPECT_EQ(calls(), eachOnce);
    EXPECT_EQ(main->ActiveForm(), document);
}

TEST_F(CommandsTest, ADocumentIsNeverOpenTwiceAndPatternCharactersFindOnlyTheirOwnWindow)
{
    registerKinds({"FrmDocumento", "frmDocEntrata"});
    // In a pattern "0*1" also covers 001, so a tag search that treated the account as a pattern
    // would take FrmDocumento_0_F_001 and FrmDocumento_0_F_0*1 for the same window. Both accounts
    // are opened below to show that they stay apart.
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("0*1"), 2026, 0);
    EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("ins"));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("FrmDocumento.TipoDoc(F)"), QStringLiteral("FrmDocumento.ContoDoc(0*1)"),
                                    QStringLiteral("FrmDocumento.IDdoc(0)")}));
    Finestra* first = active();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Forms::tagOf(first), QStringLiteral("FrmDocumento_0_F_0*1"));

    calls().clear();
    // The mode is changed to a value that opening a new document would overwrite with "ins". If it
    // is still "vis" afterwards, the call only brought the window forward.
    ModGlobali::OperazioneCorrente = QStringLiteral("vis");
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("0*1"), 2026, 0);   // the same: comes forward
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("vis"));
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);   // matched by the pattern, yet another
    // A new window logs three calls: type, account and id. The count therefore tells the windows
    // opened since the log was cleared: 3 after this one, 6 after the incoming document.
    EXPECT_EQ(calls().size(), 3);
    main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);   // incoming: its own window
    EXPECT_EQ(calls().size(), 6);
    EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("ins"));   // left as the last command set it
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("0*1"), 2026, 0);
    EXPECT_EQ(active(), first);
}

TEST_F(CommandsTest, TheRegistersRowOpensItsDocumentAndAnOpenDocumentIsNotDeleted)
{
    registerKinds({"FrmDocumento", "frmDocEntrata"});
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, ANNO) VALUES (12, 'F', '001', 2026)"));
    Finestra* register_ = open(QStringLiteral("frmGrigliaDoc"));
    main->ApriGrigliaDoc({QStringLiteral("SELECT 1"), {}});
    // The columns that matter are 0 for the id, 4 for the year, 5 for the account, 6 for the type
    // and 7 for the direction. The row is written after ApriGrigliaDoc, which could otherwise load
    // the grid over it.
    const QStringList row = {"12", "", "", "", "2026", "001", "F", "Uscita"};
    for (int col = 0; col < row.size(); ++col)
        register_->fxgDoc->setTextMatrix(1, col, row[col]);
    calls().clear();
    main->Modifica();
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("FrmDocumento.TipoDoc(F)"), QStringLiteral("FrmDocumento.ContoDoc(001)"),
                                    QStringLiteral("FrmDocumento.IDdoc(12)")}));
    QWidget* document = main->ActiveForm();
    static_cast<Finestra*>(document)->holdsData = true;

    main->ApriGrigliaDoc({QStringLiteral("SELECT 1"), {}});   // the register in front again
    ui.answerMessage(ui::vbOK);
    main->Elimina();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il documento risulta in modifica. Impossibile eliminare il documento.")});
    // The refused deletion also brings the open document forward, so the register has to be put in
    // front again before the next step.
    EXPECT_EQ(main->ActiveForm(), document);

    main->ApriGrigliaDoc({QStringLiteral("SELECT 1"), {}});
    // With the id column empty no document counts as selected. The document is still open, yet the
    // message is the one about the selection, so the missing id is noticed first.
    register_->fxgDoc->setTextMatrix(1, 0, QString());
    ui.answerMessage(ui::vbOK);
    main->Elimina();
    EXPECT_EQ(messages().last(), QStringLiteral("Selezionare un documento."));
}

TEST_F(CommandsTest, ALineIsEditedInOneEditorAndADocumentHasOneEditorOpenAtATime)
{
    registerKinds({"frmDettaglio"});
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    document->riga = QStringLiteral("2");
    main->ModificaDett();
    QWidget* editor = main->ActiveForm();
    EXPECT_EQ(Forms::tagOf(editor), QStringLiteral("frmDettaglio_3_F_001_2"));

    // The same line again: its editor comes forward, without a message.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
    main->ModificaDett();
    EXPECT_EQ(main->ActiveForm(), editor);

    // Another line, or a new one, while it is open: refused.
    const std::function<void(MDIForm1&)> openers[] = {[](MDIForm1& m) { m.ModificaDett(); },
                                                      [](MDIForm1& m) { m.AggiungiDett(); }};
    for (const auto& opener : openers) {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
        document->riga = QStringLiteral("5");
        ui.answerMessage(ui::vbOK);
        opener(*main);
        EXPECT_EQ(messages().last(), QStringLiteral("Impossibile aprire più di una riga di dettaglio per documento."));
        EXPECT_EQ(main->ActiveForm(), editor);
    }
    // ApriDett was reached once in the whole test: neither the repeated request nor the refusals
    // got as far as the document.
    EXPECT_EQ(calls().count(QStringLiteral("FrmDocumento.ApriDett(mod)")), 1);
}

TEST_F(CommandsTest, ASavedLineGoesBackToTheDocumentOnceAndItsEditorCloses)
{
    registerKinds({"frmDettaglio"});
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    main->AggiungiDett();
    // The cast gives access to the events member, through which the test sends the signal a real
    // editor emits on saving.
    auto* editor = dynamic_cast<Finestra*>(main->ActiveForm());
    ASSERT_NE(editor, nullptr);
    // The set of lines the document shows, which the editor has written into.
    document->righe.open(QStringLiteral("SELECT * FROM DETT_FATTURE"), ModGlobali::Connessione, ado::adOpenStatic,
                         ado::adLockBatchOptimistic);
    // The editor brings its document to the front, then tells it has saved.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
    emit editor->events.Salvataggio(document->righe);
    // A window closed through deleteLater goes only when its deferred delete is handled. Sending
    // these events here makes sure that the search by tag below does not find an editor already on
    // its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calls().count(QStringLiteral("FrmDocumento.ImpostaCampiDett(0)")), 1);
    EXPECT_EQ(Forms::withTag(QStringLiteral("frmDettaglio_3_F_001_nuova")), nullptr);
}

TEST_F(CommandsTest, IncomingDocumentGoesWithItsOwnInstalmentsOnly)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID) VALUES (7, 'F', '001')"));
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD) VALUES (7, 'U', 10)"));
    // Both instalments carry document number 7, so FATT_ID alone cannot tell them apart. The
    // deletion has to look at MOV_CASSA too: the U row goes with the incoming document and the E
    // row stays.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD) VALUES (7, 'E', 20)"));
    // The document's window follows the deletion as it follows every
    // operation on its document.
    open(QStringLiteral("frmDocEntrata"), QStringLiteral("frmDocEntrata_7_F_001"))->holdsData = true;
    ui.answerMessage(ui::vbYes);
    main->EliminaDocEntrata(7);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("frmDocEntrata.reload()")});
    EXPECT_EQ(count(QStringLiteral("DOC_ENTRATA")), 0);
    EXPECT_EQ(programRows(QStringLiteral("SELECT MOV_CASSA FROM PAGAMENTI")), QStringList{QStringLiteral("E")});
}

// ---- The level gate ----------------------------------------------------------------

struct GateCase {
    const char* name;
    const char* kind;
    std::function<void(MDIForm1&)> command;
};

class GateTest : public CommandsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, AUserWhoMayOnlyViewIsRefused)
{
    registerKinds({"frmDettaglio"});
    Finestra* window = open(QString::fromLatin1(GetParam().kind), QStringLiteral("FrmDocumento_3_F_001"));
    // The window is made ready for the command to succeed, with the focus in the lines and a
    // current line. The refusal can then come only from the user's level and not from a missing
    // selection.
    window->dbgDoc->setFocus();
    window->riga = QStringLiteral("2");
    // Level 1 is the user who may only view and print. It is set after the window is open, so that
    // it bears on the command alone.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    GetParam().command(*main);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Utente non autorizzato")});
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char(' ')).toStdString();
}

// The rows reach the commands by direct calls, by menu names and by a toolbar key, so the check on
// the level has to hold whichever way a command is started. Each must give exactly one message and
// leave the call log empty.
INSTANTIATE_TEST_SUITE_P(
    Writes, GateTest,
    ::testing::Values(
        GateCase{"NewLineOnEmptyRow", "FrmDocumento", [](MDIForm1& m) { m.Nuovo(false); }},
        GateCase{"AddLine", "FrmDocumento", [](MDIForm1& m) { m.AggiungiDett(); }},
        GateCase{"ArticlePickedOntoADocument", "FrmDocumento",
                 [](MDIForm1& m) { m.fArt_InsArticolo(QStringLiteral("A1"), 0, m.ActiveForm()); }},
        GateCase{"DeleteLine", "FrmDocumento", [](MDIForm1& m) { m.Elimina(); }},
        GateCase{"Save", "FrmDocumento", [](MDIForm1& m) { m.Salva(); }},
        GateCase{"Link", "FrmDocumento", [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuDocumentoCollega")); }},
        GateCase{"Unlink", "frmGrigliaDoc", [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuPopDocumentoScollega")); }},
        GateCase{"Pay", "frmPagamenti", [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuPagamentiPaga")); }},
        GateCase{"DeleteInstalment", "frmPagamenti", [](MDIForm1& m) { m.Elimina(); }},
        GateCase{"NewAddress", "frmModAnag", [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuAnagraficaRecapitoNuovo")); }},
        GateCase{"DeletePlace", "frmComuni", [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuPopComuniEliminaComune")); }},
        GateCase{"GenericArticle", "frmDettaglio", [](MDIForm1& m) { m.Toolbar1_ButtonClick(QStringLiteral("Artgenerico")); }},
        GateCase{"NumberingTool", "frmGrigliaDoc",
                 [](MDIForm1& m) { m.menuClick(QStringLiteral("mnuStrumentiGestioneCambiaNum")); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The program's own document window and line editor, as the commands open them.
class RealDocumentTest : public hub::HubTest {
protected:
    // The base class prepares the sandbox first, then the program's own start-up steps run on it:
    // ModDatabase before CaricaGlobali. The real windows opened in these tests rely on both.
    void SetUp() override
    {
        hub::HubTest::SetUp();
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
    }
};

TEST_F(RealDocumentTest, ANewInvoiceOpensOnceAndItsLineEditorOpensInsideTheMainWindow)
{
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);
    QWidget* document = main->ActiveForm();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->objectName(), QStringLiteral("FrmDocumento"));
    EXPECT_EQ(Forms::tagOf(document), QStringLiteral("FrmDocumento_0_F_001"));
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuDocumento"))->isVisible());

    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);
    EXPECT_EQ(main->ActiveForm(), document);

    main->AggiungiDett();
    QWidget* editor = main->ActiveForm();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmDettaglio"));
    EXPECT_EQ(Forms::tagOf(editor), QStringLiteral("frmDettaglio_0_F_001_nuova"));
    // A parent that is a QMdiSubWindow shows that the editor is a child inside the main window's
    // area and not a window of its own.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(editor->parentWidget()), nullptr);
    EXPECT_TRUE(main->Toolbar1->button(QStringLiteral("Artgenerico")).enabled());
}

TEST_F(RealDocumentTest, AnnullaOnALineEditorLeavesTheDocumentInFrontWithItsLineCommands)
{
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);
    QWidget* document = main->ActiveForm();
    ASSERT_NE(document, nullptr);
    main->AggiungiDett();
    // Guarded pointers turn null when their object is deleted, so the checks after Annulla can ask
    // about the editor's frame without touching freed memory.
    QPointer<QWidget> editor = main->ActiveForm();
    ASSERT_NE(editor, nullptr);
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    ASSERT_NE(frame, nullptr);

    main->Annulla();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both outcomes are accepted: the frame may be deleted already or merely hidden. The count of
    // sub windows that follows allows only the document's own frame to be left.
    EXPECT_TRUE(frame.isNull() || frame->isHidden()) << "no empty frame stays behind";
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->ActiveForm(), document);
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuDocumentoDettaglioAggiungi"))->isEnabled());

    // The line command works again, and without a window in front does nothing.
    main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
    ASSERT_NE(main->ActiveForm(), nullptr);
    EXPECT_EQ(main->ActiveForm()->objectName(), QStringLiteral("frmDettaglio"));
    // Annulla closes the second editor, and File > Chiudi then closes the document. Nothing was
    // changed in it, so no question is asked, which the empty record of shown windows confirms at
    // the end.
    main->Annulla();
    main->menuClick(QStringLiteral("mnuFileChiudi"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main->ActiveForm(), nullptr);
    main->AggiungiDett();
    EXPECT_EQ(main->ActiveForm(), nullptr);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// File > Chiudi closes a window as its close box does: a document with
// changes asks whether to save them.
TEST_F(RealDocumentTest, FileChiudiAsksTheClosingQuestionOfAChangedDocument)
{
    struct Case {
        const char* name;
        bool changed;
        int answer;     // 0: no question expected
        bool closed;
    } cases[] = {
        {"unchanged", false, 0, true},
        {"changed, No", true, ui::vbNo, true},
        {"changed, Yes, the save refused", true, ui::vbYes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2026, 0);
        QPointer<QWidget> document = main->ActiveForm();
        ASSERT_NE(document, nullptr);
        auto* window = dynamic_cast<FrmDocumento*>(document.data());
        ASSERT_NE(window, nullptr);
        if (c.changed)
            window->TxtRiferimento->setText(QStringLiteral("Ordine 7"));
        // The record runs on over the three cases, so its size is kept before closing. The
        // question, if any, is then the entry at exactly this index, and a size left unchanged
        // means that nothing was asked.
        const qsizetype shown = ui.shown().size();
        if (c.answer)
            ui.answerMessage(c.answer);
        if (c.answer == ui::vbYes)
            ui.answerMessage(ui::vbOK);   // the save refuses a document without a date
        main->menuClick(QStringLiteral("mnuFileChiudi"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.answer) {
            ASSERT_GT(ui.shown().size(), shown);
            EXPECT_EQ(ui.shown().at(shown).text, QStringLiteral("Salvare il nuovo documento in uscita?"));
        } else {
            EXPECT_EQ(ui.shown().size(), shown);
        }
        // A closed window may be deleted or only taken off the list of loaded ones. The null test
        // comes first, so a deleted window is not looked up.
        EXPECT_EQ(document.isNull() || !Forms::loaded().contains(document.data()), c.closed);
        // The document whose save was refused is still open; Annulla drops its changes so that it
        // does not outlive the case.
        if (!c.closed)
            window->Annulla();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No case stores a row: unchanged, answered No, or answered Yes with the save refused for want
    // of a date.
    EXPECT_EQ(ModGenerale::ContaRecord(QStringLiteral("FATTURE"), QString()), 0);
}

} // namespace

namespace {

class KeptWindowsTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        // The kinds are registered before the base SetUp, unlike in the other fixtures, so that
        // they are already in place for whatever that step creates.
        registerKinds({"frmDocFiltro", "frmPagFiltro", "frmStampe"});
        hub::HubTest::SetUp();
    }
};

TEST_F(KeptWindowsTest, FileChiudiHidesAKeptWindowWhichComesBackAsItWas)
{
    main->menuClick(QStringLiteral("mnuStrumentiAnalisi"));
    QPointer<QWidget> filter = main->ActiveForm();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->objectName(), QStringLiteral("frmDocFiltro"));
    // Only the first two calls are compared, so anything the window logs after them is left open
    // here.
    EXPECT_EQ(calls().mid(0, 2), (QStringList{"frmDocFiltro.Rimpicciolisci(0)", "frmDocFiltro.VisLsvwAnom()"}));
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuFileChiudi"))->isEnabled());

    // With no child window open besides the kept ones, File > Chiudi does nothing.
    EXPECT_FALSE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase));
    main->menuClick(QStringLiteral("mnuFileChiudi"));
    EXPECT_FALSE(filter->parentWidget()->isHidden());

    // An ordinary window makes File > Chiudi effective. The filter is then called to the front
    // again, so that the command falls on it and not on the article list.
    open(QStringLiteral("frmArticoli"));
    main->menuClick(QStringLiteral("mnuStrumentiAnalisi"));
    main->menuClick(QStringLiteral("mnuFileChiudi"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded pointer is still set after the deferred deletes have been handled, so the window
    // was hidden and not destroyed. The next menu click can therefore bring back the same object,
    // with its contents.
    ASSERT_FALSE(filter.isNull());
    EXPECT_TRUE(filter->parentWidget()->isHidden());

    // Its own close box only hides it as well.
    main->menuClick(QStringLiteral("mnuStrumentiAnalisi"));
    // The frame is closed here, as a click on its close box would do. The last check compares
    // pointers, so a newly built filter would not pass for the kept one.
    filter->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(filter.isNull());
    main->menuClick(QStringLiteral("mnuStrumentiAnalisi"));
    EXPECT_EQ(main->ActiveForm(), filter);
}

} // namespace
