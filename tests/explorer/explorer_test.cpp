// The explorer: seeded walks through the running program (walk/walk.h) with
// what must always hold checked after every step, and the rules it checks,
// each shown to catch the fault it names on a seeded database broken by hand.

#include "explorer/walk/hand.h"
#include "explorer/walk/plans.h"
#include "explorer/walk/rules.h"
#include "explorer/walk/seeddata.h"
#include "explorer/walk/walk.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "maintenance/compaction.h"
#include "mainwindow/MDIForm1.h"
#include "platform/vb/error.h"
#include "platform/ui/ui.h"
#include "platform/widgets/toolbar.h"
#include "support/desktopscreen.h"
#include "support/rawsqlite.h"
#include "support/testpaths.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>

namespace {

// The rules on a seeded database that a statement, run straight on the file,
// has broken.
class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.path() + QStringLiteral("/lorvo.mdb");
        ASSERT_TRUE(QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        ASSERT_TRUE(explorer::seedDatabase(database, &error)) << error.toStdString();
        attachments = dir.path() + QStringLiteral("/allegati");
        ASSERT_TRUE(explorer::seedAttachment(attachments));
    }

    void breakWith(const QString& sql) { rawsql::Database(database).exec(sql); }

    QTemporaryDir dir;
    QString database;
    QString attachments;
};

// The seed holds every rule: its totals, worked out by hand, are its lines'.
TEST_F(Rules, TheSeedBreaksNone)
{
    EXPECT_EQ(explorer::brokenDataRules(database), QStringList());
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}), QStringList());
}

// Past about 90.000.000.000.000 a double no longer tells every cent apart:
// 399.999.999.999.996,96 at 5% is 19.999.999.999.999,85 of VAT, and each
// figure is stored as the double nearest to it. The totals hold within the
// doubles' step; a euro off is still reported.
TEST_F(Rules, AmountsPastWhatADoubleHoldsToTheCentAreComparedWithinItsStep)
{
    breakWith(QStringLiteral("UPDATE DETT_FATTURE SET IMPORTO = 399999999999996.96 WHERE FATT_ID = 8"));
    breakWith(QStringLiteral("UPDATE FATTURE SET IMPONIBILE_IVA = 399999999999996.96, IMP_IVA = 19999999999999.85, "
                             "TOT_FATT = 419999999999996.81 WHERE FATT_ID = 8"));
    EXPECT_EQ(explorer::brokenDataRules(database), QStringList());
    breakWith(QStringLiteral("UPDATE FATTURE SET IMP_IVA = 19999999999998.85 WHERE FATT_ID = 8"));
    const QStringList broken = explorer::brokenDataRules(database);
    ASSERT_EQ(broken.size(), 1) << broken.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(broken.first().startsWith(QLatin1String("totals differ from lines: document 8 stores"))) << broken.first().toStdString();
}

// An amount in whole cents is stored as the double nearest to it, which at
// 4.999.999.999.999,95 is 4.999.999.999.999,9501953125: still whole cents (5%
// of it is 249.999.999.999,9975, so 250.000.000.000,00 of VAT). Half a cent
// more is reported.
TEST_F(Rules, AnAmountIsInWholeCentsWhenItsDoubleIsTheNearestToThem)
{
    breakWith(QStringLiteral("UPDATE DETT_FATTURE SET IMPORTO = 4999999999999.95 WHERE FATT_ID = 8"));
    breakWith(QStringLiteral("UPDATE FATTURE SET IMPONIBILE_IVA = 4999999999999.95, IMP_IVA = 250000000000, "
                             "TOT_FATT = 5249999999999.95 WHERE FATT_ID = 8"));
    EXPECT_EQ(explorer::brokenDataRules(database), QStringList());
    breakWith(QStringLiteral("UPDATE DETT_FATTURE SET IMPORTO = 4999999999999.955 WHERE FATT_ID = 8"));
    const QStringList broken = explorer::brokenDataRules(database);
    ASSERT_FALSE(broken.isEmpty());
    EXPECT_TRUE(broken.first().startsWith(QLatin1String("line amount not in whole cents: document 8"))) << broken.first().toStdString();
}

struct Breakage {
    const char* what;
    const char* sql;
    const char* reported;         // the start of the text reported
    const char* also = nullptr;   // the start of a second one, where one change breaks two rules
};

class RuleBroken : public Rules, public ::testing::WithParamInterface<Breakage> {};

TEST_P(RuleBroken, IsReportedWithTheRowThatBreaksIt)
{
    breakWith(QString::fromUtf8(GetParam().sql));
    const QStringList broken = explorer::brokenDataRules(database);
    std::vector<std::string> expected{GetParam().reported};
    if (GetParam().also)
        expected.emplace_back(GetParam().also);
    ASSERT_EQ(size_t(broken.size()), expected.size()) << broken.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(broken[qsizetype(i)].toStdString().rfind(expected[i], 0), 0u) << broken[qsizetype(i)].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, RuleBroken,
    ::testing::Values(
        Breakage{"a line whose document is gone",
                 "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO) VALUES (99, 1, 0)",
                 "line without its document: 99|1"},
        Breakage{"a document moved to a year without its account",
                 "UPDATE FATTURE SET DATA_FATT = '2010-06-01', ANNO = 2010 WHERE FATT_ID = 8",
                 "document without an account of its date's year: FATTURE|8|002|2010-06-01"},
        Breakage{"an incoming document under an account of another year",
                 "UPDATE DOC_ENTRATA SET CONTO_ID = '002', DATA_FATT = '2010-02-15', ANNO = 2010",
                 "document without an account of its date's year: DOC_ENTRATA|1|002|2010-02-15"},
        Breakage{"a document filed under the year before its date's",
                 "UPDATE FATTURE SET ANNO = 2010, CONTO_ID = '001' WHERE FATT_ID = 1",
                 "document filed under another year than its date's: FATTURE|1|2010|2011-01-15",
                 "number given twice: F|001|2010|1|1,7"},
        Breakage{"a party's product gone", "INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, 99)",
                 "party's product gone: 1|99"},
        Breakage{"a province gone under its towns",
                 "DELETE FROM PROVINCIA WHERE ID_PAESE = 'I' AND ID_PROVINCIA = 'MI'",
                 "town's province gone: I|LO|MI|MILANO"},
        Breakage{"a region renamed in one country only: the same code in another stays",
                 "UPDATE REGIONE SET ID_REGIONE = 'LZ' WHERE ID_PAESE = 'F'",
                 "province's region gone: F|LA|MO"},
        Breakage{"the settings' town gone",
                 "UPDATE IMPOSTAZIONI SET PAESE = 'I', REGIONE = 'LO', PROVINCIA = 'MI', COMUNE = 'MONZA'",
                 "settings' town gone: I|LO|MI|MONZA"},
        Breakage{"a linked document gone", "UPDATE DOCTODOC SET DOC_ID2 = 99 WHERE DOC_ID1 = 1",
                 "linked document gone: 1|99", "refund without a link: 5|1|2"},
        Breakage{"an instalment of an incoming document that is an outgoing one's id",
                 "UPDATE PAGAMENTI SET MOV_CASSA = 'U' WHERE FATT_ID = 7",
                 "instalment's document gone: 4|7|U"},
        Breakage{"an address of a party gone",
                 "INSERT INTO RECAPITI (REC_ID, ANA_ID) VALUES (50, 77)", "address's party gone: 50|77"},
        Breakage{"a contact of an address gone",
                 "UPDATE RUBRICA SET REC_ID = 60 WHERE RUBR_ID = 1", "contact's party or address gone: 1|1|60"},
        // 25,44 at 22% is 5,5968: the VAT stays 5,61, taxable and total lose a cent.
        Breakage{"a line's amount changed, its document's totals not",
                 "UPDATE DETT_FATTURE SET IMPORTO = 30.44 WHERE FATT_ID = 1 AND NRIGA = 1",
                 "totals differ from lines: document 1 stores 2550/561/5611, lines give 2549/561/5610"},
        // 25,45 at 22% and 0,05 at 10%: each rate's VAT rounded on its own is
        // 5,60 + 0,01; rounded once over both it would be 5,60.
        Breakage{"the VAT rounded once over every rate", "UPDATE FATTURE SET IMP_IVA = 5.6, TOT_FATT = 56.1 "
                                                         "WHERE FATT_ID = 1",
                 "totals differ from lines: document 1 stores 2550/560/5610, lines give 2550/561/5611"},
        Breakage{"a line's amount with a part of a cent",
                 "UPDATE DETT_FATTURE SET IMPORTO = 4.995 WHERE FATT_ID = 3",
                 "line amount not in whole cents: document 3 line 1 amount 4.995"},
        // The invoice of 56,11 has 28,05 paid of its two instalments: partly
        // paid and locked.
        Breakage{"a partly paid invoice stored as unpaid", "UPDATE FATTURE SET STATO_PAG = 'N' WHERE FATT_ID = 1",
                 "payment state differs from instalments: FATTURE 1 stores N locked, instalments give P locked"},
        Breakage{"a partly paid invoice left unlocked", "UPDATE FATTURE SET BLOCCATA = 0 WHERE FATT_ID = 1",
                 "payment state differs from instalments: FATTURE 1 stores P, instalments give P locked"},
        // 28,05 + 28,06 is the whole 56,11.
        Breakage{"the last instalment paid, the state left partly paid",
                 "UPDATE PAGAMENTI SET PAGATO = -1 WHERE FATT_ID = 1 AND MOV_CASSA = 'E' AND TIPO_DESCR = 'Saldo'",
                 "payment state differs from instalments: FATTURE 1 stores P locked, instalments give S locked"},
        Breakage{"the paid instalment removed, the state left partly paid",
                 "DELETE FROM PAGAMENTI WHERE FATT_ID = 1 AND MOV_CASSA = 'E' AND PAGATO <> 0",
                 "payment state differs from instalments: FATTURE 1 stores P locked, instalments give N"},
        // 122 paid of 122: an incoming document is paid, and never locked by it.
        Breakage{"an incoming document paid, its state left unpaid",
                 "UPDATE PAGAMENTI SET PAGATO = -1 WHERE FATT_ID = 1 AND MOV_CASSA = 'U'",
                 "payment state differs from instalments: DOC_ENTRATA 1 stores N, instalments give S"},
        // Only the outgoing invoice 1 has a paid instalment: the incoming
        // document of the same id stays unpaid.
        Breakage{"an outgoing payment read as the incoming document's",
                 "UPDATE DOC_ENTRATA SET STATO_PAG = 'P'",
                 "payment state differs from instalments: DOC_ENTRATA 1 stores P, instalments give N"},
        Breakage{"a paid refund alone leaves the invoice partly paid",
                 "UPDATE PAGAMENTI SET PAGATO = -1 WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rimborso';"
                 "UPDATE PAGAMENTI SET PAGATO = 0 WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rata';"
                 "UPDATE FATTURE SET STATO_PAG = 'N' WHERE FATT_ID = 1",
                 "payment state differs from instalments: FATTURE 1 stores N locked, instalments give P locked"},
        Breakage{"an account made without its counters", "DELETE FROM NUMERAZIONE WHERE CONTO_ID = '002'",
                 "account without its counters: 002|2011"},
        Breakage{"an account's counter left empty", "UPDATE NUMERAZIONE SET N = NULL WHERE ANNO = 2010",
                 "account without its counters: 001|2010"},
        Breakage{"the settings' default rate renamed away", "UPDATE IMPOSTAZIONI SET IVA = '21%'",
                 "settings' default VAT rate gone: 21%"},
        Breakage{"the settings' country that is no country", "UPDATE IMPOSTAZIONI SET PAESE = '../FUORI'",
                 "settings' country gone: ../FUORI"},
        Breakage{"the settings' region of another country",
                 "UPDATE IMPOSTAZIONI SET PAESE = 'F', REGIONE = 'LO'", "settings' region gone: F|LO"},
        Breakage{"the settings' province of another region",
                 "UPDATE IMPOSTAZIONI SET PAESE = 'I', REGIONE = 'LO', PROVINCIA = 'MO'",
                 "settings' province gone: I|LO|MO"},
        // The receipt becomes the second invoice numbered 1 of 010 in 2011.
        Breakage{"a number given twice", "UPDATE FATTURE SET TIPO = 'F' WHERE FATT_ID = 3",
                 "number given twice: F|010|2011|1|1,3"},
        Breakage{"a refund that is not its note's total",
                 "UPDATE PAGAMENTI SET IMPORTO_SCAD = -12.37 WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rimborso'",
                 "refund differs from its credit note: instalment 5 of document 1 is -1237, note 2 totals 1238"},
        Breakage{"a refund of a positive amount",
                 "UPDATE PAGAMENTI SET IMPORTO_SCAD = 12.38 WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rimborso'",
                 "refund differs from its credit note: instalment 5 of document 1 is 1238, note 2 totals 1238"},
        Breakage{"a link removed, its refund left", "DELETE FROM DOCTODOC WHERE DOC_ID1 = 1",
                 "refund without a link: 5|1|2"},
        Breakage{"a refund removed, its link left", "DELETE FROM PAGAMENTI WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rimborso'",
                 "linked credit note without its refund: 1|2"},
        // A country's code is 3 characters, an article's 30, a party's alias
        // 50: a code one character longer, counted in characters, not bytes.
        Breakage{"a country's code past its 3 characters", "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('../F', 'F')",
                 "key longer than its column: PAESE.ID_PAESE holds \"../F\", 4 characters of 3"},
        Breakage{"an article's code past its 30 characters",
                 "UPDATE ARTICOLI SET ART_ID = 'VITE' || printf('%027d', 0) WHERE ART_ID = 'VITE'",
                 "key longer than its column: ARTICOLI.ART_ID holds \"VITE000000000000000000000000000\", 31 "
                 "characters of 30"},
        Breakage{"a party's alias past its 50 characters",
                 "UPDATE ANAGRAFICA SET ALIAS = 'Ș' || printf('%050d', 0) WHERE ANA_ID = 4",
                 "key longer than its column: ANAGRAFICA.ALIAS holds \"Ș00000000000000000000000000000000000000000000000000\", "
                 "51 characters of 50"},
        Breakage{"a document's copy of a delivery province past its 2 characters",
                 "UPDATE FATTURE SET D_PROVINCIA = 'MIL' WHERE FATT_ID = 1",
                 "key longer than its column: FATTURE.D_PROVINCIA holds \"MIL\", 3 characters of 2"},
        Breakage{"the credit note deleted, its refund left", "DELETE FROM FATTURE WHERE FATT_ID = 2",
                 "refund without its credit note: 5|1|2", "refund without a link: 5|1|2"},
        // The trashed invoice deleted for good with only some of what is its
        // own, the schema's own clean-up on a document's delete taken away:
        // a line, or an instalment (its credit note's refund is one), stays
        // behind.
        Breakage{"a trashed invoice deleted without its lines", "DROP TRIGGER TR_FATTURE_ELIMINA;"
                                                                "DELETE FROM FATTURE WHERE FATT_ID = 9;"
                                                                "DELETE FROM PAGAMENTI WHERE FATT_ID = 9;"
                                                                "DELETE FROM DOCTODOC WHERE DOC_ID1 = 9",
                 "line without its document: 9|1"},
        Breakage{"a trashed invoice deleted without an instalment", "DROP TRIGGER TR_FATTURE_ELIMINA;"
                                                                    "DELETE FROM FATTURE WHERE FATT_ID = 9;"
                                                                    "DELETE FROM DETT_FATTURE WHERE FATT_ID = 9;"
                                                                    "DELETE FROM PAGAMENTI WHERE FATT_ID = 9 AND "
                                                                    "PAG_ID <> 7;"
                                                                    "DELETE FROM DOCTODOC WHERE DOC_ID1 = 9",
                 "instalment's document gone: 7|9|E"},
        Breakage{"a town abroad whose country is not one", "INSERT INTO COMUNE (ID_PAESE, NOME, CAP) VALUES ('CH', "
                                                           "'LUGANO', '6900')",
                 "town's province gone: CH|NULL|NULL|LUGANO"},
        // The 6,4% line's rate is a rate with decimals: 6,4% of 100 is 6,40.
        Breakage{"a rate with decimals applied as a whole number",
                 "UPDATE FATTURE SET IMP_IVA = 6, TOT_FATT = 106 WHERE FATT_ID = 13",
                 "totals differ from lines: document 13 stores 10000/600/10600, lines give 10000/640/10640"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return "Case" + std::to_string(info.index); });

// The settings' default rate may name no rate only where the walk saw the
// rate table rebuilt from under it; an empty one is no default.
TEST_F(Rules, ADefaultRateNamingNoRateIsAllowedOnlyAfterTheTableWasRebuilt)
{
    breakWith(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA = '21%'"));
    EXPECT_EQ(explorer::defaultRateNamingNothing(database), QStringLiteral("21%"));
    EXPECT_EQ(explorer::brokenDataRules(database), QStringList{QStringLiteral("settings' default VAT rate gone: 21%")});
    explorer::RuleAllowances rebuilt;
    rebuilt.defaultRatesRebuiltAway << QStringLiteral("21%");
    EXPECT_EQ(explorer::brokenDataRules(database, rebuilt), QStringList());
    breakWith(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA = '20%'"));
    EXPECT_EQ(explorer::brokenDataRules(database, rebuilt), QStringList{QStringLiteral("settings' default VAT rate gone: 20%")});
    breakWith(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA = '6,4%'"));
    EXPECT_EQ(explorer::defaultRateNamingNothing(database), QString());
}

// Each stored line keeps the rate it was saved with, or takes the one the
// user picked; the lines are told apart by their document, article and
// text, not by their number, which a delete shifts.
struct RateChange {
    const char* what;
    const char* sql;
    bool picked;            // the user picked a rate in a line editor meanwhile
    const char* reported;   // the start of the text reported; empty: none
};

class LineRate : public Rules, public ::testing::WithParamInterface<RateChange> {};

TEST_P(LineRate, ChangesOnlyWhenTheUserPickedOne)
{
    const explorer::LineRates before = explorer::storedLineRates(database);
    QSet<QString> known = explorer::tableRates(database) + before.all();
    breakWith(QString::fromUtf8(GetParam().sql));
    known += explorer::tableRates(database);
    const QStringList broken =
        explorer::brokenLineRates(before, explorer::storedLineRates(database), known, GetParam().picked);
    if (!*GetParam().reported) {
        EXPECT_EQ(broken, QStringList()) << GetParam().what;
        return;
    }
    ASSERT_EQ(broken.size(), 1) << GetParam().what << ": " << broken.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(broken.first().toStdString(), GetParam().reported) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, LineRate,
    ::testing::Values(
        RateChange{"the rate 10% given 11 in the table, a stored 10% line saved again",
                   "UPDATE ALIQUOTE_IVA SET IVA = 11 WHERE DESCRIZIONE = '10%';"
                   "UPDATE DETT_FATTURE SET IVA = 11 WHERE FATT_ID = 6",
                   false, "line's rate changed with no rate picked: document 6/POSA/Posa in opera from 10%|10 to 10%|11"},
        RateChange{"the same, the user having picked 10% again in the line's editor",
                   "UPDATE ALIQUOTE_IVA SET IVA = 11 WHERE DESCRIZIONE = '10%';"
                   "UPDATE DETT_FATTURE SET IVA = 11 WHERE FATT_ID = 6",
                   true, ""},
        RateChange{"another rate stored with no rate picked",
                   "UPDATE DETT_FATTURE SET IVA = 22, DESCR_IVA = '22%' WHERE FATT_ID = 6", false,
                   "line's rate changed with no rate picked: document 6/POSA/Posa in opera from 10%|10 to 22%|22"},
        RateChange{"6,4% stored as 6, picked or not", "UPDATE DETT_FATTURE SET IVA = 6 WHERE FATT_ID = 13", true,
                   "line's rate is no rate the user could pick: document 13//Prodotto stores 6,4%|6"},
        RateChange{"a new line at a rate typed into the rate box",
                   "INSERT INTO DETT_FATTURE VALUES (8, 2, NULL, NULL, 'Rivista', 1, 10, 0, 10, 4.5, '4,5%', 'I');"
                   "UPDATE FATTURE SET IMPONIBILE_IVA = 10.1, IMP_IVA = 0.46, TOT_FATT = 10.56 WHERE FATT_ID = 8",
                   false, ""},
        RateChange{"a new line at a rate typed, stored with another figure",
                   "INSERT INTO DETT_FATTURE VALUES (8, 2, NULL, NULL, 'Rivista', 1, 10, 0, 10, 4, '4,5%', 'I')",
                   true, "line's rate is no rate the user could pick: document 8//Rivista stores 4,5%|4"},
        RateChange{"an exempt line saved again with the zero rate its box gives",
                   "UPDATE DETT_FATTURE SET IVA = 0 WHERE FATT_ID = 1 AND NRIGA = 3", false, ""},
        RateChange{"the first line deleted, the next ones numbered down",
                   "DELETE FROM DETT_FATTURE WHERE FATT_ID = 1 AND NRIGA = 1;"
                   "UPDATE DETT_FATTURE SET NRIGA = NRIGA - 1 WHERE FATT_ID = 1",
                   false, ""}),
    [](const ::testing::TestParamInfo<RateChange>& info) { return "Case" + std::to_string(info.index); });

// A contact a step marks deleted or opens for a change is one the user
// selected. The grid is the seed's Rossi in a party editor: its own contact
// 1, its address 1 with the contact 5 under their heading, the separator.
struct ContactActedOn {
    const char* what;
    int selectedRow;        // the grid's current row as the step starts
    const char* deleted;    // the contacts marked deleted in the step, by id ("" none)
    bool addressDeleted;    // the address marked deleted in the same step
    const char* opened;     // the contact opened for a change in the step ("" none)
    const char* reported;   // the text reported; empty: none
};

class ContactRule : public ::testing::TestWithParam<ContactActedOn> {};

TEST_P(ContactRule, ActsOnlyOnTheContactSelected)
{
    const ContactActedOn& c = GetParam();
    const QStringList ids{QStringLiteral("ID"), QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("5"), QString()};
    const QStringList codes{QStringLiteral("Codice"), QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("IC"),
                            QStringLiteral("C"), QStringLiteral("S")};
    explorer::ContactRows before;
    before.codeById = {{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("5"), QStringLiteral("C")}};
    explorer::ContactRows after = before;
    for (const QString& id : QString::fromLatin1(c.deleted).split(QLatin1Char(','), Qt::SkipEmptyParts))
        after.codeById[id] = QLatin1Char('E') + after.codeById[id];
    if (c.addressDeleted)
        after.addressesDeleted << QStringLiteral("1");
    after.editing = QString::fromLatin1(c.opened);
    const QStringList broken =
        explorer::contactsActedOnUnselected(before, after, explorer::contactsSelectedAt(ids, codes, c.selectedRow));
    EXPECT_EQ(broken.join(QLatin1Char('\n')).toStdString(), c.reported) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, ContactRule,
    ::testing::Values(
        ContactActedOn{"the own contact selected and deleted", 1, "1", false, "", ""},
        ContactActedOn{"the own contact selected and opened", 1, "", false, "1", ""},
        ContactActedOn{"the own contact selected, the address's deleted", 1, "5", false, "",
                       "contact deleted that the user did not select: 5 (selected: 1)"},
        ContactActedOn{"the own contact selected, the address's opened", 1, "", false, "5",
                       "contact opened for a change that the user did not select: 5 (selected: 1)"},
        ContactActedOn{"the address's contact selected, the own deleted", 4, "1", false, "",
                       "contact deleted that the user did not select: 1 (selected: 5)"},
        ContactActedOn{"the address selected: its first contact is taken", 2, "5", false, "5", ""},
        ContactActedOn{"the heading selected: the contact under it is taken", 3, "5", false, "", ""},
        ContactActedOn{"the separator selected: no contact below", 5, "5", false, "",
                       "contact deleted that the user did not select: 5 (selected: )"},
        ContactActedOn{"an address deleted takes its contacts", 5, "5", true, "", ""},
        ContactActedOn{"the heading row of the grid: any contact", 0, "1", false, "5", ""}),
    [](const ::testing::TestParamInfo<ContactActedOn>& info) { return "Case" + std::to_string(info.index); });

// Files stay where the attachments window looks for them: under the
// supplier's code, the account, and a name made of the type, the date and the
// whole number.
struct Misplaced {
    const char* what;
    const char* sql;          // run on the database first, if any
    const char* moveTo;       // the seeded file renamed to this, if any
    const char* reported;
};

class AttachmentMisplaced : public Rules, public ::testing::WithParamInterface<Misplaced> {};

TEST_P(AttachmentMisplaced, IsReportedAsAStrayFile)
{
    if (*GetParam().sql)
        breakWith(QString::fromUtf8(GetParam().sql));
    if (*GetParam().moveTo) {
        const QString to = attachments + QLatin1Char('/') + QString::fromUtf8(GetParam().moveTo);
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::rename(attachments + QStringLiteral("/BIANCHI/010/F20110215-45_A-0.pdf"), to));
    }
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}),
              QStringList{QStringLiteral("attached file no document owns: ") + QString::fromUtf8(GetParam().reported)});
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, AttachmentMisplaced,
    ::testing::Values(
        Misplaced{"the supplier recoded, its files left behind", "UPDATE DOC_ENTRATA SET ALIAS = 'BIANCO'", "",
                  "BIANCHI/010/F20110215-45_A-0.pdf"},
        Misplaced{"the account recoded, its files left behind", "UPDATE DOC_ENTRATA SET CONTO_ID = '002'", "",
                  "BIANCHI/010/F20110215-45_A-0.pdf"},
        Misplaced{"the date changed, its files left behind", "UPDATE DOC_ENTRATA SET DATA_FATT = '2011-02-16'", "",
                  "BIANCHI/010/F20110215-45_A-0.pdf"},
        Misplaced{"a file named after the start of the number only", "", "BIANCHI/010/F20110215-45-0.pdf",
                  "BIANCHI/010/F20110215-45-0.pdf"},
        Misplaced{"the document deleted, its files left", "DELETE FROM DOC_ENTRATA", "",
                  "BIANCHI/010/F20110215-45_A-0.pdf"}),
    [](const ::testing::TestParamInfo<Misplaced>& info) { return "Case" + std::to_string(info.index); });

// A second document with the same place owns the files with its id.
TEST_F(Rules, ASecondDocumentOfTheSamePlaceOwnsTheFilesWithItsId)
{
    breakWith(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ALIAS) "
                             "VALUES (5, 'F', '010', '45/A', '2011-02-15', 2011, 'BIANCHI')"));
    for (const char* name : {"F20110215-45_A-id5_0.pdf", "F20110215-45_A-id4_0.pdf"}) {
        QFile file(attachments + QStringLiteral("/BIANCHI/010/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}),
              QStringList{QStringLiteral("attached file no document owns: BIANCHI/010/F20110215-45_A-id4_0.pdf")});
}

// What the program does on the seed keeps every rule: a number given again
// in the trash, a refund paid, an amount as large as a line can hold.
class RuleHolds : public Rules, public ::testing::WithParamInterface<const char*> {};

TEST_P(RuleHolds, AfterWhatTheProgramDoes)
{
    breakWith(QString::fromUtf8(GetParam()));
    EXPECT_EQ(explorer::brokenDataRules(database), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, RuleHolds,
    ::testing::Values("UPDATE FATTURE SET TIPO = 'F', ELIMINATO = -1 WHERE FATT_ID = 3",
                      "UPDATE PAGAMENTI SET PAGATO = -1, DATA_PAG = '2011-03-01' WHERE FATT_ID = 1 AND TIPO_DESCR = 'Rimborso'",
                      "UPDATE PAGAMENTI SET PAGATO = -1 WHERE FATT_ID = 1 AND MOV_CASSA = 'E';"
                      "UPDATE FATTURE SET STATO_PAG = 'S' WHERE FATT_ID = 1",
                      "UPDATE FATTURE SET BLOCCATA = -1 WHERE FATT_ID = 7",
                      // 22% of a hundred thousand billion euros: the rate times
                      // the amount in cents passes what 64 bits hold.
                      "UPDATE DETT_FATTURE SET PREZZO = 100000000000000, IMPORTO = 100000000000000 WHERE FATT_ID = 7;"
                      "UPDATE FATTURE SET IMPONIBILE_IVA = 100000000000000, IMP_IVA = 22000000000000, "
                      "TOT_FATT = 122000000000000 WHERE FATT_ID = 7",
                      "UPDATE IMPOSTAZIONI SET PAESE = 'I', REGIONE = 'LO', PROVINCIA = 'MI', COMUNE = 'MILANO', "
                      "IVA = '22%'",
                      // Codes of the whole length of their columns, "Ș" one character.
                      "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('ȘȘȘ', 'S');"
                      "UPDATE ARTICOLI SET ART_ID = 'VITE' || printf('%026d', 0) WHERE ART_ID = 'VITE'",
                      // A town abroad, from the settings: a country's town
                      // with no region and no province, blank or missing.
                      "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('CH', 'SVIZZERA');"
                      "INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ('CH', '', '', "
                      "'LUGANO', '6900');"
                      "UPDATE IMPOSTAZIONI SET PAESE = 'CH', REGIONE = NULL, PROVINCIA = NULL, COMUNE = 'LUGANO'",
                      "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('CH', 'SVIZZERA');"
                      "INSERT INTO COMUNE (ID_PAESE, NOME, CAP) VALUES ('CH', 'LUGANO', '6900');"
                      "UPDATE IMPOSTAZIONI SET PAESE = 'CH', REGIONE = '', PROVINCIA = '', COMUNE = 'LUGANO'",
                      // An empty default rate is no default.
                      "UPDATE IMPOSTAZIONI SET IVA = ''", "UPDATE IMPOSTAZIONI SET IVA = '  '"),
    [](const ::testing::TestParamInfo<const char*>& info) { return "Case" + std::to_string(info.index); });

// A document's files lost: gone while the document stands, unless they went
// with it or moved with its key.
TEST_F(Rules, AFileGoneWhileItsDocumentStandsIsLost)
{
    const auto before = explorer::attachmentsByDocument(database, attachments);
    ASSERT_EQ(before.at(1), QSet<QString>{QStringLiteral("0.pdf")});
    ASSERT_TRUE(QFile::remove(attachments + QStringLiteral("/BIANCHI/010/F20110215-45_A-0.pdf")));
    EXPECT_EQ(explorer::lostAttachments(before, explorer::attachmentsByDocument(database, attachments)),
              QStringList{QStringLiteral("attached file lost: document 1 file 0.pdf")});
}

TEST_F(Rules, FilesMovedWithTheirKeyOrGoneWithTheirDocumentAreNotLost)
{
    const auto before = explorer::attachmentsByDocument(database, attachments);
    breakWith(QStringLiteral("UPDATE DOC_ENTRATA SET ALIAS = 'BIANCO'"));
    ASSERT_TRUE(QDir().mkpath(attachments + QStringLiteral("/BIANCO/010")));
    ASSERT_TRUE(QFile::rename(attachments + QStringLiteral("/BIANCHI/010/F20110215-45_A-0.pdf"),
                              attachments + QStringLiteral("/BIANCO/010/F20110215-45_A-0.pdf")));
    const auto moved = explorer::attachmentsByDocument(database, attachments);
    EXPECT_EQ(explorer::lostAttachments(before, moved), QStringList());
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}), QStringList());
    breakWith(QStringLiteral("DELETE FROM DOC_ENTRATA"));
    ASSERT_TRUE(QFile::remove(attachments + QStringLiteral("/BIANCO/010/F20110215-45_A-0.pdf")));
    EXPECT_EQ(explorer::lostAttachments(moved, explorer::attachmentsByDocument(database, attachments)), QStringList());
}

// The files the rule gives a document are those its window lists; a
// document stored without a date has its files where no window looks.
TEST_F(Rules, ADocumentsFilesAreWhereItsWindowFindsThem)
{
    EXPECT_EQ(explorer::misfoundAttachments(database, attachments), QStringList());
    breakWith(QStringLiteral("UPDATE DOC_ENTRATA SET DATA_FATT = NULL"));
    QFile file(attachments + QStringLiteral("/BIANCHI/010/F-45_A-0.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(explorer::misfoundAttachments(database, attachments),
              QStringList{QStringLiteral("attached file its window does not find: document 1 file "
                                         "BIANCHI/010/F-45_A-0.pdf")});
}

// After the walk changed its database, the files of the first one's
// documents are still theirs.
TEST_F(Rules, AFileIsStrayOnlyWhenNoDatabaseUsedOwnsIt)
{
    const QString other = dir.path() + QStringLiteral("/altro.mdb");
    ASSERT_TRUE(QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(explorer::strayAttachments(QStringList{other}, attachments, {}),
              QStringList{QStringLiteral("attached file no document owns: BIANCHI/010/F20110215-45_A-0.pdf")});
    EXPECT_EQ(explorer::strayAttachments(QStringList{other, database}, attachments, {}), QStringList());
}

// The walks see a desktop's screen: the main window fills it and shows its
// whole toolbar, none of its buttons pushed out of sight.
TEST(Walk, SeesADesktopsScreen)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, DesktopScreen::Width, DesktopScreen::Height));
    explorer::Walk walk(1);
    ASSERT_EQ(walk.setupFailure(), QString());
    MDIForm1* main = MDIForm1::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_GE(main->width(), 1800);
    for (int i = 1; i <= main->Toolbar1->buttonCount(); ++i) {
        widgets::Button& button = main->Toolbar1->button(i);
        if (QToolButton* face = button.toolButton(); face && button.visible()) {
            EXPECT_TRUE(face->isVisible()) << button.key().toStdString();
        }
    }
}

// The user's hand on a window of its own: what it reaches only through the
// presses and keys a user makes.
class Hand : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("frmMano"));
        window.setGeometry(100, 100, 300, 300);
        layout = new QVBoxLayout(&window);
    }
    void showWindow()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QVBoxLayout* layout = nullptr;
    QStringList notes;
    explorer::hand::User user{[this](const QString& line) { notes << line; }};
};

// A row below what the list shows is brought into sight with the scroll
// bar, a page at a time, then clicked; a row the list hides is not there to
// click.
TEST_F(Hand, ScrollsAListToARowOutOfSightBeforeClickingIt)
{
    auto* list = new QListWidget(&window);
    for (int i = 0; i < 100; ++i)
        list->addItem(QStringLiteral("riga %1").arg(i));
    list->setFixedHeight(120);
    list->setRowHidden(5, true);
    layout->addWidget(list);
    showWindow();
    ASSERT_EQ(list->verticalScrollBar()->value(), 0);
    struct Presses : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } onScrollBar;
    list->verticalScrollBar()->installEventFilter(&onScrollBar);

    EXPECT_TRUE(user.pressCell(list, list->model()->index(80, 0)));
    EXPECT_EQ(list->currentRow(), 80);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_GT(onScrollBar.count, 0);
    EXPECT_TRUE(notes.contains(QStringLiteral("  the list scrolled to its row 80"))) << notes.join('\n').toStdString();

    EXPECT_FALSE(user.pressCell(list, list->model()->index(5, 0)));
    EXPECT_EQ(list->currentRow(), 80);
}

// A list box's item is chosen as a user does, opening it and moving with
// the arrows, down or up: the box tells it was chosen by the user. A grey
// box takes no choice.
TEST_F(Hand, ChoosesAListBoxItemAsAUserDoes)
{
    auto* box = new QComboBox(&window);
    box->addItems({QStringLiteral("primo"), QStringLiteral("secondo"), QStringLiteral("terzo"),
                   QStringLiteral("quarto"), QStringLiteral("quinto")});
    layout->addWidget(box);
    QList<int> chosen;
    QObject::connect(box, &QComboBox::activated, [&chosen](int index) { chosen << index; });
    showWindow();

    EXPECT_TRUE(user.chooseIn(box, QStringLiteral("quarto")));
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_TRUE(user.chooseIn(box, QStringLiteral("secondo")));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(chosen, (QList<int>{3, 1}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    box->setEnabled(false);
    EXPECT_FALSE(user.chooseIn(box, QStringLiteral("quinto")));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(chosen.size(), 2);
}

// A button is pressed only where a user could press it.
TEST_F(Hand, PressesAButtonOnlyWhenItShowsEnabledAndUncovered)
{
    struct Case {
        const char* what;
        std::function<void(QPushButton*)> setUp;
        bool pressed;
    };
    const std::vector<Case> cases{
        {"shown and enabled", [](QPushButton*) {}, true},
        {"grey", [](QPushButton* button) { button->setEnabled(false); }, false},
        {"hidden", [](QPushButton* button) { button->hide(); }, false},
        {"covered by another control",
         [](QPushButton* button) {
             auto* cover = new QWidget(button->parentWidget());
             cover->setAutoFillBackground(true);
             cover->setGeometry(button->geometry().adjusted(-2, -2, 2, 2));
             cover->show();
             cover->raise();
         },
         false},
    };
    showWindow();
    for (const Case& c : cases) {
        auto* button = new QPushButton(QStringLiteral("Prova"), &window);
        button->setGeometry(20, 20, 120, 30);
        button->show();
        button->raise();
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        c.setUp(button);
        EXPECT_EQ(user.pressButton(button), c.pressed) << c.what;
        EXPECT_EQ(clicks, c.pressed ? 1 : 0) << c.what;
        delete button;
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
    }
}

// Broken stand-ins among the program's windows, each a fault the walk must
// tell or keep clear of.
class StandIn : public ::testing::Test {
protected:
    // A child window of the main window, in front of the others.
    QWidget* addWindow(const char* name, int buttons, const std::function<void()>& onClick)
    {
        auto* window = new QWidget;
        window->setObjectName(QString::fromLatin1(name));
        window->setWindowTitle(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(window);
        for (int i = 0; i < buttons; ++i) {
            auto* button = new QPushButton(QStringLiteral("Prova %1").arg(i), window);
            button->setObjectName(QStringLiteral("cmdProva%1").arg(i));
            QObject::connect(button, &QPushButton::clicked, window, onClick);
            layout->addWidget(button);
        }
        QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(400, 500);
        frame->show();
        MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
        return window;
    }
};

// A button that asks the same question over and over: the walk stops on it,
// in the first of a few seeds whose walk presses it.
TEST_F(StandIn, ABoxRepeatedInOneStepFailsTheWalk)
{
    bool pressed = false;
    for (unsigned seed = 1; seed <= 12 && !pressed; ++seed) {
        explorer::Walk walk(seed);
        ASSERT_EQ(walk.setupFailure(), QString());
        addWindow("frmRipete", 12, [] {
            for (int i = 0; i < 25; ++i)
                ui::current().message({QStringLiteral("Sempre la stessa domanda?"), ui::vbYesNo, QString()});
        });
        const QString failure = walk.run(60);
        pressed = walk.steps().join(QLatin1Char('\n')).contains(QStringLiteral("button frmRipete/"));
        if (pressed) {
            EXPECT_TRUE(failure.contains(QStringLiteral("the box \"Sempre la stessa domanda?\" shown 20 times in one step")))
                << "seed " << seed << ": " << failure.toStdString();
        }
    }
    EXPECT_TRUE(pressed);
}

// A program that shows the same box whatever the user presses: the walk
// stops once it has been shown in step after step.
TEST_F(StandIn, ABoxShownInStepAfterStepFailsTheWalk)
{
    explorer::Walk walk(4);
    ASSERT_EQ(walk.setupFailure(), QString());
    // Once in each step, at the first press of a key or the mouse.
    struct EveryPress : QObject {
        bool armed = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (armed && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
                armed = false;
                ui::current().message({QStringLiteral("Ancora questo avviso."), ui::vbOKOnly, QString()});
            }
            return false;
        }
    } everyPress;
    qApp->installEventFilter(&everyPress);
    explorer::setStepObserver([&everyPress](unsigned, int) { everyPress.armed = true; });
    const QString failure = walk.run(60);
    explorer::setStepObserver({});
    qApp->removeEventFilter(&everyPress);
    EXPECT_TRUE(failure.contains(QStringLiteral("the box \"Ancora questo avviso.\" shown in 15 steps running")))
        << failure.toStdString();
}

// Every form of the program's failure box fails the walk: the standard
// report, the older one that names the program and the error, the
// compaction's and the clean-up settings' own; in the first of a few seeds
// whose walk presses a button that shows it.
TEST_F(StandIn, EveryFormOfTheFailureBoxFailsTheWalk)
{
    QTemporaryDir missing;
    ASSERT_TRUE(missing.isValid());
    const QString gone = missing.path() + QStringLiteral("/manca.mdb");
    const std::vector<std::pair<std::function<void()>, std::string>> forms{
        {[] { core::runErrorTail(vb::Error(5, QStringLiteral("Chiamata di routine non valida")), QStringLiteral("frmProva_cmdProva_Click")); },
         "failure box: Si è verificato un errore inaspettato."},
        {[] { ModGenerale::ViewError(vb::Error(76, QStringLiteral("Impossibile trovare il percorso")), QStringLiteral("frmProva"),
                                     QStringLiteral("Prova")); },
         "failure box: Programma: "},
        {[gone] { ModGenerale::CompattaDatabase(gone); }, "failure box: Errore durante il tentativo di compattazione del database: "},
        {[] { ModDocumenti::MsgErrore(QStringLiteral("Si è verificato un errore. Impossibile salvare le impostazioni"),
                                      QStringLiteral("Pulizia backup")); },
         "failure box: Si è verificato un errore. Impossibile salvare le impostazioni"},
    };
    for (const auto& [show, told] : forms) {
        bool pressed = false;
        for (unsigned seed = 1; seed <= 12 && !pressed; ++seed) {
            explorer::Walk walk(seed);
            ASSERT_EQ(walk.setupFailure(), QString());
            addWindow("frmGuasto", 12, show);
            const QString failure = walk.run(60);
            pressed = walk.steps().join(QLatin1Char('\n')).contains(QStringLiteral("button frmGuasto/"));
            if (pressed) {
                EXPECT_NE(failure.toStdString().find(told), std::string::npos) << "seed " << seed << ": " << failure.toStdString();
            }
        }
        EXPECT_TRUE(pressed) << told;
    }
}

// The reach counts each command of the main window once: a popup's item
// used, or a command listed twice, adds nothing.
TEST(Walk, CountsEachCommandReachedOnce)
{
    explorer::Reach reach;
    reach.commandsUsed = {QStringLiteral("mnuFileNuovo"), QStringLiteral("Toolbar1/Salva"),
                          QStringLiteral("mnuPopComuniNuovoPaese")};
    reach.commandsSeen = reach.commandsUsed + QSet<QString>{QStringLiteral("mnuFileApri")};
    const QStringList all{QStringLiteral("mnuFileNuovo"), QStringLiteral("mnuFileApri"), QStringLiteral("Toolbar1/Salva"),
                          QStringLiteral("mnuFileNuovo"), QStringLiteral("mnuFileChiudi")};
    EXPECT_EQ(reach.commandsUsedOf(all), 2);
    EXPECT_EQ(reach.commandsSeenOf(all), 3);
}

// Boxes that give the focus away as soon as they get it, as a box does
// that refuses what was typed: the walk tries them, and every key it sends
// goes to the box that has the focus, none to them; in the first of a few
// seeds whose walk tries them.
TEST_F(StandIn, KeysGoOnlyToTheBoxThatHasTheFocus)
{
    struct Refusing : QLineEdit {
        QLineEdit* other = nullptr;
        int* keys = nullptr;
        void focusInEvent(QFocusEvent* event) override
        {
            QLineEdit::focusInEvent(event);
            other->setFocus();
        }
        void keyPressEvent(QKeyEvent* event) override
        {
            ++*keys;
            QLineEdit::keyPressEvent(event);
        }
    };
    bool tried = false;
    for (unsigned seed = 1; seed <= 12 && !tried; ++seed) {
        int keys = 0;   // outlives the walk, whose end deletes the boxes
        explorer::Walk walk(seed);
        ASSERT_EQ(walk.setupFailure(), QString());
        QWidget* window = addWindow("frmRifiuta", 0, [] {});
        auto* kept = new QLineEdit(window);
        kept->setObjectName(QStringLiteral("txtTiene"));
        window->layout()->addWidget(kept);
        for (int i = 0; i < 12; ++i) {
            auto* box = new Refusing;
            box->other = kept;
            box->keys = &keys;
            box->setObjectName(QStringLiteral("txtRifiuta%1").arg(i));
            window->layout()->addWidget(box);
        }
        walk.run(40);
        tried = walk.steps().join(QLatin1Char('\n')).contains(QStringLiteral(" into frmRifiuta/txtRifiuta"));
        EXPECT_EQ(keys, 0) << "seed " << seed;
    }
    EXPECT_TRUE(tried);
}

// Walking a seed again for the same steps takes the same steps: a failure's
// seed and step count are enough to see it again.
TEST(Walk, RepeatsItselfFromItsSeed)
{
    QStringList first;
    {
        explorer::Walk walk(7);
        ASSERT_EQ(walk.setupFailure(), QString());
        walk.run(25);
        first = walk.steps();
    }
    explorer::Walk again(7);
    again.run(25);
    EXPECT_EQ(again.steps(), first);
    EXPECT_GT(first.size(), 25);
}

// The seeds 1 to 20 in every run, 200 steps each (about two minutes in all):
// everything that must hold holds after every step, and every window still
// saves or closes at the end.
class Seeds : public ::testing::TestWithParam<unsigned> {};

TEST_P(Seeds, EverythingHoldsAfterEveryStep)
{
    explorer::Walk walk(GetParam());
    ASSERT_EQ(walk.setupFailure(), QString());
    const QString failure = walk.run(200);
    EXPECT_EQ(failure, QString()) << failure.toStdString();
    const explorer::Reach& reach = walk.reach();
    std::cout << "seed " << GetParam() << " reached " << reach.commandsUsedOf(explorer::Walk::allCommands()) << " commands, "
              << reach.windowsEntered.size() << " windows, " << reach.boxesTyped.size() << " boxes, "
              << reach.buttonsUsed.size() << " buttons; plans completed: "
              << QStringList(reach.plansCompleted.values()).join(QStringLiteral(", ")).toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Explorer, Seeds, ::testing::Range(1u, 21u),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// With the seeds above, one walk that takes every plan once, in turn: what a
// plan is for (a command behind a popup's submenu, a line of an unlocked
// document, a row deleted) is reached and seen in every run, and everything
// holds after every step.
TEST(Walk, TakesEveryPlanInTurnAndEverythingHolds)
{
    // Enough for the tour, with the steps inside the windows its plans open.
    constexpr int PlansTourSteps = 600;
    explorer::Walk walk(0);
    ASSERT_EQ(walk.setupFailure(), QString());
    walk.tourPlans();
    const QString failure = walk.run(PlansTourSteps);
    EXPECT_EQ(failure, QString()) << failure.toStdString();
    QStringList notCompleted;
    for (const QString& plan : explorer::Plans::names())
        if (!walk.reach().plansCompleted.contains(plan))
            notCompleted << plan;
    // A plan is completed only when its effect was seen: every one is. The
    // walk's notes tell where each plan stopped or which effect it missed.
    QStringList why;
    for (const QString& step : walk.steps())
        for (const QString& plan : notCompleted)
            if (step.contains(QStringLiteral("plan \"%1\" ").arg(plan))
                && (step.contains(QStringLiteral("effect is not seen")) || step.contains(QStringLiteral(" ends at "))))
                why << step.trimmed();
    EXPECT_TRUE(notCompleted.isEmpty())
        << "plans not completed: " << notCompleted.join(QStringLiteral("; ")).toStdString() << "\n"
        << why.join(QLatin1Char('\n')).toStdString();
}

} // namespace
