/*
 * Checks the list view through its own calls and through the Qt view and model behind it, so that
 * what a program reads and what a user sees must agree. Every test starts from the same three
 * columns and four items and changes them by calls, clicks or keys. Items, columns and sub-items
 * count from 1 in the list's calls, while rows and columns of the Qt model count from 0. Much of
 * the arithmetic below is the step between the two.
 */
#include "platform/widgets/listview.h"

#include "support/errorexpect.h"
#include "testpictures.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A report of places as the place finder fills it: one column per field.
class ListViewTest : public ::testing::Test {
protected:
    // The columns come first, because a sub-item whose column does not exist is refused. The texts
    // mix upper and lower case and leave one province empty, which the sorting cases need.
    void SetUp() override
    {
        list.addColumn("PAESE", "PAESE");
        list.addColumn("PROVINCIA", "PROVINCIA");
        list.addColumn("NOME", "NOME");
        add("k1", "IT", "TO", "torino");
        add("k2", "it", "MI", "Milano");
        add("k3", "FR", "", "Nizza");
        add("k4", "IT", "AO", "aosta");
        list.setFullRowSelect(true);
        list.resize(400, 200);
    }

    // The item's own text stands in the first column, so sub-items 1 and 2 fill the second and
    // third.
    ListItem& add(const QString& key, const QString& text, const QString& sub1, const QString& sub2)
    {
        ListItem& item = list.addItem(key, text);
        item.setSubItem(1, sub1);
        item.setSubItem(2, sub2);
        return item;
    }

    // Takes the number of rows from the model but the keys from the list, by index. It shows the
    // list's order; shownColumn is what reads the model's.
    QStringList keysInViewOrder() const
    {
        QStringList keys;
        const QAbstractItemModel* model = list.currentView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << list.item(row + 1).key();
        return keys;
    }

    // Reads the texts from the model, with the column counted from 0.
    QStringList shownColumn(int column) const
    {
        QStringList texts;
        const QAbstractItemModel* model = list.currentView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    ListView list;
};

TEST_F(ListViewTest, ItemsAreFoundByKeyAndIndexAndBadLookupsRaiseTheOldErrors)
{
    EXPECT_EQ(list.item("k2").text(), "it");
    EXPECT_EQ(list.item("K2").index(), 2);        // keys compare without regard to case
    EXPECT_EQ(list.item(3).subItem(2), "Nizza");
    EXPECT_EQ(errorNumberOf([&] { list.item("nessuno"); }), ErrNo::ElementNotFound);
    // Four items: 1 to 4 are valid, and the numbers on either side of that range are refused.
    EXPECT_EQ(errorNumberOf([&] { list.item(5); }), ErrNo::IndexOutOfBounds);
    EXPECT_EQ(errorNumberOf([&] { list.item(0); }), ErrNo::IndexOutOfBounds);
}

TEST_F(ListViewTest, DuplicateKeyIsRefusedAndLeavesTheListAsItWas)
{
    EXPECT_VB_ERROR(list.addItem("k1", "doppio"), ErrNo::KeyNotUnique, QString::fromUtf8("La chiave non è univoca nell'insieme"));
    EXPECT_EQ(list.itemCount(), 4);
    // The model is asked too, so a refused item may not leave a row behind in the view.
    EXPECT_EQ(list.currentView()->model()->rowCount(), 4);
    // Items without a key never collide.
    list.addItem("", "uno");
    list.addItem("", "due");
    EXPECT_EQ(list.itemCount(), 6);
}

TEST_F(ListViewTest, SubItemsLiveInTheirColumnsAndOnlyThere)
{
    EXPECT_EQ(shownColumn(1), (QStringList{"TO", "MI", "", "AO"}));
    // Three columns allow sub-items 1 and 2. Number 3 has no column, and 0 would be the item's own
    // text, which is not a sub-item.
    EXPECT_EQ(errorNumberOf([&] { list.item(1).setSubItem(3, "x"); }), ErrNo::IndexOutOfBounds);
    EXPECT_EQ(errorNumberOf([&] { list.item(1).subItem(0); }), ErrNo::IndexOutOfBounds);
}

TEST_F(ListViewTest, InsertingAtAnIndexShiftsTheFollowingItems)
{
    // "k2" moves from 2 to 3 when the new item takes its place and returns to 2 when that item
    // goes.
    list.addItem(2, "k0", "ES");
    EXPECT_EQ(list.item("k0").index(), 2);
    EXPECT_EQ(list.item("k2").index(), 3);
    EXPECT_EQ(shownColumn(0), (QStringList{"IT", "ES", "it", "FR", "IT"}));
    list.removeItem("k0");
    EXPECT_EQ(list.item("k2").index(), 2);
    EXPECT_EQ(shownColumn(0), (QStringList{"IT", "it", "FR", "IT"}));
}

struct SortCase {
    const char* name;
    // 0 sorts by the item's own text, a higher number by the sub-item of that number.
    int sortKey;
    SortOrder order;
    QStringList keys;
};

class ListViewSortTest : public ListViewTest, public ::testing::WithParamInterface<SortCase> {};

// Ignoring case matters by name: aosta, Milano, Nizza, torino gives k4, k2, k3, k1, while sorting
// by character code would put the capitals of Milano and Nizza first. By province the empty text
// of k3 comes before AO, MI and TO.
TEST_P(ListViewSortTest, SortsByTheChosenColumnWithoutRegardToCaseAndKeepsTheSelection)
{
    const SortCase& c = GetParam();
    // Selected before sorting, to prove that the selection follows the item and not its row:
    // sorted by text, "k2" goes from place 2 to 3.
    list.setSelectedItem(&list.item("k2"));
    list.setSortKey(c.sortKey);
    list.setSortOrder(c.order);
    list.setSorted(true);
    EXPECT_EQ(keysInViewOrder(), c.keys);
    // Indexes follow the new order and the model shows the same order.
    EXPECT_EQ(list.item(1).key(), c.keys.first());
    EXPECT_EQ(shownColumn(2).first(), list.item(1).subItem(2));
    ASSERT_NE(list.selectedItem(), nullptr);
    EXPECT_EQ(list.selectedItem()->key(), "k2");
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListViewSortTest,
    ::testing::Values(
        // equal texts ("IT", "it", "IT") keep their order: the sort is stable
        SortCase{"TextAscending", 0, SortOrder::Ascending, {"k3", "k1", "k2", "k4"}},
        SortCase{"NameAscending", 2, SortOrder::Ascending, {"k4", "k2", "k3", "k1"}},
        SortCase{"NameDescending", 2, SortOrder::Descending, {"k1", "k3", "k2", "k4"}},
        SortCase{"EmptySubItemFirst", 1, SortOrder::Ascending, {"k3", "k4", "k2", "k1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, ClickingAHeaderReportsItsColumnSoTheWindowCanSortByIt)
{
    // The click is merely reported; sorting is done by this handler. The third header gives
    // sub-item index 2, which is also its sort key.
    QObject::connect(&list, &ListView::ColumnClick, &list, [this](ColumnHeader& column) {
        list.setSortKey(column.subItemIndex());
        list.setSorted(true);
    });
    list.show();
    // The cast relies on the report view being a QTreeView.
    auto* report = static_cast<QTreeView*>(list.currentView());
    QHeaderView* header = report->header();
    // Five pixels past the left edge of the third section, at half the header's height.
    const QPoint third(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(list.sortKey(), 2);
    EXPECT_EQ(keysInViewOrder(), (QStringList{"k4", "k2", "k3", "k1"}));
}

TEST_F(ListViewTest, FirstItemOfAFreshListIsSelectedAndAClickSelectsAndReportsTheRow)
{
    // Nothing has been selected by a call; the first item became the selected one by itself.
    ASSERT_NE(list.selectedItem(), nullptr);
    EXPECT_EQ(list.selectedItem()->key(), "k1");

    QStringList clicks;
    QObject::connect(&list, &ListView::ItemClick, [&](ListItem& item) { clicks << item.key(); });
    list.show();
    QAbstractItemView* view = list.currentView();
    // Row 2 and column 1 in the model's count are the third item's second cell. A click there
    // selects the item because full row selection is on.
    const QRect third = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(clicks, QStringList{"k3"});
    EXPECT_EQ(list.selectedItem()->key(), "k3");
    EXPECT_TRUE(list.item("k3").selected());
    EXPECT_FALSE(list.item("k1").selected());

    list.clear();
    EXPECT_EQ(list.selectedItem(), nullptr);
    EXPECT_EQ(list.columnCount(), 3);   // clearing the items keeps the headers
}

TEST_F(ListViewTest, TickingByTheUserRaisesItemCheckButTheProgramDoesNot)
{
    list.setCheckboxes(true);
    QStringList checks;
    QObject::connect(&list, &ListView::ItemCheck, [&](ListItem& item) { checks << item.key(); });
    list.item("k2").setChecked(true);
    EXPECT_TRUE(checks.isEmpty());

    list.show();
    // The space key acts on the current row, so "k3" is made the selected item first. The tick set
    // by the program on "k2" must survive.
    list.setSelectedItem(&list.item("k3"));
    QAbstractItemView* view = list.currentView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(checks, QStringList{"k3"});
    EXPECT_TRUE(list.item("k3").checked());
    EXPECT_TRUE(list.item("k2").checked());
    EXPECT_FALSE(list.item("k1").checked());
}

TEST_F(ListViewTest, IconsComeFromTheBoundImageListByKeyOrIndex)
{
    ImageList images;
    images.add("#26", square(Qt::red, 16));
    images.add("#24", square(Qt::blue, 16));

    // An icon key needs a bound list, and this one is not bound yet.
    EXPECT_EQ(errorNumberOf([&] { list.addItem("x", "senza lista", {}, "#26"); }),
              ErrNo::ImageListNotInitialized);
    list.setSmallIcons(&images);
    ListItem& item = list.addItem("fattura", "Fattura", {}, "#26");
    list.addItem("entrata", "Fattura in entrata", {}, images.item("#24").index());
    EXPECT_EQ(errorNumberOf([&] { list.addItem("y", "icona mancante", {}, "#99"); }), ErrNo::ElementNotFound);
    // Four items from the start and two accepted here. Both refused additions left nothing behind.
    EXPECT_EQ(list.itemCount(), 6);

    // The item's index counts from 1 and the model's row from 0.
    const QModelIndex cell = list.currentView()->model()->index(item.index() - 1, 0);
    const QIcon icon = cell.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // Emptying the image list takes the pictures away instead of failing.
    images.clear();
    EXPECT_TRUE(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(ListViewTest, ColumnWidthsAreInTwipsAndZeroHidesAColumn)
{
    list.column("PAESE").setWidth(1500);
    list.column("PROVINCIA").setWidth(0);
    EXPECT_EQ(list.column(1).width(), 1500);
    EXPECT_EQ(list.column(2).width(), 0);
    EXPECT_EQ(list.column(3).width(), 1440);   // the default width
    // The third column moves up to 2 and its texts move with it, so "Nizza" is now sub-item 1
    // instead of 2.
    list.removeColumn(2);
    EXPECT_EQ(list.column("NOME").index(), 2);
    EXPECT_EQ(list.item("k3").subItem(1), "Nizza");
}

} // namespace
