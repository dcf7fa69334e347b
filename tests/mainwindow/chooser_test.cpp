// The New/Open chooser: its pages, its year and account lists, and the one
// call each choice makes on the main window, in New mode and in Open mode.

#include "hubsandbox.h"

#include "platform/os/folders.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "platform/widgets/listview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QMainWindow>
#include <QTest>

namespace {

using hub::calls;
using hub::Finestra;

// The main window's side of the choices: each call is written into the log;
// the list openers open a stand-in list, as the real ones do.
class Azioni : public SceltaFileAzioni {
public:
    // The area is held by reference and not owned, so it must outlive this object.
    explicit Azioni(QMdiArea& area) : area_(area) {}

    void ApriDoc(const QString& tipo, const QString& conto, long anno, long id) override
    {
        // The two strings are filled in one call, so a percent marker inside tipo is not taken for
        // conto's place; anno and id then take the lowest markers left, %3 and %4. Type F, account
        // B2, year 2026 and id 0 give "ApriDoc(F,B2,2026,0)".
        calls() << QStringLiteral("ApriDoc(%1,%2,%3,%4)").arg(tipo, conto).arg(anno).arg(id);
    }
    void ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id) override
    {
        calls() << QStringLiteral("ApriDocEntrata(%1,%2,%3,%4)").arg(tipo, conto).arg(anno).arg(id);
    }
    core::BoundQuery ImpostaFiltroGrigliaDoc(const QString& tipo, const QString& conto, long anno) override
    {
        calls() << QStringLiteral("ImpostaFiltroGrigliaDoc(%1,%2,%3)").arg(tipo, conto).arg(anno);
        // The fixed text comes back in the log when the chooser hands this query on, as
        // "ApriGrigliaDoc(SELECT REGISTRO)", so a test sees that the filter's result and not
        // another query reached the register.
        return {QStringLiteral("SELECT REGISTRO"), {}};
    }
    void ApriGrigliaDoc(const core::BoundQuery& query) override
    {
        calls() << QStringLiteral("ApriGrigliaDoc(%1)").arg(query.sql);
    }
    void CaricaAnag(const QString& categoria) override { list(QStringLiteral("CaricaAnag(%1)").arg(categoria), QStringLiteral("frmAnagrafica")); }
    void CaricaArt(const QString& categoria) override { list(QStringLiteral("CaricaArt(%1)").arg(categoria), QStringLiteral("frmArticoli")); }
    void CaricaDescrLib() override { list(QStringLiteral("CaricaDescrLib()"), QStringLiteral("frmDescrLib")); }
    QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) override
    {
        calls() << QStringLiteral("ImpostaFiltroPag(%1,%2,%3,%4)").arg(movimento).arg(scadenzario).arg(anaId).arg(docId);
        return QStringLiteral("SELECT RATE");
    }
    void CaricaPagamenti(const QString& sql) override { calls() << QStringLiteral("CaricaPagamenti(%1)").arg(sql); }
    void CaricaModPag(QWidget*) override { calls() << QStringLiteral("CaricaModPag()"); }
    void CaricaComuni(const QString& paese, const QString& regione, const QString& provincia,
                      const QString& comune) override
    {
        list(QStringLiteral("CaricaComuni(%1,%2,%3,%4)").arg(paese, regione, provincia, comune), QStringLiteral("frmComuni"));
    }
    void CaricaMezPag() override { list(QStringLiteral("CaricaMezPag()"), QStringLiteral("frmMezPag")); }
    void CaricaModalPag() override { list(QStringLiteral("CaricaModalPag()"), QStringLiteral("frmModalPag")); }
    void CaricaConti() override { list(QStringLiteral("CaricaConti()"), QStringLiteral("frmConti")); }
    void CaricaIVA() override { list(QStringLiteral("CaricaIVA()"), QStringLiteral("frmAliquoteIVA")); }
    void CaricaProd(const QString& testo) override { list(QStringLiteral("CaricaProd(%1)").arg(testo), QStringLiteral("frmProdotti")); }
    void CaricaConsegna() override { list(QStringLiteral("CaricaConsegna()"), QStringLiteral("frmConsegne")); }

private:
    // The list opened, tagged by its name as the main window tags it.
    void list(const QString& call, const QString& tag)
    {
        // The call is logged before the window exists, so it stands ahead of anything the chooser
        // then asks of the list. Each window made here logs under the name "lista" whatever list
        // it is, and its tag tells one from another.
        calls() << call;
        auto* window = new Finestra(QStringLiteral("lista"));
        Forms::add(window);
        Forms::setTag(window, tag);
        QMdiSubWindow* frame = area_.addSubWindow(window);
        frame->show();
        area_.setActiveSubWindow(frame);
    }

    QMdiArea& area_;
};

class ChooserTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("programma.mdb")));
        // The clock stands at 10 March 2026, so 2026 is the current year in the expectations
        // whatever day the tests run. TearDown takes this function away again by setting an empty
        // one.
        vb::setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        // The years have different accounts, 001 in 2025 and A1 and B2 in 2026, so a test can tell
        // from the account list alone which year it was filled for.
        for (const char* row : {"(2025, '001')", "(2026, 'A1')", "(2026, 'B2')"})
            execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES ") + QLatin1String(row));
        for (const char* row : {"('001', 2025)", "('A1', 2026)", "('B2', 2026)"})
            execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ") + QLatin1String(row));
        // The main window takes ownership of the area here, which is why the fixture does not
        // delete the raw pointer itself.
        main_.setCentralWidget(area_);
        Forms::add(&main_);
        main_.show();
        calls().clear();
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("Roma");
    }

    void TearDown() override
    {
        // main_ was added to this list in SetUp. It is a member and is destroyed after TearDown,
        // so it must leave the list first, or a dead window would stay registered.
        for (QWidget* window : Forms::loaded())
            Forms::remove(window);
        vb::setClock({});
        calls().clear();
        DatabaseSandbox::TearDown();
    }

    // The mode is a global and is set before the window is built, and the page is set before it is
    // shown, so both are in place for whatever the window does at those moments. With "ins" it is
    // the New chooser, with "vis" or "mod" the Open one.
    std::unique_ptr<FrmSceltaFile> chooser(const QString& mode, const QString& page = {})
    {
        ModGlobali::OperazioneCorrente = mode;
        auto made = std::make_unique<FrmSceltaFile>(azioni_);
        made->setVisTab(page);
        made->show();
        return made;
    }

    // Items count from 1. The selection is made before the click signal is emitted, as a receiver
    // may read the selected item. A text that is not in the list fails the test by name, but FAIL
    // only leaves this function, so the calling test runs on.
    static void pick(widgets::ListView* list, const QString& text)
    {
        for (int i = 1; i <= list->itemCount(); ++i)
            if (list->item(i).text() == text) {
                list->setSelectedItem(&list->item(i));
                emit list->ItemClick(list->item(i));
                return;
            }
        FAIL() << text.toStdString();
    }

    static QStringList items(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    QMainWindow main_;
    QMdiArea* area_ = new QMdiArea;
    // This member is built from *area_ and has to stay below it: members are initialised in the
    // order of their declaration.
    Azioni azioni_{*area_};
};

TEST_F(ChooserTest, EachPageShowsItsListAndTheDocumentsPageItsFields)
{
    struct Case {
        const char* page;
        bool documenti, archivi, tabelle;
    };
    // Besides the three page names, an empty name and an unknown one are tried; both fall to the
    // documents page.
    for (const Case& c : {Case{"arc", false, true, false}, Case{"tab", false, false, true},
                          Case{"doc", true, false, false}, Case{"", true, false, false},
                          Case{"altro", true, false, false}}) {
        SCOPED_TRACE(c.page);
        auto window = chooser(QStringLiteral("vis"), QString::fromLatin1(c.page));
        EXPECT_EQ(!window->LstVwDoc->isHidden(), c.documenti);
        EXPECT_EQ(!window->LstVwArchivi->isHidden(), c.archivi);
        EXPECT_EQ(!window->LstVwTabelle->isHidden(), c.tabelle);
        EXPECT_EQ(!window->cmbConti->isHidden(), c.documenti);
        EXPECT_EQ(!window->cmbAnno->isHidden(), c.documenti);
    }
    EXPECT_EQ(chooser(QStringLiteral("vis"))->LstVwArchivi->itemCount(), 6);
    EXPECT_EQ(chooser(QStringLiteral("vis"))->LstVwTabelle->itemCount(), 7);
}

TEST_F(ChooserTest, NewModeOpensANewDocumentOfTheCurrentYearWithTheChosenAccount)
{
    auto window = chooser(QStringLiteral("ins"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nuovo..."));
    EXPECT_TRUE(window->cmbAnno->isHidden());
    EXPECT_EQ(items(window->cmbConti), (QStringList{"001", "A1", "B2"}));   // every year's accounts
    window->cmbConti->setCurrentIndex(2);
    pick(window->LstVwDoc, QStringLiteral("DDT in entrata"));
    // The trailing "e" marks the incoming kind: "Be" leads to ApriDocEntrata with the bare type B,
    // while Fattura gives F and goes to ApriDoc. The final 0 in the log is the id of a document
    // not yet stored.
    EXPECT_EQ(window->Scelta(), QStringLiteral("Be"));
    window->ScegliDoc();
    pick(window->LstVwDoc, QStringLiteral("Fattura"));
    window->ScegliDoc();
    EXPECT_EQ(calls(), (QStringList{"ApriDocEntrata(B,B2,2026,0)", "ApriDoc(F,B2,2026,0)"}));
}

TEST_F(ChooserTest, OpenModeOpensTheRegisterOfTheTypeAccountAndYear)
{
    for (const char* mode : {"vis", "mod"}) {
        SCOPED_TRACE(mode);
        calls().clear();
        auto window = chooser(QString::fromLatin1(mode));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Apri..."));
        EXPECT_EQ(window->cmbAnno->currentText(), QStringLiteral("2026"));
        EXPECT_EQ(items(window->cmbConti), (QStringList{"A1", "B2"}));
        // Changing the year refills the accounts at once: A1 and B2 give way to 001.
        window->cmbAnno->setCurrentIndex(window->cmbAnno->findText(QStringLiteral("2025")));
        EXPECT_EQ(items(window->cmbConti), QStringList{"001"});
        pick(window->LstVwDoc, QStringLiteral("Nota di credito in entrata"));
        window->ScegliDoc();
        // Here the type keeps its "e", unlike in New mode, and the query returned by the first
        // call is what ApriGrigliaDoc receives.
        EXPECT_EQ(calls(), (QStringList{"ImpostaFiltroGrigliaDoc(Ne,001,2025)", "ApriGrigliaDoc(SELECT REGISTRO)"}));
    }
}

TEST_F(ChooserTest, OpenWithNoYearChosenAsksForOneAndOpensNothing)
{
    // The year list depends on NUMERAZIONE: with that table empty no year is selected, even though
    // CONTI_FATTURAZIONE still holds its rows.
    execute(QStringLiteral("DELETE FROM NUMERAZIONE"));
    auto window = chooser(QStringLiteral("vis"));
    EXPECT_EQ(window->cmbAnno->currentIndex(), -1);
    // The answer is queued before the call, since the message is shown and answered inside
    // ScegliDoc.
    ui.answerMessage(ui::vbOK);
    window->ScegliDoc();
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Selezionare un anno."));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(window->isHidden());
}

TEST_F(ChooserTest, ArchivesAndTablesOpenTheirListAndInNewModeStartANewRecord)
{
    struct Case {
        const char* mode;
        const char* text;
        QStringList expected;
    };
    // In "ins" mode the opening of a list is followed by a new record on it. Two entries differ:
    // Comuni goes through ApriModComuni, and payments call CaricaModPag after the filter's query
    // is loaded. For payments, "uscite" gives movement U with flag 0 and "scadenzario" gives E
    // with flag 1.
    const Case cases[] = {
        {"ins", "Anagrafica", {"CaricaAnag()", "lista.NuovoRecord()"}},
        {"vis", "Anagrafica", {"CaricaAnag()"}},
        {"ins", "Articoli", {"CaricaArt()", "lista.NuovoRecord()"}},
        {"ins", "Pagamenti - uscite", {"ImpostaFiltroPag(U,0,0,0)", "CaricaPagamenti(SELECT RATE)", "CaricaModPag()"}},
        {"vis", "Pagamenti - scadenzario", {"ImpostaFiltroPag(E,1,0,0)", "CaricaPagamenti(SELECT RATE)"}},
        {"ins", "Comuni", {"CaricaComuni(I,LA,RM,Roma)", "lista.ApriModComuni(Comune,ins)"}},
        {"vis", "Conti", {"CaricaConti()"}},
        {"ins", "Modalità di pagamento", {"CaricaModalPag()", "lista.NuovoRecord()"}},
        {"ins", "Prodotti", {"CaricaProd()", "lista.NuovoRecord()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        calls().clear();
        auto window = chooser(QString::fromLatin1(c.mode));
        const QString text = QString::fromUtf8(c.text);
        // The archives list is assumed until the text turns up in the tables list; a text found in
        // neither then fails in pick.
        widgets::ListView* list = window->LstVwArchivi;
        for (int i = 1; i <= window->LstVwTabelle->itemCount(); ++i)
            if (window->LstVwTabelle->item(i).text() == text)
                list = window->LstVwTabelle;
        pick(list, text);
        window->ScegliDoc();
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(ChooserTest, AltWithALetterChangesPageWhereverTheFocusIs)
{
    auto window = chooser(QStringLiteral("vis"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->cmbConti->setFocus();
    QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_FALSE(window->LstVwArchivi->isHidden());
    // With Ctrl held as well the combination is not a page shortcut, so the archives page opened
    // by Alt+R must stay.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_FALSE(window->LstVwArchivi->isHidden());
    QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(window->LstVwTabelle->isHidden());
}

// Enter on a list chooses its item; Escape closes with no action.
TEST_F(ChooserTest, EnterOnAListChoosesAndEscapeCloses)
{
    auto window = chooser(QStringLiteral("ins"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->cmbConti->setCurrentIndex(2);
    pick(window->LstVwDoc, QStringLiteral("Fattura"));
    // The key reaches the list's view, which has the focus.
    QWidget* list = nullptr;
    // The loop keeps the last visible view it meets, as a key sent to a hidden one would prove
    // nothing about the user's Enter.
    for (QAbstractItemView* view : window->LstVwDoc->findChildren<QAbstractItemView*>())
        if (view->isVisible())
            list = view;
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(calls(), (QStringList{"ApriDoc(F,B2,2026,0)"}));
    EXPECT_TRUE(window->isHidden());

    calls().clear();
    window = chooser(QStringLiteral("ins"));
    pick(window->LstVwDoc, QStringLiteral("Fattura"));
    QTest::keyClick(window->LstVwDoc, Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(ChooserTest, WithoutTheIconLibraryTheListsFillWithoutIcons)
{
    os::setResourceFolder(path(QStringLiteral("vuota")));
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    auto window = chooser(QStringLiteral("ins"));
    EXPECT_EQ(ui.shown().first().text, QStringLiteral("Libreria icone non valida."));
    EXPECT_EQ(window->LstVwDoc->itemCount(), 10);
    EXPECT_TRUE(window->LstVwDoc->item(1).smallIcon().isNone());
    // Nothing has been picked, so F is the choice the documents page starts with.
    EXPECT_EQ(window->Scelta(), QStringLiteral("F"));
}

} // namespace
