/*
 * Checks that sortRows arranges row numbers of a RowStore in the order compareValues defines, key
 * after key, with equal rows left in their first order. storeOf() builds a store from literal
 * cells, and sorted() sorts a view of all its rows. The first two tests compare with orders
 * written by hand; the other two take std::stable_sort over compareValues as the reference. The
 * last one also sorts the same store repeatedly while its cells change, so whatever a sort keeps
 * for the next one has to follow the store.
 */
#include "platform/ado/recordsetcore.h"
#include "platform/ado/rowstore.h"
#include "platform/ado/sortorder.h"
#include "platform/vb/date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>

using namespace ado::detail;
using ado::compareValues;
using vb::Variant;

namespace {

// A store of loose rows, one value per cell, columns A and B.
std::shared_ptr<RowStore> storeOf(const std::vector<std::vector<Variant>>& rows, int width)
{
    // The width is all that is set here: the columns have no names or types, and each cell keeps
    // the kind of its own Variant.
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    auto store = std::make_shared<RowStore>(layout);
    for (const std::vector<Variant>& values : rows) {
        const int r = store->appendRow();
        // Each row must bring at least width values, as the index is not checked.
        for (int c = 0; c < width; ++c)
            store->set(r, c, values[std::size_t(c)]);
    }
    return store;
}

// Starts from the rows in the order they were added, which is therefore the order ties keep. The
// result lists row numbers by position: {2, 0, 1} means that row 2 comes first.
std::vector<int> sorted(const RowStore& store, std::vector<SortKey> keys)
{
    std::vector<int> view(std::size_t(store.rowCount()));
    std::iota(view.begin(), view.end(), 0);
    sortRows(view, store, keys);
    return view;
}

Variant text(const char16_t* value) { return Variant(QString::fromUtf16(value)); }

struct OrderCase {
    const char* what;
    std::vector<Variant> values;
    std::vector<int> ascending;             // row numbers in order, worked out by hand
    // Not the ascending list reversed, because ties keep their order both ways. In the first case
    // Null and Empty are rows 1 and 3: ascending gives {1, 3, 2, 4, 0}, descending {0, 4, 2, 1,
    // 3}, with 1 before 3 in both.
    std::vector<int> descending;
};

} // namespace

// One key at a time: blanks first, numbers and dates by value before texts
// that are not numbers, texts compared without regard to case (folded to
// small letters, so '_' comes before 'a'), equal keys in their first order
// both ways.
TEST(SortOrder, OneKeyOrdersBlanksNumbersTextsAndKeepsTiesInPlace)
{
    // Two cases worked through: "9,5" reads as 9.5 and so falls between 2.0 and 10, while "abc"
    // follows all the numbers. "Straße" comes after "STRASSE" because ß is compared as a letter of
    // its own, beyond s, and is not spelled out as ss.
    const OrderCase cases[] = {
        {"Null and Empty first and equal",
         {Variant("b"), Variant::null(), Variant(2), Variant(), Variant("a")},
         {1, 3, 2, 4, 0},
         {0, 4, 2, 1, 3}},
        {"case makes no difference, ties keep their order",
         {Variant("Rossi"), Variant("rossi"), Variant("ROSSI"), Variant("Bianchi")},
         {3, 0, 1, 2},
         {0, 1, 2, 3}},
        {"accented letters after the plain ones, without regard to case",
         {Variant("Zeta"), text(u"città"), text(u"Città"), Variant("citta"), text(u"CITTÀ")},
         {3, 1, 2, 4, 0},
         {0, 1, 2, 4, 3}},
        {"capitals compare as small letters",
         {Variant("B"), Variant("_"), Variant("a"), text(u"Straße"), Variant("STRASSE")},
         {1, 2, 0, 4, 3},
         {3, 4, 0, 2, 1}},
        {"a text that reads as a number meets numbers by value",
         {Variant("abc"), Variant(10), Variant("9,5"), Variant(2.0), Variant::null()},
         {4, 3, 2, 1, 0},
         {0, 1, 2, 3, 4}},
        {"a number and its text are equal",
         {Variant(5), Variant("5"), Variant(4)},
         {2, 0, 1},
         {0, 1, 2}},
        {"dates by day, amounts by value",
         {Variant(vb::DateSerial(2011, 3, 12)), Variant(vb::DateSerial(2010, 12, 31)), Variant::null(),
          Variant(vb::DateSerial(2011, 3, 12))},
         {2, 1, 0, 3},
         {0, 3, 1, 2}},
        {"binary values",
         {Variant(QByteArray("b")), Variant(QByteArray("a")), Variant::null()},
         {2, 1, 0},
         {0, 1, 2}},
        {"characters outside the basic plane",
         {text(u"\U0001F600"), Variant("a"), text(u"Ä")},
         {1, 2, 0},
         {0, 2, 1}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<Variant>> rows;
        for (const Variant& value : c.values)
            rows.push_back({value});
        const auto store = storeOf(rows, 1);
        EXPECT_EQ(sorted(*store, {{0, false}}), c.ascending);
        EXPECT_EQ(sorted(*store, {{0, true}}), c.descending);
    }
}

TEST(SortOrder, LaterKeysOrderTheTiesOfEarlierOnesAndOnlyTheViewIsSorted)
{
    const auto store = storeOf({{Variant("rossi"), Variant(3)},
                                {Variant("Bianchi"), Variant(1)},
                                {Variant("ROSSI"), Variant(7)},
                                {Variant("Rossi"), Variant::null()},
                                {Variant("bianchi"), Variant(1)}},
                               2);
    // Rows 1 and 4 tie on both keys and stay in order. The three "rossi" follow by descending B:
    // 7, 3, then Null, which comes last when the key is descending.
    EXPECT_EQ(sorted(*store, {{0, false}, {1, true}}), (std::vector<int>{1, 4, 2, 0, 3}));
    EXPECT_EQ(sorted(*store, {{1, false}, {0, true}}), (std::vector<int>{3, 1, 4, 0, 2}));
    // Ties follow the order of the view passed in, not the row numbers: 4 stays before 1 and 3
    // before 0. Row 2 must not come back.
    std::vector<int> view{4, 3, 1, 0};     // row 2 filtered out, rows in another order
    sortRows(view, *store, {{0, false}});
    EXPECT_EQ(view, (std::vector<int>{4, 1, 3, 0}));
}

// Many rows drawn from values that mix every kind: the order is the one a
// stable sort by compareValues gives, the ordering Find and Filter use.
TEST(SortOrder, MixedRowsGiveTheOrderOfTheValueComparison)
{
    // The palettes below pick from this list by index, so a value inserted in the middle would
    // shift what they hold.
    const std::vector<Variant> pool = {
        Variant::null(), Variant(), Variant(0), Variant(-3), Variant(2.5), Variant(true), Variant(false),
        Variant(vb::DateSerial(2011, 1, 1)), Variant("2,5"), Variant("10"), Variant("-3"), Variant(""),
        Variant("abc"), Variant("ABC"), Variant("Abd"), text(u"àbc"), text(u"ÀBC"), Variant("_x"),
        text(u"ß"), text(u"Σσς"), text(u"İi"), Variant("K"), text(u"\u212A"), Variant(QByteArray("k"))};
    // In turn: numbers, booleans and a date with Null; blanks and texts; numbers mixed with texts
    // that read as numbers and one that does not; and, for the empty palette, the whole pool,
    // which adds the binary value.
    const std::vector<std::vector<int>> palettes = {{0, 2, 3, 4, 5, 6, 7}, {0, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
                                                    {0, 2, 4, 8, 9, 10, 12}, {}};
    // A fixed seed gives the same rows on each run, so a failure can be repeated. The remainder is
    // taken by hand below because the standard distributions may differ between libraries.
    std::mt19937 random(45);
    for (const std::vector<int>& palette : palettes) {
        for (const bool descending : {false, true}) {
            std::vector<std::vector<Variant>> rows;
            // With 300 rows and at most 24 different values a column has many ties, which brings
            // the second key and the stability of the sort into play.
            for (int r = 0; r < 300; ++r) {
                std::vector<Variant> row;
                for (int c = 0; c < 2; ++c) {
                    const std::size_t i = palette.empty() ? random() % pool.size() : std::size_t(palette[random() % palette.size()]);
                    row.push_back(pool[i]);
                }
                rows.push_back(row);
            }
            const auto store = storeOf(rows, 2);
            // The second key runs against the first, so a direction applied to the whole row
            // instead of to its own key would show.
            const std::vector<SortKey> keys{{0, descending}, {1, !descending}};
            std::vector<int> expected(rows.size());
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                for (const SortKey& key : keys) {
                    const int compared = compareValues(rows[std::size_t(a)][std::size_t(key.column)],
                                                       rows[std::size_t(b)][std::size_t(key.column)]);
                    // The first key that differs decides. Equal rows fall through to false, as a
                    // strict ordering requires, and the stable sort then keeps their order.
                    if (compared != 0)
                        return key.descending ? compared > 0 : compared < 0;
                }
                return false;
            });
            EXPECT_EQ(sorted(*store, keys), expected) << "palette of " << palette.size() << (descending ? ", descending" : "");
        }
    }
}

// Amounts as a register holds them, negative, of half a cent, equal, and a
// zero with its sign, under a text key: the order a stable sort by
// compareValues gives, whichever way each key goes, sorted once, again, and
// again after a value changed; and the same for a view of a few rows.
TEST(SortOrder, AmountsAndTextsSortedAgainGiveTheValueComparisonsOrderAfterAChangeToo)
{
    const std::vector<Variant> amounts = {Variant(10.005), Variant(-0.005), Variant(0.0), Variant(-0.0), Variant(10.005),
                                          Variant(-12.5),  Variant(10.0),   Variant::null(), Variant(0.005), Variant(-12.5)};
    const std::vector<Variant> accounts = {Variant("002"), Variant("001"), text(u"Città"), Variant("001"),
                                           Variant("CITTÀ"), Variant::null()};
    std::vector<std::vector<Variant>> rows;
    // The steps 7 and 5 share no factor with the list sizes 10 and 6, so each list is used in
    // full. The pairs repeat after 30 rows: rows 30 to 39 equal rows 0 to 9 in both columns and
    // test the ties.
    for (std::size_t r = 0; r < 40; ++r)
        rows.push_back({amounts[(r * 7) % amounts.size()], accounts[(r * 5) % accounts.size()]});
    const auto store = storeOf(rows, 2);
    // Reads the cells from the store at each call, so it follows the changes made between the
    // steps. The view it is given sets the order of ties, as for sortRows.
    const auto expected = [&](const std::vector<int>& view, const std::vector<SortKey>& keys) {
        std::vector<int> order = view;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const SortKey& key : keys) {
                const int compared =
                    compareValues(store->value(a, key.column), store->value(b, key.column));
                if (compared != 0)
                    return key.descending ? compared > 0 : compared < 0;
            }
            return false;
        });
        return order;
    };
    const std::vector<int> few{31, 7, 22, 3, 18, 12, 9};   // fewer than half the rows, in no order
    // Applied one after another to the same store, so the changes add up. Row 4 goes from 0.005 to
    // -0.005, across the zeros; row 5 goes from "001" to "000"; the last step adds a 41st row with
    // just its amount set.
    const std::function<void()> changes[] = {
        [] {},
        [] {},   // the keys kept from the sort before
        [&] { store->set(4, 0, Variant(-0.005)); },
        [&] { store->set(5, 1, Variant("000")); },
        [&] { store->set(store->appendRow(), 0, Variant(10.005)); },
    };
    for (std::size_t step = 0; step < std::size(changes); ++step) {
        changes[step]();
        // Four key lists in a row on unchanged data: what is kept for one column or direction must
        // not spoil the sort by another.
        for (const std::vector<SortKey>& keys : std::vector<std::vector<SortKey>>{
                 {{0, false}, {1, false}}, {{0, true}, {1, false}}, {{1, true}, {0, false}}, {{0, false}}}) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", first key " << keys[0].column
                                            << (keys[0].descending ? " descending" : ""));
            // Counted again at each step, since the last one adds a row.
            std::vector<int> all(std::size_t(store->rowCount()));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(sorted(*store, keys), expected(all, keys));
            std::vector<int> view = few;
            sortRows(view, *store, keys);
            EXPECT_EQ(view, expected(few, keys));
        }
    }
}
