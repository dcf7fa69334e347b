#include "testdb.h"

#include "platform/ado/enums.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>

using namespace ado;

TEST(ConnectionString, DataSourceIsReadWhateverTheProvider)
{
    EXPECT_EQ(dataSourceOf("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp/a b.mdb;"), "/tmp/a b.mdb");
    EXPECT_EQ(dataSourceOf("data source = /x.mdb"), "/x.mdb");
    EXPECT_EQ(dataSourceOf("Provider=X;"), "");
    EXPECT_TRUE(isReadOnlyMode("Data Source=/x.mdb;Mode=Read;"));
    EXPECT_FALSE(isReadOnlyMode("Data Source=/x.mdb;Mode=ReadWrite;"));
    EXPECT_FALSE(isReadOnlyMode("Data Source=/x.mdb;"));
}

// A file name that holds what separates or quotes the items of a connection
// string comes back whole from the text that names it.
TEST(ConnectionString, AnyFileNameComesBackFromItsQuotedValue)
{
    const QString names[] = {
        "/tmp/plain.mdb", "/tmp/a;b.mdb", "/tmp/say \"hi\";.mdb", "'quoted'.mdb", "/tmp/x'; Mode=Read",
        " blank at both ends ", "/tmp/Data Source=other.mdb", "/tmp/a\"\"b",
    };
    for (const QString& name : names) {
        const QString text = "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + connectionValue(name) + ";";
        EXPECT_EQ(dataSourceOf(text), name) << text.toStdString();
        EXPECT_FALSE(isReadOnlyMode(text)) << text.toStdString();
        EXPECT_TRUE(isReadOnlyMode(text + "Mode=Read;")) << text.toStdString();
    }
    EXPECT_EQ(connectionValue("/tmp/plain.mdb"), "/tmp/plain.mdb");
    EXPECT_EQ(dataSourceOf("Data Source='a;b'"), "a;b");
    EXPECT_EQ(dataSourceOf("Data Source=\"unterminated;x"), "unterminated;x");
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { db.exec(InvoiceSchema); }
    TestDb db;
};

TEST_F(ConnectionTest, OpensAndClosesWithState)
{
    Connection connection;
    EXPECT_EQ(connection.state(), adStateClosed);
    connection.open(db.connectionString(), "", "");
    EXPECT_EQ(connection.state(), adStateOpen);
    connection.close();
    EXPECT_EQ(connection.state(), adStateClosed);
}

TEST_F(ConnectionTest, ADatabaseInAFolderNamedWithASemicolonOpens)
{
    const QString folder = db.dir() + "/ditta; \"2026\"";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(db.path(), folder + "/db.mdb"));
    Connection connection;
    connection.open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + connectionValue(folder + "/db.mdb") + ";");
    EXPECT_EQ(connection.state(), adStateOpen);
    connection.close();
}

TEST_F(ConnectionTest, MissingFileAndForeignFileAreRefused)
{
    Connection missing;
    const std::optional<vb::Error> error = vbErrorOf([&] {
        missing.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(db.dir() + "/none.mdb"));
    });
    ASSERT_TRUE(error) << "opened a missing file";
    EXPECT_EQ(error->number, vb::ErrNo::IntegrityViolation);
    EXPECT_TRUE(error->description.startsWith("Impossibile trovare il file"));
    EXPECT_FALSE(QFileInfo::exists(db.dir() + "/none.mdb")) << "opening must not create the file";

    const QString foreign = db.dir() + "/foreign.mdb";
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    Connection connection;
    EXPECT_VB_ERROR(connection.open("Data Source=" + foreign + ";"), vb::ErrNo::IntegrityViolation,
                    QStringLiteral("Formato di database non riconosciuto."));
    EXPECT_EQ(connection.state(), adStateClosed);
}

TEST_F(ConnectionTest, ExecuteCountsChangedRowsAndReturnsRowsForSelect)
{
    Connection connection = db.connect();
    long affected = -1;
    Recordset none = connection.execute("UPDATE DETT_FATTURE SET IVA=21 WHERE FATT_ID=1", &affected);
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(none.state(), adStateClosed);
    Recordset rows = connection.execute("SELECT IVA FROM DETT_FATTURE WHERE FATT_ID=1");
    ASSERT_EQ(rows.state(), adStateOpen);
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.fields("IVA").value().toLong(), 21);
}

TEST_F(ConnectionTest, NestedTransactionsUndoOnlyTheirOwnLevel)
{
    Connection connection = db.connect();
    EXPECT_EQ(connection.beginTrans(), 1);
    connection.execute("UPDATE FATTURE SET FATT_NUM=10 WHERE FATT_ID=1");
    EXPECT_EQ(connection.beginTrans(), 2);
    connection.execute("UPDATE FATTURE SET FATT_NUM=20 WHERE FATT_ID=2");
    connection.rollbackTrans();
    EXPECT_EQ(connection.beginTrans(), 2);
    connection.execute("UPDATE FATTURE SET FATT_NUM=30 WHERE FATT_ID=3");
    connection.commitTrans();
    connection.commitTrans();

    Recordset rs = connection.execute("SELECT FATT_NUM FROM FATTURE ORDER BY FATT_ID");
    std::vector<int> numbers;
    for (; !rs.eof(); rs.moveNext())
        numbers.push_back(rs.fields(0).value().toLong());
    EXPECT_EQ(numbers, (std::vector<int>{10, 2, 30}));
    EXPECT_VB_ERROR(connection.commitTrans(), AdoErr::NoTransaction);
    EXPECT_VB_ERROR(connection.rollbackTrans(), AdoErr::NoTransaction);
}

// A failure after which the engine has rolled the whole transaction back by
// itself: the rollback asked for afterwards has nothing left to undo and
// succeeds, a commit fails, and the next transaction begins afresh at the
// outermost level (taking the write lock), never nested inside the one that
// is gone.
TEST_F(ConnectionTest, ATransactionTheEngineEndedItselfIsOverForTheConnectionToo)
{
    db.exec("CREATE TRIGGER fine BEFORE DELETE ON DETT_FATTURE BEGIN SELECT RAISE(ROLLBACK, 'annullata'); END;");
    const std::function<void(Connection&)> ends[] = {
        [](Connection& c) { c.rollbackTrans(); },
        [](Connection& c) { EXPECT_THROW(c.commitTrans(), vb::Error); },
    };
    for (const auto& end : ends) {
        Connection connection = db.connect();
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(nested ? "nested" : "outermost");
            ASSERT_EQ(connection.beginTrans(), 1);
            connection.execute("UPDATE FATTURE SET FATT_NUM=10 WHERE FATT_ID=1");
            if (nested) {
                ASSERT_EQ(connection.beginTrans(), 2);
            }
            EXPECT_THROW(connection.execute("DELETE FROM DETT_FATTURE"), vb::Error);
            EXPECT_NO_THROW(end(connection));
            if (nested)
                EXPECT_VB_ERROR(connection.commitTrans(), AdoErr::NoTransaction);

            EXPECT_EQ(connection.beginTrans(), 1);
            connection.execute("UPDATE FATTURE SET FATT_NUM=20 WHERE FATT_ID=2");
            connection.commitTrans();
            EXPECT_VB_ERROR(connection.commitTrans(), AdoErr::NoTransaction);
            Recordset rs = db.connect().execute("SELECT group_concat(FATT_NUM, '|') FROM FATTURE "
                                                "WHERE FATT_ID IN (1, 2) ORDER BY FATT_ID");
            EXPECT_EQ(rs.fields(0).value().toString(), "1|20");
            db.exec("UPDATE FATTURE SET FATT_NUM=2 WHERE FATT_ID=2");
        }
    }
}

TEST_F(ConnectionTest, SecondConnectionSeesCommittedDataOnlyAndIsNotBlocked)
{
    Connection writer = db.connect();
    Connection reader = db.connect();
    writer.beginTrans();
    writer.execute("UPDATE FATTURE SET TOTALE=999 WHERE FATT_ID=1");

    QElapsedTimer timer;
    timer.start();
    Recordset before = reader.execute("SELECT TOTALE FROM FATTURE WHERE FATT_ID=1");
    EXPECT_LT(timer.elapsed(), 1000) << "a reader waited for a writer";
    EXPECT_DOUBLE_EQ(before.fields(0).value().doubleValue(), 122.5);

    writer.commitTrans();
    Recordset after = reader.execute("SELECT TOTALE FROM FATTURE WHERE FATT_ID=1");
    EXPECT_DOUBLE_EQ(after.fields(0).value().doubleValue(), 999);
}

TEST_F(ConnectionTest, CloseLeavesAFileThatCanBeCopiedAlone)
{
    Connection connection = db.connect();
    connection.execute("INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (7, 'R')");
    connection.close();
    const QString copy = db.dir() + "/copy.mdb";
    ASSERT_TRUE(QFile::copy(db.path(), copy));   // the main file only, no journal beside it

    Connection reopened;
    reopened.open("Data Source=" + copy);
    Recordset rs = reopened.execute("SELECT count(*) FROM FATTURE WHERE FATT_NUM=7");
    EXPECT_EQ(rs.fields(0).value().toLong(), 1);
}

// Reading tables leaves statements prepared on the connection; its close
// must still let go of the file: the last connection to close removes the
// journal files beside it.
TEST_F(ConnectionTest, CloseLetsGoOfTheFileAfterReadingTables)
{
    Connection connection = db.connect();
    connection.execute("SELECT * FROM FATTURE F INNER JOIN DETT_FATTURE D ON F.FATT_ID = D.FATT_ID").close();
    connection.close();
    for (const char* suffix : {"-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(db.path() + suffix)) << suffix;
}

TEST_F(ConnectionTest, ClosingAnOpenTransactionRollsItBack)
{
    Connection connection = db.connect();
    connection.beginTrans();
    connection.execute("DELETE FROM DETT_FATTURE");
    connection.close();
    Connection again = db.connect();
    EXPECT_EQ(again.execute("SELECT count(*) FROM DETT_FATTURE").fields(0).value().toLong(), 4);
}

TEST_F(ConnectionTest, ReadModeReadsAndRefusesWrites)
{
    Connection connection;
    connection.open(db.connectionString() + "Mode=Read;");
    EXPECT_EQ(connection.execute("SELECT count(*) FROM FATTURE").fields(0).value().toLong(), 3);
    EXPECT_VB_ERROR(connection.execute("DELETE FROM FATTURE"), vb::ErrNo::IntegrityViolation);
}

// The content mark tells a reader whether rows it read before may read
// differently now: it stays while only reads happen, and moves with a change
// written on the connection itself, committed by another connection or by
// another program, and with one taken back (which a reader cannot tell
// from a change that stays).
TEST_F(ConnectionTest, TheContentMarkMovesWithEveryChangeWhoeverWritesIt)
{
    Connection reader = db.connect();
    Connection writer = db.connect();
    const struct {
        const char* what;
        std::function<void()> action;
        bool moves;
    } cases[] = {
        {"reads", [&] { reader.execute("SELECT * FROM FATTURE"); writer.execute("SELECT * FROM DETT_FATTURE"); },
         false},
        {"an uncommitted change of another connection", [&] {
             writer.beginTrans();
             writer.execute("UPDATE FATTURE SET TOTALE=1 WHERE FATT_ID=1");
         }, false},
        {"its commit", [&] { writer.commitTrans(); }, true},
        {"a change of the reader's own", [&] { reader.execute("UPDATE FATTURE SET TOTALE=2 WHERE FATT_ID=1"); }, true},
        {"a change of the reader's own taken back", [&] {
             reader.beginTrans();
             reader.execute("DELETE FROM DETT_FATTURE");
             reader.rollbackTrans();
         }, true},
        {"another program's change", [&] { db.exec("UPDATE FATTURE SET TOTALE=3 WHERE FATT_ID=1"); }, true},
        {"a change that changes no row", [&] { reader.execute("UPDATE FATTURE SET TOTALE=4 WHERE FATT_ID=99"); },
         false},
        {"the connection opened again", [&] {
             reader.close();
             reader.open(db.connectionString());
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Connection::ContentMark before = reader.contentMark();
        c.action();
        EXPECT_EQ(reader.contentMark() != before, c.moves);
    }
    reader.close();
    EXPECT_VB_ERROR(reader.contentMark(), vb::ErrNo::ObjectClosed);
}

// A probe answers whatever "SELECT field FROM table" would compile: fields of
// tables and of views, names in any case, and names holding quotes taken as
// names, on a connection that writes and on one that only reads.
TEST_F(ConnectionTest, ProbesForFieldsAndTablesAnswerAsASelectWouldCompile)
{
    db.exec(R"(CREATE VIEW PAGATE AS SELECT FATT_ID, TOTALE AS INCASSATO FROM FATTURE WHERE PAGATO <> 0;
               CREATE TABLE "STRANO ""NOME""" ("CAMPO ""X""" INTEGER);
               CREATE TABLE SENZA_ROWID (K INTEGER PRIMARY KEY, V TEXT) WITHOUT ROWID;)");
    const struct {
        const char* table;
        const char* column;
        bool present;
    } fields[] = {
        {"FATTURE", "TOTALE", true},
        {"fatture", "Totale", true},
        {"FATTURE", "SCONTO", false},
        {"CONSEGNE", "TOTALE", false},
        {"PAGATE", "INCASSATO", true},
        {"pagate", "fatt_id", true},
        {"PAGATE", "TOTALE", false},
        {"FATTURE", "rowid", true},
        {"SENZA_ROWID", "rowid", false},
        {"STRANO \"NOME\"", "CAMPO \"X\"", true},
        {"FATTURE\" WHERE 0 UNION SELECT 1 FROM \"DETT_FATTURE", "TOTALE", false},
        {"FATTURE", "TOTALE\" FROM FATTURE --", false},
    };
    const struct {
        const char* table;
        bool present;
    } tables[] = {
        {"FATTURE", true}, {"dett_fatture", true}, {"PAGATE", true}, {"CONSEGNE", false}, {"STRANO \"NOME\"", true},
        {"FATTURE; DROP TABLE FATTURE", false},
    };
    for (const QString& mode : {QString(), QStringLiteral("Mode=Read;")}) {
        SCOPED_TRACE(mode.toStdString());
        Connection connection;
        connection.open(db.connectionString() + mode);
        for (const auto& c : fields)
            EXPECT_EQ(connection.hasColumn(c.table, c.column), c.present) << c.table << " . " << c.column;
        for (const auto& c : tables)
            EXPECT_EQ(connection.hasTable(c.table), c.present) << c.table;
        connection.close();
        EXPECT_VB_ERROR(connection.hasColumn("FATTURE", "TOTALE"), vb::ErrNo::ObjectClosed);
        EXPECT_VB_ERROR(connection.hasTable("FATTURE"), vb::ErrNo::ObjectClosed);
    }
    EXPECT_EQ(rawsql::Database(db.path()).rows("SELECT count(*) FROM FATTURE"), QStringList{"3"});
}

namespace {

// Every file of a folder with its bytes.
std::map<QString, QByteArray> folderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[name] = file.readAll();
    }
    return files;
}

// The journal mode the file's header names: 1 rollback journal, 2 WAL.
int journalModeOf(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray header = in.read(20);
    return header.size() == 20 ? header.at(18) : -1;
}

} // namespace

// The check of an opening looks at the file, and may read its rows, before
// anything is written to it: a file it refuses keeps every byte and gets
// nothing beside it, even a database of the journal mode WAL or one with a
// journal lying beside it, which a writing connection would fold into the
// file.
TEST_F(ConnectionTest, AFileTheCheckRefusesIsLeftAsItWas)
{
    const auto writeFile = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        bool hasTables;
    } cases[] = {
        {"a database", [&](const QString& file) { QFile::copy(db.path(), file); }, true},
        {"an empty file", [&](const QString& file) { writeFile(file, {}); }, false},
        {"a database of the journal mode WAL", [&](const QString& file) {
             QFile::copy(db.path(), file);
             rawsql::Database(file).exec("PRAGMA journal_mode=WAL");
         }, true},
        {"a database whose last rows are in the journal beside it", [&](const QString& file) {
             const QString writing = db.dir() + "/writing.mdb";
             QFile::copy(db.path(), writing);
             rawsql::Database writer(writing);
             writer.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                         "INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (9, 'R')");
             // Copied while the writer still holds them: the rows live in the journal only.
             QFile::copy(writing, file);
             QFile::copy(writing + "-wal", file + "-wal");
         }, true},
        {"a database left half-written with its rollback journal beside it", [&](const QString& file) {
             const QString writing = db.dir() + "/halfway.mdb";
             QFile::copy(db.path(), writing);
             rawsql::Database writer(writing);
             // Too large for the cache: pages reach the file before the commit.
             writer.exec("PRAGMA cache_size=2; BEGIN; DELETE FROM DETT_FATTURE; "
                         "CREATE TABLE GRANDE (B BLOB); INSERT INTO GRANDE VALUES (zeroblob(200000))");
             ASSERT_TRUE(QFileInfo(writing + "-journal").size() > 0);
             QFile::copy(writing, file);
             QFile::copy(writing + "-journal", file + "-journal");
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = db.dir() + "/" + QString::number(qHash(QString(c.what)));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/ditta.mdb";
        c.make(file);
        const std::map<QString, QByteArray> before = folderFiles(folder);

        Connection connection;
        bool asked = false;
        const bool opened = connection.openChecked("Data Source=" + connectionValue(file) + ";", [&](Connection& open) {
            asked = true;
            EXPECT_EQ(open.state(), adStateOpen);
            EXPECT_EQ(open.hasTable("FATTURE"), c.hasTables);
            EXPECT_EQ(open.hasColumn("FATTURE", "FATT_NUM"), c.hasTables);
            // A check may read rows too: the statements that leaves kept
            // must not hold the refused file open.
            if (c.hasTables)
                open.execute("SELECT count(*) FROM FATTURE").close();
            return false;
        });

        EXPECT_TRUE(asked);
        EXPECT_FALSE(opened);
        EXPECT_EQ(connection.state(), adStateClosed);
        std::map<QString, QByteArray> after = folderFiles(folder);
        if (before.count("ditta.mdb-wal"))
            after.erase("ditta.mdb-shm");   // the index of a journal read where it lies, as any reader makes it
        EXPECT_EQ(after, before);
    }
}

// A file the check admits opens as open() opens it: for writing, switched to
// the journal mode WAL after the check; for reading only, untouched. A check
// that fails leaves the connection closed, the file as it was, and its
// failure reaches the caller.
TEST_F(ConnectionTest, AFileTheCheckAdmitsOpensAsUsual)
{
    const QString readOnly = db.dir() + "/sola.mdb";
    ASSERT_TRUE(QFile::copy(db.path(), readOnly));
    const std::map<QString, QByteArray> before = folderFiles(db.dir());

    Connection reader;
    ASSERT_TRUE(reader.openChecked("Data Source=" + readOnly + ";Mode=Read;", [](Connection&) { return true; }));
    EXPECT_EQ(reader.execute("SELECT count(*) FROM FATTURE").fields(0).value().toLong(), 3);
    EXPECT_EQ(reader.connectionString(), "Data Source=" + readOnly + ";Mode=Read;");
    reader.close();

    Connection failing;
    EXPECT_VB_ERROR(failing.openChecked(db.connectionString(),
                                        [](Connection&) -> bool { throw vb::Error(5, QStringLiteral("guasto"), {}); }),
                    5, QStringLiteral("guasto"));
    EXPECT_EQ(failing.state(), adStateClosed);
    EXPECT_EQ(folderFiles(db.dir()), before);

    Connection writer;
    ASSERT_TRUE(writer.openChecked(db.connectionString(), [](Connection& open) { return open.hasTable("FATTURE"); }));
    writer.execute("INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (8, 'R')");
    EXPECT_EQ(writer.connectionString(), db.connectionString());
    writer.close();
    EXPECT_EQ(journalModeOf(db.path()), 2);
    EXPECT_EQ(rawsql::Database(db.path()).rows("SELECT count(*) FROM FATTURE"), QStringList{"4"});
    EXPECT_VB_ERROR(writer.openChecked("Data Source=" + db.dir() + "/nessuno.mdb;", [](Connection&) { return true; }),
                    vb::ErrNo::IntegrityViolation);
}
