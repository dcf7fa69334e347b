/*
 * Exercises writing through recordsets against a small SQLite invoice database: row by row, in
 * batches held until updateBatch, and in chunks for a binary column. A test edits fields of a
 * Recordset opened on the fixture's connection, then checks the result with stored(), which reads
 * through another connection and so sees what reached the database, not the recordset's own copy.
 * BatchWrite and BlobWrite build on RecordsetWrite, the first with a standard set of edits, the
 * second with one more table. Expected ids and counts follow from the rows of InvoiceSchema: three
 * invoices and four lines, so a new invoice gets id 4 and a new line id 5.
 */
#include "testdb.h"

#include "platform/ado/enums.h"

using namespace ado;
using vb::Variant;

class RecordsetWrite : public InvoiceTables {
protected:
    // What another connection reads now.
    Variant stored(const QString& sql)
    {
        // A connection of its own for each call: edits still pending in a recordset, or written in
        // a transaction not yet committed, do not show here. A query without rows gives an empty
        // Variant instead of an error.
        Connection other = db.connect();
        Recordset rs = other.execute(sql);
        return rs.eof() ? Variant() : rs.fields(0).value();
    }

    // The text is put straight after FROM, so a caller may add a condition to the name, as in
    // count("DETT_FATTURE WHERE FATT_ID=1").
    long count(const QString& table) { return stored("SELECT count(*) FROM " + table).toLong(); }
};

TEST_F(RecordsetWrite, UpdateOfAJoinRowWritesEachFieldToItsTableWithoutTheKeysSelected)
{
    Recordset rs = open("SELECT F.TIPO, D.DESCRIZIONE, D.IMPORTO FROM FATTURE F "
                        "INNER JOIN DETT_FATTURE D ON D.FATT_ID = F.FATT_ID WHERE D.DETT_ID = 2");
    rs.fields("DESCRIZIONE").setValue(Variant("Dadi"));
    rs.fields("TIPO").setValue(Variant("R"));
    rs.fields("IMPORTO").setValue(Variant("12,5"));    // text in Italian form, as typed
    EXPECT_EQ(rs.editMode(), adEditInProgress);
    rs.update();
    EXPECT_EQ(rs.editMode(), adEditNone);
    EXPECT_EQ(stored("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE DETT_ID=2").toString(), "Dadi");
    EXPECT_DOUBLE_EQ(stored("SELECT IMPORTO FROM DETT_FATTURE WHERE DETT_ID=2").doubleValue(), 12.5);
    EXPECT_EQ(stored("SELECT TIPO FROM FATTURE WHERE FATT_ID=1").toString(), "R");
    EXPECT_EQ(stored("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE DETT_ID=1").toString(), "Viti");
}

TEST_F(RecordsetWrite, AddNewGivesTheAutoNumberAndDefaultsRightAfterUpdate)
{
    // No invoice has id 0, so this opens an empty recordset that still knows its columns, ready
    // for addNew.
    Recordset rs = open("SELECT * FROM FATTURE WHERE FATT_ID=0");
    rs.addNew();
    EXPECT_EQ(rs.editMode(), adEditAdd);
    EXPECT_TRUE(rs.fields("FATT_ID").value().isNull());
    rs.fields("FATT_NUM").setValue(Variant(5));
    rs.fields("TIPO").setValue(Variant("F"));
    rs.fields("DATA_FATT").setValue(Variant(vb::DateSerial(2012, 1, 31)));
    rs.update();
    // The row must learn its generated key from the insert; the second update below needs it to
    // find the row again.
    EXPECT_EQ(rs.fields("FATT_ID").value().toLong(), 4);
    EXPECT_FALSE(rs.fields("PAGATO").value().boolValue()) << "the column default is read back";
    // The new row counts although its id, 4, does not meet the WHERE of the query.
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(stored("SELECT typeof(DATA_FATT) FROM FATTURE WHERE FATT_ID=4").toString(), "text");
    EXPECT_EQ(stored("SELECT DATA_FATT FROM FATTURE WHERE FATT_ID=4").dateValue(), vb::DateSerial(2012, 1, 31));

    rs.fields("PAGATO").setValue(Variant(true));
    rs.update();
    // True is stored as -1, the form the rows of the schema use too.
    EXPECT_EQ(stored("SELECT PAGATO FROM FATTURE WHERE FATT_ID=4").toLong(), -1);
}

TEST_F(RecordsetWrite, MovingOffAnEditedRowSavesIt)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    rs.fields("QUANTITA").setValue(Variant(3.5));
    rs.moveNext();
    EXPECT_DOUBLE_EQ(stored("SELECT QUANTITA FROM DETT_FATTURE WHERE DETT_ID=1").doubleValue(), 3.5);
}

TEST_F(RecordsetWrite, CancelUpdateRestoresTheRowAndDropsANewOne)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE ORDER BY DETT_ID");
    rs.fields("DESCRIZIONE").setValue(Variant("X"));
    // While the edit is pending, the value read from the database stays available beside the new
    // one.
    EXPECT_EQ(rs.fields("DESCRIZIONE").originalValue().toString(), "Viti");
    rs.cancelUpdate();
    EXPECT_EQ(rs.fields("DESCRIZIONE").value().toString(), "Viti");
    rs.addNew();
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(count("DETT_FATTURE"), 4);
}

TEST_F(RecordsetWrite, DeleteRemovesTheRowAndMoveNextGoesToTheFollowingOne)
{
    Recordset rs = open("SELECT DETT_ID FROM DETT_FATTURE ORDER BY DETT_ID");
    rs.move(1);
    rs.deleteRecord();
    EXPECT_EQ(count("DETT_FATTURE"), 3);
    // The position stays on the deleted row until the next move, and reading a field there is an
    // error.
    EXPECT_VB_ERROR(rs.fields("DETT_ID").value(), vb::ErrNo::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 3);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.absolutePosition(), 2);
}

TEST_F(RecordsetWrite, RowDeletedByAnotherConnectionCannotBeUpdated)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE WHERE DETT_ID=1");
    // The row is already in the recordset when it disappears from the table, so the edit is
    // accepted and the failure comes at update(), which finds no row to change.
    db.connect().execute("DELETE FROM DETT_FATTURE WHERE DETT_ID=1");
    rs.fields("IVA").setValue(Variant(4));
    EXPECT_VB_ERROR(rs.update(), AdoErr::RowNotFound);
}

TEST_F(RecordsetWrite, DuplicateKeyIsAnIntegrityViolationNamingOnlyColumns)
{
    Recordset rs = open("SELECT * FROM FATTURE WHERE FATT_ID=2");
    // Invoice 2 is F/2, and F/1 exists: the number 1 breaks the unique index on TIPO and FATT_NUM.
    rs.fields("FATT_NUM").setValue(Variant(1));
    const std::optional<vb::Error> error = vbErrorOf([&] { rs.update(); });
    // Stops the test here when no error came, since the lines below dereference it.
    ASSERT_TRUE(error) << "duplicate accepted";
    EXPECT_EQ(error->number, vb::ErrNo::IntegrityViolation);
    EXPECT_TRUE(error->description.contains("duplicherebbero")) << error->description.toStdString();
    EXPECT_TRUE(error->description.contains("FATT_NUM")) << error->description.toStdString();
}

TEST_F(RecordsetWrite, ReadOnlyAndExpressionOnlyRecordsetsRefuseChanges)
{
    Recordset readOnly = open("SELECT * FROM FATTURE", adLockReadOnly);
    EXPECT_VB_ERROR(readOnly.fields("TIPO").setValue(Variant("X")), AdoErr::NotSupported);
    Recordset counts = open("SELECT count(*) AS N FROM FATTURE");
    // The two refusals come at different moments: a read-only recordset rejects the assignment,
    // while this one accepts addNew and fails at update(), as its one column is an expression with
    // no table column to write to.
    counts.addNew();
    EXPECT_VB_ERROR(counts.update(), AdoErr::NotSupported);
}

TEST_F(RecordsetWrite, AssignedValuesTakeTheFieldType)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE WHERE DETT_ID=1");
    // Conversion happens on assignment, before any update: the text "7" reads back at once as an
    // Integer because NRIGA is a SMALLINT.
    rs.fields("NRIGA").setValue(Variant("7"));
    EXPECT_EQ(rs.fields("NRIGA").value().type(), vb::VarType::Integer);
    rs.fields("IMPORTO").setValue(Variant(1.23456));
    EXPECT_EQ(rs.fields("IMPORTO").value().type(), vb::VarType::Currency);
    // A value that cannot be converted fails here and leaves the edit usable: the assignment and
    // the update() that follow still work.
    EXPECT_VB_ERROR(rs.fields("QUANTITA").setValue(Variant("abc")), vb::ErrNo::TypeMismatch);
    // An Empty value becomes Null in the field, and Null is what gets stored.
    rs.fields("DESCRIZIONE").setValue(Variant());
    EXPECT_TRUE(rs.fields("DESCRIZIONE").value().isNull());
    rs.update();
    EXPECT_TRUE(stored("SELECT DESCRIZIONE FROM DETT_FATTURE WHERE DETT_ID=1").isNull());
}

TEST_F(RecordsetWrite, UnderlyingValueReadsTheDatabaseNow)
{
    Recordset rs = open("SELECT * FROM DETT_FATTURE WHERE DETT_ID=1");
    db.connect().execute("UPDATE DETT_FATTURE SET DESCRIZIONE='Chiodi' WHERE DETT_ID=1");
    // value() keeps what was fetched at opening, while underlyingValue() shows the other
    // connection's change.
    EXPECT_EQ(rs.fields("DESCRIZIONE").value().toString(), "Viti");
    EXPECT_EQ(rs.fields("DESCRIZIONE").underlyingValue().toString(), "Chiodi");
}

// Recordsets in batch mode, where update() and moves leave changes pending in the recordset and
// updateBatch() writes them together.
class BatchWrite : public RecordsetWrite {
protected:
    // The lines of invoice 1 as the document editor keeps them.
    Recordset lines()
    {
        return open("SELECT * FROM DETT_FATTURE D WHERE FATT_ID=1 ORDER BY NRIGA", adLockBatchOptimistic);
    }

    // Adds a line, changes one and deletes one, without writing.
    void editLines(Recordset& rs)
    {
        rs.addNew();
        rs.fields("FATT_ID").setValue(Variant(1));
        rs.fields("NRIGA").setValue(Variant(3));
        rs.fields("DESCRIZIONE").setValue(Variant("Rondelle"));
        // Ends the edit of the new row but leaves it pending, without a generated id as yet.
        rs.update();
        rs.moveFirst();
        rs.fields("IMPORTO").setValue(Variant(60));
        rs.moveNext();
        rs.deleteRecord();
        // Leaves the deleted row, so that callers start on one whose fields can be read.
        rs.moveFirst();
    }
};

TEST_F(BatchWrite, ChangesStayPendingUntilUpdateBatch)
{
    Recordset rs = lines();
    editLines(rs);
    // Two lines, one added and one deleted, make 2 again. The table also has 2, but still the old
    // ones, which the amount of 50 confirms.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(count("DETT_FATTURE WHERE FATT_ID=1"), 2);
    EXPECT_DOUBLE_EQ(stored("SELECT IMPORTO FROM DETT_FATTURE WHERE DETT_ID=1").doubleValue(), 50);

    rs.updateBatch();
    EXPECT_EQ(stored("SELECT group_concat(DESCRIZIONE, ',') FROM (SELECT DESCRIZIONE FROM DETT_FATTURE "
                     "WHERE FATT_ID=1 ORDER BY NRIGA)").toString(),
              "Viti,Rondelle");
    EXPECT_DOUBLE_EQ(stored("SELECT IMPORTO FROM DETT_FATTURE WHERE DETT_ID=1").doubleValue(), 60);
    rs.moveLast();
    // The new row has received its generated id from the batch, the first free one after the four
    // lines of the schema.
    EXPECT_EQ(rs.fields("DETT_ID").value().toLong(), 5);
    rs.updateBatch();                       // nothing pending: writes nothing again
    EXPECT_EQ(count("DETT_FATTURE"), 4);
}

TEST_F(BatchWrite, NewRowsOfOneBatchEachWriteTheirOwnColumnsAndReadTheDefaultsOfTheOthers)
{
    Recordset rs = open("SELECT * FROM FATTURE WHERE FATT_ID=0", adLockBatchOptimistic);
    const auto add = [&](int numero, const Variant& pagato) {
        rs.addNew();
        rs.fields("FATT_NUM").setValue(Variant(numero));
        rs.fields("TIPO").setValue(Variant("F"));
        // Leaving the field unassigned is not the same as assigning Empty, which would store Null:
        // the column has to stay out of the insert for its default to apply.
        if (!pagato.isEmpty())
            rs.fields("PAGATO").setValue(pagato);
        rs.update();
    };
    add(20, Variant(true));
    // Placed between two rows that do assign PAGATO, so an insert reused from the row before, with
    // the wrong columns, would show in the stored values -1,0,-1.
    add(21, Variant());       // PAGATO left to its default
    add(22, Variant(true));
    rs.updateBatch();
    EXPECT_EQ(stored("SELECT group_concat(PAGATO, ',') FROM (SELECT PAGATO FROM FATTURE WHERE FATT_NUM >= 20 "
                     "ORDER BY FATT_NUM)").toString(),
              "-1,0,-1");
    rs.moveFirst();
    rs.moveNext();
    EXPECT_FALSE(rs.fields("PAGATO").value().boolValue()) << "the default is read back";
    EXPECT_EQ(rs.fields("FATT_NUM").value().toLong(), 21);
}

TEST_F(BatchWrite, CancelBatchDiscardsEveryPendingChange)
{
    Recordset rs = lines();
    editLines(rs);
    rs.cancelBatch();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    EXPECT_EQ(rs.fields("IMPORTO").value().toDouble(), 50);
    // Must find nothing to write: the added line is gone, the deleted one is back and the amount
    // is 50 again.
    rs.updateBatch();
    EXPECT_EQ(count("DETT_FATTURE"), 4);
    EXPECT_DOUBLE_EQ(stored("SELECT IMPORTO FROM DETT_FATTURE WHERE DETT_ID=1").doubleValue(), 50);
}

TEST_F(BatchWrite, PendingChangesSurviveARolledBackTransactionAndAreWrittenLater)
{
    Recordset rs = lines();
    editLines(rs);
    connection.beginTrans();
    connection.beginTrans();
    // Written inside a transaction, the rows must not be forgotten as pending yet, because the
    // outer rollback takes them out of the database again.
    rs.updateBatch();
    connection.commitTrans();               // the inner level joins the outer one
    connection.rollbackTrans();             // the save is refused
    EXPECT_EQ(count("DETT_FATTURE"), 4);
    EXPECT_EQ(rs.recordCount(), 2);

    connection.beginTrans();
    rs.updateBatch();                       // the next save writes them again
    connection.commitTrans();
    EXPECT_EQ(count("DETT_FATTURE"), 4);
    // The batch adds one line and deletes one, so the total is 4 with or without it; these checks
    // look at the three changes themselves.
    EXPECT_EQ(stored("SELECT count(*) FROM DETT_FATTURE WHERE DESCRIZIONE='Rondelle'").toLong(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM DETT_FATTURE WHERE DETT_ID=2").toLong(), 0);
    EXPECT_DOUBLE_EQ(stored("SELECT IMPORTO FROM DETT_FATTURE WHERE DETT_ID=1").doubleValue(), 60);
}

TEST_F(BatchWrite, CommittedBatchIsNotGivenBackByALaterRollback)
{
    Recordset rs = lines();
    editLines(rs);
    connection.beginTrans();
    rs.updateBatch();
    connection.commitTrans();
    connection.beginTrans();
    // This transaction holds no write of the batch. If its rollback made the committed rows
    // pending again, the next updateBatch() would insert "Rondelle" a second time.
    connection.rollbackTrans();
    rs.updateBatch();
    EXPECT_EQ(count("DETT_FATTURE"), 4);
    EXPECT_EQ(stored("SELECT count(*) FROM DETT_FATTURE WHERE DESCRIZIONE='Rondelle'").toLong(), 1);
}

TEST_F(BatchWrite, CloneSharesPendingRowsAndSortsThem)
{
    Recordset rs = lines();
    editLines(rs);
    Recordset copy = rs.clone();
    // Puts the pending line, with NRIGA 3, first in the copy and makes it the current row.
    copy.setSort("NRIGA DESC");
    EXPECT_EQ(copy.fields("DESCRIZIONE").value().toString(), "Rondelle");
    // The row is shared with rs, so this change outlives the closing of the copy and goes into the
    // insert that rs writes.
    copy.fields("DESCRIZIONE").setValue(Variant("Rondelle piane"));
    copy.close();
    rs.updateBatch();
    EXPECT_EQ(stored("SELECT count(*) FROM DETT_FATTURE WHERE DESCRIZIONE='Rondelle piane'").toLong(), 1);
}

TEST_F(BatchWrite, DisconnectedRecordsetKeepsItsRowsAndRefusesToWrite)
{
    Recordset rs = lines();
    rs.setActiveConnection(nullptr);
    rs.fields("IVA").setValue(Variant(4));
    // The failed write leaves the change pending: once the connection is set again, the same
    // updateBatch() stores it.
    EXPECT_VB_ERROR(rs.updateBatch(), vb::ErrNo::ObjectClosed);
    rs.setActiveConnection(connection);
    rs.updateBatch();
    EXPECT_EQ(stored("SELECT IVA FROM DETT_FATTURE WHERE DETT_ID=1").toLong(), 4);
}

class BlobWrite : public RecordsetWrite {
protected:
    void SetUp() override
    {
        // Goes first, since it creates the invoice tables and opens the connection that the tests
        // use.
        RecordsetWrite::SetUp();
        db.exec("CREATE TABLE LOGHI (LOGO_ID INTEGER PRIMARY KEY AUTOINCREMENT, LOGO BLOB, NOME VARCHAR(20));"
                "INSERT INTO LOGHI (LOGO, NOME) VALUES (x'424D00010203', 'a');");
    }
};

TEST_F(BlobWrite, ChunksReadInPiecesAndAppendAfterAFirstReplace)
{
    Recordset rs = open("SELECT * FROM LOGHI");
    Field logo = rs.fields("LOGO");
    EXPECT_EQ(logo.type(), adLongVarBinary);
    EXPECT_EQ(logo.actualSize(), 6);
    // The length is given because the bytes include a zero, where a QByteArray built from the bare
    // literal would end.
    EXPECT_EQ(logo.getChunk(4).bytesValue(), QByteArray("BM\x00\x01", 4));
    // Each call goes on where the last one stopped: 4 of the 6 bytes, then the 2 left, then Null.
    EXPECT_EQ(logo.getChunk(4).bytesValue(), QByteArray("\x02\x03", 2));
    EXPECT_TRUE(logo.getChunk(4).isNull());

    // The first append replaces the old content and the second adds to it, so the result is ABCD
    // and not the six old bytes with ABCD behind them.
    logo.appendChunk(Variant(QByteArray("AB")));
    logo.appendChunk(Variant(QByteArray("CD")));
    rs.update();
    EXPECT_EQ(stored("SELECT LOGO FROM LOGHI").bytesValue(), QByteArray("ABCD"));
    EXPECT_VB_ERROR(rs.fields("NOME").getChunk(1), AdoErr::NoChunkSupport);
    EXPECT_VB_ERROR(rs.fields("NOME").appendChunk(Variant(QByteArray("x"))), AdoErr::NoChunkSupport);
}
