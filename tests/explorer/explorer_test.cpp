// The explorer: seeded walks through the running program (walk/walk.h) with
// what must always hold checked after every step, and the rules it checks,
// each shown to catch the fault it names on a seeded database broken by hand.

#include "explorer/walk/rules.h"
#include "explorer/walk/seeddata.h"
#include "explorer/walk/walk.h"

#include "support/rawsqlite.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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

struct Breakage {
    const char* what;
    const char* sql;
    const char* reported;   // the start of the one text reported
};

class RuleBroken : public Rules, public ::testing::WithParamInterface<Breakage> {};

TEST_P(RuleBroken, IsReportedWithTheRowThatBreaksIt)
{
    breakWith(QString::fromUtf8(GetParam().sql));
    const QStringList broken = explorer::brokenDataRules(database);
    ASSERT_EQ(broken.size(), 1) << broken.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(broken.front().toStdString().rfind(GetParam().reported, 0), 0u) << broken.front().toStdString();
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
                 "UPDATE FATTURE SET ANNO = 2010 WHERE FATT_ID = 1",
                 "document filed under another year than its date's: FATTURE|1|2010|2011-01-15"},
        Breakage{"a party's product gone", "INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, 99)",
                 "party's product gone: 1|99"},
        Breakage{"a province gone under its towns",
                 "DELETE FROM PROVINCIA WHERE ID_PAESE = 'I' AND ID_PROVINCIA = 'MI'",
                 "town's province gone: I|LO|MI|MILANO"},
        Breakage{"a region renamed in one country only: the same code in another stays",
                 "UPDATE REGIONE SET ID_REGIONE = 'LZ' WHERE ID_PAESE = 'F'",
                 "province's region gone: F|LA|MO"},
        Breakage{"the settings' town gone",
                 "INSERT INTO IMPOSTAZIONI (PAESE, REGIONE, PROVINCIA, COMUNE) VALUES ('I', 'LO', 'MI', 'MONZA')",
                 "settings' town gone: I|LO|MI|MONZA"},
        Breakage{"a linked document gone", "UPDATE DOCTODOC SET DOC_ID2 = 99",
                 "linked document gone: 1|99"},
        Breakage{"an instalment of an incoming document that is an outgoing one's id",
                 "UPDATE PAGAMENTI SET MOV_CASSA = 'U' WHERE FATT_ID = 7",
                 "instalment's document gone: 4|7|U"},
        Breakage{"an address of a party gone",
                 "INSERT INTO RECAPITI (REC_ID, ANA_ID) VALUES (50, 77)", "address's party gone: 50|77"},
        Breakage{"a contact of an address gone",
                 "UPDATE RUBRICA SET REC_ID = 60 WHERE RUBR_ID = 1", "contact's party or address gone: 1|1|60"},
        Breakage{"a party's payment mode gone", "DELETE FROM MOD_PAGAMENTO WHERE MODPAG_ID = 5",
                 "party's payment mode gone: 1|5"},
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
                 "line amount not in whole cents: document 3 line 1 amount 4.995"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return "Case" + std::to_string(info.index); });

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
        ASSERT_TRUE(QFile::rename(attachments + QStringLiteral("/BIANCHI/001/F20110215-45_A-0.pdf"), to));
    }
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}),
              QStringList{QStringLiteral("attached file no document owns: ") + QString::fromUtf8(GetParam().reported)});
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, AttachmentMisplaced,
    ::testing::Values(
        Misplaced{"the supplier recoded, its files left behind", "UPDATE DOC_ENTRATA SET ALIAS = 'BIANCO'", "",
                  "BIANCHI/001/F20110215-45_A-0.pdf"},
        Misplaced{"the account recoded, its files left behind", "UPDATE DOC_ENTRATA SET CONTO_ID = '002'", "",
                  "BIANCHI/001/F20110215-45_A-0.pdf"},
        Misplaced{"the date changed, its files left behind", "UPDATE DOC_ENTRATA SET DATA_FATT = '2011-02-16'", "",
                  "BIANCHI/001/F20110215-45_A-0.pdf"},
        Misplaced{"a file named after the start of the number only", "", "BIANCHI/001/F20110215-45-0.pdf",
                  "BIANCHI/001/F20110215-45-0.pdf"},
        Misplaced{"the document deleted, its files left", "DELETE FROM DOC_ENTRATA", "",
                  "BIANCHI/001/F20110215-45_A-0.pdf"}),
    [](const ::testing::TestParamInfo<Misplaced>& info) { return "Case" + std::to_string(info.index); });

// A second document with the same place owns the files with its id.
TEST_F(Rules, ASecondDocumentOfTheSamePlaceOwnsTheFilesWithItsId)
{
    breakWith(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ALIAS) "
                             "VALUES (5, 'F', '001', '45/A', '2011-02-15', 2011, 'BIANCHI')"));
    for (const char* name : {"F20110215-45_A-id5_0.pdf", "F20110215-45_A-id4_0.pdf"}) {
        QFile file(attachments + QStringLiteral("/BIANCHI/001/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(explorer::strayAttachments(database, attachments, {}),
              QStringList{QStringLiteral("attached file no document owns: BIANCHI/001/F20110215-45_A-id4_0.pdf")});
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

// The seeds 1 to 20 in every run, 200 steps each (about a minute in all):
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
    std::cout << "seed " << GetParam() << " reached " << reach.commandsUsed.size() << " commands, "
              << reach.windowsEntered.size() << " windows, " << reach.boxesTyped.size() << " boxes, "
              << reach.buttonsUsed.size() << " buttons\n";
}

INSTANTIATE_TEST_SUITE_P(Explorer, Seeds, ::testing::Range(1u, 21u),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

} // namespace
