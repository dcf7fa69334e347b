/*
 * Checks that a bar-separated filter string is split into pairs of description and patterns, and
 * that one pair is written back as a Qt name filter.
 */
#include "platform/ui/filefilter.h"

#include <gtest/gtest.h>

using ui::FileFilter;

struct FilterCase {
    const char* filter;
    QList<FileFilter> expected;
};

class OldFileFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(OldFileFilter, SplitsIntoDescriptionsAndPatterns)
{
    EXPECT_EQ(ui::parseFileFilter(QString::fromUtf8(GetParam().filter)), GetParam().expected);
}

// Semicolons separate several patterns, and the space before a pattern is trimmed. A description
// with no pattern after it gives no entry, as "Senza modelli|" shows.
INSTANTIATE_TEST_SUITE_P(
    Filters, OldFileFilter,
    testing::Values(
        FilterCase{"Database (*.mdb)| *.mdb|Tutti (*.*)|*.*",
                   {{"Database (*.mdb)", {"*.mdb"}}, {"Tutti (*.*)", {"*.*"}}}},
        FilterCase{"Immagini|*.bmp;*.jpg; *.gif", {{"Immagini", {"*.bmp", "*.jpg", "*.gif"}}}},
        FilterCase{"", {}},
        FilterCase{"Solo descrizione", {}},
        FilterCase{"Testo|*.txt|Senza modelli|", {{"Testo", {"*.txt"}}}}));

TEST(OldFileFilter, QtNameFilterKeepsTheDescriptionAndListsThePatternsLast)
{
    const FileFilter filter{QStringLiteral("Database (*.mdb)"), {QStringLiteral("*.mdb"), QStringLiteral("*.bak")}};
    EXPECT_EQ(filter.qtNameFilter(), QStringLiteral("Database (*.mdb) (*.mdb *.bak)"));
}
