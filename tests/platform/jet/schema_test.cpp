#include "jetdb.h"

#include "platform/jet/schema.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A table the translator has read stays where it is while later look-ups
// (found or not) grow the cache: a translation keeps such pointers while it
// reads the tables of its sub-queries.
TEST(JetSchema, TablesStayInPlaceWhileTheCacheGrows)
{
    JetDb db;
    jet::Schema schema(db.handle());
    const jet::TableInfo* anagrafica = schema.table(QStringLiteral("anagrafica"));
    ASSERT_NE(anagrafica, nullptr);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(schema.table(QStringLiteral("MANCANTE%1").arg(i)), nullptr);
    EXPECT_NE(schema.table(QStringLiteral("FATTURE")), nullptr);
    EXPECT_EQ(schema.table(QStringLiteral("ANAGRAFICA")), anagrafica);
    ASSERT_NE(anagrafica->column(QStringLiteral("citta")), nullptr);
    EXPECT_EQ(anagrafica->column(QStringLiteral("citta"))->name, "CITTA");
}

// One statement that reads many tables: the outer tables' columns are still
// resolved after the sub-queries have been read.
TEST(JetSchema, OneStatementReadsManyTables)
{
    JetDb db;
    QString tables;
    QStringList selects;
    for (int i = 0; i < 80; ++i) {
        tables += QStringLiteral("CREATE TABLE T%1 (K%1 INTEGER); INSERT INTO T%1 VALUES (9);").arg(i);
        selects.append(QStringLiteral("SELECT K%1 FROM T%1").arg(i));
    }
    db.exec(tables.toUtf8().constData());
    const QString jet = QStringLiteral("SELECT FATT_ID, A.ANA_ID IN (%1) AS NEI_NOVE, CITTA FROM ANAGRAFICA AS A, "
                                       "FATTURE AS F WHERE A.ANA_ID = F.ANA_ID AND CITTA = \"Milano\" ORDER BY FATT_ID")
                            .arg(selects.join(QStringLiteral(" UNION ALL ")));
    EXPECT_EQ(db.rows(jet), "2|0|Milano\n4|0|Milano");
}

// ---- changes of the schema and the kept catalogue queries

// A plain connection to a database file, closed with sqlite3_close, which
// refuses while any statement of the connection is left unfinalized.
class FileConnection {
public:
    explicit FileConnection(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        jet::prepareConnection(db_);
    }
    ~FileConnection()
    {
        if (db_)
            close();
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    QStringList columns(const QString& jetSql)
    {
        const QByteArray sql = jet::translate(db_, jetSql).sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        QStringList names;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sql.constData();
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        sqlite3_finalize(stmt);
        return names;
    }
    void close()
    {
        jet::releaseStatements(db_);
        EXPECT_EQ(sqlite3_next_stmt(db_, nullptr), nullptr) << "a statement is left on the connection";
        EXPECT_EQ(sqlite3_close(db_), SQLITE_OK) << sqlite3_errmsg(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

struct SchemaChange {
    const char* name;
    const char* change;
    bool byAnotherConnection;
    const char* columnsAfter;   // of table T, "-" when it is gone
};

class JetSchemaChanges : public ::testing::TestWithParam<SchemaChange> {};

// A table read once and then created, altered or dropped, on the same
// connection or by another one, is read as it is after the schema is
// forgotten: the kept catalogue queries do not answer with the old schema.
TEST_P(JetSchemaChanges, AreSeenOnceTheSchemaIsForgotten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("schema.mdb"));
    FileConnection own(path);
    own.exec("CREATE TABLE A (A_ID INTEGER); CREATE TABLE T (T_ID INTEGER, NOME VARCHAR(10))");
    jet::Schema schema(own.handle());
    ASSERT_NE(schema.table(QStringLiteral("A")), nullptr);
    schema.table(QStringLiteral("T"));
    EXPECT_EQ(schema.table(QStringLiteral("U")), nullptr);

    if (GetParam().byAnotherConnection)
        FileConnection(path).exec(GetParam().change);
    else
        own.exec(GetParam().change);
    schema.clear();

    const auto columnsOf = [&](const char* table) {
        const jet::TableInfo* info = schema.table(QString::fromLatin1(table));
        if (!info)
            return QStringLiteral("-");
        QStringList names;
        for (const jet::ColumnInfo& column : info->columns)
            names << column.name + u' ' + column.declaredType;
        return (info->isView ? QStringLiteral("view:") : QString()) + names.join(u',');
    };
    EXPECT_EQ(columnsOf("t").toStdString(), GetParam().columnsAfter);
    EXPECT_EQ(columnsOf("a").toStdString(), "A_ID INTEGER");
}

const SchemaChange schemaChanges[] = {
    {"ColumnAdded", "ALTER TABLE T ADD COLUMN PREZZO CURRENCY_REAL", false,
     "T_ID INTEGER,NOME VARCHAR(10),PREZZO CURRENCY_REAL"},
    {"ColumnAddedElsewhere", "ALTER TABLE T ADD COLUMN PREZZO CURRENCY_REAL", true,
     "T_ID INTEGER,NOME VARCHAR(10),PREZZO CURRENCY_REAL"},
    {"Dropped", "DROP TABLE T", false, "-"},
    {"DroppedElsewhere", "DROP TABLE T", true, "-"},
    {"MadeAgainAsView", "DROP TABLE T; CREATE VIEW T AS SELECT A_ID AS V FROM A", true, "view:V INTEGER"},
    {"CreatedAfterAMiss", "DROP TABLE T; CREATE TABLE T (NUOVA DATETIME_TEXT)", true, "NUOVA DATETIME_TEXT"},
};

INSTANTIATE_TEST_SUITE_P(Schema, JetSchemaChanges, ::testing::ValuesIn(schemaChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The table U, missed before it was created, is found once forgotten.
TEST(JetSchema, ATableMissedBeforeItWasCreatedIsFoundOnceForgotten)
{
    QTemporaryDir dir;
    FileConnection own(dir.filePath(QStringLiteral("schema.mdb")));
    own.exec("CREATE TABLE A (A_ID INTEGER)");
    jet::Schema schema(own.handle());
    EXPECT_EQ(schema.table(QStringLiteral("U")), nullptr);
    FileConnection(dir.filePath(QStringLiteral("schema.mdb"))).exec("CREATE TABLE U (U_ID INTEGER)");
    EXPECT_EQ(schema.table(QStringLiteral("U")), nullptr);   // kept until forgotten, as before
    schema.clear();
    ASSERT_NE(schema.table(QStringLiteral("U")), nullptr);
    EXPECT_TRUE(schema.table(QStringLiteral("U"))->column(QStringLiteral("u_id")));
}

// A connection that translated closes for good once the translator's
// statements are released, also after translating again; a connection
// opened afterwards on the same file (often at the same address) reads the
// file's tables as they are then, not the closed one's.
TEST(JetSchema, AConnectionClosesAndTheNextOneReadsTheFileAnew)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("schema.mdb"));
    const QString star = QStringLiteral("SELECT * FROM T AS X, A WHERE X.T_ID = A.A_ID");
    {
        FileConnection first(path);
        first.exec("CREATE TABLE A (A_ID INTEGER); CREATE TABLE T (T_ID INTEGER)");
        EXPECT_EQ(first.columns(star), QStringList({"T_ID", "A_ID"}));
        jet::releaseStatements(first.handle());
        jet::forgetSchema(first.handle());
        EXPECT_EQ(first.columns(star), QStringList({"T_ID", "A_ID"}));   // prepared again after the release
        first.exec("ALTER TABLE T ADD COLUMN NOME VARCHAR(10)");
    }
    FileConnection second(path);
    EXPECT_EQ(second.columns(star), QStringList({"T_ID", "NOME", "A_ID"}));
}

} // namespace

