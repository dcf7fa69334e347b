// Compaction of the database file: every row kept, the space of deleted rows
// given back, the file replaced only by a complete compacted copy.

#include "maintenancesandbox.h"

#include "platform/ado/databasefile.h"
#include "maintenance/compaction.h"
#include "core/workfiles.h"

#include <QFileInfo>

namespace {

const QString Title = QStringLiteral("Compattazione database");

class Compaction : public MaintenanceSandbox {
public:
    // The path comes from the program's own function, so the tests look for the work file exactly
    // where the compaction puts it.
    static QString workFile() { return core::compactionWorkFile(); }

    // A thousand parties, most of them deleted again: the file keeps the room.
    void fillAndThinOut()
    {
        // The recursion stops at i = 1000. The hex of 200 zero bytes is 400 characters, so the
        // thousand rows put about 400 KB of text into the file.
        runSql(database, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO CONSEGNE (DESCRIZIONE) SELECT printf('consegna %d %s', i, hex(zeroblob(200))) FROM n"));
        runSql(database, QStringLiteral("DELETE FROM CONSEGNE WHERE CONSEGNA_ID > 10"));
    }

    QString rows() const { return rowsOf(database, QStringLiteral("SELECT CONSEGNA_ID, DESCRIZIONE FROM CONSEGNE")); }
};

TEST_F(Compaction, KeepsEveryRowAndFreesTheSpace)
{
    fillAndThinOut();
    core::closeProgramConnection();
    const QString before = rows();
    // Read only after the program's connection is closed, and through a new QFileInfo each time,
    // because one object may keep the size it read first.
    const qint64 sizeBefore = QFileInfo(database).size();

    EXPECT_TRUE(ModGenerale::CompattaDatabase(database));

    EXPECT_EQ(rows(), before);
    // Of about 400 KB of text only the rows with keys up to 10 remain, some 4 KB, so half the old
    // size leaves ample room for the rest of the database.
    EXPECT_LT(QFileInfo(database).size(), sizeBefore / 2);
    EXPECT_EQ(marker(database), QStringLiteral("Narb"));
    EXPECT_FALSE(QFileInfo::exists(workFile()));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Compaction, WorkFileLeftByAnEarlierFailureDoesNotBlock)
{
    QDir().mkpath(root + QStringLiteral("/home"));
    QFile leftover(workFile());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("resto di una compattazione interrotta");
    leftover.close();

    EXPECT_TRUE(maintenance::CompattaDb());
    EXPECT_FALSE(QFileInfo::exists(workFile()));
    EXPECT_TRUE(programConnectionOpen());
}

TEST_F(Compaction, FailureLeavesTheDatabaseUntouched)
{
    // An empty message means that only the common beginning of the box's text is checked, as the
    // cause that follows it is not fixed.
    struct Failure {
        const char* name;
        std::function<void(Compaction&, ado::Connection&)> arrange;
        QString message;
    };
    const std::vector<Failure> failures = {
        {"database held by another program",
         [](Compaction& t, ado::Connection& holder) {
             holder.open(QStringLiteral("PROVIDER=x;Data Source=") + t.database + QLatin1Char(';'));
             holder.execute(QStringLiteral("SELECT Narb FROM Narb"));
         },
         QStringLiteral("Errore durante il tentativo di compattazione del database: Autorizzazione negata.")},
        // A program folder that cannot take the work file: its place is taken by a folder.
        {"work file cannot be written",
         [](Compaction& t, ado::Connection&) { QDir().mkpath(t.workFile() + QStringLiteral("/x")); },
         QString()},
    };
    fillAndThinOut();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Declared outside arrange so that a connection opened there is still open while
        // CompattaDb runs. The second case never opens it, hence the check of its state before
        // closing.
        ado::Connection holder;
        failure.arrange(*this, holder);
        const QString before = rows();
        // Queued before the call, for the error box the failure must show.
        ui.answerMessage(1);

        EXPECT_FALSE(maintenance::CompattaDb());

        // An assertion that ends the test, because last() on an empty list is not allowed.
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().title, Title);
        EXPECT_TRUE(ui.shown().last().text.startsWith(
            QStringLiteral("Errore durante il tentativo di compattazione del database: ")));
        if (!failure.message.isEmpty()) {
            EXPECT_EQ(ui.shown().last().text, failure.message);
        }
        EXPECT_EQ(rows(), before);
        EXPECT_TRUE(programConnectionOpen());
        if (holder.state() == ado::adStateOpen)
            holder.close();
        EXPECT_TRUE(ado::databaseIntact(database));
    }
}

// Level 1 may only view and print; level 0 is nobody logged in.
TEST_F(Compaction, OnlyUsersWhoMayChangeDataCompact)
{
    for (long level : {0L, 1L}) {
        ModGlobali::LivelloUtente = level;
        EXPECT_FALSE(maintenance::CompattaDb()) << level;
        // The inner function is called directly too: it must refuse by itself, whoever calls it.
        // Both refusals are silent.
        EXPECT_FALSE(ModGenerale::CompattaDatabase(database)) << level;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(programConnectionOpen());
}

} // namespace
