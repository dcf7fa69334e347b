/*
 * Checks what the write observer of a connection is told while plain SQL and recordsets change
 * rows. The fixture's observer adds to two lists in step, one entry for each row written and in
 * the order of the writes, and the tests compare them with the rows a statement should touch. A
 * trigger on DETT_FATTURE writes a row of its own for each line deleted, so such a delete is told
 * twice. Values of watched columns come by another way: they are set outside the connection and
 * read with writtenValues() during the call.
 */
#include "testdb.h"

#include "platform/ado/writtenvalues.h"

using namespace ado;
using vb::Variant;

// What the observer of the connection was told: one "kind database.table"
// per row written, and the statements they were told under.
class WriteObserverTest : public InvoiceTables {
protected:
    void SetUp() override
    {
        InvoiceTables::SetUp();
        db.exec("CREATE TABLE STORIA (NOTA VARCHAR(50));"
                "CREATE TRIGGER SEGNA AFTER DELETE ON DETT_FATTURE BEGIN "
                "INSERT INTO STORIA (NOTA) VALUES (old.DESCRIZIONE); END;");
        // Replaces the connection the base class opened before STORIA and its trigger were there.
        connection = db.connect();
        connection.setWriteObserver([this](const Write& write) {
            // Indexed by the value of the kind, so the names must stay in the order of that
            // enumeration: insert, update, delete.
            const char* kinds[] = {"insert", "update", "delete"};
            told << QString::fromLatin1(kinds[int(write.kind)]) + QLatin1Char(' ') + write.database
                        + QLatin1Char('.') + write.table;
            statements << write.statement;
        });
    }

    // The statements told, once each, as text for a failure message.
    std::string toldStatements() const { return QStringList(statements).join(" / ").toStdString(); }

    // Entry i here and entry i of statements describe the same row.
    QStringList told;
    QStringList statements;
};

TEST_F(WriteObserverTest, EachRowWrittenIsToldWithItsTableKindAndStatement)
{
    struct Case {
        const char* sql;
        long affected;
        QStringList expected;
    };
    // Two invoices have TIPO F, so the first update is told twice. A query, or an update that
    // meets no row, tells nothing.
    const Case cases[] = {
        {"UPDATE FATTURE SET PAGATO = -1 WHERE TIPO = 'F'", 2, {"update main.FATTURE", "update main.FATTURE"}},
        {"INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (9, 'R')", 1, {"insert main.FATTURE"}},
        // A whole table deleted is told row by row, and still counts its rows.
        {"DELETE FROM FATTURE", 3, {"delete main.FATTURE", "delete main.FATTURE", "delete main.FATTURE"}},
        {"SELECT count(*) FROM FATTURE", 0, {}},
        {"UPDATE FATTURE SET PAGATO = 0 WHERE FATT_ID = 99", 0, {}},
    };
    for (const Case& c : cases) {
        told.clear();
        statements.clear();
        long affected = -1;
        // Undone after each case, so the next one finds the three invoices again: the DELETE
        // expects 3 although a row was inserted just before. The lists are compared after the
        // rollback, which must add nothing to them.
        connection.beginTrans();
        connection.execute(QString::fromUtf8(c.sql), &affected);
        connection.rollbackTrans();
        EXPECT_EQ(told.join(", ").toStdString(), c.expected.join(", ").toStdString()) << c.sql;
        // The count is compared just for the cases that write rows.
        if (c.affected > 0) {
            EXPECT_EQ(affected, c.affected) << c.sql;
        }
        // The statement as the engine runs it: the one the table's rows came from.
        const QString verb = QString::fromUtf8(c.sql).section(' ', 0, 0);
        // Read through as_const, so that the loop does not make the Qt list detach and copy
        // itself.
        for (const QString& statement : std::as_const(statements))
            EXPECT_TRUE(statement.startsWith(verb) && statement.contains("FATTURE")) << toldStatements();
    }
}

TEST_F(WriteObserverTest, ATriggersRowsAreToldUnderTheStatementThatFiredIt)
{
    connection.execute(QStringLiteral("DELETE FROM DETT_FATTURE WHERE DETT_ID = 3"));
    EXPECT_EQ(told.join(", ").toStdString(), "delete main.DETT_FATTURE, insert main.STORIA");
    // Ends the test when an entry is missing, before the lines below index the list.
    ASSERT_EQ(statements.size(), 2);
    EXPECT_TRUE(statements[0].startsWith("DELETE") && statements[0].contains("DETT_ID")) << toldStatements();
    // The trigger's insert comes with the text of the DELETE that fired it, not with the INSERT in
    // the trigger's body.
    EXPECT_EQ(statements[1], statements[0]);
}

TEST_F(WriteObserverTest, ARecordsetsWritesAreToldAsTheStatementsItRuns)
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DETT_FATTURE WHERE DETT_ID = 2"), connection, adOpenStatic,
            adLockOptimistic);
    rs.fields("DESCRIZIONE").setValue(Variant("Dadi"));
    rs.update();
    rs.addNew();
    rs.fields("DESCRIZIONE").setValue(Variant("Rondelle"));
    rs.update();
    // Deletes the line just added, still the current row, and thereby fires the trigger: three
    // calls on the recordset, with this one giving two of the four entries, both told under
    // DELETE.
    rs.deleteRecord();
    EXPECT_EQ(told.join(", ").toStdString(),
              "update main.DETT_FATTURE, insert main.DETT_FATTURE, delete main.DETT_FATTURE, insert main.STORIA");
    ASSERT_EQ(statements.size(), 4);
    const char* verbs[] = {"UPDATE", "INSERT", "DELETE", "DELETE"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(statements[i].startsWith(verbs[i])) << toldStatements();
}

TEST_F(WriteObserverTest, NothingIsToldOnceTheObserverIsRemovedOrTheConnectionReopened)
{
    // An empty function takes the observer away.
    connection.setWriteObserver({});
    connection.execute(QStringLiteral("UPDATE FATTURE SET PAGATO = 0"));
    connection.setWriteObserver([this](const Write& write) { told << write.table; });
    // The observer set just above goes with the connection that is closed, and opening again does
    // not bring it back; whoever reopens has to set it anew.
    connection.close();
    connection.open(db.connectionString());
    connection.execute(QStringLiteral("UPDATE FATTURE SET PAGATO = 0"));
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

// A watched table's writes come with the values of its watched columns as
// the row was and as it became; a column the table lacks reads Null, and a
// table not watched is told without values.
TEST_F(WriteObserverTest, AWatchedTablesRowsAreToldWithTheirColumnsBeforeAndAfter)
{
    QStringList values;
    // A row without values gives an empty text, so an insert shows nothing before the arrow and a
    // delete nothing after it.
    const auto text = [](const std::vector<Variant>& row) {
        QStringList cells;
        for (const Variant& value : row)
            cells << (value.isNull() ? QStringLiteral("Null") : value.toString());
        return cells.join(QLatin1Char('/'));
    };
    // The names are matched without regard to case, and the values come in the order of this list,
    // not of the table: TIPO before FATT_NUM.
    setWatchedColumns(
        {{QStringLiteral("fatture"), {QStringLiteral("tipo"), QStringLiteral("FATT_NUM"), QStringLiteral("NESSUNA")}}});
    connection.setWriteObserver([&](const Write& write) {
        values << write.table + QLatin1Char(' ') + text(writtenValues().before) + QLatin1String(" -> ")
                      + text(writtenValues().after);
    });
    // Cleared before any statement runs, yet the cases below still expect values: the connection
    // takes the list when its observer is set. Columns must therefore be set before the observer,
    // and later changes do not reach it.
    setWatchedColumns({});
    struct Case {
        const char* sql;
        QStringList expected;
    };
    // In the first case invoice 2 is F/2 and becomes R/7, with Null for the column the table
    // lacks. In the last, neither DETT_FATTURE nor STORIA is watched, so both sides of the arrow
    // stay empty.
    const Case cases[] = {
        {"UPDATE FATTURE SET FATT_NUM = 7, TIPO = 'R' WHERE FATT_ID = 2", {"FATTURE F/2/Null -> R/7/Null"}},
        {"INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (9, 'B')", {"FATTURE  -> B/9/Null"}},
        // The id itself changed: the values are still the row's.
        {"UPDATE FATTURE SET FATT_ID = 40 WHERE FATT_ID = 3", {"FATTURE N/1/Null -> N/1/Null"}},
        {"DELETE FROM FATTURE", {"FATTURE F/1/Null -> ", "FATTURE F/2/Null -> ", "FATTURE N/1/Null -> "}},
        {"DELETE FROM DETT_FATTURE WHERE DETT_ID = 1", {"DETT_FATTURE  -> ", "STORIA  -> "}},
    };
    for (const Case& c : cases) {
        values.clear();
        connection.beginTrans();
        connection.execute(QString::fromUtf8(c.sql));
        connection.rollbackTrans();
        EXPECT_EQ(values.join(", ").toStdString(), c.expected.join(", ").toStdString()) << c.sql;
    }
    // The values last as long as the call to the observer, so an observer that needs them later
    // has to copy them.
    EXPECT_TRUE(writtenValues().before.empty() && writtenValues().after.empty()) << "nothing outside a write";
}
