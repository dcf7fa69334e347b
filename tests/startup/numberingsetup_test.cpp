// The accounts and counters of a year: the default account of an empty
// database, the copy of the newest year's accounts when a year begins, and
// nothing added or reset when they are there already.

#include "startupsandbox.h"

#include "core/query.h"
#include "platform/ado/recordset.h"
#include "core/numberingsetup.h"

namespace {

const QString Accounts = QStringLiteral(
    "SELECT CONTO_ID, ANNO, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID");
const QString Counters = QStringLiteral("SELECT ANNO, CONTO_ID, F, R, N, B, O, P FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID");

} // namespace

class NumberingTest : public StartupSandbox {
protected:
    void SetUp() override
    {
        StartupSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("ditta.mdb")));
    }

    // Rows of a query, columns joined by "|", rows by ";".
    static QString rowsOf(const QString& sql) { return programRows(sql).join(QLatin1Char(';')); }
};

TEST_F(NumberingTest, EmptyDatabaseGetsTheDefaultAccountAndItsCounters)
{
    fixToday(2007, 5, 2);
    ModApertura::ModDatabase();

    EXPECT_EQ(rowsOf(Accounts), QStringLiteral("001|2007|/|Generico|Vero|Falso"));
    EXPECT_EQ(rowsOf(Counters), QStringLiteral("2007|001|1|1|1|1|1|1"));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(NumberingTest, NewYearCopiesTheAccountsOfTheNewestYear)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"001\", 2005, \"Vecchio\", \"-\", True, True)"));
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"001\", 2008, \"Negozio \"\"centro\"\"\", \"/\", True, False)"));
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"002\", 2008, \"Ingrosso\", \"-\", False, True)"));
    execute(QStringLiteral("INSERT INTO NUMERAZIONE VALUES (2008, \"001\", 7, 1, 1, 1, 1, 1)"));
    fixToday(2007, 1, 2);

    ModApertura::ModDatabase();

    EXPECT_EQ(rowsOf(Accounts), QStringLiteral("001|2005|-|Vecchio|Vero|Vero;"
                                               "001|2007|/|Negozio \"centro\"|Vero|Falso;"
                                               "002|2007|-|Ingrosso|Falso|Vero;"
                                               "001|2008|/|Negozio \"centro\"|Vero|Falso;"
                                               "002|2008|-|Ingrosso|Falso|Vero"));
    EXPECT_EQ(rowsOf(Counters), QStringLiteral("2007|001|1|1|1|1|1|1;2007|002|1|1|1|1|1|1;2008|001|7|1|1|1|1|1"));
}

TEST_F(NumberingTest, AYearThatHasAccountsKeepsThemAndItsCounters)
{
    fixToday(2007, 5, 2);
    ModApertura::ModDatabase();
    execute(QStringLiteral("UPDATE NUMERAZIONE SET F = 12 WHERE ANNO = 2007"));
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"002\", 2006, \"Altro\", \"/\", True, False)"));
    const QString accountsBefore = rowsOf(Accounts);

    ModApertura::ModDatabase();
    ModApertura::InsertConti(2007);

    EXPECT_EQ(rowsOf(Accounts), accountsBefore);
    EXPECT_EQ(rowsOf(Counters), QStringLiteral("2007|001|12|1|1|1|1|1"));
}

TEST_F(NumberingTest, CountersAreMadeOnlyForTheAccountsOfThatYear)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"001\", 2009, \"A\", \"/\", True, False)"));
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"002\", 2010, \"B\", \"/\", True, False)"));

    ModApertura::InsertNuovoAnnoNumerazione(2009);

    EXPECT_EQ(rowsOf(Counters), QStringLiteral("2009|001|1|1|1|1|1|1"));
}

TEST_F(NumberingTest, NewestYearIs3000WhenThereAreNoAccounts)
{
    EXPECT_EQ(ModApertura::GetMaxAnno(), 3000);
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES (\"001\", 2004, \"A\", \"/\", True, False)"));
    EXPECT_EQ(ModApertura::GetMaxAnno(), 2004);
}

TEST_F(NumberingTest, FailureIsReportedAndNeverReachesTheCaller)
{
    runSql(ModIni::PathDb, "DROP TABLE NUMERAZIONE");
    ui.answerMessage(ui::vbOK);
    fixToday(2007, 5, 2);

    ModApertura::ModDatabase();

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("Routine: ModApertura_InsertConti ")));
    // The year is made whole or not at all: an account is written with its
    // counters, so the account goes with the counters that could not be written.
    EXPECT_EQ(rowsOf(Accounts), QString());
}

// A database made elsewhere may hold anything in an account's fields: the
// copy to a new year writes each value as a value, whatever its text.
TEST_F(NumberingTest, StoredValuesOfAForeignDatabaseAreCopiedAsValuesNeverAsSql)
{
    runSql(ModIni::PathDb, "INSERT INTO CONTI_FATTURAZIONE VALUES ('A\"1', 2008, 'Sede \"\" '' nord', '\"', "
                           "'0, 0), (''X'', 2099, ''/'', ''intruso'', 0', 'Vero')");
    runSql(ModIni::PathDb, "INSERT INTO CONTI_FATTURAZIONE VALUES ('002', 2008, 'Negozio', '/', 'true', -1)");

    ModApertura::InsertConti(2009);
    ModApertura::InsertNuovoAnnoNumerazione(2009);

    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT CONTO_ID, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE "
                                    "FROM CONTI_FATTURAZIONE WHERE ANNO=2009 ORDER BY CONTO_ID")),
              QStringLiteral("002|/|Negozio|Vero|Vero;A\"1|\"|Sede \"\" ' nord|Falso|Vero"));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM CONTI_FATTURAZIONE WHERE ANNO=2099")), QStringLiteral("0"));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ANNO, CONTO_ID, F FROM NUMERAZIONE ORDER BY CONTO_ID")),
              QStringLiteral("2009|002|1;2009|A\"1|1"));
}
