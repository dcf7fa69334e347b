/*
 * Checks how toolbar icons get from the library's folders into an image list and onto a toolbar.
 * The class wanted is passed through two shared variables, IconSize and IconDepth, which must be
 * set before each GetIconsFromLibrary call; the call then fills the list and binds the toolbar to
 * it. One fixture works on the program's own library, the other on a few images it writes itself,
 * so that order, duplicates, sharing and missing folders can be told apart.
 */
#include "core/icons.h"

#include "support/programsandbox.h"

#include "platform/os/folders.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Size and depth together name a folder of the library: 32 and 16 stand for "32x16".
struct ClassLoad {
    short size;
    short depth;
};

// The loads are run in the order given into one list; the keys are written as bare numbers and may
// come from any of those loads.
struct CallerCase {
    const char* caller;
    QList<ClassLoad> loads;
    QList<int> keys;
};

// A key that raises vb::Error and a key with an empty picture both count as not held, so the
// caller can report the key and go on with the next.
bool holds(const widgets::ImageList& il, const QString& key)
{
    try {
        return !il.item(key).picture().isNull();
    } catch (const vb::Error&) {
        return false;
    }
}

// The program's own icon library holds every icon its windows ask for, in
// the classes they load.
class ProgramLibrary : public ResourcesSandbox, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(ProgramLibrary, HoldsEveryKeyACallerAsksFor)
{
    const CallerCase& c = GetParam();
    widgets::ImageList il;
    widgets::Toolbar tb;
    // Only the first load clears. With {32, 4} and then {16, 4}, the second adds its icons to
    // those of the first, and the keys are looked up in both together.
    bool clear = true;
    for (const ClassLoad& load : c.loads) {
        modEnumResIcons::IconSize = load.size;
        modEnumResIcons::IconDepth = load.depth;
        ModToolBar::GetIconsFromLibrary(&il, &tb, clear);
        clear = false;
    }
    for (int number : c.keys) {
        // The list's keys are the number with a hash before it: 17 is looked up as "#17".
        const QString key = QStringLiteral("#") + QString::number(number);
        EXPECT_TRUE(holds(il, key)) << c.caller << " " << key.toStdString();
    }
    EXPECT_EQ(tb.imageList(), &il);
}

INSTANTIATE_TEST_SUITE_P(Callers, ProgramLibrary, ::testing::Values(
    CallerCase{"main toolbar", {{32, 4}, {32, 16}},
               {1, 2, 4, 18, 20, 24, 26, 31, 34, 41, 50, 52, 61, 73, 75, 79, 84, 87, 89, 90}},
    CallerCase{"FrmSceltaFile", {{32, 4}, {32, 16}}, {1, 4, 20, 24, 26, 43, 45, 47, 49, 52, 79, 84}},
    CallerCase{"frmModAnag", {{32, 4}}, {17, 33, 59}},
    CallerCase{"frmGrigliaDoc", {{32, 4}, {16, 4}}, {22, 36, 38, 56, 63, 93}},
    CallerCase{"FrmDocumento", {{24, 16}}, {91, 92, 94, 95}},
    CallerCase{"frmIntestazReport", {{16, 4}, {16, 16}}, {19, 40, 60, 83}},
    CallerCase{"list toolbars", {{16, 4}}, {13, 15, 19, 29, 30, 35, 40, 53, 55, 71, 74}}));

// Run once and without a parameter, although the fixture can take one: GetParam must not be called
// here.
TEST_F(ProgramLibrary, EachIconHasTheSizeOfItsClass)
{
    for (const auto& [size, depth] : {std::pair<short, short>{16, 4}, {24, 16}, {32, 4}, {32, 16}}) {
        widgets::ImageList il;
        widgets::Toolbar tb;
        modEnumResIcons::IconSize = size;
        modEnumResIcons::IconDepth = depth;
        ModToolBar::GetIconsFromLibrary(&il, &tb, true);
        // Stops at an empty class, for which the loop below would pass without checking a thing.
        // The list counts its items from 1.
        ASSERT_GT(il.count(), 0) << size << "x" << depth;
        for (int i = 1; i <= il.count(); ++i)
            EXPECT_EQ(modEnumResIcons::GetPictureRes(il.item(i).key(), size, depth).size(), QSize(size, size));
    }
}

TEST_F(ProgramLibrary, ThePaymentPicturesComeFromTheProgramsResources)
{
    EXPECT_EQ(ModFileRes::LoadResPicture(96, QStringLiteral("CUSTOM")).size(), QSize(48, 32));
    for (int id = 97; id <= 107; ++id)
        EXPECT_EQ(ModFileRes::LoadResPicture(id, QStringLiteral("CUSTOM")).size(), QSize(48, 48)) << id;

    // Number 200 has no picture: one message naming the procedure comes up, and the caller gets a
    // null picture back.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModFileRes::LoadResPicture(200, QStringLiteral("CUSTOM")).isNull());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("ModFileRes_LoadResPicture")));
}

// A small library of the test's own, to see how a load picks icons.
class IconLoading : public ProgramSandbox {
protected:
    // The icons are written as 12, 5, 3 on purpose: neither the order of writing nor that of text,
    // where "12" stands before "3", gives the numeric order the tests expect.
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        os::setResourceFolder(path(QStringLiteral("share")));
        for (int n : {12, 5, 3})
            icon(QStringLiteral("32x4"), QString::number(n), 32);
        icon(QStringLiteral("32x4"), QStringLiteral("7"), 16);      // not of the class
        icon(QStringLiteral("32x4"), QStringLiteral("nome"), 32);   // named by text
        icon(QStringLiteral("32x16"), QStringLiteral("8"), 32);
    }
    // The resource folder is set through a free function and outlives the fixture, so it is
    // emptied here before the sandbox goes.
    void TearDown() override
    {
        os::setResourceFolder({});
        ProgramSandbox::TearDown();
    }

    // Class "32x4", name "12" becomes share/icons/32x4/12.png. The size is passed apart from the
    // class, so that an image can be made that does not fit its folder.
    void icon(const QString& cls, const QString& name, int size)
    {
        const QString folder = path(QStringLiteral("share/icons/") + cls);
        QDir().mkpath(folder);
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    void load(short size, short depth, bool clear)
    {
        modEnumResIcons::IconSize = size;
        modEnumResIcons::IconDepth = depth;
        ModToolBar::GetIconsFromLibrary(&il, &tb, clear);
    }

    QStringList keys() const
    {
        QStringList list;
        for (int i = 1; i <= il.count(); ++i)
            list << il.item(i).key();
        return list;
    }

    // The toolbar keeps a pointer to the list; declared after it, the toolbar is destroyed first.
    widgets::ImageList il;
    widgets::Toolbar tb;
};

// Of the five files in 32x4 two are passed over: 7, which is 16 pixels wide, and "nome", which is
// no number. The second load puts #8 behind #12: numbers are sorted within a load, not across the
// whole list.
TEST_F(IconLoading, TakesTheNumberedIconsOfOneClassInOrder)
{
    load(32, 4, true);
    EXPECT_EQ(keys(), (QStringList{"#3", "#5", "#12"}));
    EXPECT_EQ(tb.imageList(), &il);
    load(32, 16, false);
    EXPECT_EQ(keys(), (QStringList{"#3", "#5", "#12", "#8"}));
}

TEST_F(IconLoading, ASecondLoadWithoutClearingReportsEachKeyAlreadyThere)
{
    load(32, 4, true);
    // One answer for each of the three keys that are already there; the entries of the first load
    // stay as they are.
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(ui::vbOK);
    load(32, 4, false);
    EXPECT_EQ(keys(), (QStringList{"#3", "#5", "#12"}));
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("modEnumResIcons_LoadIconRes")));
}

// A window made again (a list, a document) loads its toolbar's icons again:
// the pictures decoded for the first one serve it, and the library's look-up
// by key, too.
TEST_F(IconLoading, ListsLoadingTheSameClassShareItsDecodedPictures)
{
    load(32, 4, true);
    widgets::ImageList other;
    widgets::Toolbar otherBar;
    ModToolBar::GetIconsFromLibrary(&other, &otherBar, true);
    for (const QString& key : {QStringLiteral("#3"), QStringLiteral("#12")}) {
        const QPixmap first = il.item(key).picture();
        // Null pixmaps all have the cache key 0 and would compare equal, so a real picture is made
        // sure of first. Copies of a QPixmap keep the same cache key as long as none is changed,
        // which is what shows that nothing was decoded twice.
        ASSERT_EQ(first.size(), QSize(32, 32));
        EXPECT_EQ(other.item(key).picture().cacheKey(), first.cacheKey()) << key.toStdString();
        EXPECT_EQ(modEnumResIcons::GetPictureRes(key, 32, 4).cacheKey(), first.cacheKey()) << key.toStdString();
    }
}

TEST_F(IconLoading, AClassWithoutIconsLeavesTheToolbarUnbound)
{
    // There is no 16x4 folder in this library. Loaded with clearing, it leaves an empty list and
    // no list on the toolbar; loaded without, the three icons of 32x4 stay.
    load(32, 4, true);
    load(16, 4, true);
    EXPECT_EQ(il.count(), 0);
    EXPECT_EQ(tb.imageList(), nullptr);
    load(32, 4, true);
    load(16, 4, false);
    EXPECT_EQ(il.count(), 3);
}

TEST_F(IconLoading, AMissingLibraryLeavesTheListAsItWas)
{
    load(32, 4, true);
    os::setResourceFolder(path(QStringLiteral("altrove")));
    ui.answerMessage(ui::vbOK);
    // Clearing is asked for, yet the three icons remain: a missing library is noticed before the
    // list is emptied.
    load(32, 16, true);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Libreria icone non valida.")});
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Alert"));
    EXPECT_EQ(il.count(), 3);
    EXPECT_EQ(tb.imageList(), &il);
}

} // namespace
