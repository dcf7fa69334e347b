// The information page, the folder chooser and the database chooser: the
// answers they hand back through Text1, the information page's layout, and
// the folder chooser's creation of a new folder.

#include "support/fixedborder.h"
#include "support/programsandbox.h"
#include "platform/os/folders.h"
#include "platform/os/ini.h"
#include "platform/widgets/filelists.h"
#include "platform/widgets/twips.h"
#include "startup/firstrunpages.h"
#include "startup/frmChangeDir.h"
#include "startup/frmDatabase.h"
#include "startup/frmEntrata.h"
#include "startup/frmInfoSetup.h"
#include "core/inifile.h"
#include "core/mainwindowapi.h"

#include <QKeyEvent>
#include <memory>
#include <QTest>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the start's dialogs as a user would: it presses buttons found by object name, closes
// windows or sends keys, then reads the answer from the dialog itself or from what FirstRunPages
// returns. Boxes and modal windows are answered by the sandbox's scripted ui, so a test queues its
// answers before the action that needs them, and ui.shown() afterwards tells what was asked.
// click() is the shared way to press a button; when no button has the name, its assertion returns
// from click() alone, so the calling test goes on with the failure recorded.
void click(QWidget& window, const char* button)
{
    // The name must match in case too: the dialogs have cmdOk but CmdTrova.
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// ---- Information page --------------------------------------------------------

struct PageAnswerCase {
    const char* name;
    std::function<void(QWidget&)> leave;
    // True when the answer must be exactly "annulla"; when false, any other text passes.
    bool annulla;
};

class InfoPageAnswerTest : public ProgramSandbox, public ::testing::WithParamInterface<PageAnswerCase> {};

TEST_P(InfoPageAnswerTest, OnlyTheCloseBoxAnswersAnnulla)
{
    // Queued first, because the page is both shown and left inside showInfoSetup, with no later
    // moment to act on it.
    ui.answerModal(GetParam().leave);
    FirstRunPages pages;
    const QString answer = pages.showInfoSetup(QStringLiteral("Titolo"), QStringLiteral("Info"), QString());
    EXPECT_EQ(answer == QLatin1String("annulla"), GetParam().annulla) << answer.toStdString();
}

// The closing lambda puts each case's name into the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, InfoPageAnswerTest,
    ::testing::Values(PageAnswerCase{"Avanti", [](QWidget& w) { click(w, "cmdAvanti"); }, false},
                      PageAnswerCase{"CloseBox", [](QWidget& w) { w.close(); }, true},
                      PageAnswerCase{"CloseBoxAfterAvanti",
                                     [](QWidget& w) {
                                         // Leaves the page twice: after Avanti it is shown again
                                         // and closed. The expected "annulla" proves that the last
                                         // way of leaving decides the answer.
                                         click(w, "cmdAvanti");
                                         w.show();
                                         w.close();
                                     },
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoPage, CloseBoxOnlyHidesThePageSoTheAnswerCanBeRead)
{
    frmInfoSetup page;
    page.show();
    // close() gives false because the page refuses the close event and hides itself instead.
    EXPECT_FALSE(page.close());
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.Text1->text(), QStringLiteral("annulla"));
}

// The page shows its own picture, as large as its place: a drawing on the
// left, and under the texts only the band of colours, so that they read well.
class InfoPagePicture : public ProgramSandbox {};

TEST_F(InfoPagePicture, DrawingOnTheLeftAndPlainBandUnderTheTexts)
{
    // Has to come before the page is made: the picture is read straight after construction,
    // without a show.
    readResourcesFromBuild();
    frmInfoSetup page;
    const QImage picture = page.Image1->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    // Equal sizes mean one picture pixel for each pixel of the label, which is what lets a widget
    // offset serve below as a picture column.
    EXPECT_EQ(picture.size(), page.Image1->size());
    // A set keeps a colour once, so its size is the number of different colours left of the texts.
    QSet<QRgb> drawing;
    // The picture column where the texts begin. With Image1 at x 10 and lblInfo at x 150, columns
    // 0 to 139 are the drawing and the band starts at 140.
    const int texts = page.lblInfo->x() - page.Image1->x();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < texts; ++x)
            drawing.insert(picture.pixel(x, y));
        for (int x = texts; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), picture.pixel(texts, y)) << x << ", " << y;
    }
    EXPECT_GT(drawing.size(), 100) << "more than a band of colours";
}

TEST(InfoPage, TextsAreKeptAsGivenAndShownWithLineBreaks)
{
    frmInfoSetup page;
    page.setTitolo(QStringLiteral("Complimenti!\r\nOra è possibile utilizzare Lorvo"));
    // The getter keeps the CR LF pair; only the label's text is turned to a bare line feed.
    EXPECT_EQ(page.Titolo(), QStringLiteral("Complimenti!\r\nOra è possibile utilizzare Lorvo"));
    EXPECT_EQ(page.lblTitolo->text(), QStringLiteral("Complimenti!\nOra è possibile utilizzare Lorvo"));
}

TEST(InfoPage, ReminderStandsUnderTheTitleWithoutInformationText)
{
    frmInfoSetup page;
    page.setTitolo(QStringLiteral("Scegli directory da rete locale"));
    page.setInfo(QString());
    page.setRicorda(QStringLiteral("Suggerimento:"));
    page.show();
    const int gap = widgets::twips(250);
    // QRect::bottom() is the last row inside the title, hence the + 1: a title at y 10 and 20 high
    // has its bottom at 29, and the reminder stands at 30 plus the gap. The empty information
    // takes neither height nor a second gap.
    EXPECT_EQ(page.lblRicorda->y(), page.lblTitolo->geometry().bottom() + 1 + gap);
    EXPECT_EQ(page.lblRicorda->x(), page.lblInfo->x());
}

TEST(InfoPage, LongInformationPushesTheReminderDownByItsHeight)
{
    frmInfoSetup shortPage;
    shortPage.setInfo(QStringLiteral("Una riga."));
    frmInfoSetup longPage;
    longPage.setInfo(QStringLiteral("Una breve procedura ti guiderà ora nelle impostazioni iniziali del programma. ")
                         .repeated(4));
    // Both pages get the same title and reminder, so the information text is the only difference
    // between them.
    for (frmInfoSetup* page : {&shortPage, &longPage}) {
        page->setTitolo(QStringLiteral("Benvenuto in Lorvo!"));
        page->setRicorda(QStringLiteral("Ricorda"));
        page->show();
    }
    const int gap = widgets::twips(250);
    EXPECT_GT(longPage.lblInfo->height(), shortPage.lblInfo->height());
    // With information there are two gaps. For a title bottom of 29, a gap of 16 and information
    // 60 high, the reminder stands at 29 + 1 + 16 + 60 + 16 = 122.
    EXPECT_EQ(longPage.lblRicorda->y(), longPage.lblTitolo->geometry().bottom() + 1 + gap
                                            + longPage.lblInfo->height() + gap);
    EXPECT_EQ(longPage.width(), longPage.Image1->width());
    // The height is fixed: a longer text moves the reminder, not the window's border.
    EXPECT_EQ(longPage.height(), widgets::twips(6000));
}

// ---- Folder chooser ------------------------------------------------------------

class FolderChooserTest : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        // Cleaned because the tests compare this text directly with Dir1's path and with Text1.
        base = QDir::cleanPath(path(QStringLiteral("cartelle")));
        ASSERT_TRUE(QDir().mkpath(base));
        chooser.Dir1->setPath(base);
    }

    QString base;
    // Built with the fixture, so its constructor runs before SetUp; that is why SetUp points Dir1
    // at base afterwards.
    frmChangeDir chooser;
};

TEST_F(FolderChooserTest, OkAnswersTheShownFolderAnnullaAndTheCloseBoxAnEmptyText)
{
    click(chooser, "cmdOk");
    EXPECT_EQ(chooser.Text1->text(), base);
    // Text1 still holds base from the Ok before, so the empty text proves that Annulla clears it.
    click(chooser, "cmdAnnulla");
    EXPECT_EQ(chooser.Text1->text(), QString());

    // A fresh chooser, so that its empty text cannot be left over from Annulla.
    frmChangeDir closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.Text1->text(), QString());
}

TEST_F(FolderChooserTest, NewFolderIsCreatedAndOpened)
{
    ui.answerInput(QStringLiteral("Fatture 2024"));
    click(chooser, "cmdNuova");
    EXPECT_TRUE(QDir(base + QStringLiteral("/Fatture 2024")).exists());
    EXPECT_EQ(chooser.Dir1->path(), base + QStringLiteral("/Fatture 2024"));
}

TEST_F(FolderChooserTest, EmptyNameDoesNothing)
{
    ui.answerInput(QString());
    click(chooser, "cmdNuova");
    EXPECT_TRUE(messages().isEmpty());
    // Without NoDotAndDotDot the list would hold "." and ".." and never be empty.
    EXPECT_TRUE(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(FolderChooserTest, ExistingFolderIsToldAndLeftAlone)
{
    ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("Archivio")));
    ui.answerInput(QStringLiteral("Archivio"));
    ui.answerMessage(ui::vbOK);
    click(chooser, "cmdNuova");
    // Compares the whole list, so exactly one message is allowed. It is an ASSERT because last()
    // below needs a list that is not empty.
    ASSERT_EQ(messages(), QStringList{QStringLiteral("La directory esiste già!")});
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Creazione nuova directory"));
    EXPECT_EQ(chooser.Dir1->path(), base);
}

class ForbiddenNameTest : public FolderChooserTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForbiddenNameTest, NameWithAForbiddenCharacterIsRefusedBeforeAnythingIsCreated)
{
    ui.answerInput(QString::fromUtf8(GetParam()));
    ui.answerMessage(ui::vbOK);
    click(chooser, "cmdNuova");
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Un nome di file non può contenere i seguenti caratteri:\r\n"
                                                     "\\/*?\"<>|")});
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Alert"));
    EXPECT_TRUE(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// One name for each of the eight characters the message lists, placed at the start, in the middle
// or at the end.
INSTANTIATE_TEST_SUITE_P(Characters, ForbiddenNameTest,
                         ::testing::Values("a\\b", "a/b", "a*", "a?", "a\"b", "<a", "a>", "a|b"));

TEST_F(FolderChooserTest, SearchForAWorkingDriveEndsOnTheFirstReadableOne)
{
    chooser.CercaPeriferica();
    // Stops here when no drive is listed, since the next line needs a current one.
    ASSERT_GT(chooser.Drive1->listCount(), 0);
    EXPECT_EQ(chooser.Dir1->path(), QDir::cleanPath(chooser.Drive1->drive()));
}

// ---- Database chooser ----------------------------------------------------------

class DatabaseChooserTest : public ProgramSandbox {
protected:
    // Call it before making a frmDatabase, which has already read the stored path when its
    // constructor ends. A failed write returns only from this helper, not from the test.
    void writeStoredPath(const QString& stored)
    {
        ASSERT_TRUE(os::writeIniValue(ModIni::NomeFileIni(), QStringLiteral("Database"), QStringLiteral("pathdb"),
                                      stored));
    }
    // The slash is part of what is expected: the chooser hands over its initial folder with one at
    // the end, as in "/dati/lorvo/".
    QString programFolder() const { return os::programFolder() + QStringLiteral("/"); }
};

TEST_F(DatabaseChooserTest, WithoutIniFileShowsNessunoAndSearchesTheProgramFolder)
{
    frmDatabase chooser;
    EXPECT_EQ(chooser.txtDirDB->text(), QStringLiteral("nessuno"));
    EXPECT_FALSE(chooser.txtDirDB->isEnabled());
    // An empty file name stands for a cancelled file box; the shown text must then stay as it was.
    ui.answerFile(QString());
    click(chooser, "CmdTrova");
    const auto& request = ui.shown().last();
    EXPECT_EQ(request.title, QStringLiteral("Scegli/Crea database"));
    EXPECT_EQ(request.file.filter, QStringLiteral("Database (*.mdb)| *.mdb|Tutti (*.*)|*.*"));
    EXPECT_EQ(request.file.defaultExtension, QStringLiteral("mdb"));
    // A name that does not exist yet must be accepted, as the box also serves to create a
    // database.
    EXPECT_FALSE(request.file.fileMustExist);
    EXPECT_EQ(request.file.initialFolder, programFolder());
    EXPECT_EQ(chooser.txtDirDB->text(), QStringLiteral("nessuno"));
}

TEST_F(DatabaseChooserTest, StoredDatabaseIsShownAndItsFolderSearched)
{
    writeStoredPath(QStringLiteral("/dati/lorvo/ditta.mdb"));
    frmDatabase chooser;
    EXPECT_EQ(chooser.txtDirDB->text(), QStringLiteral("/dati/lorvo/ditta.mdb"));
    EXPECT_EQ(chooser.CreaStrPathIni(), QStringLiteral("/dati/lorvo/"));
    ui.answerFile(QStringLiteral("/dati/nuovo.mdb"));
    click(chooser, "CmdTrova");
    // The search starts from the folder of the path shown before the click, not from that of the
    // file just chosen.
    EXPECT_EQ(ui.shown().last().file.initialFolder, QStringLiteral("/dati/lorvo/"));
    EXPECT_EQ(chooser.txtDirDB->text(), QStringLiteral("/dati/nuovo.mdb"));
}

TEST_F(DatabaseChooserTest, StoredPathWithoutFolderSearchesTheProgramFolder)
{
    writeStoredPath(QStringLiteral("ditta.mdb"));
    frmDatabase chooser;
    // Without a slash there is no folder part, and the empty result makes the search fall back to
    // the program folder.
    EXPECT_EQ(chooser.CreaStrPathIni(), QString());
    ui.answerFile(QString());
    click(chooser, "CmdTrova");
    EXPECT_EQ(ui.shown().last().file.initialFolder, programFolder());
}

struct ChooserAnswerCase {
    const char* name;
    std::function<void(QWidget&)> leave;
    // Expected Text1. The close box gives "Text1" and not "annulla", so a caller has to test for
    // "ok" to tell a confirmation from a cancel.
    const char* text1;
    const char* txtDirDB;
};

void chooseAndPressOk(QWidget& chooser)
{
    // Sets the path directly instead of pressing CmdTrova, so no file box has to be scripted.
    chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(QStringLiteral("/dati/ditta.mdb"));
    click(chooser, "cmdOk");
}

class DatabaseChooserAnswerTest : public DatabaseChooserTest,
                                  public ::testing::WithParamInterface<ChooserAnswerCase> {};

TEST_P(DatabaseChooserAnswerTest, AnswerTellsOkFromCancel)
{
    ui.answerModal(GetParam().leave);
    FirstRunPages pages;
    const startup::DatabaseChooserAnswer answer = pages.showDatabaseChooser();
    EXPECT_EQ(answer.text1, QString::fromUtf8(GetParam().text1));
    EXPECT_EQ(answer.txtDirDB, QString::fromUtf8(GetParam().txtDirDB));
}

// Ok with no file chosen creates nothing: the chooser stays open and asks
// for a file.
TEST_F(DatabaseChooserTest, OkWithoutAChosenFileAsksForOneAndStaysOpen)
{
    // Both texts count as no file chosen: the word shown when nothing is stored, and a box left
    // empty.
    for (const QString& shown : {QStringLiteral("nessuno"), QString()}) {
        SCOPED_TRACE(shown.toStdString());
        frmDatabase chooser;
        chooser.txtDirDB->setText(shown);
        chooser.show();
        ui.answerMessage(ui::vbOK);
        click(chooser, "cmdOk");
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_NE(chooser.Text1->text(), QStringLiteral("ok"));
        // Guards last(), which must not be called on an empty list.
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().text, QStringLiteral("Scegliere il database con il pulsante \"Seleziona database\"."));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DatabaseChooserAnswerTest,
    ::testing::Values(ChooserAnswerCase{"Ok", chooseAndPressOk, "ok", "/dati/ditta.mdb"},
                      ChooserAnswerCase{"Annulla", [](QWidget& w) { click(w, "cmdAnnulla"); }, "annulla", "nessuno"},
                      ChooserAnswerCase{"CloseBox", [](QWidget& w) { w.close(); }, "Text1", "nessuno"}),
    [](const auto& info) { return std::string(info.param.name); });

// F1 asks the main window for the chooser's help topic.
class HelpRecorder : public core::MainWindowApi {
public:
    void CaricaGuida(long contextId) override { topics << contextId; }
    QList<long> topics;
};

TEST_F(DatabaseChooserTest, F1OpensTheChoosersHelpTopic)
{
    HelpRecorder mainWindow;
    core::setMainWindow(&mainWindow);
    frmDatabase chooser;
    chooser.show();
    // Only the key's release is sent, and to a button rather than the window, so the help must
    // answer on release and from a control inside the chooser.
    QTest::keyRelease(chooser.CmdTrova, Qt::Key_F1);
    // Taken back before mainWindow goes out of scope, or the global pointer would outlive the
    // object.
    core::setMainWindow(nullptr);
    // Comparing the whole list also proves that the topic was asked for just once.
    EXPECT_EQ(mainWindow.topics, QList<long>{1007});
}

// With the keyboard alone: Enter on "Seleziona database" chooses a file,
// Enter again presses Ok; Escape closes as the close box does, a cancel. The
// information page goes on with Enter.
TEST_F(DatabaseChooserTest, EnterChoosesAndConfirmsEscapeCancels)
{
    {
        frmDatabase chooser;
        chooser.show();
        chooser.CmdTrova->setFocus();
        ui.answerFile(QStringLiteral("/dati/ditta.mdb"));
        QTest::keyClick(chooser.CmdTrova, Qt::Key_Return);
        // The second Enter goes wherever the choice left the focus, or to the chooser itself when
        // no control has it, so the test relies on the dialog to lead on to Ok.
        QTest::keyClick(chooser.focusWidget() ? chooser.focusWidget() : &chooser, Qt::Key_Return);
        EXPECT_EQ(chooser.Text1->text(), QStringLiteral("ok"));
        EXPECT_EQ(chooser.txtDirDB->text(), QStringLiteral("/dati/ditta.mdb"));
        EXPECT_FALSE(chooser.isVisible());
    }
    frmDatabase chooser;
    chooser.show();
    QTest::keyClick(&chooser, Qt::Key_Escape);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_NE(chooser.Text1->text(), QStringLiteral("ok"));

    frmInfoSetup page;
    page.show();
    // Sent to the page itself, so Enter has to work without any button being given the focus
    // first.
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_FALSE(page.isVisible());
}

// ---- Every dialog of the start ---------------------------------------------------

struct StartDialogCase {
    const char* name;
    // A maker instead of a window, so that each dialog is built inside its own test, after the
    // sandbox's SetUp, and not along with the list of cases.
    std::function<std::unique_ptr<QWidget>()> make;
};

class StartDialogTest : public ProgramSandbox, public ::testing::WithParamInterface<StartDialogCase> {};

// Each keeps its size and offers the close box only, the login included.
TEST_P(StartDialogTest, KeepsItsSizeWithTheCloseBoxOnly)
{
    const std::unique_ptr<QWidget> window = GetParam().make();
    window->show();
    expectFixedBorder(*window);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StartDialogTest,
    ::testing::Values(StartDialogCase{"frmEntrata", [] { return std::unique_ptr<QWidget>(new frmEntrata); }},
                      StartDialogCase{"frmInfoSetup", [] { return std::unique_ptr<QWidget>(new frmInfoSetup); }},
                      StartDialogCase{"frmDatabase", [] { return std::unique_ptr<QWidget>(new frmDatabase); }},
                      StartDialogCase{"frmChangeDir", [] { return std::unique_ptr<QWidget>(new frmChangeDir); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
