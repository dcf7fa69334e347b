/*
 * Writes to ARTICOLI outside any change, under a change that states its tables and under one
 * change nested in another, and checks which of these writes are reported. The helpers put a
 * RunningChange in force around writeArticle; a violation goes to the installed handler, which
 * turns it into a test failure that EXPECT_NONFATAL_FAILURE catches. The last test takes that
 * handler away to see the violation logged instead. The handler outlasts a single test, so it must
 * be put back.
 */
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/writecheck.h"
#include "support/databasesandbox.h"

#include <gtest/gtest-spi.h>

// The write check of every test executable: a write on the program's
// connection that goes around the door fails the running test, naming the
// statement and the change.

namespace {

// Each call adds an article of its own code, by the same statement.
void writeArticle()
{
    static int code = 0;
    // The code is bound, not written into the text, so each call runs the same statement; the log
    // test makes two calls and expects one entry.
    core::executeBound(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA) VALUES (?, 1)"),
                       {vb::Variant(QStringLiteral("VT%1").arg(++code))});
}

core::DataChange changeWriting(const QString& name, const QStringList& tables)
{
    core::DataChange change = core::DataChange::record(QStringLiteral("ARTICOLI"), QString(), name);
    change.tabelle = tables;
    return change;
}

void writeUnder(const QStringList& tables)
{
    // This has to be a named variable: a temporary would be gone before writeArticle is called,
    // and the write would count as outside any change.
    const core::RunningChange running(changeWriting(QStringLiteral("Salva articolo"), tables));
    writeArticle();
}

// A change run inside another one: its own statement is what counts.
void writeUnderNested(const QStringList& outerTables, const QStringList& innerTables)
{
    const core::RunningChange outer(changeWriting(QStringLiteral("Elimina conto"), outerTables));
    writeUnder(innerTables);
}

void writeUnstatedUnderNested()
{
    // The outer change states ARTICOLI and the inner one does not. The write is still a violation,
    // so the inner change inherits nothing from the outer.
    writeUnderNested({QStringLiteral("ARTICOLI")}, {QStringLiteral("FATTURE")});
}

} // namespace

class WriteCheckTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openNewDatabase();
    }
};

TEST_F(WriteCheckTest, AWriteOutsideAnyChangeFailsTheTestNamingTheStatement)
{
    EXPECT_NONFATAL_FAILURE(writeArticle(),
                            "Scrittura fuori da ogni modifica nella tabella ARTICOLI: INSERT INTO \"ARTICOLI\"");
}

TEST_F(WriteCheckTest, AWriteToATableTheChangeDidNotStateFailsTheTestNamingTheChange)
{
    EXPECT_NONFATAL_FAILURE(writeUnder({QStringLiteral("PRODOTTI")}),
                            "Scrittura nella tabella ARTICOLI non dichiarata dalla modifica \"Salva articolo\" "
                            "(tabelle dichiarate: PRODOTTI): INSERT");
    // Inside another change, the innermost one must have stated it.
    EXPECT_NONFATAL_FAILURE(writeUnstatedUnderNested(), "non dichiarata dalla modifica \"Salva articolo\"");
}

TEST_F(WriteCheckTest, WritesToTheStatedTablesAndAFixturesSeedingPass)
{
    // Here articoli in small letters covers ARTICOLI: table names are compared without regard to
    // case.
    writeUnder({QStringLiteral("PRODOTTI"), QStringLiteral("articoli")});
    writeUnderNested({QStringLiteral("FATTURE")}, {QStringLiteral("ARTICOLI")});
    const bool ran = core::runChange(changeWriting(QStringLiteral("Salva articolo"), {QStringLiteral("ARTICOLI")}),
                                     [] {
                                         ModGlobali::Connessione.execute(
                                             QStringLiteral("UPDATE ARTICOLI SET DESCRIZIONE = 'Viti'"));
                                         return true;
                                     });
    EXPECT_TRUE(ran);
    // This execute is the fixture's own, and its write passes with no change running.
    execute(QStringLiteral("DELETE FROM ARTICOLI"));
    EXPECT_EQ(count(QStringLiteral("ARTICOLI")), 0);
}

TEST_F(WriteCheckTest, TheRunningProgramLogsAViolationOnceAndGoesOn)
{
    const core::writecheck::ViolationHandler testHandler = core::writecheck::violationHandler();
    const long before = count(QStringLiteral("ARTICOLI"));
    core::writecheck::setViolationHandler({});
    writeArticle();
    writeArticle();
    // The handler is put back before the checks, because a failing ASSERT_TRUE leaves the test at
    // once and later tests would run without it.
    core::writecheck::setViolationHandler(testHandler);
    EXPECT_EQ(count(QStringLiteral("ARTICOLI")), before + 2) << "the writes are done all the same";
    QFile log(core::errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Scrittura fuori da ogni modifica nella tabella ARTICOLI")), 1) << text.toStdString();
}
