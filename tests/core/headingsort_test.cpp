// A heading click on a list: the clicked field becomes the first key, and a
// second click on it takes it away and gives back the list's default order;
// the words follow the fields.

#include "core/headingsort.h"

#include <gtest/gtest.h>

// A list without a default order: the keys are the clicked ones alone.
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
        core::headingClicked(sort, {}, QString::fromLatin1(step.key), QString::fromLatin1(step.label));
        EXPECT_EQ(sort.keys, step.keys);
        EXPECT_EQ(sort.labels, step.labels);
    }
}

struct ListOrder {
    const char* list;
    QStringList keys, labels;   // the default order
    QStringList clicked;        // each heading's field, then its words
};

void PrintTo(const ListOrder& list, std::ostream* out)
{
    *out << list.list;
}

class HeadingSortDefaults : public ::testing::TestWithParam<ListOrder> {};

// Two clicks on any heading give back the default order, whatever stood
// before them: the default order itself, another heading clicked first, or
// the heading's own key moved first.
TEST_P(HeadingSortDefaults, TwoClicksOnAHeadingGiveBackTheOrderOfBefore)
{
    const ListOrder& list = GetParam();
    const core::HeadingSort defaults{list.keys, list.labels};
    for (qsizetype i = 0; i + 1 < list.clicked.size(); i += 2) {
        const QString key = list.clicked[i], label = list.clicked[i + 1];
        SCOPED_TRACE(key.toStdString());
        core::HeadingSort sort = defaults;
        core::headingClicked(sort, defaults, key, label);
        EXPECT_EQ(sort.keys.first(), key);
        EXPECT_EQ(sort.keys.size(), list.keys.size() + (list.keys.contains(key) ? 0 : 1));
        core::headingClicked(sort, defaults, key, label);
        EXPECT_EQ(sort.keys, list.keys);
        EXPECT_EQ(sort.labels, list.labels);

        // After "Other": its key stays first, the default order follows.
        core::headingClicked(sort, defaults, QStringLiteral("OTHER"), QStringLiteral("> Other"));
        core::headingClicked(sort, defaults, key, label);
        core::headingClicked(sort, defaults, key, label);
        EXPECT_EQ(sort.keys, QStringList{"OTHER"} + list.keys);
        EXPECT_EQ(sort.labels, QStringList{"> Other"} + list.labels);
        core::headingClicked(sort, defaults, QStringLiteral("OTHER"), QStringLiteral("> Other"));
        EXPECT_EQ(sort.keys, list.keys);

        // A key brought first again from behind another clicked one, then
        // taken away: the other's two clicks end where it began.
        core::headingClicked(sort, defaults, key, label);
        core::headingClicked(sort, defaults, QStringLiteral("OTHER"), QStringLiteral("> Other"));
        core::headingClicked(sort, defaults, key, label);
        core::headingClicked(sort, defaults, key, label);
        core::headingClicked(sort, defaults, QStringLiteral("OTHER"), QStringLiteral("> Other"));
        EXPECT_EQ(sort.keys, list.keys);
        EXPECT_EQ(sort.labels, list.labels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HeadingSortDefaults,
    ::testing::Values(
        ListOrder{"Register",
                  {"CONTO_ID", "ANNO", "TIPO", "MOV", "DATA_FATT", "FATT_NUM"},
                  {"> Conto", "> Anno", "> Tipo", "> Movimento", "> Data", "> Numero"},
                  {"FATT_ID", "> ID", "BLOCCATA", "> Bloccato", "SOSPESA", "> Sospeso", "ANNO", "> Anno",
                   "CONTO_ID", "> Conto", "TIPO", "> Tipo", "MOV", "> Movimento", "FATT_NUM", "> Numero",
                   "DATA_FATT", "> Data", "TOT_FATT", "> Importo", "ALIAS", "> Intestatario", "STATO_PAG",
                   "> Stato pagamento"}},
        ListOrder{"Payments",
                  {"MOVIMENTO", "CONTO_ID", "TIPO", "DATA_FATT", "FATT_NUM", "DATA_SCAD"},
                  {"> Mov. di cassa", "> Conto doc.", "> Tipo doc.", "> Data doc.", "> Numero doc.", "> Data scadenza"},
                  {"PAG_ID", "> ID", "FATT_ID", "> ID doc.", "MOVIMENTO", "> Mov. di cassa", "TIPO", "> Tipo doc.",
                   "CONTO_ID", "> Conto doc.", "FATT_NUM", "> Numero doc.", "DATA_FATT", "> Data doc.", "TOT_FATT",
                   "> Totale doc.", "DATA_SCAD", "> Data scadenza", "IMPORTO_SCAD", "> Importo scadenza",
                   "TIPO_DESCR", "> Tipo scadenza", "DATA_PAG", "> Data pagamento", "ALIAS", "> Cliente", "NOTE",
                   "> Note", "MEZ_PAG", "> Mezzo di pagamento", "CONTO_BANCARIO", "> Conto bancario"}}),
    [](const auto& info) { return std::string(info.param.list); });

TEST(HeadingSort, KeysAreWrittenAndReadAsTheListsKeepThem)
{
    EXPECT_EQ(core::joinKeys({"A", "B"}), QStringLiteral("A, B"));
    EXPECT_EQ(core::splitKeys(QStringLiteral(" A ,B,, ,C")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(core::splitKeys(QString()), QStringList());
}
