// Writing the default rows again: whole tables rebuilt with keys from 1, all
// or nothing; the generic article and account inserted or overwritten.

#include "maintenancesandbox.h"

#include "core/workfiles.h"
#include "maintenance/defaultrows.h"
#include "support/seeding.h"

#include <QFileInfo>

namespace {

// One table and what its rebuild must give. The expected text has the form rowsOf returns: columns
// parted by a bar, rows by a semicolon, as in "1|ND;2|CONTANTI". The tests read the strings with
// accents as UTF-8.
struct TableCase {
    const char* name;
    bool (*rebuild)();
    const char* table;
    const char* select;
    const char* question;
    const char* expected;
};

class DefaultRows : public MaintenanceSandbox, public ::testing::WithParamInterface<TableCase> {
public:
    static QString safetyCopy() { return core::defaultRowsSafetyCopy(); }
    QString rows(const char* select) const { return rowsOf(database, QString::fromUtf8(select)); }
};

TEST_P(DefaultRows, RebuiltTableHoldsTheDefaultsWithKeysFromOne)
{
    const TableCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    // Rows with high keys, as after years of use.
    runSql(database, QStringLiteral("DELETE FROM ") + table);
    // The highest key is 40, so a rebuild that went on from the old numbering would start at 41
    // and miss the expected text, which starts at 1. The VAT table takes three values after its
    // key, the other two tables one.
    for (int key : {12, 25, 40})
        runSql(database, QStringLiteral("INSERT INTO %1 VALUES (%2, %3)")
                             .arg(table)
                             .arg(key)
                             .arg(table == QLatin1String("ALIQUOTE_IVA") ? QStringLiteral("7, 'x', 'I'")
                                                                          : QStringLiteral("'x'")));
    ui.answerMessage(6);

    EXPECT_TRUE(c.rebuild());

    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.question)});
    EXPECT_EQ(rows(c.select).toStdString(), c.expected);
    // A rebuild that succeeds removes its safety copy; one refused at the question leaves it, as
    // the test of the answer No checks.
    EXPECT_FALSE(QFileInfo::exists(safetyCopy()));
    EXPECT_TRUE(programConnectionOpen());
    // New rows go on from the defaults.
    testwrites::execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (DESCRIZIONE) VALUES (\"nuova\")"));
    // Semicolons part the rows, so their count plus one is the number of defaults. The VAT rates
    // have 4 semicolons, thus 5 rows, and the row added above without a key must get 6.
    const int defaults = int(QString::fromUtf8(c.expected).count(QLatin1Char(';'))) + 1;
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT MAX(rowid) FROM ") + table).toInt(), defaults + 1);
}

TEST_P(DefaultRows, EmptyTableIsFilledWithoutQuestion)
{
    const TableCase& c = GetParam();
    runSql(database, QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table));
    EXPECT_TRUE(c.rebuild());
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(rows(c.select).toStdString(), c.expected);
}

TEST_P(DefaultRows, AnsweringNoChangesNothingAndKeepsTheSafetyCopy)
{
    const TableCase& c = GetParam();
    // One row stays, so the table is not empty and the question is asked, yet it differs from the
    // full defaults, so a rebuild in spite of the answer would show.
    runSql(database, QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table) + QStringLiteral(" WHERE rowid > 1"));
    const QString before = rows(c.select);
    ui.answerMessage(7);
    EXPECT_FALSE(c.rebuild());
    EXPECT_EQ(rows(c.select), before);
    EXPECT_EQ(marker(safetyCopy()), QStringLiteral("Narb"));
}

// Once the table is emptied, the trigger counts 0, 1 and 2 rows ahead of the first three inserts
// and stops the third. Each default list has at least five rows, so the rebuild is sure to reach
// it. The single row left beforehand must then be back, which needs the deletion undone as well as
// the two inserts.
TEST_P(DefaultRows, FailureLeavesTheTableAsItWas)
{
    const TableCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    runSql(database, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid > 1"));
    // A rule of the file refuses the third default row after the first two
    // were written and the table emptied.
    runSql(database, QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON ") + table
                         + QStringLiteral(" WHEN (SELECT COUNT(*) FROM ") + table
                         + QStringLiteral(") >= 2 BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    const QString before = rows(c.select);
    // Two boxes are expected in this order, the question and then the error, so two answers are
    // queued. The size checked below confirms that both were shown.
    ui.answerMessage(6);
    ui.answerMessage(1);

    EXPECT_FALSE(c.rebuild());

    EXPECT_EQ(rows(c.select), before);
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(programConnectionOpen());
}

// Level 1 may only view and print; level 0 is nobody logged in.
TEST_P(DefaultRows, OnlyUsersWhoMayChangeDataRebuild)
{
    const TableCase& c = GetParam();
    const QString before = rows(c.select);
    // The level is tested before the question: no answer is queued here, and no box may appear.
    for (long level : {0L, 1L}) {
        ModGlobali::LivelloUtente = level;
        EXPECT_FALSE(c.rebuild()) << level;
    }
    EXPECT_EQ(rows(c.select), before);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The last argument turns the name of each case into the end of the test's name, so the names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    DefaultTables, DefaultRows,
    ::testing::Values(
        TableCase{"VatRates", &maintenance::CreaTabAliquote, "ALIQUOTE_IVA",
                  "SELECT IVA_ID, IVA, DESCRIZIONE, TIPO_IVA FROM ALIQUOTE_IVA ORDER BY IVA_ID",
                  "Esistono delle aliquote nella tabella che verranno cancellate. Continuare?",
                  "1|1001.0|Esente|E;2|4.0|4%|I;3|10.0|10%|I;4|22.0|22%|I;5|5.0|5%|I"},
        TableCase{"PaymentTerms", &maintenance::CreaTabModPag, "MOD_PAGAMENTO",
                  "SELECT MODPAG_ID, DESCRIZIONE FROM MOD_PAGAMENTO ORDER BY MODPAG_ID",
                  "Esistono delle modalità di pagamento nella tabella che verranno cancellate. Continuare?",
                  "1|ND;2|A VISTA FATTURA;3|RIMESSA DIRETTA;4|A 30 GG DATA FATTURA;5|2 RATE 30/60 GG DATA FATTURA;"
                  "6|3 RATE 30/60/90 GG DATA FATTURA;7|4 RATE 30/60/90/120 GG DATA FATTURA"},
        TableCase{"PaymentMeans", &maintenance::CreaTabMezzPag, "MEZZI_PAGAMENTO",
                  "SELECT MEZ_ID, DESCRIZIONE FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID",
                  "Esistono dei mezzi di pagamento nella tabella che verranno cancellati. Continuare?",
                  "1|ND;2|CONTANTI;3|ASSEGNO;4|BONIFICO;5|CARTA DI CREDITO;6|BANCOMAT"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

class DefaultRate : public MaintenanceSandbox {};

// The rates rebuilt leave the default rate of the settings as it is, whether
// the new table holds it or not: the rebuild asks its question and tells
// nothing more, and the start then tells a setting that names no rate.
TEST_F(DefaultRate, TheRebuiltRatesLeaveTheSettingAsItIs)
{
    const QString question = QStringLiteral("Esistono delle aliquote nella tabella che verranno cancellate. Continuare?");
    // A row is added only where the settings have none. Without one the UPDATE in the loop would
    // change nothing and raise no error.
    runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (IVA) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM IMPOSTAZIONI)"));
    // The first text is also the description of a default rate, the second is not. The third
    // consists of pattern characters, which a search by pattern would take for more than
    // themselves, and the last is empty.
    for (const char* stored : {"22%", "Ordinaria 22%", "%_*?[", ""}) {
        SCOPED_TRACE(stored);
        const QString setting = QString::fromUtf8(stored);
        // Before each rebuild the table thus holds a rate described as the setting says, and it is
        // never empty, so the question comes in every round.
        runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE, TIPO_IVA) VALUES (22, '%1', 'I')")
                             .arg(setting));
        runSql(database, QStringLiteral("UPDATE IMPOSTAZIONI SET IVA = '%1'").arg(setting));
        ModGlobali::IVA = setting;
        // The boxes pile up over the rounds; the count taken here lets mid() below pick out those
        // of this round alone.
        const qsizetype shown = messages().size();
        ui.answerMessage(6);

        EXPECT_TRUE(maintenance::CreaTabAliquote());

        EXPECT_EQ(messages().mid(shown), QStringList{question});
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT IFNULL(IVA, '') FROM IMPOSTAZIONI")), setting);
        EXPECT_EQ(ModGlobali::IVA, setting);
    }
}

class DefaultRow : public MaintenanceSandbox {};

TEST_F(DefaultRow, GenericArticleIsInsertedOrOverwrittenAfterTheQuestion)
{
    const QString select = QStringLiteral("SELECT ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS FROM ARTICOLI "
                                          "WHERE ART_ID = '100'");
    runSql(database, QStringLiteral("DELETE FROM ARTICOLI"));
    EXPECT_TRUE(maintenance::CreaArt100());
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(rowsOf(database, select), QStringLiteral("100|1|M|Articolo generico|NULL|NULL|NULL"));

    // These three columns are NULL in the generic article, so values left over from here would
    // show that the row was not written afresh.
    runSql(database, QStringLiteral("UPDATE ARTICOLI SET PREZZO = 9.5, IVA = 20, ALIAS = 'g'"));
    // The first call is answered No and must return false, the second is answered Yes and must
    // overwrite. The same question is therefore expected twice.
    ui.answerMessage(7);
    EXPECT_FALSE(maintenance::CreaArt100());
    ui.answerMessage(6);
    EXPECT_TRUE(maintenance::CreaArt100());
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("L'Articolo già esiste. Ricrearlo comunque?")));
    EXPECT_EQ(rowsOf(database, select), QStringLiteral("100|1|M|Articolo generico|NULL|NULL|NULL"));
}

TEST_F(DefaultRow, GenericAccountOfThePresentYearOnly)
{
    const QString select = QStringLiteral("SELECT CONTO_ID, ANNO, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE "
                                          "FROM CONTI_FATTURAZIONE WHERE CONTO_ID = '001' ORDER BY ANNO");
    runSql(database, QStringLiteral("DELETE FROM CONTI_FATTURAZIONE"));
    // The same account in an earlier year. It must come through both calls unchanged, which shows
    // that the account is looked up by its number together with the year.
    runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE VALUES ('001', 2023, 'vecchio', '-', 0, -1)"));

    EXPECT_TRUE(maintenance::CreaConto001());
    EXPECT_TRUE(ui.shown().isEmpty());
    // Only the row of 2024 is altered. The second call finds it, asks, and must bring "Generico"
    // back, while "vecchio" stays in 2023.
    runSql(database, QStringLiteral("UPDATE CONTI_FATTURAZIONE SET DESCRIZIONE = 'cambiato' WHERE ANNO = 2024"));
    ui.answerMessage(6);
    EXPECT_TRUE(maintenance::CreaConto001());

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il conto 001 già esiste. Ricrearlo comunque?")});
    EXPECT_EQ(rowsOf(database, select), QStringLiteral("001|2023|-|vecchio|0|-1;001|2024|/|Generico|-1|0"));
}

} // namespace
