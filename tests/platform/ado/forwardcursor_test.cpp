// The forward cursor: a walk over a query's rows, read as it steps, that
// gives what a snapshot of the same query gives, hands its statement back
// when the walk stops early, and fails at a row as the snapshot's open does.

#include "testdb.h"

#include "platform/ado/command.h"
#include "platform/vb/variant.h"

#include <functional>
#include <set>

using namespace ado;
using vb::Variant;
using vb::VarType;

namespace {

class ForwardCursorTest : public InvoiceTables {
protected:
    ForwardCursor forward(const QString& sql, std::vector<Variant> values = {})
    {
        Command command(connection, sql);
        command.setParameters(std::move(values));
        return command.openForward();
    }

    Recordset snapshot(const QString& sql, std::vector<Variant> values = {})
    {
        Command command(connection, sql);
        command.setParameters(std::move(values));
        return command.openRecordset();
    }

    std::vector<long> ids(const QString& sql)
    {
        std::vector<long> found;
        ForwardCursor rows = forward(sql);
        const ForwardField id = rows.fields(0);
        for (; !rows.eof(); rows.moveNext())
            found.push_back(id.value().toLong());
        return found;
    }

    static QString shown(const Variant& value) { return value.isNull() ? QStringLiteral("<Null>") : vb::CStr(value); }
};

// Every column kind of the schema, expression columns and a bound value:
// each row and cell as the snapshot gives it, value and subtype, with the
// fields found by name once before the walk.
TEST_F(ForwardCursorTest, GivesTheSnapshotsValuesWithTheirSubtypes)
{
    const QString sql = QStringLiteral(
        "SELECT F.*, D.NRIGA, D.IVA, D.QUANTITA, D.DESCRIZIONE, D.IMPORTO * 2 AS DOPPIO, "
        "F.TIPO & '-' & F.FATT_NUM AS SIGLA, COUNT(*) AS N, NULL AS NIENTE "
        "FROM FATTURE F INNER JOIN DETT_FATTURE D ON D.FATT_ID = F.FATT_ID "
        "WHERE D.IMPORTO > ? GROUP BY D.DETT_ID ORDER BY D.DETT_ID");
    const std::vector<Variant> values{Variant(-100)};
    Recordset expected = snapshot(sql, values);
    ForwardCursor rows = forward(sql, values);
    ASSERT_EQ(rows.fieldCount(), expected.fieldCount());
    std::vector<ForwardField> fields;
    for (int c = 0; c < expected.fieldCount(); ++c) {
        fields.push_back(rows.fields(expected.fields(c).name().toLower()));
        EXPECT_EQ(fields.back().name(), expected.fields(c).name());
    }
    std::set<VarType> subtypes;
    int count = 0;
    for (; !expected.eof(); expected.moveNext(), rows.moveNext(), ++count) {
        ASSERT_FALSE(rows.eof()) << "row " << count;
        for (int c = 0; c < expected.fieldCount(); ++c) {
            SCOPED_TRACE(expected.fields(c).name().toStdString() + " of row " + std::to_string(count));
            const Variant want = expected.fields(c).value();
            const Variant got = fields[std::size_t(c)].value();
            EXPECT_EQ(got.type(), want.type());
            EXPECT_EQ(shown(got), shown(want));
            EXPECT_EQ(shown(fields[std::size_t(c)].value()), shown(want)) << "read twice";
            subtypes.insert(got.type());
        }
    }
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(rows.eof());
    for (const VarType kind : {VarType::Null, VarType::String, VarType::Long, VarType::Integer, VarType::Byte,
                               VarType::Double, VarType::Currency, VarType::Date, VarType::Boolean})
        EXPECT_TRUE(subtypes.count(kind)) << "the rows hold no value of subtype " << int(kind);
}

// A walk stopped before the end hands its statement back: while a statement
// runs, the connection keeps reading the file as it was when the walk began,
// so rows another program (or the program's other connection) wrote since
// stay unseen until it ends.
TEST_F(ForwardCursorTest, AWalkStoppedEarlyLeavesNothingRunning)
{
    const QString all = QStringLiteral("SELECT FATT_ID FROM FATTURE ORDER BY FATT_ID");
    const auto added = [&](int number) {
        db.exec(QStringLiteral("INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (%1, 'F')").arg(number).toUtf8().constData());
    };
    {
        ForwardCursor closed = forward(all);
        // The same text walked while the first walk stands on its first row.
        EXPECT_EQ(ids(all), (std::vector<long>{1, 2, 3}));
        added(4);
        EXPECT_EQ(ids(all), (std::vector<long>{1, 2, 3})) << "a walk still running keeps the file as it was";
        closed.moveNext();
        EXPECT_EQ(closed.fields(0).value().toLong(), 2);
        closed.close();
        EXPECT_FALSE(closed.isOpen());
        EXPECT_VB_ERROR(closed.eof(), vb::ErrNo::ObjectClosed);
        EXPECT_EQ(ids(all), (std::vector<long>{1, 2, 3, 4}));

        ForwardCursor dropped = forward(all);
        EXPECT_EQ(dropped.fields(0).value().toLong(), 1);
        added(5);
    }
    EXPECT_EQ(ids(all), (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_EQ(snapshot(all).recordCount(), 5);
}

// A row whose value the query cannot make fails at the step that reaches it
// with the snapshot's error; the rows before it were read, the cursor is
// closed, and the connection goes on serving the same query.
TEST_F(ForwardCursorTest, ARowThatFailsRaisesTheSnapshotsErrorWhereTheWalkReachesIt)
{
    db.exec("UPDATE FATTURE SET NOTE = '7' WHERE FATT_ID = 1");
    const QString sql = QStringLiteral("SELECT FATT_ID, CLNG(NOTE) AS N FROM FATTURE ORDER BY FATT_ID");
    const std::optional<vb::Error> snapshotError = vbErrorOf([&] { snapshot(sql); });
    ASSERT_TRUE(snapshotError);

    ForwardCursor rows = forward(sql);
    EXPECT_EQ(rows.fields(QStringLiteral("N")).value().toLong(), 7);
    rows.moveNext();
    EXPECT_TRUE(rows.fields(QStringLiteral("N")).value().isNull());
    const std::optional<vb::Error> walkError = vbErrorOf([&] { rows.moveNext(); });
    ASSERT_TRUE(walkError);
    EXPECT_EQ(walkError->number, snapshotError->number);
    EXPECT_EQ(walkError->description, snapshotError->description);
    EXPECT_EQ(walkError->source, snapshotError->source);
    EXPECT_FALSE(rows.isOpen());

    db.exec("UPDATE FATTURE SET NOTE = '9' WHERE FATT_ID = 3");
    EXPECT_EQ(ids(sql), (std::vector<long>{1, 2, 3}));
}

// The statement kept from an earlier walk is prepared again after the
// table changed: the walk sees the new columns, with their values.
TEST_F(ForwardCursorTest, AWalkAfterTheTableChangedSeesItAsItIsNow)
{
    const QString all = QStringLiteral("SELECT * FROM FATTURE ORDER BY FATT_ID");
    EXPECT_EQ(forward(all).fieldCount(), 7);
    db.exec("ALTER TABLE FATTURE ADD COLUMN AGENTE VARCHAR(20) DEFAULT 'Rossi'");
    ForwardCursor rows = forward(all);
    ASSERT_EQ(rows.fieldCount(), 8);
    EXPECT_EQ(rows.fields(QStringLiteral("AGENTE")).value().toString(), QStringLiteral("Rossi"));
    EXPECT_EQ(rows.fields(QStringLiteral("NOTE")).value().toString(), QStringLiteral("prima"));
}

TEST_F(ForwardCursorTest, MisuseRaisesTheRecordsetsErrors)
{
    ForwardCursor none = forward(QStringLiteral("SELECT FATT_ID, TIPO FROM FATTURE WHERE FATT_ID = ?"), {Variant(99)});
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.fields(1).name(), QStringLiteral("TIPO"));
    ForwardCursor one = forward(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE FATT_ID = 1"));
    const ForwardField id = one.fields(0);
    one.moveNext();
    const struct {
        const char* what;
        std::function<void()> action;
        long number;
    } cases[] = {
        {"step past the end", [&] { one.moveNext(); }, vb::ErrNo::NoCurrentRecord},
        {"a value past the end", [&] { id.value(); }, vb::ErrNo::NoCurrentRecord},
        {"a value of no row", [&] { none.fields(0).value(); }, vb::ErrNo::NoCurrentRecord},
        {"a missing name", [&] { none.fields(QStringLiteral("DATA_FATT")); }, vb::ErrNo::ItemNotFound},
        {"a column out of range", [&] { none.fields(2); }, vb::ErrNo::ItemNotFound},
        {"a statement without rows",
         [&] { forward(QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID = 99")); }, AdoErr::InvalidArgument},
        {"fewer values than ?", [&] { forward(QStringLiteral("SELECT * FROM FATTURE WHERE FATT_ID = ?")); },
         -2147217904},
        {"a closed connection",
         [&] {
             connection.close();
             forward(QStringLiteral("SELECT * FROM FATTURE"));
         },
         vb::ErrNo::ObjectClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorNumberOf(c.action), c.number);
    }
}

} // namespace
