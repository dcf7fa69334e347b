// Statements with bound values: every kind of value reaches the database as
// a value and never as SQL, in queries, changes and snapshots opened from
// them; and the LIKE patterns that take the user's text literally.

#include "testdb.h"

#include "platform/ado/command.h"
#include "platform/vb/date.h"

using namespace ado;
using vb::Variant;

namespace {

class CommandTest : public InvoiceTables {
protected:
    // The descriptions of the lines whose description is LIKE pattern.
    QStringList describedLike(const QString& pattern)
    {
        Command command(connection, QStringLiteral("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE DESCRIZIONE LIKE ? "
                                                   "ORDER BY DETT_ID"));
        command.setParameters({pattern});
        QStringList found;
        for (Recordset rs = command.openRecordset(); !rs.eof(); rs.moveNext())
            found << rs.fields(QStringLiteral("DESCRIZIONE")).value().toString();
        return found;
    }

    long count(const QString& where)
    {
        return connection.execute(QStringLiteral("SELECT COUNT(*) AS N FROM DETT_FATTURE WHERE ") + where)
            .fields(0)
            .value()
            .toLong();
    }
};

// Hostile texts are stored and found as they are, and the table survives.
TEST_F(CommandTest, HostileTextsAreValuesNeverSql)
{
    const QString hostile[] = {
        QStringLiteral("x'; DROP TABLE FATTURE; --"),
        QStringLiteral("\" OR \"\"=\""),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("#1/1/2000# & \"a\""),
        QStringLiteral("?"),
        QStringLiteral("[FATTURE]"),
        QStringLiteral("Città \\ 100% _tutto_ ; SELECT 1"),
        QString(),
    };
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        Command insert(connection, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, DESCRIZIONE) VALUES (?, ?)"));
        insert.setParameters({99, text});
        long affected = 0;
        insert.execute(&affected);
        EXPECT_EQ(affected, 1);

        Command find(connection, QStringLiteral("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE FATT_ID = ? AND DESCRIZIONE = ?"));
        find.setParameters({99, text});
        Recordset rs = find.openRecordset();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.fields(0).value().toString(), text);
        insert.setCommandText(QStringLiteral("DELETE FROM DETT_FATTURE WHERE FATT_ID = ?"));
        insert.setParameters({99});
        insert.execute();
    }
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT COUNT(*) FROM FATTURE")).fields(0).value().toLong(), 3);
}

// Numbers, dates, Yes/No and Null are bound as the fields store them, so that
// comparisons with stored values hold.
TEST_F(CommandTest, ValuesOfEveryKindCompareWithStoredOnes)
{
    struct Case {
        const char* where;
        Variant value;
        long expected;
    };
    const Case cases[] = {
        {"DATA_FATT = ?", Variant(vb::DateSerial(2011, 3, 12)), 1},
        {"DATA_FATT >= ?", Variant(vb::DateSerial(2011, 4, 1)), 2},
        {"PAGATO = ?", Variant(true), 1},
        {"TOTALE = ?", Variant(vb::Currency::fromDouble(122.5)), 1},
        {"TOTALE < ?", Variant(0.0), 1},
        {"FATT_NUM = ?", Variant(1), 2},
        {"TIPO = ?", Variant(QStringLiteral("n")), 1},      // text compared without regard to case
        {"NOTE = ?", Variant::null(), 0},                  // Null equals nothing, as in SQL
        {"NZ(NOTE, ?) = 'vuota'", Variant(QStringLiteral("vuota")), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Command command(connection, QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE ") + QString::fromLatin1(c.where));
        command.setParameters({c.value});
        EXPECT_EQ(command.openRecordset().recordCount(), c.expected);
    }
}

// The values keep the order they were written in, also where the
// translation moves the clauses (TOP, IIF in the selected columns).
TEST_F(CommandTest, ValuesFollowTheOrderOfTheQuestionMarks)
{
    Command command(connection, QStringLiteral("SELECT TOP 5 IIF(TIPO = ?, \"fattura\", \"altro\") AS GENERE, FATT_ID "
                                               "FROM FATTURE WHERE TOTALE > ? AND TIPO <> ? ORDER BY FATT_ID"));
    command.setParameters({QStringLiteral("F"), 0, QStringLiteral("N")});
    Recordset rs = command.openRecordset();
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fields(QStringLiteral("GENERE")).value().toString(), QStringLiteral("fattura"));
}

TEST_F(CommandTest, MissingOrExtraValuesAreRefused)
{
    Command command(connection, QStringLiteral("UPDATE FATTURE SET NOTE = ? WHERE FATT_ID = ?"));
    command.setParameters({QStringLiteral("solo uno")});
    EXPECT_VB_ERROR(command.execute(), -2147217904);
    command.setParameters({QStringLiteral("a"), 1, 2});
    EXPECT_VB_ERROR(command.execute(), -2147217904);
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE NOTE = 'a'")).fields(0).value().toLong(), 0);
    // A statement run later without values finds none left behind.
    command.setParameters({QStringLiteral("a"), 1});
    command.execute();
    EXPECT_VB_ERROR(connection.execute(QStringLiteral("UPDATE FATTURE SET NOTE = ? WHERE FATT_ID = ?")), -2147217904);
}

// A snapshot from a command requeries with its values and writes back
// like any other.
TEST_F(CommandTest, SnapshotRequeriesWithItsValuesAndWritesBack)
{
    Command command(connection, QStringLiteral("SELECT * FROM DETT_FATTURE WHERE FATT_ID = ? ORDER BY NRIGA"));
    command.setParameters({1});
    Recordset rs = command.openRecordset(adOpenStatic, adLockOptimistic);
    ASSERT_EQ(rs.recordCount(), 2);
    rs.fields(QStringLiteral("DESCRIZIONE")).setValue(QStringLiteral("Viti ' \" ;"));
    rs.update();
    connection.execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA) VALUES (1, 3)"));
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(count(QStringLiteral("DESCRIZIONE = 'Viti '' \" ;'")), 1);
}

TEST_F(CommandTest, ClosedConnectionIsRefused)
{
    Command command;
    command.setCommandText(QStringLiteral("SELECT * FROM FATTURE"));
    EXPECT_VB_ERROR(command.execute(), 3704);
    command.setActiveConnection(Connection());
    EXPECT_VB_ERROR(command.openRecordset(), 3704);
}

// The user's text taken literally in a LIKE search, wildcards and all.
TEST_F(CommandTest, LikePatternsTakeTheUsersTextLiterally)
{
    Command insert(connection, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, DESCRIZIONE) VALUES (7, ?)"));
    for (const char* text : {"100%", "a_b", "[x]", "50% [_]", "1000", "aXb", "x"}) {
        insert.setParameters({QString::fromLatin1(text)});
        insert.execute();
    }

    struct Case {
        QString pattern;
        QStringList expected;
    };
    const Case cases[] = {
        {likeStartingWith(QStringLiteral("100%")), {QStringLiteral("100%")}},
        {likeContaining(QStringLiteral("_")), {QStringLiteral("a_b"), QStringLiteral("50% [_]")}},
        {likeContaining(QStringLiteral("[x")), {QStringLiteral("[x]")}},
        {likeContaining(QStringLiteral("[_]")), {QStringLiteral("50% [_]")}},
        {likeStartingWith(QStringLiteral("vi")), {QStringLiteral("Viti")}},     // case ignored
        {likeContaining(QStringLiteral("ITT")), {QStringLiteral("Città")}},
        {QStringLiteral("a[!_]b"), {QStringLiteral("aXb")}},                // classes of the dialect
        {QStringLiteral("[b-c]ulloni"), {QStringLiteral("Bulloni")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(describedLike(c.pattern), c.expected);
    }
    EXPECT_EQ(escapeLike(QStringLiteral("a%b_c[d]e")), QStringLiteral("a[%]b[_]c[[]d]e"));
}

} // namespace
