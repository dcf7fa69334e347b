// The menus and toolbar follow the kind of the active window and the user's
// level, and the filter in force on the register and the payments list.

#include "hubsandbox.h"

#include "core/childwindows.h"
#include "core/numberingsetup.h"
#include "incoming/frmDocEntrata.h"
#include "mainwindow/FrmSceltaFile.h"
#include "mainwindow/ModMenu.h"
#include "platform/vb/date.h"
#include "platform/widgets/listview.h"
#include "platform/os/folders.h"
#include "platform/widgets/toolbar.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using hub::Finestra;

struct StateCase {
    const char* name;
    const char* kind;
    long level;
    bool filter;
    // "item=E" enabled, "item=D" disabled, "item=V" visible, "item=H" hidden;
    // "#key=E" and "#key=D" for the toolbar's buttons.
    QStringList expected;
};

class MenusTest : public hub::HubTest {};

class MenuStateTest : public hub::HubTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStateTest, ItemsAndButtonsFollowTheWindowAndTheLevel)
{
    const StateCase& c = GetParam();
    ModGlobali::LivelloUtente = c.level;
    QWidget* window = main;
    if (QLatin1String(c.kind) != QLatin1String("MDIForm1")) {
        Finestra* child = open(QString::fromLatin1(c.kind));
        child->cckFiltroAttivo->setChecked(c.filter);
        window = child;
    }
    ModMenu::ImpostaMenu(window);
    for (const QString& expectation : c.expected) {
        const QString target = expectation.section(QLatin1Char('='), 0, 0);
        const QString state = expectation.section(QLatin1Char('='), 1);
        SCOPED_TRACE(expectation.toStdString());
        if (target.startsWith(QLatin1Char('#'))) {
            EXPECT_EQ(main->Toolbar1->button(target.mid(1)).enabled(), state == QLatin1String("E"));
            continue;
        }
        QAction* item = main->menus().item(target);
        ASSERT_NE(item, nullptr);
        if (state == QLatin1String("E") || state == QLatin1String("D"))
            EXPECT_EQ(item->isEnabled(), state == QLatin1String("E"));
        else
            EXPECT_EQ(item->isVisible(), state == QLatin1String("V"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MenuStateTest,
    ::testing::Values(
        StateCase{"NoChild", "MDIForm1", 3, false,
                  {"mnuFileChiudi=D", "mnuFileSalva=D", "mnuDocumento=H", "mnuAnagrafica=H", "mnuPagamenti=H",
                   "mnuPop=H", "mnuFileNuovo=E", "#Nuovo=E", "#Modifica=D", "#Trova=D", "#DocU=E"}},
        StateCase{"NoRuleSet", "frmProdotti", 3, false,
                  {"mnuFileChiudi=D", "#Trova=E", "#AnnullaFiltro=E", "#Salva=D"}},
        StateCase{"NamesAreCaseSensitive", "frmdocumento", 3, false,
                  {"mnuDocumento=H", "mnuFileSalva=D", "#Salva=D"}},
        StateCase{"RegisterLevel1", "frmGrigliaDoc", 1, false,
                  {"mnuDocumento=V", "mnuModificaModifica=E", "#Modifica=E", "mnuModificaElimina=D", "#Elimina=D",
                   "#Nuovo=D", "mnuFileNuovo=D", "mnuDocumentoCollega=D", "mnuDocumentoScollega=D",
                   "mnuDocumentoGenera=D", "mnuDocumentoAllegaFile=D", "mnuDocumentoPagamenti=E"}},
        StateCase{"RegisterFiltered", "frmGrigliaDoc", 3, true,
                  {"mnuModificaFiltroDocDisattiva=E", "#AnnullaFiltro=E", "mnuModificaFiltroDocAttiva=E"}},
        StateCase{"RegisterUnfiltered", "frmGrigliaDoc", 3, false,
                  {"mnuModificaFiltroDocDisattiva=D", "#AnnullaFiltro=D", "#Trova=E"}},
        StateCase{"DocumentLevel1", "FrmDocumento", 1, false,
                  {"mnuFileSalva=D", "#Salva=D", "#Annulla=E", "mnuDocumentoDettaglioModifica=E",
                   "mnuDocumentoDettaglioAggiungi=D", "mnuDocumentoCambiaAnagrafica=D", "mnuModificaModifica=D",
                   "#Modifica=D", "mnuDocumentoPagamenti=E"}},
        StateCase{"DocumentLevel2", "FrmDocumento", 2, false,
                  {"mnuFileSalva=E", "mnuDocumento=V", "mnuDocumentoCollega=E", "mnuStrumentiProtezione=D",
                   "mnuStrumentiImpostazioni=E", "#Trova=D", "#Artgenerico=D"}},
        StateCase{"LineEditor", "frmDettaglio", 3, false,
                  {"#Artgenerico=E", "mnuDocumentoDettaglio=E", "mnuDocumentoDettaglioImposta=E",
                   "mnuDocumentoDettaglioCalcola=E", "mnuDocumentoDettaglioAggiungi=D",
                   "mnuDocumentoDettaglioModifica=D", "mnuDocumentoCambiaAnagrafica=D"}},
        StateCase{"PaymentsFiltered", "frmPagamenti", 3, true,
                  {"mnuPagamenti=V", "mnuModificaFiltroPagDisattiva=E", "#AnnullaFiltro=E", "mnuPagamentiPaga=E",
                   "mnuPagamentiVisDoc=E", "#Modifica=E"}},
        StateCase{"PaymentsLevel1", "frmPagamenti", 1, false,
                  {"mnuPagamentiPaga=D", "mnuPagamentiRateizza=D", "mnuPagamentiVisDoc=E", "#AnnullaFiltro=D"}},
        StateCase{"RegistryList", "frmAnagrafica", 3, false,
                  {"mnuAnagrafica=V", "mnuAnagraficaCategorieTrattino2=V", "mnuAnagraficaCategorieClienti=E",
                   "mnuAnagraficaVisRubrica=E", "mnuAnagraficaGeneraID=D", "mnuFileChiudi=E", "#Trova=D"}},
        StateCase{"RegistryEditorLevel1", "frmModAnag", 1, false,
                  {"mnuAnagrafica=V", "mnuAnagraficaGeneraID=D", "mnuAnagraficaRecapitoNuovo=D",
                   "mnuAnagraficaVisRubrica=E", "mnuFileSalva=D"}},
        StateCase{"Contacts", "frmRubrAnag", 3, false,
                  {"mnuFileChiudi=E", "mnuModificaModifica=E", "mnuModificaElimina=E", "#Modifica=E", "#Elimina=E",
                   "#Salva=D"}},
        StateCase{"ContactsLevel1", "frmRubrAnag", 1, false,
                  {"mnuModificaModifica=D", "mnuModificaElimina=D", "#Modifica=D", "#Elimina=D"}},
        StateCase{"IncomingDocument", "frmDocEntrata", 3, false,
                  {"mnuDocumento=V", "mnuDocumentoPagamenti=E", "mnuDocumentoDettaglio=D", "mnuDocumentoCollega=D",
                   "#Salva=E"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LetterCase {
    const char* name;
    const char* kind;   // the active window
    Qt::Key letter;
    const char* menu;
    bool opens;
};

void PrintTo(const LetterCase& c, std::ostream* out)
{
    *out << c.name;
}

class MenuLetterTest : public hub::HubTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(MenuLetterTest, AltAndTheLetterOpenAShownMenuAndNeverAHiddenOne)
{
    const LetterCase& c = GetParam();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QWidget* window = main;
    if (QLatin1String(c.kind) != QLatin1String("MDIForm1"))
        window = open(QString::fromLatin1(c.kind));
    ModMenu::ImpostaMenu(window);
    QMenu* menu = main->menus().menu(QString::fromLatin1(c.menu));
    QTest::keyClick(main, c.letter, Qt::AltModifier);
    EXPECT_EQ(menu->isVisible(), c.opens);
    // A hidden menu neither opens nor becomes the bar's current one, which
    // would take the keys that follow.
    EXPECT_EQ(main->menuBar()->activeAction(), c.opens ? menu->menuAction() : nullptr);
    menu->close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MenuLetterTest,
    ::testing::Values(LetterCase{"BareDocument", "MDIForm1", Qt::Key_D, "mnuDocumento", false},
                      LetterCase{"BarePayments", "MDIForm1", Qt::Key_P, "mnuPagamenti", false},
                      LetterCase{"BareFile", "MDIForm1", Qt::Key_F, "mnuFile", true},
                      LetterCase{"ListPayments", "frmProdotti", Qt::Key_P, "mnuPagamenti", false},
                      LetterCase{"RegisterDocument", "frmGrigliaDoc", Qt::Key_D, "mnuDocumento", true},
                      LetterCase{"RegisterPayments", "frmGrigliaDoc", Qt::Key_P, "mnuPagamenti", false},
                      LetterCase{"PaymentsPayments", "frmPagamenti", Qt::Key_P, "mnuPagamenti", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, ClosingTheLastChildGivesTheMainWindowsStateAndClosingOneOfTwoTheOtherOnes)
{
    Finestra* register_ = open(QStringLiteral("frmGrigliaDoc"));
    Finestra* document = open(QStringLiteral("FrmDocumento"));
    ModMenu::ImpostaMenu(document);
    // The closing window may still be shown while its closing runs.
    ModMenu::DopoChiusura(document);
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuModificaElimina"))->isEnabled());   // the register's
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuFileSalva"))->isEnabled());
    document->parentWidget()->close();
    ModMenu::DopoChiusura(register_);
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuDocumento"))->isVisible());
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuFileChiudi"))->isEnabled());
}

TEST_F(MenusTest, EveryMenuItemIsNamedAndCaptionedAsDesignedWithItsStartingState)
{
    const mainwindow::Menus& menus = main->menus();
    EXPECT_EQ(menus.item(QStringLiteral("mnuStampeClienti"))->text(), QStringLiteral("&Clienti && Fornitori..."));
    EXPECT_EQ(menus.item(QStringLiteral("mnuDocumentoCambiaModalitaPagamento"))->text(),
              QStringLiteral("Cambia &Modalità di pagamento..."));
    EXPECT_EQ(menus.item(QStringLiteral("mnuInformazioni"))->text(), QStringLiteral("&?"));
    EXPECT_TRUE(menus.item(QStringLiteral("mnuFileTrattino1"))->isSeparator());
    EXPECT_FALSE(menus.item(QStringLiteral("mnuPop"))->isVisible());
    EXPECT_TRUE(menus.item(QStringLiteral("mnuPagamentiPagamenti"))->isVisible());
    EXPECT_FALSE(menus.item(QStringLiteral("mnuPagamentiNuovo"))->isVisible());
    EXPECT_NE(menus.menu(QStringLiteral("mnuPopComuniTrova")), nullptr);
    for (const QString& name : menus.names()) {
        QAction* item = menus.item(name);
        EXPECT_EQ(item->objectName(), name);
        EXPECT_TRUE(item->shortcut().isEmpty()) << name.toStdString();
    }
    // The menu icons drawn for the program are all there, and an item shows
    // its key's picture once asked for it (a menu reads it at its first
    // drop-down), disabled items included.
    const QString folder = os::resourceFolder() + QStringLiteral("/icons/menu/");
    const auto picture = [&](const char* key) {
        return QImage(folder + QLatin1String(key) + QStringLiteral(".png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    ASSERT_EQ(mainwindow::Menus::iconKeys().size(), 24);
    for (const QString& key : mainwindow::Menus::iconKeys())
        EXPECT_EQ(picture(qPrintable(key)).size(), QSize(32, 32)) << key.toStdString();
    const std::pair<const char*, const char*> shown[] = {{"mnuFileNuovo", "nuovo"},
                                                         {"mnuFileEsci", "uscita"},
                                                         {"mnuModificaFiltroDocDisattiva", "annullafiltro"},
                                                         {"mnuAnagraficaRubricaOk", "salva"}};
    for (const auto& [name, key] : shown) {
        const QIcon icon = menus.item(QString::fromLatin1(name))->icon();
        ASSERT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), picture(key))
            << name;
    }
    EXPECT_TRUE(menus.item(QStringLiteral("mnuStampe"))->icon().isNull());
}

} // namespace

namespace {

TEST_F(MenusTest, TheMainWindowsActivationWithNoChildSetsItsOwnState)
{
    main->Toolbar1->button(QStringLiteral("Trova")).setEnabled(true);
    main->MDIForm_Activate();
    EXPECT_FALSE(main->Toolbar1->button(QStringLiteral("Trova")).enabled());
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuFileChiudi"))->isEnabled());
}

TEST_F(MenusTest, DroppingTheRegistryMenuDownHidesItsPopupOnlyItems)
{
    QAction* title = main->menus().item(QStringLiteral("mnuAnagraficaCategorieCategorie"));
    QAction* cancel = main->menus().item(QStringLiteral("mnuAnagraficaCategorieAnnulla"));
    title->setVisible(true);
    cancel->setVisible(true);
    emit main->menus().menu(QStringLiteral("mnuAnagrafica"))->aboutToShow();
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuAnagraficaCategorieTutte"))->isVisible());
}

TEST_F(MenusTest, TheWindowMenuListsTheOpenChildWindowsAndActivatesTheOneChosen)
{
    Finestra* first = open(QStringLiteral("frmArticoli"));
    open(QStringLiteral("frmGrigliaDoc"));
    QMenu* window = main->menus().menu(QStringLiteral("mnuFinestra"));
    emit window->aboutToShow();
    emit window->aboutToShow();   // listed once however often it drops down
    QStringList texts;
    for (QAction* item : window->actions())
        texts << item->text();
    EXPECT_EQ(texts, (QStringList{"Riduci tutto a &icone", "&1 frmArticoli", "&2 frmGrigliaDoc"}));
    window->actions().at(1)->trigger();
    EXPECT_EQ(active(), first);
}

} // namespace

// ---- The menus follow the window in front -----------------------------------------

namespace {

// Maximised: asked to be; a window of fixed layout stays normal.
enum class Behind { Hidden, Normal, Maximised };

struct BehindCase {
    const char* name;
    void (*open)(MDIForm1&);   // opens the window left behind, as the user does
    Behind state;
};

void printDialog(MDIForm1& main)
{
    main.menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger();
}
void documentFilter(MDIForm1& main)
{
    main.ApriFiltroDoc();
}
void paymentFilter(MDIForm1& main)
{
    main.ApriFiltroPag();
}
void vatSummary(MDIForm1& main)
{
    main.menus().item(QStringLiteral("mnuStrumentiRiepilogo"))->trigger();
}
void articles(MDIForm1& main)
{
    main.CaricaArt(QString());
}

void PrintTo(const BehindCase& c, std::ostream* out)
{
    *out << c.name;
}

// The real windows of the program: a new incoming invoice opened from File >
// Nuovo while another window stays open behind it.
class MenusFollowTheFront : public hub::HubTest, public ::testing::WithParamInterface<BehindCase> {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        main->showNormal();
        main->resize(1200, 900);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    void click(const char* item) { main->menus().item(QString::fromLatin1(item))->trigger(); }

    // The invoices' register from the toolbar, and the payments list of every
    // document: each opens as the active window.
    QWidget* openRegister()
    {
        main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
        QWidget* registro = main->ActiveForm();
        EXPECT_TRUE(windowkinds::is(registro, WindowKind::frmGrigliaDoc));
        return registro;
    }
    QWidget* openPayments()
    {
        main->CaricaPagamenti(main->ImpostaFiltroPag(QStringLiteral("T"), false, 0, 0));
        QWidget* payments = main->ActiveForm();
        EXPECT_TRUE(windowkinds::is(payments, WindowKind::frmPagamenti));
        return payments;
    }

    // File > Nuovo as the user goes through it: the chooser comes up as a
    // window of its own and takes the activation; "Fattura in entrata" and
    // Ok open the document, and the main window is active again once the
    // chooser has gone, as the window manager gives the activation back.
    void newIncomingInvoice()
    {
        ui.answerModal([](QWidget& window) {
            auto& chooser = dynamic_cast<FrmSceltaFile&>(window);
            chooser.show();
            chooser.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
            widgets::ListView* list = chooser.LstVwDoc;
            for (int i = 1; i <= list->itemCount(); ++i)
                if (list->item(i).text() == QLatin1String("Fattura in entrata")) {
                    list->setSelectedItem(&list->item(i));
                    emit list->ItemClick(list->item(i));
                }
            QTest::mouseClick(chooser.cmdOk, Qt::LeftButton);
        });
        click("mnuFileNuovo");
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QCoreApplication::processEvents();
    }
};

TEST_P(MenusFollowTheFront, ANewIncomingInvoiceSavesWhateverWindowStaysBehindIt)
{
    const BehindCase& c = GetParam();
    c.open(*main);
    QWidget* behind = main->ActiveForm();
    ASSERT_NE(behind, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(behind->parentWidget());
    ASSERT_NE(frame, nullptr);
    if (c.state == Behind::Maximised)
        frame->showMaximized();
    if (c.state == Behind::Hidden)
        childwindows::close(behind);   // its close box
    QCoreApplication::processEvents();

    newIncomingInvoice();
    auto* document = dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuFileSalva"))->isEnabled());
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuDocumento"))->isVisible());
    EXPECT_TRUE(main->Toolbar1->button(QStringLiteral("Salva")).enabled());

    document->txtNumero->setText(QStringLiteral("77"));
    document->txtImp_Iva->setText(QStringLiteral("22"));
    document->CalcolaTot();
    click("mnuFileSalva");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_NUM FROM DOC_ENTRATA")), QStringList{QStringLiteral("77")});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MenusFollowTheFront,
    ::testing::Values(BehindCase{"PrintDialogHidden", printDialog, Behind::Hidden},
                      BehindCase{"PrintDialogNormal", printDialog, Behind::Normal},
                      BehindCase{"PrintDialogMaximised", printDialog, Behind::Maximised},
                      BehindCase{"DocumentFilterHidden", documentFilter, Behind::Hidden},
                      BehindCase{"DocumentFilterNormal", documentFilter, Behind::Normal},
                      BehindCase{"DocumentFilterMaximised", documentFilter, Behind::Maximised},
                      BehindCase{"PaymentFilterHidden", paymentFilter, Behind::Hidden},
                      BehindCase{"PaymentFilterNormal", paymentFilter, Behind::Normal},
                      BehindCase{"PaymentFilterMaximised", paymentFilter, Behind::Maximised},
                      BehindCase{"VatSummaryHidden", vatSummary, Behind::Hidden},
                      BehindCase{"VatSummaryNormal", vatSummary, Behind::Normal},
                      BehindCase{"VatSummaryMaximised", vatSummary, Behind::Maximised},
                      BehindCase{"ArticlesHidden", articles, Behind::Hidden},
                      BehindCase{"ArticlesNormal", articles, Behind::Normal},
                      BehindCase{"ArticlesMaximised", articles, Behind::Maximised}),
    [](const auto& info) { return std::string(info.param.name); });

// A kept window (the print dialog, a filter) closed by its close box while
// another window stands behind it: the one behind is active again, with its
// menus; and so is the register behind, once that one closes too, whatever
// kept window was active before it.
TEST_F(MenusFollowTheFront, AClosedWindowGivesTheActivationToTheOneBehind)
{
    QWidget* registro = openRegister();
    QWidget* payments = openPayments();
    for (void (*open)(MDIForm1&) : {printDialog, documentFilter, paymentFilter}) {
        open(*main);
        QWidget* kept = main->ActiveForm();
        ASSERT_NE(kept, payments);
        childwindows::close(kept);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->mdiArea->activeSubWindow(), payments->parentWidget()) << kept->objectName().toStdString();
        EXPECT_TRUE(main->menus().item(QStringLiteral("mnuModificaModifica"))->isEnabled());
        EXPECT_TRUE(main->menus().item(QStringLiteral("mnuPagamenti"))->isVisible());
    }

    childwindows::close(payments);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), registro->parentWidget());
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuDocumento"))->isVisible());
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuPagamenti"))->isVisible());
}

// A window closing while the main window is not active (a modal window of
// the program closes it) may be followed by no activation: the menus it
// leaves are then those of the window in front, the one a command chosen
// from them acts on (with no child window active, the main window's commands
// take the one in front), not those of the window activated before it.
TEST_F(MenusFollowTheFront, AWindowClosingLeavesTheMenusOfTheWindowCommandsThenActOn)
{
    main->CaricaAnag(QStringLiteral("C"));
    QWidget* parties = main->ActiveForm();
    ASSERT_TRUE(windowkinds::is(parties, WindowKind::frmAnagrafica));
    openRegister();
    QWidget* payments = openPayments();
    // The parties list raised in front without being activated, as the
    // maintenance brings each window forward to ask about it.
    parties->parentWidget()->raise();
    payments->parentWidget()->raise();

    ModMenu::DopoChiusura(payments);
    EXPECT_TRUE(main->menus().item(QStringLiteral("mnuAnagrafica"))->isVisible());
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuDocumento"))->isVisible());
    EXPECT_FALSE(main->menus().item(QStringLiteral("mnuDocumentoCollega"))->isEnabled());
}

// A document window closed hands the activation to the window the user had
// in front before it, not to the next one in the order they were opened.
TEST_F(MenusFollowTheFront, AClosedDocumentGivesTheActivationToTheWindowActiveBeforeIt)
{
    ModApertura::InsertNuovoAnnoNumerazione(2011);
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, STATO_PAG) "
                           "VALUES ('F', 1, '001', 2011, '2011-03-05', 122, 'N')"));
    const long id = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    QWidget* registro = openRegister();
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, id);
    QWidget* stored = main->ActiveForm();
    ASSERT_TRUE(windowkinds::is(stored, WindowKind::FrmDocumento));
    main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
    QWidget* fresh = main->ActiveForm();
    ASSERT_NE(fresh, stored);

    childwindows::close(fresh);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), stored->parentWidget());

    // The register brought forward, then the invoice: closing the invoice
    // gives the register back.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(registro->parentWidget()));
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(stored->parentWidget()));
    childwindows::close(stored);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), registro->parentWidget());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

} // namespace

