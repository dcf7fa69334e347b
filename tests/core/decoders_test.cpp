// The code decoders and look-ups, on a database made from the template.

#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/failclosed.h"
#include "core/query.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/error.h"
#include "support/databasesandbox.h"
#include "support/seeding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QStringList>
#include <functional>

using namespace ModDocumenti;

namespace {

// Pins the answers of the code translations, look-ups and alias generation, including how they
// fail. The first two tests call pure functions; the others run on a database opened anew by
// DecodersTest, to which DocumentDatesTest and PartyTest add their rows. Boxes raised by the code
// under test collect in ui.shown(), so an empty list means a quiet answer, and a reply must be
// queued with ui.answerMessage before a call expected to report. Failures take two forms: some
// routines report and return an empty or refusing answer, others report and throw
// core::LookupFailure.
TEST(DecodeTipoDoc, TranslatesCodesAndNamesExactly)
{
    // The function works both ways, code to name and name to code. "Nota di debito" goes one way:
    // it gives "Ne", while "Ne" gives back "Nota di credito in entrata". A match needs the exact
    // case and length, so "f" and "Fe " give an empty string.
    const struct { const char* value; const char* expected; } cases[] = {
        {"F", "Fattura"}, {"N", "Nota di credito"}, {"R", "Ricevuta fiscale"}, {"P", "Preventivo"},
        {"B", "Documento di trasporto"}, {"O", "Ordine"}, {"Fe", "Fattura in entrata"},
        {"Re", "Ricevuta fiscale in entrata"}, {"Ne", "Nota di credito in entrata"}, {"Be", "DdT in entrata"},
        {"Fattura", "F"}, {"DdT in entrata", "Be"}, {"Nota di credito in entrata", "Ne"}, {"Nota di debito", "Ne"},
        {"f", ""}, {"Xy", ""}, {"Fe ", ""}, {"fattura", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTipoDoc(QString::fromUtf8(c.value)), QString::fromUtf8(c.expected)) << c.value;
}

TEST(CercaUltimoGiornoMese, DaysOfEachMonth)
{
    // 2000 is divisible by 400 and keeps 29 February, while 2100 is divisible by 100 but not by
    // 400 and has 28 days. Months outside 1 to 12 give 0 instead of an error, so a caller has to
    // check for it.
    const struct { long month, year, days; } cases[] = {
        {1, 2011, 31}, {4, 2011, 30}, {12, 2011, 31}, {2, 2000, 29}, {2, 2012, 29}, {2, 2011, 28}, {2, 2100, 28},
        {13, 2011, 0}, {0, 2011, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CercaUltimoGiornoMese(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// Gives each test its own database, so rows inserted or tables dropped by one test do not reach
// the next. The path is kept because runSql works on a database named by its path, while run and
// execute take just the statement.
class DecodersTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        // GoogleTest calls the most derived SetUp alone, so the base one has to be called here,
        // before the database is opened.
        DatabaseSandbox::SetUp();
        dbPath = openNewDatabase();
    }
    void run(const char* sql) { execute(QString::fromUtf8(sql)); }
    static QStringList itemsOf(const QComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
    // Counts the boxes since the start of the test, so it suits tests in which a single report is
    // expected overall.
    void expectOneReport(const QString& routine)
    {
        // Guards front(), which must not be called on an empty list. A failed ASSERT leaves this
        // helper, not the test that called it.
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Routine: ") + routine)) << ui.shown().front().text.toStdString();
    }

    QString dbPath;
};

TEST_F(DecodersTest, PaymentAndDeliveryDescriptions)
{
    EXPECT_EQ(DecodePagID(2), QStringLiteral("A VISTA FATTURA"));
    // An id without a row is an ordinary empty answer with no box. QString() equals any empty
    // string, so null and empty are not told apart here.
    EXPECT_EQ(DecodePagID(99), QString());
    EXPECT_EQ(DecodeConsegnaID(1), QString());
    EXPECT_TRUE(ui.shown().isEmpty());

    // A row that exists but has a NULL description is treated differently from a missing row: the
    // answer is still empty, but a report comes with it.
    run("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (50, NULL)");
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(DecodePagID(50), QString());
    // The space at the end belongs to the expected text, since the comparison is exact.
    expectOneReport(QStringLiteral("ModDocumenti_DecodePagID "));
}

TEST_F(DecodersTest, CountryCodeByNameOrEmpty)
{
    EXPECT_EQ(DecodePaeseID(QStringLiteral("ITALIA")).toString(), QStringLiteral("I"));
    // The name is matched without regard to case, unlike the document types above.
    EXPECT_EQ(DecodePaeseID(QStringLiteral("Italia")).toString(), QStringLiteral("I"));
    // The name carries both kinds of quote, so either one ending the text early in the query would
    // show up as an error box instead of a quiet empty answer.
    EXPECT_TRUE(DecodePaeseID(QStringLiteral("Costa d'Avorio \"x\"")).isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The last argument selects the value of PAGATO to look for: true asks for a paid instalment,
// false for an unpaid one. Document 7 has one unpaid "E" row, so asking for a paid one, or for
// direction "U", finds nothing.
TEST_F(DecodersTest, InstalmentsOfADocumentByDirection)
{
    run("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, PAGATO) VALUES (7, \"E\", False)");
    run("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, PAGATO) VALUES (8, \"E\", True)");
    EXPECT_TRUE(ControllaPagamenti(7, QStringLiteral("E"), false));
    EXPECT_FALSE(ControllaPagamenti(7, QStringLiteral("E"), true));
    EXPECT_FALSE(ControllaPagamenti(7, QStringLiteral("U"), false));
    EXPECT_TRUE(ControllaPagamenti(8, QStringLiteral("E"), true));
}

TEST_F(DecodersTest, AccountsComboByYears)
{
    run("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES (\"A\", 2010)");
    run("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES (\"A\", 2011)");
    run("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES (\"B\", 2011)");
    run("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES (\"C\", 2012)");
    // A bound of zero or less counts as not given. A first year on its own means that year alone:
    // 2010 gives A, not the accounts of later years. With no bounds, A has rows in both 2010 and
    // 2011 but is listed once.
    const struct { long from, to; QStringList expected; } cases[] = {
        {2010, 0, {"A"}},
        {0, 2011, {"A", "B"}},
        {2011, 2012, {"A", "B", "C"}},
        {0, 0, {"A", "B", "C"}},
        {-1, 0, {"A", "B", "C"}},
        {2013, 0, {}},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        // An entry left from before must vanish on filling; the 2013 case, which matches no
        // account, shows that clearing happens even when nothing is added.
        combo.addItem(QStringLiteral("vecchio"));
        FillComboConti(&combo, c.from, c.to);
        QStringList items = itemsOf(combo);
        // Sorting here leaves the order of the entries out of what is checked.
        items.sort();
        EXPECT_EQ(items, c.expected) << c.from << "-" << c.to;
        // -1 is Qt's index for no selection; a list with entries starts on its first one.
        EXPECT_EQ(combo.currentIndex(), c.expected.isEmpty() ? -1 : 0);
    }
}

TEST_F(DecodersTest, YearsComboSelectsTheCurrentYearOrTheFirst)
{
    run("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2010, \"A\")");
    run("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2011, \"A\")");
    // A second account in 2011 makes that year appear in two rows, yet two entries are expected in
    // total, one per year.
    run("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2011, \"B\")");
    QComboBox combo;
    vb::setClock([] { return QDateTime(QDate(2011, 6, 1), QTime(9, 0)); });
    FillComboAnni(&combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("2011"));

    // No row has 2015, so the selection falls back to the first entry. Filling the same combo
    // again must also leave two entries, not four.
    vb::setClock([] { return QDateTime(QDate(2015, 6, 1), QTime(9, 0)); });
    FillComboAnni(&combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
}

// Adds documents whose dates rise with their numbers: 1, 2 and 4 of account A are live, 3 is
// deleted, and 9 belongs to account B. The date literals put the month first, so #1/10/2011# is 10
// January.
class DocumentDatesTest : public DecodersTest {
protected:
    void SetUp() override
    {
        DecodersTest::SetUp();
        run("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES (\"F\", 1, \"A\", 2011, #1/10/2011#, False)");
        run("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES (\"F\", 2, \"A\", 2011, #2/20/2011#, False)");
        run("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES (\"F\", 3, \"A\", 2011, #3/1/2011#, True)");
        run("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES (\"F\", 4, \"A\", 2011, #4/5/2011#, False)");
        // This row would become the upper bound of number 5 in account A if the account were not
        // part of the search: 6 June instead of 31 December.
        run("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES (\"F\", 9, \"B\", 2011, #6/6/2011#, False)");
    }
    static double day(int y, int m, int d) { return vb::DateSerial(y, m, d).serial; }
};

TEST_F(DocumentDatesTest, NeighboursBoundADocumentNumber)
{
    // The lower bound comes from a smaller number, the upper one from the same number or a greater
    // one, so 4 has its own 5 April as upper bound. The flag lets deleted documents count: below 4
    // it gives 1 March from number 3, without it 20 February from number 2. Where no neighbour
    // exists, the first or last day of the year is used.
    const struct { const char* numero; bool deleted; double prec, succ; } cases[] = {
        {"1", false, day(2011, 1, 1), day(2011, 1, 10)},
        {"3", false, day(2011, 2, 20), day(2011, 4, 5)},
        {"3", true, day(2011, 2, 20), day(2011, 3, 1)},
        {"4", false, day(2011, 2, 20), day(2011, 4, 5)},
        {"4", true, day(2011, 3, 1), day(2011, 4, 5)},
        {"5", false, day(2011, 4, 5), day(2011, 12, 31)},
    };
    for (const auto& c : cases) {
        const QString numero = QString::fromUtf8(c.numero);
        EXPECT_EQ(CercaDtPrec(QStringLiteral("F"), 2011, QStringLiteral("A"), numero, c.deleted).serial, c.prec) << c.numero;
        EXPECT_EQ(CercaDtSucc(QStringLiteral("F"), 2011, QStringLiteral("A"), numero, c.deleted).serial, c.succ) << c.numero;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A code as a database from elsewhere may store it is only a code: the
// dates come from its own documents, never from another account's.
TEST_F(DocumentDatesTest, StoredCodeWithQuotesAndKeywordsIsOnlyACode)
{
    // Each text would change the meaning of a query if pasted into it: the first two close a
    // quoted value and add a condition, the third adds a sort clause.
    for (const char* text : {"A\" OR CONTO_ID<>\"", "A' OR ''='", "X ORDER BY DATA_FATT"}) {
        const QString code = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        // The code is passed as a bound value, so it reaches the table character for character and
        // the look-ups meet exactly this text.
        testwrites::executeBound(
            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) "
                           "VALUES (\"F\", 7, ?, 2011, ?, False)"),
            {code, vb::Variant(vb::DateSerial(2011, 5, 5))});
        // Nothing below 7 is stored under this code, so the year's start is expected. Had the
        // condition widened the search, number 4 of account A would have given 5 April.
        EXPECT_EQ(CercaDtPrec(QStringLiteral("F"), 2011, code, QStringLiteral("7"), false).serial, day(2011, 1, 1));
        EXPECT_EQ(CercaDtPrec(QStringLiteral("F"), 2011, code, QStringLiteral("8"), false).serial, day(2011, 5, 5));
        // Account A has its own number 2, dated 20 February; getting 5 May shows that the row of
        // this code was used.
        EXPECT_EQ(CercaDtSucc(QStringLiteral("F"), 2011, code, QStringLiteral("2"), false).serial, day(2011, 5, 5));
        EXPECT_EQ(CercaDtSucc(QStringLiteral("F"), 2011, code, QStringLiteral("8"), false).serial, day(2011, 12, 31));
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A bound that cannot be read is reported under the look-up's own routine
// and stops the caller: no 1 January or 31 December stands in for it.
TEST_F(DocumentDatesTest, ABoundThatCannotBeReadIsReportedAndStopsTheCaller)
{
    // Damages one row alone. It is met from above by number 4, whose nearest live document below
    // is 2 because 3 is deleted, and directly by the upper bound of 2, which includes the number
    // itself.
    runSql(dbPath, QStringLiteral("UPDATE FATTURE SET DATA_FATT='abc' WHERE FATT_NUM=2"));
    const struct {
        const char* name;
        bool prec;
        const char* numero;
        const char* routine;
    } cases[] = {
        {"a number that is no number, below", true, "abc", "ModDocumenti_CercaDtPrec"},
        {"a number that is no number, above", false, "abc", "ModDocumenti_CercaDtSucc"},
        {"a stored date that is no date, below", true, "4", "ModDocumenti_CercaDtPrec"},
        {"a stored date that is no date, above", false, "2", "ModDocumenti_CercaDtSucc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes pile up over the cases, so each case is measured against the count before it.
        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbOK);
        const QString numero = QString::fromUtf8(c.numero);
        bool stopped = false;
        try {
            if (c.prec)
                CercaDtPrec(QStringLiteral("F"), 2011, QStringLiteral("A"), numero, false);
            else
                CercaDtSucc(QStringLiteral("F"), 2011, QStringLiteral("A"), numero, false);
        } catch (const core::LookupFailure&) {
            stopped = true;
        }
        EXPECT_TRUE(stopped);
        // Checked with ASSERT because back() needs at least one box; exactly one more also rules
        // out a report made twice.
        ASSERT_EQ(ui.shown().size(), before + 1);
        EXPECT_TRUE(ui.shown().back().text.endsWith(QStringLiteral("Routine: ") + QString::fromUtf8(c.routine)))
            << ui.shown().back().text.toStdString();
    }
    // The guard of the procedure that asked ends on it without a second box.
    ui.answerMessage(ui::vbOK);
    // The guard turns the exception into a false result. Its own name, "Chiamante", must not
    // appear in a further box.
    EXPECT_FALSE(core::guarded(QStringLiteral("Chiamante"), [] {
        CercaDtPrec(QStringLiteral("F"), 2011, QStringLiteral("A"), QStringLiteral("4"), false);
    }));
    // Four boxes come from the cases above and one from the guarded call; a report by the guard as
    // well would make six.
    EXPECT_EQ(ui.shown().size(), 5);
    // A bound read from rows that hold dates is still found.
    EXPECT_EQ(CercaDtPrec(QStringLiteral("F"), 2011, QStringLiteral("A"), QStringLiteral("2"), false).serial,
              day(2011, 1, 10));
}

TEST_F(DecodersTest, LinksAllowedByTypeAndAccount)
{
    // Order matters: TipoR to TipoO is allowed, TipoO to TipoR is not. Across accounts fewer pairs
    // pass: TipoR to TipoR holds within account A but not from A to B, while TipoF to TipoP is
    // still allowed. The last pair passes because no link is stored yet for document 5.
    const struct { long a, b; const char* contoA; const char* contoB; bool allowed; } cases[] = {
        {TipoR, TipoO, "A", "A", true},  {TipoO, TipoR, "A", "A", false}, {TipoF, TipoN, "A", "A", true},
        {TipoB, TipoF, "A", "A", true},  {TipoF, TipoR, "A", "A", false}, {TipoP, TipoB, "A", "A", true},
        {TipoR, TipoR, "A", "A", true},  {TipoF, TipoF, "A", "A", false}, {TipoF, TipoP, "A", "B", true},
        {TipoP, TipoO, "A", "B", true},  {TipoF, TipoB, "A", "B", false}, {TipoR, TipoR, "A", "B", false},
        {TipoN, TipoF, "A", "A", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControllaTipiDoc(c.a, c.b, QString::fromUtf8(c.contoA), QString::fromUtf8(c.contoB), 5), c.allowed)
            << c.a << "->" << c.b << " " << c.contoA << c.contoB;
}

TEST_F(DecodersTest, CreditNoteLinksToOneInvoiceOnly)
{
    // A link may be stored with the credit note on either side. Here note 5 is the second
    // document, so it is taken while 6 is still free; the later row has note 6 as the first
    // document and must block it just the same.
    run("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (1, \"F\", 5, \"N\")");
    EXPECT_FALSE(ControllaTipiDoc(TipoN, TipoF, QStringLiteral("A"), QStringLiteral("A"), 5));
    EXPECT_TRUE(ControllaTipiDoc(TipoN, TipoF, QStringLiteral("A"), QStringLiteral("A"), 6));
    run("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (6, \"N\", 2, \"F\")");
    EXPECT_FALSE(ControllaTipiDoc(TipoN, TipoF, QStringLiteral("A"), QStringLiteral("A"), 6));
}

// The look-ups whose answer a write follows (the country stored with a
// party, the payments that keep a document locked) report a table they
// cannot read under their own routine and stop their caller, instead of
// answering "none".
TEST_F(DecodersTest, LookUpsAWriteFollowsStopTheCallerWhenTheirTableCannotBeRead)
{
    // Every case drops the table its own look-up reads, and the two tables differ, so the first
    // drop does not disturb the second case.
    const struct {
        const char* table;
        const char* routine;
        std::function<void()> lookUp;
    } cases[] = {
        {"PAESE", "ModDocumenti_DecodePaeseID", [] { DecodePaeseID(QStringLiteral("ITALIA")); }},
        {"PAGAMENTI", "ModDocumenti_ControllaPagamenti", [] { ControllaPagamenti(7, QStringLiteral("E"), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        runSql(dbPath, QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.table)));
        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbOK);
        bool stopped = false;
        try {
            c.lookUp();
        } catch (const core::LookupFailure&) {
            stopped = true;
        }
        EXPECT_TRUE(stopped);
        ASSERT_EQ(ui.shown().size(), before + 1);
        EXPECT_TRUE(ui.shown().back().text.contains(QStringLiteral("Routine: ") + QLatin1String(c.routine)))
            << ui.shown().back().text.toStdString();
    }
}

// The links of a credit note that cannot be read never count as none: the
// link is refused after the report.
TEST_F(DecodersTest, ACreditNoteWhoseLinksCannotBeReadIsNotLinked)
{
    runSql(dbPath, QStringLiteral("DROP TABLE DOCTODOC"));
    ui.answerMessage(ui::vbOK);
    // Unlike the two look-ups above, this one does not throw: after its report it returns false,
    // the same answer as for a link that is not allowed.
    EXPECT_FALSE(ControllaTipiDoc(TipoN, TipoF, QStringLiteral("A"), QStringLiteral("A"), 6));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Routine: ModDocumenti_ControllaTipiDoc")));
}

// Adds two parties: 1 has a single address, marked with kind 2, and 2 has none.
class PartyTest : public DecodersTest {
protected:
    void SetUp() override
    {
        DecodersTest::SetUp();
        run("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (1, \"ROSSI\", \"Rossi srl\")");
        run("INSERT INTO RECAPITI (REC_ID, ANA_ID, INDIRIZZO) VALUES (10, 1, \"Via Roma 1\")");
        run("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (10, 2)");
        run("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (2, \"BIANCHI\", \"Bianchi spa\")");
    }
};

TEST_F(PartyTest, AddressOfAnotherKindWhenTheWantedOneIsMissing)
{
    ado::Recordset rs;
    // The recordset passed in is filled and one is returned as well; the count is read through the
    // returned one and the fields through the argument, so both must show the same row.
    const ado::Recordset found = CercaIndirizzoAnag(rs, 1, IndirizzoDestinazione);
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(rs.fields(QStringLiteral("INDIRIZZO")).value().toString(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(rs.fields(QStringLiteral("REC_ANA_ID")).value().toLong(), 1);
}

TEST_F(PartyTest, PartyWithoutAddressesGivesOneRowWithNullAddress)
{
    ado::Recordset rs;
    // A missing address does not mean a missing row. The party still comes back, and a caller
    // recognises the lack of an address by the nulls, REC_ANA_ID included, not by eof.
    CercaIndirizzoAnag(rs, 2, IndirizzoFatturazione);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(rs.fields(QStringLiteral("INDIRIZZO")).value().isNull());
    EXPECT_TRUE(rs.fields(QStringLiteral("REC_ANA_ID")).value().isNull());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A party that no longer exists is found nowhere, and no box says so: the
// caller tells the user where it matters.
TEST_F(PartyTest, MissingPartyGivesNoRowAndNoBox)
{
    ado::Recordset rs;
    const ado::Recordset found = CercaIndirizzoAnag(rs, 99, IndirizzoVettore);
    // An open recordset at its end means the query ran and found nothing, which a closed one would
    // not show.
    ASSERT_EQ(found.state(), ado::adStateOpen);
    EXPECT_TRUE(found.eof());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(DecodersTest, AliasInAnEmptyRegistryEndsInOne)
{
    // The alias is the first five characters followed by a number, inner spaces included, so "La
    // Rosa" gives "La Ro". For a person, two characters of the surname and three of the first name
    // are joined: "De" and "Ann".
    EXPECT_EQ(GeneraAlias(QStringLiteral("Rossi Mario S.r.l.")), QStringLiteral("Rossi1"));
    EXPECT_EQ(GeneraAlias(QStringLiteral("La Rosa S.p.A.")), QStringLiteral("La Ro1"));
    EXPECT_EQ(GeneraAliasPersona(QStringLiteral("De Luca"), QStringLiteral("Anna")), QStringLiteral("DeAnn1"));
}

TEST_F(DecodersTest, AliasSkipsCodesAlreadyTakenAnywhere)
{
    // With the row inserted after the loop the registry holds ten, and the first number tried is
    // then 11. That is why "Rossi" gets 11 although Rossi1 is free.
    for (int i = 1; i <= 9; ++i)
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS) VALUES (\"X%1\")").arg(i));
    // The doubled quote inside the SQL text stands for one, so the stored alias is D'Am"11. It
    // occupies 11 for that prefix, and the next request has to move on to 12.
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS) VALUES (\"D'Am\"\"11\")"));
    EXPECT_EQ(GeneraAlias(QStringLiteral("Rossi Mario")), QStringLiteral("Rossi11"));
    EXPECT_EQ(GeneraAlias(QStringLiteral("D'Am\"")), QStringLiteral("D'Am\"12"));
    // Changing a row instead of adding one keeps the registry at ten, so the search still begins
    // at 11, finds it taken and ends at 12.
    execute(QStringLiteral("UPDATE ANAGRAFICA SET ALIAS=\"Rossi11\" WHERE ALIAS=\"X1\""));
    EXPECT_EQ(GeneraAlias(QStringLiteral("Rossi")), QStringLiteral("Rossi12"));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(DecodersTest, LogoOfARowWithoutLogoIsTheDefaultOne)
{
    QTemporaryDir home;
    // The variable belongs to the whole process, so the earlier value is kept and put back on the
    // last line. An ASSERT added in between would return early and leave it pointing at a deleted
    // folder.
    const QByteArray previousHome = qgetenv("LORVO_HOME");
    qputenv("LORVO_HOME", home.path().toUtf8());
    // Unequal sides make the picture recognisable by its size alone.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "BMP");
    ado::Recordset logos;
    ApriQuery(logos, QStringLiteral("SELECT * FROM LOGHI"));
    logos.addNew();
    logos.fields(QStringLiteral("LOGO")).setValue(vb::Variant(bitmap));
    logos.fields(QStringLiteral("DEFAULT")).setValue(vb::Variant(true));
    // The new row is written by update(), not by addNew() or the field assignments, so that call
    // is the one wrapped.
    testwrites::seed([&] { logos.update(); });

    ado::Recordset document;
    // Builds a one-row document with a null logo id without storing any document.
    ApriQuery(document, QStringLiteral("SELECT NULL AS LOGO_ID"));
    QLabel image;
    CaricaLogo(document, QStringLiteral("LOGO_ID"), &image);
    EXPECT_EQ(image.pixmap().size(), QSize(4, 3));
    EXPECT_TRUE(ui.shown().isEmpty());
    qputenv("LORVO_HOME", previousHome);
}

TEST_F(DecodersTest, ADatabaseWithoutLogosLeavesThePictureWithoutAnyReport)
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("LORVO_HOME");
    qputenv("LORVO_HOME", home.path().toUtf8());
    ado::Recordset document;
    // No logo row is stored in this test, so 7 names a logo that does not exist and there is no
    // default to fall back on.
    ApriQuery(document, QStringLiteral("SELECT 7 AS LOGO_ID"));
    QLabel image;
    CaricaLogo(document, QStringLiteral("LOGO_ID"), &image);
    EXPECT_TRUE(image.pixmap().isNull());
    // The look-up by id answers with an empty optional, which keeps "no such logo" apart from a
    // logo that was found.
    EXPECT_FALSE(DecodeLogoID(7).has_value());
    EXPECT_TRUE(ui.shown().isEmpty());
    qputenv("LORVO_HOME", previousHome);
}

} // namespace
