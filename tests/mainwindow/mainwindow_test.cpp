// The main window's life: its caption, its placement kept between runs, the
// windows it keeps and opens by name, the automatic backup and the
// connection at its load and unload, the first-run pages in front of the
// year and letterhead tools, the folder chooser, and the change of database.

#include "core/globals.h"
#include "core/htmlhelp.h"
#include "core/inifile.h"
#include "core/mainwindowapi.h"
#include "core/numberingsetup.h"
#include "core/passwords.h"
#include "core/programconnection.h"
#include "core/query.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "maintenance/backup.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/windowregistry.h"
#include "platform/os/folders.h"
#include "platform/os/ini.h"
#include "platform/os/settings.h"
#include "platform/vb/date.h"
#include "platform/widgets/filelists.h"
#include "startup/firstrunpages.h"
#include "startup/frmEntrata.h"
#include "startup/frmInfoSetup.h"
#include "startup/settingsload.h"
#include "support/databasesandbox.h"
#include "support/seeding.h"
#include "support/testpaths.h"
#include <QLayout>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

// The button is found by its object name, and click() runs its handler before returning. ASSERT_NE
// in a helper leaves only the helper, so when the button is missing the failure is recorded but
// the calling test goes on.
void click(QWidget& window, const char* button)
{
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// A window given to deleteLater dies only when its DeferredDelete event is delivered, and no event
// loop runs between the steps of a test. The null receiver delivers the event to every object
// waiting for it.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindowTest : public DatabaseSandbox {
protected:
    // The sandbox is set up before anything else, since the new database is made inside it.
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        // Only the address of the member is handed over, so it must be taken back before the
        // fixture is destroyed; TearDown does that.
        startup::setFirstRunWindows(&pages_);
        // The main window is only ever loaded on an open database: it reads
        // the automatic backup settings from it.
        openNewDatabase(QStringLiteral("programma.mdb"));
        // Level 3 opens the settings and maintenance tools, so no test is stopped by rights it is
        // not about. Tests that need another level set it themselves.
        ModGlobali::LivelloUtente = 3;
    }

    // The order mirrors SetUp: the main window goes while the first-run pages and the sandbox
    // still exist, and the sandbox goes last.
    void TearDown() override
    {
        // This also runs after tests that have already unloaded the window, so Unload has to
        // accept being called when none is loaded.
        MDIForm1::Unload();
        flushDeletions();
        // The registry is reached through static calls and outlives each fixture. An empty factory
        // counts as none, so a plain window registered by one test is not opened by the next.
        for (const char* name : {"frmDocFiltro", "frmPagFiltro", "frmStampe", "frmNumAnni", "frmIntestazReport"})
            WindowRegistry::registerWindow(QString::fromLatin1(name), {});
        startup::setFirstRunWindows(nullptr);
        DatabaseSandbox::TearDown();
    }

    // A window opened by name, made by a registered factory.
    static void registerTool(const QString& name)
    {
        // The factory sets neither tag nor title. A tag or name that a test later finds on such a
        // window was therefore put there by the code that asked for it by name, not by the
        // factory.
        WindowRegistry::registerWindow(name, [](QWidget* parent) {
            auto* window = new QWidget(parent, Qt::Dialog);
            return window;
        });
    }

    // The expected caption without a user. Tests in which somebody is logged in append " - User: "
    // and the name, so the two forms stay distinct in the checks.
    static QString captionFor(const QString& path)
    {
        return os::exeName() + QStringLiteral(": programma per la gestione dei documenti - Database attivo: ") + path;
    }

    // Must live as long as it is registered with startup, from SetUp to TearDown.
    FirstRunPages pages_;
};

// ---- Caption ---------------------------------------------------------------------

TEST_F(MainWindowTest, CaptionNamesTheDatabaseAndTheUserOnceLoggedIn)
{
    const QString database = ModIni::PathDb;
    MDIForm1& window = MDIForm1::Load();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ModGuida::Guida.hWnd(), &window);
    EXPECT_EQ(window.windowTitle(), captionFor(database));

    ModGlobali::LoginUtente = QStringLiteral("mario");
    // Setting the login name does not touch the caption; the activation handler builds it again.
    // Calling the handler directly keeps the check independent of whether the windowing system
    // gives the window the focus.
    window.MDIForm_Activate();
    EXPECT_EQ(window.windowTitle(), captionFor(database) + QStringLiteral(" - User: mario"));
}

// ---- Placement ---------------------------------------------------------------------

TEST_F(MainWindowTest, FirstLoadIsMaximisedOverTheWholeWorkAreaOfItsScreen)
{
    MDIForm1& window = MDIForm1::Load();
    EXPECT_TRUE(window.isMaximized());
    // Its size before maximising, which a windowing system without a
    // window manager shows as it is.
    EXPECT_EQ(window.normalGeometry(), window.screen()->availableGeometry());
}

TEST_F(MainWindowTest, PlacementIsSavedAtExitAndRestoredAtTheNextLoad)
{
    // The switch that makes the unload write the placement.
    // PlacementIsNotSavedWhenTheSettingsSayNo runs without it and finds nothing stored.
    ModGlobali::SALVA_IMPO_FORM = true;
    MDIForm1& first = MDIForm1::Load();
    // A first load comes up maximised, so the window has to be made normal before a geometry of
    // its own can be given to it and saved.
    first.showNormal();
    first.setGeometry(40, 30, 700, 500);
    // Read back rather than taken from the numbers above, because a windowing system may adjust
    // the requested rectangle.
    const QRect placed = first.geometry();
    MDIForm1::Unload();
    flushDeletions();
    // 0 is the normal state, neither maximised nor minimised, which showNormal left. The second
    // load must honour it instead of maximising as a first load does.
    EXPECT_EQ(os::getSetting(os::exeName(), QStringLiteral("MDIForm1"), QStringLiteral("WindowState")),
              QStringLiteral("0"));

    // The unload closed the connection; the next load is on an open database
    // again, as every load is.
    core::openProgramConnection();
    MDIForm1& second = MDIForm1::Load();
    EXPECT_FALSE(second.isMaximized());
    EXPECT_EQ(second.geometry(), placed);
}

// The client area's picture, drawn to the area's size on a small screen and
// a large one: the lavender lightest at the top left and darkest at the
// bottom right, the sheets of paper paler than what they cover, three of
// them overlapping in the middle. The places are fractions of the area (the
// colours were worked out for an area of 1112 x 747 pixels), so a picture
// repeated instead of drawn to the size shows the wrong colours.
TEST_F(MainWindowTest, ClientAreaShowsItsPictureOfSheetsOnLavenderAtItsOwnSize)
{
    MDIForm1& window = MDIForm1::Load();
    window.show();
    // One window size lies below the 1112 x 747 reference in both directions and the other above
    // it, so the picture has to be both shrunk and enlarged.
    for (const QSize windowSize : {QSize(800, 560), QSize(1900, 1040)}) {
        window.resize(windowSize);
        // A resize reaches the inner widgets through posted layout requests. Without delivering
        // them and activating the layout, the viewport could still have its previous size when it
        // is measured and grabbed.
        QCoreApplication::sendPostedEvents();
        window.layout()->activate();
        const QSize area = window.mdiArea->viewport()->size();
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        const QImage picture = window.mdiArea->viewport()->grab().toImage();
        // grab() answers in device pixels, so this equality needs a device pixel ratio of 1. The
        // colour checks below index the image by the area's size and would be off otherwise.
        ASSERT_EQ(picture.size(), area);
        struct Case {
            const char* where;
            QPointF at;   // in pixels of the area of 1112 x 747
            QColor colour;
        };
        const Case cases[] = {
            {"top left", {0, 0}, QColor(240, 235, 246)},
            {"bottom right", {1111, 746}, QColor(210, 201, 224)},
            {"above the sheets", {300, 100}, QColor(232, 226, 240)},
            {"below the sheets", {600, 700}, QColor(212, 204, 226)},
            {"first sheet alone", {700, 200}, QColor(238, 235, 241)},
            {"three sheets", {800, 400}, QColor(235, 234, 238)},
            {"last sheet alone", {940, 600}, QColor(222, 217, 229)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            // Scales from last pixel to last pixel, so the corners stay corners. In an area 800
            // pixels wide, x 1111 becomes 1111 * 799 / 1111 = 799, the last column, and x 300
            // becomes 215.75, cut to 215. The result can't fall outside the picture.
            const QPoint at(int(c.at.x() * (area.width() - 1) / 1111), int(c.at.y() * (area.height() - 1) / 746));
            const QColor shown = picture.pixelColor(at);
            // A difference of 2 in each channel leaves room for rounding in the gradient and the
            // blending, while remaining smaller than the steps between most of the places
            // compared.
            EXPECT_NEAR(shown.red(), c.colour.red(), 2);
            EXPECT_NEAR(shown.green(), c.colour.green(), 2);
            EXPECT_NEAR(shown.blue(), c.colour.blue(), 2);
        }
        // A part exposed alone (a window moved off it) shows the same pixels
        // as that part of the whole, across the sheets' edges.
        const QRect part(area.width() / 2 + 3, area.height() / 3 - 7, area.width() / 3, area.height() / 2);
        // Painting that took its scale from the exposed rectangle instead of the whole viewport
        // would pass the colour checks above and fail here, since the comparison is exact, pixel
        // by pixel.
        EXPECT_EQ(window.mdiArea->viewport()->grab(part).toImage(), picture.copy(part));
    }
}

TEST_F(MainWindowTest, PlacementIsNotSavedWhenTheSettingsSayNo)
{
    MDIForm1& window = MDIForm1::Load();
    window.showNormal();
    MDIForm1::Unload();
    // A setting that was never written reads as an empty string, so this tells "not saved" from a
    // saved "0".
    EXPECT_EQ(os::getSetting(os::exeName(), QStringLiteral("MDIForm1"), QStringLiteral("WindowState")), QString());
}

// ---- Load and unload ---------------------------------------------------------------------

// The automatic copy due at opening is made by the load, the one due at
// closing by the unload, before the connection closes: either way the copy
// is complete and marked.
TEST_F(MainWindowTest, AutomaticCopyIsMadeAtTheLoadOrAtTheUnloadAsSet)
{
    for (const bool atOpening : {true, false}) {
        SCOPED_TRACE(atOpening ? "at opening" : "at closing");
        // Each round has its own folder and database name, so a copy left by the first round can't
        // satisfy the second.
        const QString folder = makeFolder(atOpening ? QStringLiteral("bck-open") : QStringLiteral("bck-close"));
        openNewDatabase(atOpening ? QStringLiteral("apre.mdb") : QStringLiteral("chiude.mdb"));
        // The fixed day ends up in the name of the copy: on 15 March 2024 apre.mdb is copied to
        // apre-20240315.mdb.
        vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
        // The table is emptied first so that the row inserted next is the only one the settings
        // can be read from.
        testwrites::execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        // Yes and no are stored as -1 and 0. Only APERTURA changes between the rounds: -1 asks for
        // the copy at opening, 0 leaves it to the closing.
        testwrites::execute(
            QStringLiteral("INSERT INTO IMPOSTAZIONI (CREA_BCK_AUTO, APERTURA, UNO_AL_GIORNO) VALUES (-1, %1, -1)")
                .arg(atOpening ? -1 : 0));
        // The destination folder is read from the ini file, not from the settings table, so both
        // have to be in place before the load.
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        const QString copy = folder + (atOpening ? QStringLiteral("/apre-20240315.mdb") : QStringLiteral("/chiude-20240315.mdb"));

        MDIForm1::Load();
        // Checked between load and unload, the only moment at which the two settings differ: the
        // copy is already there when due at opening and still missing when due at closing.
        EXPECT_EQ(QFile::exists(copy), atOpening);
        MDIForm1::Unload();
        flushDeletions();
        EXPECT_TRUE(ModApertura::BckValido(copy));
        EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateClosed);
        EXPECT_EQ(MDIForm1::instance(), nullptr);
        EXPECT_FALSE(core::mainWindowLoaded());
    }
}

TEST_F(MainWindowTest, ExitClosesTheConnection)
{
    openNewDatabase(QStringLiteral("ditta.mdb"));
    MDIForm1& window = MDIForm1::Load();
    // trigger() runs the whole exit before returning. After it the window may be gone or waiting
    // for deletion, so the test asks instance() and no longer uses the reference.
    window.menus().item(QStringLiteral("mnuFileEsci"))->trigger();
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateClosed);
    EXPECT_EQ(MDIForm1::instance(), nullptr);
}

// A child window that refuses to close (an editor whose user chose to keep
// working) keeps the program and its connection open.
class StubbornChild : public QWidget {
protected:
    // An ignored close event makes close() answer false, and that refusal is what the main window
    // has to respect.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(MainWindowTest, ChildThatRefusesToCloseKeepsTheProgramOpen)
{
    openNewDatabase(QStringLiteral("ditta.mdb"));
    MDIForm1& window = MDIForm1::Load();
    // The area wraps the widget in a QMdiSubWindow, which owns it from then on.
    window.mdiArea->addSubWindow(new StubbornChild)->show();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(MDIForm1::instance(), &window);
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
    // Deleting sends no close event, so this gets rid of the child that would otherwise refuse
    // again when TearDown unloads the main window. subWindowList() returns a copy, which makes
    // deleting inside the loop possible.
    for (QMdiSubWindow* child : window.mdiArea->subWindowList())
        delete child;
}

TEST_F(MainWindowTest, KeptWindowsAreLoadedHiddenTaggedAndUnloadedWithTheMainWindow)
{
    for (const char* name : {"frmDocFiltro", "frmPagFiltro", "frmStampe"})
        registerTool(QString::fromLatin1(name));
    MDIForm1& window = MDIForm1::Load();
    // Calling the three accessors is what builds the windows. QPointer turns null when its window
    // is destroyed, which the end of the test relies on; the order must match that of names below.
    QList<QPointer<QWidget>> kept = {window.frmDocFiltro(), window.frmPagFiltro(), window.frmStampe()};
    const QStringList names = {QStringLiteral("frmDocFiltro"), QStringLiteral("frmPagFiltro"),
                               QStringLiteral("frmStampe")};
    for (int i = 0; i < kept.size(); ++i) {
        ASSERT_FALSE(kept[i].isNull()) << names[i].toStdString();
        EXPECT_FALSE(kept[i]->isVisible());
        EXPECT_EQ(Forms::tagOf(kept[i]), names[i]);
    }
    // With only the kept windows loaded no child window is open.
    EXPECT_EQ(ModGlobali::NumFormBase, 4);
    // The base of 4 stands for the main window and the three kept ones, so with exactly these
    // loaded the answer is that no child is open.
    EXPECT_FALSE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase));
    // They go while the main window's unload has not yet closed the connection.
    QList<bool> connectionOpenAtTheirEnd;
    // The slot runs directly inside each window's destructor and records the state of the
    // connection at that instant. It writes to a local list by reference, so the windows have to
    // be destroyed before the test returns, as the unload does.
    for (const auto& window : kept)
        QObject::connect(window, &QObject::destroyed,
                         [&] { connectionOpenAtTheirEnd << (ModGlobali::Connessione.state() == ado::adStateOpen); });
    MDIForm1::Unload();
    // No flushDeletions before this check: the kept windows must be destroyed during the unload
    // itself, since a deferred deletion would come after the connection had closed.
    for (const auto& window : kept)
        EXPECT_TRUE(window.isNull());
    EXPECT_EQ(connectionOpenAtTheirEnd, (QList<bool>{true, true, true}));
}

// The start builds none of them; one first asked for while a child window is
// open counts with the main window, not as a second child.
TEST_F(MainWindowTest, KeptWindowsWaitForTheirFirstUseAndCountWithTheMainWindow)
{
    // frmAltro plays the ordinary child window; the other three are those the main window keeps.
    for (const char* name : {"frmDocFiltro", "frmPagFiltro", "frmStampe", "frmAltro"})
        registerTool(QString::fromLatin1(name));
    MDIForm1& window = MDIForm1::Load();
    for (const char* name : {"frmDocFiltro", "frmPagFiltro", "frmStampe"})
        EXPECT_EQ(Forms::withTag(QString::fromLatin1(name)), nullptr) << name;
    // The one loaded form is the main window. Being below the base of 4 must not be mistaken for
    // an open child, nor the reverse.
    EXPECT_EQ(Forms::loaded().size(), 1);
    EXPECT_FALSE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase));

    QWidget* child = WindowRegistry::create(QStringLiteral("frmAltro"), nullptr);
    // No opening code runs here, so the test enters the child in the list of loaded forms itself
    // and has to take it out again.
    Forms::add(child);
    QWidget* stampe = window.frmStampe();
    ASSERT_NE(stampe, nullptr);
    EXPECT_EQ(window.frmStampe(), stampe) << "built once, then kept";
    // Three forms are loaded now: the main window, the child and frmStampe. That is fewer than the
    // base of 4, so comparing the bare count with the base would miss the child.
    EXPECT_TRUE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase)) << "the child is still open";
    // Removed before it is deleted, so that the list never holds a pointer to a destroyed window.
    Forms::remove(child);
    delete child;
    EXPECT_FALSE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase));
    // TearDown clears only a fixed set of names, and this one is not among them.
    WindowRegistry::registerWindow(QStringLiteral("frmAltro"), {});
}

TEST_F(MainWindowTest, NamedWindowsWithoutAFactoryAreSkipped)
{
    MDIForm1& window = MDIForm1::Load();
    // Done after the load, because the load registers the program's windows and would otherwise
    // put a factory back under this name.
    WindowRegistry::registerWindow(QStringLiteral("frmNumAnni"), {});
    // Only the main window and the three kept windows are loaded: no child
    // window is open.
    ASSERT_NE(window.frmDocFiltro(), nullptr);
    ASSERT_NE(window.frmPagFiltro(), nullptr);
    ASSERT_NE(window.frmStampe(), nullptr);
    EXPECT_EQ(ModGlobali::NumFormBase, 4);
    EXPECT_FALSE(ModDocumenti::FormsLoaded(ModGlobali::NumFormBase));
    // False goes straight to the tool without a first-run page. With no factory there is nothing
    // to open, and the call must return without showing a window or a message.
    window.CaricaNextNumber(false);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The main window tells the windows it opens by name apart by their kind:
// every program window registered under the name of a kind carries that
// kind from its making, before anything shows or tags it.
TEST_F(MainWindowTest, EveryWindowMadeByTheNameOfAKindCarriesThatKind)
{
    MDIForm1::Load();
    int checked = 0;
    for (const QString& name : WindowRegistry::names()) {
        // Names that belong to no kind are passed over; the rule applies only where the name and a
        // kind coincide.
        const std::optional<WindowKind> kind = windowkinds::named(name);
        if (!kind)
            continue;
        // Made without a parent, so the unique_ptr is the only owner and destroys the window at
        // the end of each turn.
        std::unique_ptr<QWidget> window(WindowRegistry::create(name, nullptr));
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_EQ(windowkinds::of(window.get()), kind) << name.toStdString();
        // A window may enter the list of loaded forms while it is being made. It is taken out
        // before the unique_ptr destroys it, so that no dead pointer stays behind.
        Forms::remove(window.get());
        ++checked;
    }
    // Without this count the loop would pass having checked nothing if no registered name matched
    // a kind.
    EXPECT_GT(checked, 0) << "the program's windows are registered by the main window's load";
}

// ---- First-run pages in front of the tools ------------------------------------------------

struct FirstRunStepCase {
    const char* name;
    // The argument chooses the way in: true shows the first-run page before the tool, false opens
    // the tool at once, as the menu does.
    void (MDIForm1::*opener)(bool);
    const char* pageTitle;
    const char* tool;
};

// Each test below runs once for every step of the list, on a main window and database of its own.
class FirstRunStepTest : public MainWindowTest, public ::testing::WithParamInterface<FirstRunStepCase> {};

TEST_P(FirstRunStepTest, PageClosedFromItsCloseBoxSkipsTheTool)
{
    MDIForm1& window = MDIForm1::Load();
    registerTool(QString::fromLatin1(GetParam().tool));
    // Answers are queued before the opener is called, because the opener returns only when its
    // modal windows have finished. Closing the page without pressing its button is the refusal
    // being tested.
    ui.answerModal([](QWidget& page) { page.close(); });
    (window.*GetParam().opener)(true);
    // A second entry would be the tool, opened although the page was dismissed. The assertion also
    // guards last() below, which needs a non-empty list.
    ASSERT_EQ(modalWindows(), QStringList{QStringLiteral("frmInfoSetup")});
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Informazioni"));
}

TEST_P(FirstRunStepTest, AvantiLeadsToTheTool)
{
    MDIForm1& window = MDIForm1::Load();
    registerTool(QString::fromLatin1(GetParam().tool));
    QString title;
    // The cast holds because the first-run page is the first modal window of this path. The title
    // has to be read here, while the page still exists.
    ui.answerModal([&](QWidget& page) {
        title = static_cast<frmInfoSetup&>(page).Titolo();
        click(page, "cmdAvanti");
    });
    // The second answer, with no action of its own, is for the tool that follows the page.
    ui.answerModal();
    (window.*GetParam().opener)(true);
    EXPECT_EQ(modalWindows(), (QStringList{QStringLiteral("frmInfoSetup"), QString::fromLatin1(GetParam().tool)}));
    EXPECT_EQ(title, QString::fromUtf8(GetParam().pageTitle));
}

TEST_P(FirstRunStepTest, FromTheMenuTheToolOpensWithoutPage)
{
    MDIForm1& window = MDIForm1::Load();
    registerTool(QString::fromLatin1(GetParam().tool));
    // One answer only, for the tool: a page appearing first would take it and show up in the list
    // checked below.
    ui.answerModal();
    (window.*GetParam().opener)(false);
    EXPECT_EQ(modalWindows(), QStringList{QString::fromLatin1(GetParam().tool)});
}

// The name given to each case becomes the end of the test's name, as in
// Steps/FirstRunStepTest.AvantiLeadsToTheTool/Anno, so it must be unique and made of plain letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Steps, FirstRunStepTest,
    ::testing::Values(
        FirstRunStepCase{"Anno", &MDIForm1::CaricaNextNumber, "Crea anno contabile", "frmNumAnni"},
        FirstRunStepCase{"Intestazione", &MDIForm1::CaricaIntestazione, "Intestazione dei documenti",
                         "frmIntestazReport"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, YearPageNamesTheCurrentYear)
{
    // With the day fixed in 2024 the year in the expected text can be written out, whatever year
    // the test runs in.
    vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
    MDIForm1& window = MDIForm1::Load();
    QString info;
    ui.answerModal([&](QWidget& page) {
        info = static_cast<frmInfoSetup&>(page).Info();
        page.close();
    });
    window.CaricaNextNumber(true);
    // An empty clock takes the fixed one away again. It comes before the check, so it happens
    // whatever the outcome.
    vb::setClock({});
    EXPECT_TRUE(info.startsWith(QStringLiteral("E' stato creato l'anno contabile 2024.\r\nNella prossima finestra")))
        << info.toStdString();
}

// ---- Settings and maintenance by user level -----------------------------------------------

struct LevelCase {
    long level;
    bool opens;
};

class ToolLevelTest : public MainWindowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ToolLevelTest, SettingsAndMaintenanceAreForUsersWhoMayChangeData)
{
    // The two windows read the year's numbering and the settings, as after the start.
    ModApertura::ModDatabase();
    // Loaded before the user level is set below, so that the level of the case is the one in force
    // when the menu items are triggered.
    ModApertura::CaricaGlobali();
    MDIForm1& window = MDIForm1::Load();
    ModGlobali::LivelloUtente = GetParam().level;
    // Two answers, one for each window. For a level that opens nothing none are queued, as they
    // would be left without a window to use them.
    if (GetParam().opens) {
        ui.answerModal();
        ui.answerModal();
    }
    window.menus().item(QStringLiteral("mnuStrumentiImpostazioni"))->trigger();
    window.menus().item(QStringLiteral("mnuStrumentiManutenzione"))->trigger();
    const QStringList expected = GetParam().opens
                                     ? QStringList{QStringLiteral("frmImpostazioni"), QStringLiteral("frmUtilityDb")}
                                     : QStringList{};
    EXPECT_EQ(modalWindows(), expected);
}

// Level 1 is refused and level 2 is the lowest one let in, so the first two cases sit on either
// side of the boundary.
INSTANTIATE_TEST_SUITE_P(Levels, ToolLevelTest,
                         ::testing::Values(LevelCase{1, false}, LevelCase{2, true}, LevelCase{3, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- Letterhead ----------------------------------------------------------------------------

TEST_F(MainWindowTest, TheLetterheadMenuItemEditsTheStoredLetterhead)
{
    execute(QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID) VALUES ('Rossi s.r.l.', 0)"));
    MDIForm1& window = MDIForm1::Load();
    QString shown;
    ui.answerModal([&](QWidget& letterhead) {
        // The assertion below leaves only this lambda; the checks after the trigger then fail as
        // well, since nothing was typed or saved.
        auto* company = letterhead.findChild<QLineEdit*>(QStringLiteral("txtSocieta"));
        ASSERT_NE(company, nullptr);
        // Read before the new text is set, to prove that the window was filled from the stored
        // row.
        shown = company->text();
        company->setText(QStringLiteral("Bianchi S.p.A."));
        click(letterhead, "cmdOk");
    });
    window.menus().item(QStringLiteral("mnuStrumentiIntestazione"))->trigger();
    EXPECT_EQ(modalWindows(), QStringList{QStringLiteral("frmIntestazReport")});
    EXPECT_EQ(shown, QStringLiteral("Rossi s.r.l."));
    // Asks the database rather than the window, so the test fails if the button closes the window
    // without saving.
    EXPECT_EQ(core::valueBound(QStringLiteral("SELECT SOCIETA FROM INTESTAZIONE"), {}).toString(),
              QStringLiteral("Bianchi S.p.A."));
}

// ---- Folder chooser ---------------------------------------------------------------------

TEST_F(MainWindowTest, FolderChooserAnswersTheChosenFolderOrNothing)
{
    // Cleaned so that it has the same form as the folder the chooser answers; a difference in
    // separators alone would fail the comparison.
    const QString folder = QDir::cleanPath(path(QStringLiteral("allegati")));
    ASSERT_TRUE(QDir().mkpath(folder));
    MDIForm1& window = MDIForm1::Load();

    ui.answerModal([](QWidget& chooser) { click(chooser, "cmdOk"); });
    EXPECT_EQ(window.CaricaChangeDir(folder, folder), folder);
    // Cancelling and closing from the close box must give the same empty answer, even though the
    // folder passed in exists and was already selected.
    ui.answerModal([](QWidget& chooser) { click(chooser, "cmdAnnulla"); });
    EXPECT_EQ(window.CaricaChangeDir(folder, folder), QString());
    ui.answerModal([](QWidget& chooser) { chooser.close(); });
    EXPECT_EQ(window.CaricaChangeDir(folder, folder), QString());
}

TEST_F(MainWindowTest, FolderChooserOnAMissingFolderOpensOnTheProgramFolder)
{
    MDIForm1& window = MDIForm1::Load();
    ui.answerModal([](QWidget& chooser) { click(chooser, "cmdOk"); });
    // Neither level of this path is created, so the chooser can't settle on a parent folder made
    // by the test.
    const QString missing = path(QStringLiteral("non/esiste"));
    EXPECT_EQ(window.CaricaChangeDir(missing, missing), QDir::cleanPath(os::programFolder()));
}

// ---- Change of database ---------------------------------------------------------------------

TEST_F(MainWindowTest, CancelledChangeKeepsTheOpenDatabase)
{
    const QString current = openNewDatabase(QStringLiteral("ditta.mdb"));
    MDIForm1& window = MDIForm1::Load();
    ui.answerModal([](QWidget& chooser) { click(chooser, "cmdAnnulla"); });
    // The cancelled choice still ends in a message, which needs an answer of its own after the
    // chooser's.
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Database non modificato.")});
    // The path, the connection and the caption are checked separately, because a change abandoned
    // halfway could leave them disagreeing.
    EXPECT_EQ(ModIni::PathDb, current);
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
    EXPECT_EQ(window.windowTitle(), captionFor(current));
}

TEST_F(MainWindowTest, ChangeToAnotherDatabaseReopensTheConnectionOnIt)
{
    openNewDatabase(QStringLiteral("ditta.mdb"));
    const QString other = path(QStringLiteral("altra.mdb"));
    ASSERT_TRUE(QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), other));
    // QFile::copy carries the permissions of the source over to the copy. The owner's write
    // permission is set explicitly so that the copy can be opened for writing even when the
    // template is read-only.
    QFile(other).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    MDIForm1& window = MDIForm1::Load();

    ui.answerModal([&](QWidget& chooser) {
        chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(other);
        click(chooser, "cmdOk");
    });
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Operazione effettuata.")});
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Cambia database"));
    EXPECT_EQ(ModIni::PathDb, other);
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
    // The connection string is checked apart from the path, since an open connection alone could
    // still be the one to the old database.
    EXPECT_EQ(ado::dataSourceOf(ModGlobali::Connessione.connectionString()), other);
    EXPECT_EQ(window.windowTitle(), captionFor(other));
    // The choice must also reach the ini file, which keeps the path beyond this run.
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), ModIni::NomeFileIni()),
              other);
}

// A database beside the open one, with one user of level 1 when withUser.
QString anotherDatabase(DatabaseSandbox& sandbox, const QString& name, bool withUser)
{
    const QString other = sandbox.path(name);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns one.
    EXPECT_TRUE(QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), other));
    QFile(other).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The password is stored as its hash, so typing Segreta1 in the login window matches this row.
    // The row is written directly to the new file, as the program's own connection is on another
    // database.
    if (withUser)
        rawsql::Database(other).exec(qPrintable(QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES "
                                                               "('anna', '%1', 1)")
                                                    .arg(ModLogin::HashPassword(QStringLiteral("Segreta1")))));
    return other;
}

class DatabaseChangeTest : public MainWindowTest {
protected:
    void choose(const QString& file)
    {
        // The path is captured by value: the lambda runs when the chooser opens, long after choose
        // has returned, and a reference to its argument could be dangling by then.
        ui.answerModal([file](QWidget& chooser) {
            chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(file);
            click(chooser, "cmdOk");
        });
    }
    void login(const QString& name, const QString& password)
    {
        // Copies both strings for the same reason as choose. The cast requires that the next modal
        // window really is the login, so the answers must be queued in the order the windows
        // appear.
        ui.answerModal([=](QWidget& window) {
            auto& dialog = static_cast<frmEntrata&>(window);
            dialog.txtLogin->setText(name);
            dialog.txtPassword->setText(password);
            dialog.cmdOk->click();
        });
    }
};

TEST_F(DatabaseChangeTest, AChildWindowThatStaysOpenCancelsTheChange)
{
    class Keeps : public QWidget {
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    const QString current = ModIni::PathDb;
    MDIForm1& window = MDIForm1::Load();
    auto* child = new Keeps;
    child->setWindowTitle(QStringLiteral("Fattura"));
    window.mdiArea->addSubWindow(child)->show();
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    // No modal window at all: the refusal of the child comes before the chooser is offered.
    EXPECT_TRUE(modalWindows().isEmpty());
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Cambia database"));
    // The message quotes the title of the window that stayed open, so the user can tell which one
    // to deal with.
    EXPECT_TRUE(ui.shown().last().text.contains(QStringLiteral("\"Fattura\"")));
    EXPECT_EQ(ModIni::PathDb, current);
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
    // Takes the widget out of its frame before deleting it. A close event sent to the area's
    // windows no longer reaches it, and TearDown can unload the main window.
    window.mdiArea->removeSubWindow(child);
    delete child;
}

TEST_F(DatabaseChangeTest, TheUserLogsInOnTheNewDatabaseEvenAfterADatabaseWasCreated)
{
    for (const bool createdBefore : {false, true}) {
        SCOPED_TRACE(createdBefore);
        const QString other = anotherDatabase(*this, createdBefore ? QStringLiteral("b.mdb") : QStringLiteral("a.mdb"),
                                              true);
        // True is what an earlier creation in the same run would leave behind. It must not make an
        // existing database look new and bring up the first-run pages instead of the login.
        ModIni::NuovoDb = createdBefore;
        // Starts with another user at the highest level, so that the checks below can only pass if
        // both the name and the level were replaced by those of the new database.
        ModGlobali::LoginUtente = QStringLiteral("capo");
        ModGlobali::LivelloUtente = 3;
        MDIForm1& window = MDIForm1::Load();
        // The list of modal windows keeps growing over both rounds, so only the difference counts
        // for this one.
        const qsizetype before = modalWindows().size();
        choose(other);
        ui.answerMessage(ui::vbOK);
        login(QStringLiteral("anna"), QStringLiteral("Segreta1"));
        window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();

        EXPECT_EQ(modalWindows().size() - before, 2) << "the chooser and the login, no first-run page";
        EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("anna"));
        EXPECT_EQ(ModGlobali::LivelloUtente, 1);
        EXPECT_FALSE(ModIni::NuovoDb);
        EXPECT_EQ(window.windowTitle(), captionFor(other) + QStringLiteral(" - User: anna"));
        MDIForm1::Unload();
        flushDeletions();
        // The unload closed the connection, and a main window is loaded only on an open database.
        // PathDb now names the database chosen in this round.
        openDatabase(ModIni::PathDb);
    }
}

// A database made from the template during the change gets its first-run
// pages once; the next change in the same run is an ordinary one: the login,
// no first-run page.
TEST_F(DatabaseChangeTest, AfterADatabaseWasCreatedInTheRunTheNextChangeAsksTheLoginOnly)
{
    // The quote, percent, underscore and bracket have special meanings in SQL text and patterns. A
    // path inserted in a statement or a pattern without care would break on them.
    const QString created = path(QStringLiteral("nuova '%_[.mdb"));
    const QString other = anotherDatabase(*this, QStringLiteral("altra.mdb"), true);
    MDIForm1& window = MDIForm1::Load();
    // Filled by the queued answers while the menu item runs, so it must outlive the trigger.
    QStringList pages;
    const auto passPage = [&] {
        ui.answerModal([&](QWidget& page) { pages << static_cast<frmInfoSetup&>(page).Titolo(); });
    };

    // The answers follow the order of the path: the chooser, the question whether to create the
    // file, the confirmation, then page, years window, page, letterhead window and last page.
    choose(created);
    ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"
    ui.answerMessage(ui::vbOK);    // "Operazione effettuata."
    passPage();
    ui.answerModal();              // the years window
    passPage();
    ui.answerModal();   // the letterhead window, closed as it opened
    passPage();
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    EXPECT_EQ(ModIni::PathDb, created);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Crea anno contabile"), QStringLiteral("Intestazione dei documenti"),
                                  QStringLiteral("Complimenti!\r\nOra è possibile utilizzare Lorvo")}));
    // Cleared once the setup is over; left set, it would make the next change in this run behave
    // like another creation.
    EXPECT_FALSE(ModIni::NuovoDb);

    const qsizetype before = modalWindows().size();
    choose(other);
    ui.answerMessage(ui::vbOK);
    login(QStringLiteral("anna"), QStringLiteral("Segreta1"));
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    // mid(before) leaves out the windows of the first change, so the list shows that the second
    // one consisted of the chooser and the login alone.
    EXPECT_EQ(modalWindows().mid(before), (QStringList{QStringLiteral("frmDatabase"), QStringLiteral("frmEntrata")}));
    EXPECT_EQ(pages.size(), 3) << "no first-run page again";
    EXPECT_EQ(ModGlobali::LoginUtente, QStringLiteral("anna"));
    EXPECT_EQ(window.windowTitle(), captionFor(other) + QStringLiteral(" - User: anna"));
}

// The caption names the database the windows work on: the old one while the
// chooser is open, the new one from the moment it is open, through a new
// database's setup pages and another one's login, which names no user yet.
TEST_F(DatabaseChangeTest, TheCaptionNamesTheNewDatabaseFromTheMomentItIsOpen)
{
    const QString first = ModIni::PathDb;
    const QString created = path(QStringLiteral("nuova.mdb"));
    const QString other = anotherDatabase(*this, QStringLiteral("altra.mdb"), true);
    ModGlobali::LoginUtente = QStringLiteral("capo");
    MDIForm1& window = MDIForm1::Load();
    QStringList seen;   // "<the window shown>: <the caption then>"
    // A first-run page is identified by the first line of its title, other windows by their object
    // name. "Complimenti!\r\nOra ..." is cut at the carriage return and gives "Complimenti!".
    const auto see = [&](QWidget& shown) {
        const auto* page = qobject_cast<frmInfoSetup*>(&shown);
        seen << (page ? page->Titolo().section(QLatin1Char('\r'), 0, 0) : shown.objectName()) + QStringLiteral(": ")
                    + window.windowTitle();
    };
    ui.answerModal([&](QWidget& chooser) {
        // Recorded before the button is pressed, while the old database is still the open one.
        see(chooser);
        chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(created);
        click(chooser, "cmdOk");
    });
    ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"
    ui.answerMessage(ui::vbOK);    // "Operazione effettuata."
    for (int shown = 0; shown < 5; ++shown)   // three pages, the years and the letterhead
        ui.answerModal(see);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    // The user disappears together with the old database: from the first setup page on, the
    // caption has the new path and no " - User: " part.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmDatabase: ") + captionFor(first) + QStringLiteral(" - User: capo"),
                                 QStringLiteral("Crea anno contabile: ") + captionFor(created),
                                 QStringLiteral("frmNumAnni: ") + captionFor(created),
                                 QStringLiteral("Intestazione dei documenti: ") + captionFor(created),
                                 QStringLiteral("frmIntestazReport: ") + captionFor(created),
                                 QStringLiteral("Complimenti!: ") + captionFor(created)}));

    seen.clear();
    choose(other);
    ui.answerMessage(ui::vbOK);
    ui.answerModal([&](QWidget& dialog) {
        // Recorded before the name is typed, so the caption has the new path but no user yet. The
        // user is added only after the login succeeds, which the last check confirms.
        see(dialog);
        static_cast<frmEntrata&>(dialog).txtLogin->setText(QStringLiteral("anna"));
        static_cast<frmEntrata&>(dialog).txtPassword->setText(QStringLiteral("Segreta1"));
        static_cast<frmEntrata&>(dialog).cmdOk->click();
    });
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmEntrata: ") + captionFor(other)});
    EXPECT_EQ(window.windowTitle(), captionFor(other) + QStringLiteral(" - User: anna"));
}

TEST_F(DatabaseChangeTest, ADatabaseWithoutUsersLetsInWithoutThePreviousUser)
{
    const QString other = anotherDatabase(*this, QStringLiteral("vuoto.mdb"), false);
    ModGlobali::LoginUtente = QStringLiteral("capo");
    // Set to the lowest level used here, so that the 3 expected below can't be a leftover of
    // SetUp.
    ModGlobali::LivelloUtente = 1;
    MDIForm1& window = MDIForm1::Load();
    choose(other);
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    EXPECT_TRUE(ModGlobali::LoginUtente.isEmpty());
    EXPECT_EQ(ModGlobali::LivelloUtente, 3) << "every right, as at the start";
    EXPECT_EQ(window.windowTitle(), captionFor(other));
}

// A backup copy opened as the database (the shop moved to another computer)
// is the user's work from then on: back on the first database, a backup into
// the same folder that keeps one copy deletes the old copies, never the file
// worked in.
TEST_F(DatabaseChangeTest, ACopyWorkedInAsTheDatabaseOutlivesTheCleanUpOfOldCopies)
{
    const QString first = ModIni::PathDb;
    const QString folder = makeFolder(QStringLiteral("copie"));
    const QString worked = folder + QStringLiteral("/programma-20240301.mdb");
    const QString old = folder + QStringLiteral("/programma-20240302.mdb");
    // The day is moved between the two copies so that it agrees with the date in each file name,
    // and the copies have a clear order of age.
    vb::setClock([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0)); });
    ASSERT_TRUE(ModApertura::CreaCopia(worked));
    vb::setClock([] { return QDateTime(QDate(2024, 3, 2), QTime(10, 0)); });
    ASSERT_TRUE(ModApertura::CreaCopia(old));
    MDIForm1& window = MDIForm1::Load();

    choose(worked);
    // Choosing a file that is a backup copy brings a question first; yes goes on with the change
    // and the confirmation follows.
    ui.answerMessage(ui::vbYes);   // to work in the copy
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    ASSERT_EQ(ModIni::PathDb, worked);
    // The connection is on the copy at this point, so the row goes there and not into the first
    // database. Finding it again at the end proves that the file was neither deleted nor replaced.
    execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('fattura del lunedì')"));
    choose(first);
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    ASSERT_EQ(ModIni::PathDb, first);

    // Switched on only now, so that making the first two copies deleted nothing. With one copy to
    // keep, the copy of 5 March is the one that stays.
    ModGlobali::PULIZIABCK = true;
    ModGlobali::NBCK = 1;
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    ASSERT_TRUE(ModApertura::CreaCopia(folder + QStringLiteral("/programma-20240305.mdb")));

    // Of the copies of 1, 2 and 5 March, the second is deleted as old. The first is older still
    // and survives only because it was worked in.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("programma-20240301.mdb"), QStringLiteral("programma-20240305.mdb")}));
    EXPECT_EQ(rowsOf(worked, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringLiteral("fattura del lunedì"));
    EXPECT_EQ(rowsOf(worked, QStringLiteral("SELECT Narb FROM Narb")), QStringLiteral("Narb"));
    // The first message is the question about the backup copy, checked by itself below; the other
    // two confirm the two changes.
    EXPECT_EQ(messages().mid(1), (QStringList{QStringLiteral("Operazione effettuata."), QStringLiteral("Operazione effettuata.")}));
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Il file \"") + worked
                                              + QStringLiteral("\" è una copia di backup.")));
}

TEST_F(MainWindowTest, ConfirmedChoiceClosesTheChildWindowsEvenWhenTheFileIsRefused)
{
    const QString current = openNewDatabase(QStringLiteral("ditta.mdb"));
    const QString notADatabase = path(QStringLiteral("note.mdb"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("non è un database\n");
    text.close();
    ModGlobali::NumFormBase = 1;
    MDIForm1& window = MDIForm1::Load();
    // The change may delete the frames as well as hide them, and QPointer lets the check below
    // tell either outcome without touching a destroyed window.
    QList<QPointer<QMdiSubWindow>> children;
    for (int i = 0; i < 2; ++i) {
        auto* child = new QWidget;
        Forms::add(child);
        children << window.mdiArea->addSubWindow(child);
        children.last()->show();
    }

    // The text file is refused after the choice is confirmed, and the chooser then comes back.
    // That is why a second chooser answer and a second message are queued; cancelling there ends
    // the attempt.
    ui.answerModal([&](QWidget& chooser) {
        chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(notADatabase);
        click(chooser, "cmdOk");
    });
    ui.answerMessage(ui::vbOK);
    ui.answerModal([](QWidget& chooser) { click(chooser, "cmdAnnulla"); });
    ui.answerMessage(ui::vbOK);
    window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    ModGlobali::NumFormBase = 0;

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Impossibile aprire il file. Database non modificato."),
                                       QStringLiteral("Database non modificato.")}));
    for (const auto& child : children)
        EXPECT_TRUE(child.isNull() || child->isHidden());
    // The refused file must leave the path as it was, although the child windows have already been
    // closed for the change.
    EXPECT_EQ(ModIni::PathDb, current);
}

} // namespace
