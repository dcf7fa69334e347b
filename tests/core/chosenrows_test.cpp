// The rows a list's command acts on: the ticked rows, or the highlighted one
// when none is ticked.

#include "core/chosenrows.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QListWidget>

namespace {

// Plain values come first, so the rule is pinned without a widget. A highlight of -1 stands for
// none. With ticks on rows 1 and 2 and the highlight on 1 the answer is {1, 2}, so a row both
// ticked and highlighted comes once. Row 2 of a two-row list is past the end and yields nothing.
TEST(ChosenRows, TicksWinOverTheHighlightWhichCountsOnlyAlone)
{
    const struct {
        const char* name;
        QList<bool> ticked;
        int highlighted;
        QList<int> chosen;
    } cases[] = {
        {"nothing", {false, false, false}, -1, {}},
        {"one tick, no highlight", {false, true, false}, -1, {1}},
        {"the highlight alone", {false, false, false}, 2, {2}},
        {"a tick elsewhere than the highlight", {true, false, false}, 2, {0}},
        {"the highlighted row ticked with another", {false, true, true}, 1, {1, 2}},
        {"ticks in list order", {true, false, true, true}, -1, {0, 2, 3}},
        {"an empty list", {}, -1, {}},
        {"a highlight past the last row", {false, false}, 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::chosenRows(c.ticked, c.highlighted), c.chosen) << c.name;
}

TEST(ChosenRows, AListGivesItsTickedItemsOrItsSelectedOneButNotAMereCurrentRow)
{
    QListWidget list;
    for (const char* text : {"uno", "due", "tre"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Asks the list again at each call, so one closure reports the choice after every change
    // below.
    const auto texts = [&] {
        QStringList chosen;
        for (const QListWidgetItem* item : core::chosenItems(&list))
            chosen << item->text();
        return chosen;
    };
    EXPECT_TRUE(texts().isEmpty());

    // The focus frame on a row, as a list takes it with the focus, without
    // the highlight.
    list.selectionModel()->setCurrentIndex(list.model()->index(1, 0), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(texts().isEmpty());

    // Unlike the NoUpdate move above, setCurrentRow also selects the row, and that makes it count.
    list.setCurrentRow(2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("tre")});

    // Row 2 is still selected here, yet "tre" drops out as soon as other rows are ticked.
    list.item(0)->setCheckState(Qt::Checked);
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));
}

} // namespace
