// A heading click on a list: the clicked field becomes the first key, and a
// click on the first key takes it away; the words follow the fields.

#include "core/headingsort.h"

#include <gtest/gtest.h>

TEST(HeadingSort, TheClickedHeadingBecomesTheFirstKeyAndAClickOnTheFirstTakesItAway)
{
    core::HeadingSort sort{{"CONTO_ID", "ANNO", "TIPO"}, {"> Conto", "> Anno", "> Tipo"}};
    const struct {
        const char* key;
        const char* label;
        QStringList keys, labels;   // afterwards
    } steps[] = {
        {"TOT_FATT", "> Importo", {"TOT_FATT", "CONTO_ID", "ANNO", "TIPO"}, {"> Importo", "> Conto", "> Anno", "> Tipo"}},
        {"tipo", "> TIPO", {"tipo", "TOT_FATT", "CONTO_ID", "ANNO"}, {"> TIPO", "> Importo", "> Conto", "> Anno"}},
        {"TIPO", "> Tipo", {"TOT_FATT", "CONTO_ID", "ANNO"}, {"> Importo", "> Conto", "> Anno"}},
        {"ANNO", "> Anno", {"ANNO", "TOT_FATT", "CONTO_ID"}, {"> Anno", "> Importo", "> Conto"}},
        {"", "", {"ANNO", "TOT_FATT", "CONTO_ID"}, {"> Anno", "> Importo", "> Conto"}},   // no field
        {"ANNO", "> Anno", {"TOT_FATT", "CONTO_ID"}, {"> Importo", "> Conto"}},
        {"TOT_FATT", "> Importo", {"CONTO_ID"}, {"> Conto"}},
        {"CONTO_ID", "> Conto", {}, {}},
        {"ANNO", "> Anno", {"ANNO"}, {"> Anno"}},   // from no key at all
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        core::headingClicked(sort, QString::fromLatin1(step.key), QString::fromLatin1(step.label));
        EXPECT_EQ(sort.keys, step.keys);
        EXPECT_EQ(sort.labels, step.labels);
    }
}

TEST(HeadingSort, KeysAreWrittenAndReadAsTheListsKeepThem)
{
    EXPECT_EQ(core::joinKeys({"A", "B"}), QStringLiteral("A, B"));
    EXPECT_EQ(core::splitKeys(QStringLiteral(" A ,B,, ,C")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(core::splitKeys(QString()), QStringList());
}
