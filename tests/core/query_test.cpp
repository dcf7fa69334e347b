// The query helper and the record probes, on a database made from the template.

#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ui/scriptedui.h"
#include "support/databasesandbox.h"
#include "support/seeding.h"

#include <gtest/gtest.h>

using namespace ModGenerale;
using ModDocumenti::ApriQuery;

namespace {

// Runs the query helpers against a new database made for each test, with message boxes caught by a
// scripted ui. SetUp opens the file, rows with awkward text go in through addPaymentTerm, and the
// tests read back through ApriQuery or the probes. The helpers part ways on failure: ApriQuery
// throws, ContaRecord, GetNumberOfRecord and TrovaPrimoRecord show one box and give zero or an
// empty text, and the Esiste probes answer false in silence. An expected box needs its answer
// queued with answerMessage before the call that shows it.
class QueryTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        // The override hides the base SetUp from gtest, so without this call the database would be
        // opened in a sandbox that was not prepared.
        DatabaseSandbox::SetUp();
        dbPath = openNewDatabase();
    }
    // Adds a payment term through a recordset, so that the text never passes through SQL.
    void addPaymentTerm(long id, const vb::Variant& description)
    {
        ado::Recordset rs;
        ApriQuery(rs, QStringLiteral("SELECT * FROM MOD_PAGAMENTO"));
        rs.addNew();
        rs.fields(QStringLiteral("MODPAG_ID")).setValue(vb::Variant(id));
        rs.fields(QStringLiteral("DESCRIZIONE")).setValue(description);
        testwrites::seed([&] { rs.update(); });
        rs.close();
    }
    // Fits only before the first expected box, because shown() keeps boxes that were already
    // answered.
    void expectNoBox() const { EXPECT_TRUE(ui.shown().isEmpty()); }

    QString dbPath;
};

TEST_F(QueryTest, ApriQueryOpensANewRecordsetAndReplacesAnOpenOne)
{
    ado::Recordset rs;
    ApriQuery(rs, QStringLiteral("SELECT * FROM MOD_PAGAMENTO ORDER BY MODPAG_ID"));
    // A new database already holds seven payment terms, the highest id being 7. The counts in
    // later tests build on this.
    EXPECT_EQ(rs.recordCount(), 7);
    EXPECT_EQ(rs.cursorType(), ado::adOpenStatic);
    EXPECT_EQ(rs.lockType(), ado::adLockOptimistic);

    // The recordset is still open here. CONSEGNE starts empty, so a count of 0 shows that the
    // seven old rows are gone.
    ApriQuery(rs, QStringLiteral("SELECT * FROM CONSEGNE"));
    EXPECT_EQ(rs.recordCount(), 0);
}

// Reporting is left to the caller: the error arrives as a vb::Error and no box is shown on the
// way.
TEST_F(QueryTest, ApriQueryPassesFailuresToTheCaller)
{
    ado::Recordset rs;
    EXPECT_THROW(ApriQuery(rs, QStringLiteral("SELECT * FROM NESSUNA_TABELLA")), vb::Error);
    expectNoBox();
}

// Each text must find exactly its own row. For instance Rossi" OR "1"="1 becomes "Rossi"" OR
// ""1""=""1", one literal in which the doubled quotes stand for single ones.
TEST_F(QueryTest, QuotedTextNeverLeavesItsLiteral)
{
    const QString hostile[] = {
        QStringLiteral("Rossi\" OR \"1\"=\"1"),
        QStringLiteral("\" OR 1=1 --"),
        QStringLiteral("a\"\"b"),
        QStringLiteral("L'Aquila'; DELETE FROM MOD_PAGAMENTO; --"),
        QStringLiteral("\""),
        QStringLiteral("#1/1/2000# & [x]"),
    };
    // Ids 100 to 105 keep clear of the template's rows, which end at 7.
    long id = 100;
    for (const QString& text : hostile)
        addPaymentTerm(id++, vb::Variant(text));

    for (const QString& text : hostile) {
        ado::Recordset rs;
        ApriQuery(rs, QStringLiteral("SELECT MODPAG_ID, DESCRIZIONE FROM MOD_PAGAMENTO WHERE DESCRIZIONE=") + InQuotes(text));
        ASSERT_EQ(rs.recordCount(), 1) << text.toStdString();
        EXPECT_EQ(rs.fields(QStringLiteral("DESCRIZIONE")).value().toString(), text);
    }
    // If the literal ended at the first inner quote, the condition would read DESCRIZIONE="x" OR
    // ""="" and hold for all 13 rows. Zero shows that it was compared as plain text.
    EXPECT_EQ(ContaRecord(QStringLiteral("MOD_PAGAMENTO"),
                          QStringLiteral("DESCRIZIONE=") + InQuotes(QStringLiteral("x\" OR \"\"=\""))), 0);
    // Seven template rows and six added ones give 13, so the DELETE inside one of the texts was
    // stored and not run.
    EXPECT_EQ(ContaRecord(QStringLiteral("MOD_PAGAMENTO"), QString()), 7 + long(std::size(hostile)));
    expectNoBox();
}

TEST_F(QueryTest, ContaRecordCountsMatchesOrTheWholeTable)
{
    EXPECT_EQ(ContaRecord(QStringLiteral("MOD_PAGAMENTO"), QString()), 7);
    EXPECT_EQ(ContaRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID>5")), 2);
    expectNoBox();
}

// A result of 0 can mean no match or a failed query. Only the box tells the two apart.
TEST_F(QueryTest, ContaRecordReportsAFailureAndGivesZero)
{
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(ContaRecord(QStringLiteral("NESSUNA_TABELLA"), QString()), 0);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Routine: ModGenerale_ContaRecord ")));
}

// False stands for no match as well as for a query that could not run, and the caller gets no sign
// of which it was.
TEST_F(QueryTest, EsisteRecordIsFalseOnFailureWithoutReport)
{
    EXPECT_TRUE(EsisteRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID=1")));
    EXPECT_FALSE(EsisteRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID=99")));
    EXPECT_FALSE(EsisteRecord(QStringLiteral("MOD_PAGAMENTO"), QString()));   // "WHERE " alone fails
    EXPECT_FALSE(EsisteRecord(QStringLiteral("NESSUNA_TABELLA"), QStringLiteral("1=1")));
    expectNoBox();
}

// A missing row gives Empty and a stored null gives Null. IsBlank takes both alike, so code that
// must know whether the row exists has to ask isEmpty.
TEST_F(QueryTest, GetValueOfFieldTellsNoRowFromANullField)
{
    addPaymentTerm(50, vb::Variant::null());
    const vb::Variant noRow = GetValueOfField(dbPath, QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("DESCRIZIONE"),
                                              QStringLiteral("MODPAG_ID=99"));
    const vb::Variant nullField = GetValueOfField(QString(), QStringLiteral("MOD_PAGAMENTO"),
                                                  QStringLiteral("DESCRIZIONE"), QStringLiteral("MODPAG_ID=50"));
    const vb::Variant value = GetValueOfField(QString(), QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("DESCRIZIONE"),
                                              QStringLiteral("MODPAG_ID=1"));
    EXPECT_TRUE(noRow.isEmpty());
    EXPECT_TRUE(nullField.isNull());
    EXPECT_TRUE(IsBlank(noRow) && IsBlank(nullField));
    EXPECT_EQ(value.toString(), QStringLiteral("ND"));
    expectNoBox();
}

// The folder in the path does not exist, so ITALIA can only come from the database already open.
// The condition is passed as finished SQL, with the quotes around the text value written by the
// caller.
TEST_F(QueryTest, GetValueOfFieldReadsTheCurrentDatabaseWhateverPathIsPassed)
{
    const vb::Variant value = GetValueOfField(QStringLiteral("/nessuna/cartella/altro.mdb"), QStringLiteral("PAESE"),
                                              QStringLiteral("NOME"), QStringLiteral("ID_PAESE=\"I\""));
    EXPECT_EQ(value.toString(), QStringLiteral("ITALIA"));
}

// Here the path does count, unlike in GetValueOfField: a file that is not there leads to a box and
// 0.
TEST_F(QueryTest, GetNumberOfRecordCountsInTheGivenFile)
{
    EXPECT_EQ(GetNumberOfRecord(dbPath, QStringLiteral("MOD_PAGAMENTO")), 7);
    EXPECT_EQ(GetNumberOfRecord(dbPath, QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID<3")), 2);
    expectNoBox();

    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(GetNumberOfRecord(root + QStringLiteral("/manca.mdb"), QStringLiteral("MOD_PAGAMENTO")), 0);
    EXPECT_EQ(ui.shown().size(), 1);
}

// A missing file, table or field all give false without a box, so false does not prove that the
// file could be read.
TEST_F(QueryTest, FieldAndTableProbesAreFalseOnAnyFailure)
{
    const QString missingFile = root + QStringLiteral("/manca.mdb");
    EXPECT_TRUE(EsisteTabella(dbPath, QStringLiteral("CONSEGNE")));
    EXPECT_FALSE(EsisteTabella(dbPath, QStringLiteral("NESSUNA_TABELLA")));
    EXPECT_FALSE(EsisteTabella(missingFile, QStringLiteral("CONSEGNE")));
    EXPECT_TRUE(EsisteCampo(dbPath, QStringLiteral("IMPOSTAZIONI"), QStringLiteral("NBCK")));
    EXPECT_FALSE(EsisteCampo(dbPath, QStringLiteral("IMPOSTAZIONI"), QStringLiteral("NESSUN_CAMPO")));
    EXPECT_FALSE(EsisteCampo(missingFile, QStringLiteral("IMPOSTAZIONI"), QStringLiteral("NBCK")));
    expectNoBox();
}

// The third argument is the sort order, which decides what counts as first: descending ids give 7.
// The result is text, and the "0" of an empty table looks the same as a stored 0.
TEST_F(QueryTest, TrovaPrimoRecordGivesTheFirstValueOrZeroOnAnEmptyTable)
{
    EXPECT_EQ(ModDocumenti::TrovaPrimoRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID"),
                                             QStringLiteral("MODPAG_ID DESC")), QStringLiteral("7"));
    EXPECT_EQ(ModDocumenti::TrovaPrimoRecord(QStringLiteral("CONSEGNE"), QStringLiteral("CONSEGNA_ID"),
                                             QStringLiteral("CONSEGNA_ID")), QStringLiteral("0"));
    expectNoBox();
}

TEST_F(QueryTest, TrovaPrimoRecordReportsANullValue)
{
    // Id 0 sorts ahead of the template's rows, so the null description is the first value read. It
    // gives a box and an empty text, not the "0" of an empty table.
    addPaymentTerm(0, vb::Variant::null());
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(ModDocumenti::TrovaPrimoRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("DESCRIZIONE"),
                                             QStringLiteral("MODPAG_ID")), QString());
    EXPECT_EQ(ui.shown().size(), 1);
}

// Supplies a target with a new row begun but not saved. The tests read the copied fields from that
// pending row and never call update, so no invoice is stored.
class CopiaRecordTest : public QueryTest {
protected:
    ado::Recordset target()
    {
        ado::Recordset rs;
        ApriQuery(rs, QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM FROM FATTURE WHERE FATT_ID=0"));
        rs.addNew();
        return rs;
    }
};

// The name check respects case but the field lookup does not: FATT_ID is left unset, while fatt_id
// passes the check and writes 42 into the target's FATT_ID.
TEST_F(CopiaRecordTest, SkipsFattIdOnlyWhenSpelledExactly)
{
    ado::Recordset from;
    ApriQuery(from, QStringLiteral("SELECT 42 AS FATT_ID, \"F\" AS TIPO, 7 AS FATT_NUM"));
    ado::Recordset to = target();
    ModDocumenti::CopiaRecord(from, to);
    EXPECT_TRUE(to.fields(QStringLiteral("FATT_ID")).value().isEmpty() || to.fields(QStringLiteral("FATT_ID")).value().isNull());
    EXPECT_EQ(to.fields(QStringLiteral("TIPO")).value().toString(), QStringLiteral("F"));
    EXPECT_EQ(to.fields(QStringLiteral("FATT_NUM")).value().toLong(), 7);

    ado::Recordset lower;
    ApriQuery(lower, QStringLiteral("SELECT 42 AS fatt_id"));
    ado::Recordset to2 = target();
    ModDocumenti::CopiaRecord(lower, to2);
    EXPECT_EQ(to2.fields(QStringLiteral("FATT_ID")).value().toLong(), 42);
    expectNoBox();
}

// Fields are copied in the order of the source. TIPO is written, NON_ESISTE fails, and FATT_NUM is
// not reached. What was copied before the failure stays in the target.
TEST_F(CopiaRecordTest, MissingTargetFieldStopsTheCopyThere)
{
    ado::Recordset from;
    ApriQuery(from, QStringLiteral("SELECT \"R\" AS TIPO, 1 AS NON_ESISTE, 9 AS FATT_NUM"));
    ado::Recordset to = target();
    ui.answerMessage(ui::vbOK);
    ModDocumenti::CopiaRecord(from, to);
    EXPECT_EQ(to.fields(QStringLiteral("TIPO")).value().toString(), QStringLiteral("R"));
    const vb::Variant number = to.fields(QStringLiteral("FATT_NUM")).value();
    EXPECT_TRUE(number.isEmpty() || number.isNull());
    ASSERT_EQ(ui.shown().size(), 1);
    // 3265 is the ADO error for an item not found in a collection, here the target's fields.
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Errore: 3265")));
}

} // namespace
