/*
 * Opens queries over the invoice tables and checks what a recordset gives back: value types,
 * cursor moves, search, filter, sort and how long its rows live. The rows are a snapshot taken by
 * open, so a change made through db or another connection shows only after a requery or a new
 * open. Copies of a recordset and its fields share one cursor, while a clone has its own filter.
 * Several tests therefore depend on where the step before left the cursor, and move it back before
 * they go on.
 */
#include "testdb.h"

#include "platform/ado/enums.h"

#include <optional>

using namespace ado;
using vb::Variant;
using vb::VarType;

class RecordsetRead : public InvoiceTables {
protected:
    // Collects one column over the rows in the order and selection now in force, so it shows the
    // effect of a filter or a sort. It starts with moveFirst because an earlier call leaves the
    // cursor at EOF, and it leaves it there again.
    std::vector<int> column(Recordset& rs, const QString& name)
    {
        std::vector<int> values;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            values.push_back(rs.fields(name).value().toLong());
        return values;
    }
};

// The value's type, the ADO type and the size are checked apart because one does not give the
// others: NOTE and TIPO both read as String, but differ in ADO type and size.
struct TypeCase {
    const char* field;
    VarType varType;
    DataTypeEnum adoType;
    long definedSize;
};

TEST_F(RecordsetRead, ValuesComeBackWithTheOldTypes)
{
    // The condition leaves a single row in which the checked columns are filled; a Null would come
    // back as Null and not show the type of its column.
    Recordset rs = open("SELECT F.*, D.NRIGA, D.IVA, D.QUANTITA, D.DESCRIZIONE FROM FATTURE F "
                        "INNER JOIN DETT_FATTURE D ON D.FATT_ID = F.FATT_ID WHERE D.DETT_ID=1");
    const TypeCase cases[] = {
        {"FATT_ID", VarType::Long, adInteger, 4},
        {"DATA_FATT", VarType::Date, adDate, 8},
        {"PAGATO", VarType::Boolean, adBoolean, 2},
        {"TOTALE", VarType::Currency, adCurrency, 8},
        {"NOTE", VarType::String, adLongVarWChar, 536870910},
        {"TIPO", VarType::String, adVarWChar, 1},
        {"NRIGA", VarType::Integer, adSmallInt, 2},
        {"IVA", VarType::Byte, adUnsignedTinyInt, 1},
        {"QUANTITA", VarType::Double, adDouble, 8},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.field);
        Field field = rs.fields(c.field);
        EXPECT_EQ(field.value().type(), c.varType);
        EXPECT_EQ(field.type(), c.adoType);
        EXPECT_EQ(field.definedSize(), c.definedSize);
    }
    EXPECT_EQ(rs.fields("DATA_FATT").value().dateValue(), vb::DateSerial(2011, 3, 12));
    EXPECT_TRUE(rs.fields("PAGATO").value().boolValue());
    EXPECT_EQ(rs.fields("TOTALE").value().currencyValue(), vb::Currency::fromDouble(122.5));
    // Both are texts; the attribute is what tells the long memo from the short text.
    EXPECT_TRUE(rs.fields("NOTE").attributes() & adFldLong);
    EXPECT_FALSE(rs.fields("TIPO").attributes() & adFldLong);
}

// A database made elsewhere may hold anything in a Yes/No column: what
// reads as Yes or No is that, anything else is No, never a text that fails
// the first test of the flag.
TEST_F(RecordsetRead, AYesNoColumnHoldingSomethingElseReadsAsNo)
{
    // Each stored entry is an SQL literal, its quotes included. 0.5 reads as Yes, so a number is
    // tested against zero and not cut to a whole number first; the blob x'01' reads as No although
    // its byte is not zero.
    const struct {
        const char* stored;
        bool yes;
    } cases[] = {{"-1", true}, {"0", false}, {"7", true}, {"0.5", true}, {"'True'", true},
                 {"'forse'", false}, {"'sì'", false}, {"''", false}, {"x'01'", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid while exec runs.
        db.exec(QStringLiteral("UPDATE FATTURE SET PAGATO = %1 WHERE FATT_ID=1").arg(QLatin1String(c.stored)).toUtf8().constData());
        Recordset rs = open("SELECT PAGATO FROM FATTURE WHERE FATT_ID=1");
        const Variant value = rs.fields("PAGATO").value();
        // The type is checked besides the truth, so that a value of another type that merely
        // converts to the right answer does not pass.
        EXPECT_EQ(value.type(), VarType::Boolean);
        EXPECT_EQ(value.toBool(), c.yes);
    }
}

TEST_F(RecordsetRead, DateWithTimeAndNullAreDistinctFromEmpty)
{
    Recordset rs = open("SELECT DATA_FATT, NOTE FROM FATTURE WHERE FATT_ID=2");
    // A date's serial counts days, with the time as a fraction of a day: half past ten is 10.5 /
    // 24 = 0.4375, added to the serial of 1 April.
    EXPECT_EQ(rs.fields("DATA_FATT").value().dateValue(),
              vb::Date(vb::DateSerial(2011, 4, 1).serial + 10.5 / 24));
    // Null is a stored absence of a value, Empty a Variant that was never set; a reader must be
    // able to tell them apart.
    EXPECT_TRUE(rs.fields("NOTE").value().isNull());
    EXPECT_FALSE(rs.fields("NOTE").value().isEmpty());
}

TEST_F(RecordsetRead, ExpressionColumnsTakeTheTypeOfTheirValue)
{
    // These columns have no declaration to take a type from. The count fits a 32-bit Long, but
    // 3000000000 is above 2147483647 and so comes back as a Double.
    Recordset rs = open("SELECT count(*) AS N, 3000000000 AS BIG, 1.5 AS HALF, 'x' AS T, NULL AS NOTHING "
                        "FROM FATTURE");
    EXPECT_EQ(rs.fields("N").value().type(), VarType::Long);
    EXPECT_EQ(rs.fields("BIG").value().type(), VarType::Double);
    EXPECT_EQ(rs.fields("HALF").value().type(), VarType::Double);
    EXPECT_EQ(rs.fields("T").value().type(), VarType::String);
    EXPECT_TRUE(rs.fields("NOTHING").value().isNull());
    EXPECT_EQ(rs.fields("N").type(), adInteger);
}

// A query run again reads the table as it is now, also after its columns
// changed; an expression column takes the type of each run's own value.
TEST_F(RecordsetRead, AQueryRunAgainReadsTheTableAsItIsNowEachSnapshotWithItsOwnTypes)
{
    const QString all = QStringLiteral("SELECT * FROM FATTURE ORDER BY FATT_ID");
    // Runs the query once before the table changes, so that anything kept from this run would be
    // out of date in the runs below.
    EXPECT_EQ(open(all, adLockReadOnly).fieldCount(), 7);
    db.exec("ALTER TABLE FATTURE ADD COLUMN AGENTE VARCHAR(20) DEFAULT 'Rossi'");
    // The first pass is the one that meets the changed table; the second repeats a query already
    // run with the new column.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Recordset rs = open(all, adLockReadOnly);
        ASSERT_EQ(rs.fieldCount(), 8);
        EXPECT_EQ(rs.fields("AGENTE").value().toString(), QStringLiteral("Rossi"));
        EXPECT_EQ(rs.fields("NOTE").value().toString(), QStringLiteral("prima"));
    }

    // A column declared without a type holds a text, then a number.
    db.exec("CREATE TABLE VARIA (V); INSERT INTO VARIA VALUES ('prima')");
    const QString highest = QStringLiteral("SELECT MAX(V) AS M FROM VARIA");
    // This recordset stays open over the update, so two snapshots of the same SQL with different
    // column types exist at once.
    Recordset texts = open(highest);
    db.exec("UPDATE VARIA SET V = 5");
    Recordset numbers = open(highest);
    EXPECT_EQ(numbers.fields("M").value().type(), VarType::Long);
    EXPECT_EQ(numbers.fields("M").type(), adInteger);
    EXPECT_EQ(texts.fields("M").value().toString(), QStringLiteral("prima"));
    EXPECT_EQ(texts.fields("M").type(), adVarWChar) << "the earlier snapshot keeps its own type";
}

TEST_F(RecordsetRead, ManyRowsAndLargeValuesComeBackWhole)
{
    // Enough rows to fill many blocks of the snapshot, and values larger than
    // any block: a 3 MB memo, blobs with zero bytes, an empty text and Null.
    db.exec("CREATE TABLE RIGHE (ID INTEGER PRIMARY KEY, TESTO LONGTEXT, DATI BLOB, IMPORTO CURRENCY_REAL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
            " INSERT INTO RIGHE SELECT i, 'riga ' || i || ' città €', x'00FF00', i * 0.25 FROM n;"
            "UPDATE RIGHE SET TESTO = printf('%.*c', 3000000, 'x') WHERE ID = 2500;"
            "UPDATE RIGHE SET TESTO = '', DATI = NULL WHERE ID = 4000;"
            "UPDATE RIGHE SET TESTO = NULL, DATI = x'' WHERE ID = 4001;");
    // The order by ID matters: the loop counts id along with the cursor and works out from it what
    // each row must hold.
    Recordset rs = open("SELECT ID, TESTO, DATI, IMPORTO FROM RIGHE ORDER BY ID");
    ASSERT_EQ(rs.recordCount(), 5000);
    // Mismatches are counted, each comparison adding 0 or 1, so that a fault in many rows gives
    // one failure and not thousands of messages.
    int mismatches = 0;
    for (int id = 1; !rs.eof(); rs.moveNext(), ++id) {
        // Three rows were changed after the insert. Their texts and blobs are left out here and
        // compared one by one below, while their ID and IMPORTO are still checked in this loop.
        const bool ordinary = id != 2500 && id != 4000 && id != 4001;
        mismatches += rs.fields("ID").value().toLong() != id;
        mismatches += ordinary && rs.fields("TESTO").value().stringValue() != QStringLiteral("riga %1 città €").arg(id);
        // The length is given because a QByteArray made from the pointer alone would end at the
        // first zero byte, here at once.
        mismatches += ordinary && rs.fields("DATI").value().bytesValue() != QByteArray("\0\xFF\0", 3);
        // A raw currency counts ten-thousandths, so 0.25 is 2500: row 3 holds 0.75, which is 7500
        // raw.
        mismatches += rs.fields("IMPORTO").value().currencyValue() != vb::Currency::fromRaw(id * 2500LL);
    }
    EXPECT_EQ(mismatches, 0);

    // Rows 4000 and 4001 mirror each other, an empty text beside a Null blob and a Null text
    // beside an empty blob, so that mixing up empty and Null shows in either column.
    const struct {
        int id;
        QString text;
        bool textNull;
        QByteArray data;
        bool dataNull;
    } cases[] = {
        {2500, QString(3000000, 'x'), false, QByteArray("\0\xFF\0", 3), false},
        {4000, QString(""), false, QByteArray(), true},
        {4001, QString(), true, QByteArray(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The last argument gives the row from which to start. Without it the search would begin
        // at the cursor, which the loop above left at EOF.
        rs.find(QStringLiteral("ID = %1").arg(c.id), 0, adSearchForward, Variant(1.0));
        ASSERT_FALSE(rs.eof());
        const Variant text = rs.fields("TESTO").value();
        const Variant data = rs.fields("DATI").value();
        // Null needs a check of its own, since QString and QByteArray compare a null and an empty
        // value as equal.
        EXPECT_EQ(text.isNull(), c.textNull);
        EXPECT_EQ(data.isNull(), c.dataNull);
        if (!c.textNull) {
            EXPECT_EQ(text.stringValue(), c.text);
        }
        if (!c.dataNull) {
            // The empty blob of row 4001 must still be a Binary value, only without bytes.
            EXPECT_EQ(data.type(), VarType::Binary);
            EXPECT_EQ(data.bytesValue(), c.data);
        }
    }
}

// A query run again sizes its snapshot by what it read the time before, and
// takes the arrays and memory of freed snapshots: with fewer rows, more, none
// and many again, each snapshot reads its own rows, also sorted, also while
// the one before is still open, also after the kept memory was given back.
TEST_F(RecordsetRead, AQueryRunAgainWithMoreOrFewerRowsReadsItsOwnRows)
{
    db.exec("CREATE TABLE RIGHE (ID INTEGER PRIMARY KEY, TESTO VARCHAR(40))");
    const QString sql = QStringLiteral("SELECT ID, TESTO FROM RIGHE ORDER BY ID");
    // With keepPrevious the snapshot stays open until a later run replaces it. Run 2, counting
    // from 0, is thus held while runs 3, 4 and 5 open, and run 5 while runs 6 and 7 do. With
    // release the spare memory is given back just before the query is opened.
    const struct {
        int rows;
        bool keepPrevious;
        bool release;
    } runs[] = {
        {30000, false, false}, {20000, false, false}, {30000, true, false}, {5, false, false},
        {0, false, false}, {45000, true, false}, {45000, false, true}, {1, false, false},
    };
    Recordset previous;
    for (int run = 0; run < int(std::size(runs)); ++run) {
        SCOPED_TRACE(run);
        const int rows = runs[run].rows;
        // The recursive query gives its first row, 1, whatever the limit, so for 0 rows the last
        // condition is what keeps the table empty. The run number in each text makes a row left
        // over from an earlier run differ from the one expected.
        db.exec(QStringLiteral("DELETE FROM RIGHE;"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               " INSERT INTO RIGHE SELECT i, 'giro %2 riga ' || i FROM n WHERE %1 > 0;")
                    .arg(rows)
                    .arg(run)
                    .toUtf8()
                    .constData());
        if (runs[run].release)
            releaseSpareSnapshotMemory();
        // Declared inside the loop, so this snapshot is freed at the end of the pass unless
        // previous has taken a copy of the handle.
        Recordset rs = open(sql);
        ASSERT_EQ(rs.recordCount(), rows);
        int mismatches = 0;
        for (int id = 1; !rs.eof(); rs.moveNext(), ++id) {
            mismatches += rs.fields("ID").value().toLong() != id;
            mismatches += rs.fields("TESTO").value().toString() != QStringLiteral("giro %1 riga %2").arg(run).arg(id);
        }
        EXPECT_EQ(mismatches, 0);
        // The order is turned round, so the expected id now counts down from the number of rows.
        rs.setSort(QStringLiteral("ID DESC"));
        for (int id = rows; !rs.eof(); rs.moveNext(), --id)
            mismatches += rs.fields("ID").value().toLong() != id;
        EXPECT_EQ(mismatches, 0) << "sorted";
        if (runs[run].keepPrevious)
            previous = rs;
    }
}

TEST_F(RecordsetRead, SnapshotOutlivesItsConnectionAndIgnoresLaterChangesUntilRequery)
{
    Recordset rs = open("SELECT FATT_NUM FROM FATTURE WHERE TIPO='F' ORDER BY FATT_NUM");
    // The row is added through a second connection, so the recordset's own connection has no part
    // in the change.
    Connection other = db.connect();
    other.execute("INSERT INTO FATTURE (FATT_NUM, TIPO) VALUES (3, 'F')");
    EXPECT_EQ(rs.recordCount(), 2);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 3);

    // Rows already read need no connection: the last one, number 3, is still there. Only running
    // the query again needs it, and that raises ObjectClosed.
    connection.close();
    rs.moveLast();
    EXPECT_EQ(rs.fields("FATT_NUM").value().toLong(), 3);
    EXPECT_VB_ERROR(rs.requery(), vb::ErrNo::ObjectClosed);
}

TEST_F(RecordsetRead, NavigationKeepsBofEofAndPosition)
{
    Recordset rs = open("SELECT DETT_ID FROM DETT_FATTURE ORDER BY DETT_ID");
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
    // Stepping off the last row is allowed and leads to EOF; only a further step from there is an
    // error, and it leaves the cursor at EOF.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), adPosEOF);
    EXPECT_VB_ERROR(rs.fields("DETT_ID").value(), vb::ErrNo::NoCurrentRecord);
    EXPECT_VB_ERROR(rs.moveNext(), vb::ErrNo::NoCurrentRecord);
    // EOF counts as the place after the last row, here 5, so two back is row 3.
    rs.move(-2);
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 3);
    // A move past the start stops at BOF without an error, as a step past the end stops at EOF;
    // movePrevious from BOF then raises.
    rs.move(-10);
    EXPECT_TRUE(rs.bof());
    EXPECT_VB_ERROR(rs.movePrevious(), vb::ErrNo::NoCurrentRecord);
    // An absolute position is counted from 1 and can be set from BOF too. With four rows, 5 is
    // refused and does not lead to EOF.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 2);
    EXPECT_VB_ERROR(rs.setAbsolutePosition(5), AdoErr::InvalidArgument);
}

TEST_F(RecordsetRead, EmptyResultIsBothBofAndEof)
{
    Recordset rs = open("SELECT * FROM FATTURE WHERE FATT_ID=0");
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    // On an empty result moveFirst raises nothing, so a loop that starts with it simply does not
    // run; reading a value does raise.
    rs.moveFirst();
    EXPECT_TRUE(rs.eof());
    EXPECT_VB_ERROR(rs.fields("FATT_ID").value(), vb::ErrNo::NoCurrentRecord);
}

TEST_F(RecordsetRead, FieldsAreFoundByNameWithoutRegardToCaseAndByIndex)
{
    Recordset rs = open("SELECT FATT_NUM AS Numero, TIPO FROM FATTURE WHERE FATT_ID=1");
    for (const char* name : {"numero", "NUMERO", "Numero"})
        EXPECT_EQ(rs.fields(name).value().toLong(), 1) << name;
    EXPECT_EQ(rs.fields("Tipo").value().toString(), "F");
    // The name given is the column's own, not the spelling used to look it up. Indexes count from
    // 0, so with two columns index 2 is already out of range.
    EXPECT_EQ(rs.fields(1).name(), "TIPO");
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_VB_ERROR(rs.fields("NESSUNO"), vb::ErrNo::ItemNotFound);
    EXPECT_VB_ERROR(rs.fields(2), vb::ErrNo::ItemNotFound);
}

TEST_F(RecordsetRead, DuplicateNamesOfAJoinAreReachedByAliasAndTheFirstByName)
{
    db.exec("CREATE TABLE RATE (IVA_ID INTEGER PRIMARY KEY, DESCRIZIONE VARCHAR(50));"
            "INSERT INTO RATE VALUES (20, 'Ordinaria');");
    // Both tables have a DESCRIZIONE. The bare name gives the first in the select list, and the
    // alias before the name reaches either one.
    Recordset rs = open("SELECT D.DESCRIZIONE, R.DESCRIZIONE FROM DETT_FATTURE D "
                        "INNER JOIN RATE R ON R.IVA_ID = D.IVA WHERE D.DETT_ID=1");
    EXPECT_EQ(rs.fields("DESCRIZIONE").value().toString(), "Viti");
    EXPECT_EQ(rs.fields("R.DESCRIZIONE").value().toString(), "Ordinaria");
    EXPECT_EQ(rs.fields("D.DESCRIZIONE").value().toString(), "Viti");

    // With SELECT * no column is written out, yet the table aliases must still work. The join
    // makes both FATT_ID values equal, so the three checks on them show that each name is found,
    // not which column it picks.
    Recordset all = open("SELECT * FROM DETT_FATTURE D INNER JOIN FATTURE F ON F.FATT_ID = D.FATT_ID "
                         "WHERE D.DETT_ID=3");
    EXPECT_EQ(all.fields("D.FATT_ID").value().toLong(), 2);
    EXPECT_EQ(all.fields("F.FATT_ID").value().toLong(), 2);
    EXPECT_EQ(all.fields("FATT_ID").value().toLong(), 2);
    EXPECT_EQ(all.fields("F.TIPO").value().toString(), "F");
}

TEST_F(RecordsetRead, FindSearchesFromTheCurrentRowInEitherDirection)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    rs.find("NRIGA=2");
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 2);
    // The 1 skips the current row, so the search starts at row 3, which matches.
    rs.find("NRIGA = 1", 1);
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 3);
    // Backward from row 3 to the only text beginning with v, "Viti" in row 1. Case does not count,
    // here or in the comparison with = below.
    rs.find("DESCRIZIONE LIKE 'v*'", 0, adSearchBackward);
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 1);
    rs.find("DESCRIZIONE = 'città'");
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 3);
    rs.find("NRIGA=9");
    EXPECT_TRUE(rs.eof());
    // The failed search left the cursor at EOF, so it is put back on a row first. A search that
    // finds nothing ends at the side it was heading for: EOF forward, BOF backward.
    rs.moveLast();
    rs.find("NRIGA=9", 0, adSearchBackward);
    EXPECT_TRUE(rs.bof());
}

TEST_F(RecordsetRead, FindTakesDatesNumbersAndTexts)
{
    Recordset rs = open("SELECT * FROM FATTURE ORDER BY FATT_ID");
    // The date literal is written month first: 20 May 2011.
    rs.find("DATA_FATT = #5/20/2011#");
    EXPECT_EQ(rs.fields("FATT_ID").value().toLong(), 3);
    // The searches in this test all end on invoice 3. Without going back to the first row, the
    // next one would start on its own answer and pass over nothing.
    rs.moveFirst();
    rs.find("TOTALE < 0");
    EXPECT_EQ(rs.fields("FATT_ID").value().toLong(), 3);
    rs.moveFirst();
    rs.find("TIPO='N'");
    EXPECT_EQ(rs.fields("FATT_ID").value().toLong(), 3);
    // An unknown column and a condition without an operator raise different errors.
    EXPECT_VB_ERROR(rs.find("NESSUNO=1"), vb::ErrNo::ItemNotFound);
    EXPECT_VB_ERROR(rs.find("TIPO 'N'"), AdoErr::InvalidArgument);
}

TEST_F(RecordsetRead, FilterRestrictsRowsUntilCleared)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    // AND binds before OR: invoice 1 with IVA 20 gives rows 1 and 2, and the LIKE adds row 4,
    // "Reso", without regard to case. With OR bound first, row 4 would fall out, as it belongs to
    // another invoice.
    rs.setFilter(Variant("FATT_ID= 1 AND IVA=20 OR DESCRIZIONE LIKE '%ES%'"));
    EXPECT_EQ(column(rs, "DETT_ID"), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(rs.filter().toString(), "FATT_ID= 1 AND IVA=20 OR DESCRIZIONE LIKE '%ES%'");
    // Row 3 passes the brackets, since it belongs to invoice 2, but its quantity of 1 takes it
    // out.
    rs.setFilter(Variant("(FATT_ID=1 OR FATT_ID=2) AND QUANTITA>=5"));
    EXPECT_EQ(column(rs, "DETT_ID"), (std::vector<int>{1, 2}));
    rs.setFilter(Variant("IVA<>0 AND FATT_ID=9"));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    rs.setFilter(Variant(int(adFilterNone)));
    EXPECT_EQ(rs.recordCount(), 4);
    // A filter is set again so that the empty text has something to clear. Either way of clearing
    // leaves the filter reading as 0, not as a text.
    rs.setFilter(Variant("FATT_ID=2"));
    rs.setFilter(Variant(""));
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.filter().toLong(), 0);
}

// Whole numbers of any length: those that do not fit an integer are compared
// as the doubles they are.
TEST_F(RecordsetRead, FilterAndFindCompareLongWholeNumbers)
{
    struct Case {
        const char* criteria;
        long rows;
    };
    // 9223372036854775807 is the largest 64-bit integer and 9223372036854775808 the first number
    // above it, so the cases lie on both sides of that limit. Each condition holds for all four
    // rows or for none.
    const Case cases[] = {
        {"FATT_ID > 99999999999999999999", 0},
        {"FATT_ID < 99999999999999999999", 4},
        {"FATT_ID > -99999999999999999999", 4},
        {"FATT_ID >= 9223372036854775808", 0},
        {"FATT_ID < 9223372036854775807", 4},
        {"FATT_ID = -9223372036854775808", 0},
        {"FATT_ID <= 1.5E300", 4},
    };
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria);
        rs.setFilter(Variant(c.criteria));
        EXPECT_EQ(rs.recordCount(), c.rows);
        // The filter is taken off first so that find goes over all the rows by itself. It must end
        // at EOF exactly when the filter let no row through.
        rs.setFilter(Variant(int(adFilterNone)));
        rs.moveFirst();
        rs.find(c.criteria);
        EXPECT_EQ(rs.eof(), c.rows == 0);
    }
}

TEST_F(RecordsetRead, SortOrdersByKeysAndAliasesAndRefusesUnknownKeys)
{
    Recordset rs = open("SELECT DETT_ID, IVA AS ALIQUOTA, DESCRIZIONE FROM DETT_FATTURE");
    // DESC applies to its own key only: row 3 with IVA 10 comes first, then the three rows with 20
    // from "Viti" through "Reso" down to row 2.
    rs.setSort("ALIQUOTA, DESCRIZIONE DESC");
    EXPECT_EQ(column(rs, "DETT_ID"), (std::vector<int>{3, 1, 4, 2}));
    rs.setSort("descrizione");
    EXPECT_EQ(column(rs, "DETT_ID"), (std::vector<int>{2, 3, 4, 1}));   // Città before Reso: no regard to case
    // NRIGA is a column of the table but was not selected, so it cannot be a key. The refused sort
    // leaves the one before in force.
    EXPECT_VB_ERROR(rs.setSort("NRIGA"), vb::ErrNo::ItemNotFound);
    EXPECT_EQ(rs.sort(), "descrizione");
    // An empty text takes the sort off and brings back the order in which the query gave the rows.
    rs.setSort("");
    EXPECT_EQ(column(rs, "DETT_ID"), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RecordsetRead, BookmarkReturnsToARowAcrossSortAndClone)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    rs.move(2);
    // The mark stands for the row itself, so it stays usable after the sort and in a clone, which
    // has the same rows.
    const Variant mark = rs.bookmark();
    rs.setSort("DESCRIZIONE DESC");
    rs.setBookmark(mark);
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 3);

    Recordset copy = rs.clone();
    copy.setFilter(Variant("FATT_ID=1"));
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(rs.recordCount(), 4) << "a clone has its own filter";
    // The marked row belongs to invoice 2 and the clone's filter hides it, so the mark is refused
    // until the filter is cleared with 0.
    EXPECT_VB_ERROR(copy.setBookmark(mark), AdoErr::InvalidArgument);
    copy.setFilter(Variant(0));
    copy.setBookmark(mark);
    EXPECT_EQ(copy.fields("DESCRIZIONE").value().toString(), "Città");
}

TEST_F(RecordsetRead, CopiesShareTheRecordsetLikeObjectReferences)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    // Unlike clone, a plain copy is a second handle to the same recordset: moving or closing
    // through one handle is seen through the other.
    Recordset same = rs;
    same.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
    // Taken while the cursor is on row 4 but read after moveFirst: the value is looked up at the
    // time of reading.
    Field field = rs.fields("DETT_ID");
    rs.moveFirst();
    EXPECT_EQ(field.value().toLong(), 1) << "a field follows the cursor";
    rs.close();
    EXPECT_EQ(same.state(), adStateClosed);
    EXPECT_VB_ERROR(same.recordCount(), vb::ErrNo::ObjectClosed);
}

// A field holds its recordset's rows as a copy of the recordset does: after
// every recordset handle let go, until the last field that reads them goes
// (a leak or an early free shows under the sanitizers).
TEST_F(RecordsetRead, FieldsKeepTheRowsAfterTheirRecordsetIsGone)
{
    std::optional<Field> field;
    {
        Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
        rs.moveLast();
        const Field copy = rs.fields("DETT_ID");
        field = rs.fields("NRIGA");
        // Assigning over a field lets go of what it held and takes hold of the new one. The
        // self-assignment that follows must not drop the rows it is about to keep.
        field = copy;
        *field = *field;
    }
    // Only this field holds the rows now, and the cursor still stands on the last row, where
    // moveLast put it.
    EXPECT_EQ(field->value().toLong(), 4);
    EXPECT_EQ(field->name(), "DETT_ID");
    Recordset other = open("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE DETT_ID = 3");
    field = other.fields(0);                // the first recordset's rows go now
    EXPECT_EQ(field->value().toString(), "Città");
    // The last handle of the second recordset goes, leaving the field alone with its rows.
    other = Recordset();
    EXPECT_EQ(field->value().toString(), "Città");
}

struct SqlErrorCase {
    const char* sql;
    long number;
};

TEST_F(RecordsetRead, SqlFailuresRaiseTheOldNumbersWithoutQuotingTheText)
{
    // The word looked for in the description stands once as a text value and once as a column
    // name, since a message could quote either. An unknown column counts as a parameter without a
    // value, hence its number.
    const SqlErrorCase cases[] = {
        {"SELECT * FROM NESSUNA", vb::ErrNo::MissingTable},
        {"SELECT * FROM FATTURE WHERE TIPO = 'segreto' AND", vb::ErrNo::SyntaxError},
        {"SELECT segreto FROM FATTURE", AdoErr::MissingParameter},
    };
    for (const SqlErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::optional<vb::Error> error = vbErrorOf([&] { open(c.sql); });
        // The test must stop here if nothing was raised, because the lines below read the error
        // through the optional.
        ASSERT_TRUE(error) << "no error";
        EXPECT_EQ(error->number, c.number);
        EXPECT_FALSE(error->description.contains("segreto")) << error->description.toStdString();
    }
}

TEST_F(RecordsetRead, OpeningTwiceIsRefusedAndCloseAllowsReopening)
{
    Recordset rs = open("SELECT * FROM FATTURE");
    EXPECT_VB_ERROR(rs.open("SELECT * FROM FATTURE", connection), AdoErr::ObjectOpen);
    rs.close();
    // Once closed, the same object can take another query, and its row count and source are then
    // those of the new one.
    rs.open("SELECT * FROM DETT_FATTURE", connection, adOpenStatic, adLockOptimistic);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.source(), "SELECT * FROM DETT_FATTURE");
}
