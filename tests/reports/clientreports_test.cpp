/*
 * Checks the printed lists of outgoing and incoming documents, from the row selection to the text
 * and positions in the finished PDF. A fixture fills the sandbox's database, a test sets up a
 * TypeStampaClienti, and the result is either counted straight from the selection query or printed
 * through StampaClienti and read back with checkedPdf. The expected figures are worked out by hand
 * or in whole cents beside the data, so changing a row of the shared SetUp moves totals in several
 * tests. Tests that need other amounts add or update rows before printing. A message box has to
 * have its answer queued before the call that raises it.
 */
#include "partyreportcheck.h"

#include "core/centsums.h"
#include "core/paymentstate.h"
#include "core/query.h"
#include "platform/vb/date.h"
#include "reports/clientselection.h"
#include "reports/printjobs.h"
#include "reports/reportskeleton.h"

namespace {

using partyreports::PdfPages;

// Outgoing documents of three parties (the credit note N1 linked to F2 and
// refunded; F1 paid, with interest besides; an incoming instalment with F1's id) over 2010 and 2011, and incoming ones:
//   ALFA  2010: F1 10,50 (paid, S), F2 10,50, N1 50,00; 2011: P1 200,00
//         linked to F3 300,00, O1 80,00 linked only to a receipt R1 15,00
//   BETA  2010: F4 100.000,01 (account 002), F5 50.000,02, B1 0,07; one
//         document in the recycle bin
//   GAMMA (incoming) 2010: Fe 40,00, Ne 5,00
class ClientReports : public partyreports::ReportSandbox {
protected:
    // The base set-up runs before the path is taken over into db, and all rows go to that
    // database. The figures quoted in the tests below depend on these rows, so a new document
    // should get a party of its own or be added inside the test that needs it.
    void SetUp() override
    {
        ReportSandbox::SetUp();
        db = ModIni::PathDb;
        // Two rows are here to be left out: document 11 has ELIMINATO set to -1, and document 12
        // has party id 0 with no alias or name. Neither enters a list, so 12 stored documents give
        // 10 rows. The payments share FATT_ID 1 between the outgoing F1 and the incoming A/1 and
        // are told apart by MOV_CASSA, 'E' for the first and 'U' for the second. The refund of -50
        // hangs on F2 but names the credit note N1 in NC_ID.
        runSql(db, R"(
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, STATO_PAG,
  ANA_ID, ALIAS, RAGIONE_SOCIALE, COGNOME, NOME) VALUES
 (1, 'F', 1, '001', 2010, '2010-03-01', 0, 10.5, 'S', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (2, 'F', 2, '001', 2010, '2010-11-20', 0, 10.5, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (3, 'N', 1, '001', 2010, '2010-12-01', 0, 50, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (4, 'P', 1, '001', 2011, '2011-01-10', 0, 200, NULL, 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (5, 'F', 3, '001', 2011, '2011-02-10', 0, 300, 'P', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (6, 'O', 1, '001', 2011, '2011-02-15', 0, 80, NULL, 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (7, 'R', 1, '001', 2011, '2011-02-16', 0, 15, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (8, 'F', 4, '002', 2010, '2010-05-05', 0, 100000.01, 'N', 2, 'BETA', NULL, 'Rossi', 'Mario'),
 (9, 'F', 5, '001', 2010, '2010-06-06', 0, 50000.02, 'N', 2, 'BETA', NULL, 'Rossi', 'Mario'),
 (10, 'B', 1, '001', 2010, '2010-06-07', 0, 0.07, NULL, 2, 'BETA', NULL, 'Rossi', 'Mario'),
 (11, 'F', 6, '001', 2010, '2010-06-08', -1, 999, 'N', 2, 'BETA', NULL, 'Rossi', 'Mario'),
 (12, 'F', 7, '001', 2010, '2010-06-09', 0, 1, 'N', 0, NULL, NULL, NULL, NULL);
INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (4, 'P', 5, 'F'), (7, 'R', 6, 'O'),
 (3, 'N', 2, 'F');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO, NC_ID) VALUES
 (1, 'E', 10.5, 'Rata', -1, NULL),
 (1, 'E', 3, 'Interesse', -1, NULL),
 (1, 'U', 7, 'Rata', -1, NULL),
 (2, 'E', 10.5, 'Rata', 0, NULL),
 (2, 'E', -50, 'Rimborso', -1, 3);
INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, TOT_FATT, STATO_PAG, ANA_ID, ALIAS,
  RAGIONE_SOCIALE) VALUES
 (1, 'F', '001', 'A/1', '2010-04-04', 2010, 40, 'N', 3, 'GAMMA', 'Gamma S.p.A.'),
 (2, 'N', '001', 'A/2', '2010-04-05', 2010, 5, 'N', 3, 'GAMMA', 'Gamma S.p.A.');
)");
    }

    // Counts the rows a selection would print without making a PDF. The result -1 means that no
    // query could be built for the options, which is different from 0, a valid query that finds
    // nothing.
    static long rowsOf(const TypeStampaClienti& opts)
    {
        const auto query = ModStampaClienti::CreaStringaSelezioneClienti(opts);
        // The query is optional and must be tested before it is dereferenced: an unknown
        // direction, or incoming quotes, yields none.
        if (!query)
            return -1;
        ado::Recordset rs = core::queryBound(*query);
        return rs.recordCount();
    }

    // Path of the sandbox database, valid only after SetUp; tests pass it to runSql to add rows of
    // their own.
    QString db;
};

// Widest starting point for a report: every account and all six document types ticked, with party,
// alias and dates left at the struct's defaults. Tests narrow it afterwards. The kind picks the
// report: 0 holders, 1 documents per holder, 2 invoices per party, 3 quotes and orders, 4 VAT
// list. Direction 0 is outgoing and 1 incoming.
TypeStampaClienti options(int kind, int mov = 0)
{
    TypeStampaClienti opts;
    opts.Modalita = kind;
    opts.Mov = mov;
    // Set explicitly to the value for all accounts; a test that wants a single account overwrites
    // it with that account's code.
    opts.Conto_ID = kTutti;
    opts.Fattura = opts.Ricevuta = opts.NotaCredito = opts.DDT = opts.Preventivo = opts.Ordine = true;
    return opts;
}

// Runs one table of option sets through rowsOf and compares row counts only, so a failure points
// to the selection rather than to the page layout. Each case rebuilds its options from scratch,
// and nothing carries over from the one before.
TEST_F(ClientReports, SelectionsTakeTypesAccountPartyAndOneStretchOfDays)
{
    struct Case {
        const char* name;
        int kind, mov;
        const char* types;   // the ticked letters
        // An empty string keeps the setting for all accounts made by options().
        const char* account;
        // Party 0 means no party filter. The period says how the two dates are read: 0 by whole
        // years, 1 by whole months, 2 by single days, and -1 ignores them.
        int party, period;
        vb::Date from, to;
        long rows;
    };
    // A default date stands for no limit, so with period 0 and two such dates documents of both
    // years are found.
    const vb::Date none;
    // The counts follow from the rows of SetUp. By year, 1 June 2011 given twice takes all four
    // documents of 2011, even those of January. By month, 15 November to 15 February also takes
    // the receipt of 16 February, which makes 6 rows. In the invoice report five invoices and one
    // receipt give 6 rows and N1 joins F2 as the seventh. In the quote report P1 and O1 each bring
    // the document that followed them, so 4 rows. The account with quotes in it must match as
    // plain text and find nothing.
    const Case cases[] = {
        {"every outgoing holder", 0, 0, "FRNBPO", "", 0, 0, none, none, 2},
        {"every outgoing document", 1, 0, "FRNBPO", "", 0, 0, none, none, 10},
        {"invoices and receipts", 1, 0, "FR", "", 0, 0, none, none, 6},
        {"account 002", 1, 0, "FRNBPO", "002", 0, 0, none, none, 1},
        {"party BETA", 1, 0, "FRNBPO", "", 2, 0, none, none, 3},
        {"year 2011", 1, 0, "FRNBPO", "", 0, 0, vb::DateSerial(2011, 6, 1), vb::DateSerial(2011, 6, 1), 4},
        {"November to February", 1, 0, "FRNBPO", "", 0, 1, vb::DateSerial(2010, 11, 15), vb::DateSerial(2011, 2, 15), 6},
        {"two days", 1, 0, "FRNBPO", "", 0, 2, vb::DateSerial(2011, 2, 15), vb::DateSerial(2011, 2, 16), 2},
        {"to before from", 1, 0, "FRNBPO", "", 0, 0, vb::DateSerial(2011, 1, 1), vb::DateSerial(2010, 1, 1), 0},
        {"no period kind", 1, 0, "FRNBPO", "", 0, -1, vb::DateSerial(2011, 1, 1), vb::DateSerial(2011, 1, 1), 10},
        {"incoming holders", 0, 1, "F", "", 0, 0, none, none, 1},
        {"incoming documents", 1, 1, "FN", "", 0, 0, none, none, 2},
        {"hostile account", 1, 0, "FRNBPO", "001' OR '1'='1", 0, 0, none, none, 0},
        {"no direction", 1, 2, "F", "", 0, 0, none, none, -1},
        // The reports that add linked documents choose by the document of
        // the row: an invoice and its credit note's row go together.
        {"invoices, every one", 2, 0, "FRNBPO", "", 0, 0, none, none, 7},
        {"invoices, only credit notes ticked", 2, 0, "N", "", 0, 0, none, none, 0},
        {"invoices of account 002", 2, 0, "FRNBPO", "002", 0, 0, none, none, 1},
        {"invoices of BETA", 2, 0, "FRNBPO", "", 2, 0, none, none, 2},
        {"invoices of ALFA", 2, 0, "FRNBPO", "", 1, 0, none, none, 5},
        {"invoices of 2011", 2, 0, "FRNBPO", "", 0, 0, vb::DateSerial(2011, 6, 1), vb::DateSerial(2011, 6, 1), 2},
        {"invoices, November to February", 2, 0, "FRNBPO", "", 0, 1, vb::DateSerial(2010, 11, 15),
         vb::DateSerial(2011, 2, 15), 4},
        {"invoices, two days", 2, 0, "FRNBPO", "", 0, 2, vb::DateSerial(2011, 2, 15), vb::DateSerial(2011, 2, 16), 1},
        {"incoming invoices and notes", 2, 1, "FN", "", 0, 0, none, none, 2},
        {"incoming invoices", 2, 1, "F", "", 3, 0, none, none, 1},
        {"quotes, every one", 3, 0, "FRNBPO", "", 0, 0, none, none, 4},
        {"quotes only", 3, 0, "P", "", 0, 0, none, none, 2},
        {"quotes of account 002", 3, 0, "FRNBPO", "002", 0, 0, none, none, 0},
        {"quotes of BETA", 3, 0, "FRNBPO", "", 2, 0, none, none, 0},
        {"quotes, two days", 3, 0, "FRNBPO", "", 0, 2, vb::DateSerial(2011, 2, 15), vb::DateSerial(2011, 2, 16), 2},
        {"VAT list, every one", 4, 0, "FRN", "", 0, 0, none, none, 7},
        {"VAT list of account 002", 4, 0, "FRN", "002", 0, 0, none, none, 1},
        {"VAT list of ALFA", 4, 0, "FRN", "", 1, 0, none, none, 5},
        {"VAT list, November to February", 4, 0, "FRN", "", 0, 1, vb::DateSerial(2010, 11, 15),
         vb::DateSerial(2011, 2, 15), 4},
        {"VAT list of 2011", 4, 0, "FR", "", 0, 0, vb::DateSerial(2011, 1, 1), vb::DateSerial(2011, 1, 1), 2},
        {"incoming VAT list takes the notes", 4, 1, "F", "", 0, 0, none, none, 2},
        {"incoming VAT list of 2011", 4, 1, "F", "", 0, 0, vb::DateSerial(2011, 1, 1), vb::DateSerial(2011, 1, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeStampaClienti opts = options(c.kind, c.mov);
        // One letter per box to tick, the same letters as in the TIPO column; B, the delivery
        // note, goes with the DDT flag.
        const QString types = QString::fromUtf8(c.types);
        opts.Fattura = types.contains(QLatin1Char('F'));
        opts.Ricevuta = types.contains(QLatin1Char('R'));
        opts.NotaCredito = types.contains(QLatin1Char('N'));
        opts.DDT = types.contains(QLatin1Char('B'));
        opts.Preventivo = types.contains(QLatin1Char('P'));
        opts.Ordine = types.contains(QLatin1Char('O'));
        // Only a non-empty account replaces the one from options(); assigning the empty string
        // would lose the setting for all accounts.
        if (*c.account)
            opts.Conto_ID = QString::fromUtf8(c.account);
        opts.Ana_ID = c.party;
        opts.SetData = c.period;
        opts.Dal = c.from;
        opts.Al = c.to;
        EXPECT_EQ(rowsOf(opts), c.rows);
    }
}

// A party gone from the registry is named by the code its documents carry,
// without an id: each report takes the documents of that code, as it takes
// the party's own by its id, never every party's.
TEST_F(ClientReports, APartyNamedByItsCodeAloneChoosesItsDocuments)
{
    struct Case {
        const char* name;
        int kind;
        long rows;
    };
    // BETA has F4, F5 and B1 outside the recycle bin: one holder, three documents, two invoices
    // and no quote. A filter on the alias that was dropped would show up as 2, 10, 7 and 4
    // instead.
    const Case cases[] = {
        {"holders", 0, 1}, {"documents", 1, 3}, {"invoices", 2, 2}, {"quotes", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeStampaClienti opts = options(c.kind);
        opts.Alias = QStringLiteral("BETA");
        EXPECT_EQ(rowsOf(opts), c.rows);
    }
    // The same choice once more on paper: the criteria must name the code, and no other party may
    // slip into the list.
    TypeStampaClienti opts = options(1);
    opts.Alias = QStringLiteral("BETA");
    const QString text = checkedPdf(ModStampaClienti::StampaClienti(opts)).pageText(1);
    EXPECT_TRUE(text.contains(QStringLiteral("> Anagrafica: BETA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BETA Rossi Mario"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ALFA"))) << text.toStdString();
}

// Follows the amounts from the rows up through year and party. For ALFA, 10,50 + 10,50 + 50,00 =
// 71,00 in 2010 and 200,00 + 300,00 + 80,00 + 15,00 = 595,00 in 2011, together 666,00. For BETA,
// 100.000,01 + 50.000,02 + 0,07 = 150.000,10, where a sum kept with too few digits would lose the
// cents.
TEST_F(ClientReports, DocumentsPerHolderGroupByPartyAndYearWithExactTotals)
{
    TypeStampaClienti opts = options(1);
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    for (const char* expected :
         {"Lista documenti per clienti", "> Tipo documento:", "Documento di trasporto", "ALFA Alfa S.r.l.", "Anno 2010",
          "F 001 1 01/03/2010 10,50 S", "F 001 2 20/11/2010 10,50", "N 001 1 01/12/2010 50,00",
          // A credit note counts with its amount as stored.
          "Totale anno 2010 71,00", "Anno 2011",
          // The quote followed by an invoice is marked; the order followed only by a receipt is not.
          "P 001 1 10/01/2011 200,00 F", "F 001 3 10/02/2011 300,00 P", "O 001 1 15/02/2011 80,00",
          "Totale anno 2011 595,00", "Totale generale cliente 666,00", "BETA Rossi Mario",
          "F 002 4 05/05/2010 100.000,01", "Totale anno 2010 150.000,10", "Totale generale cliente 150.000,10",
          "(1) Tipo documento: F = fattura; N = nota di credito; R = ricevuta fiscale; B = bolla; P = preventivo; O = ordine",
          "(2) Status documento: P = pagato parzialmente; S = saldato; F = fatturato", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The row checked above would also be found with a mark printed after it, because contains()
    // accepts any longer line. The absence of the mark therefore needs a check of its own.
    EXPECT_FALSE(text.contains(QStringLiteral("O 001 1 15/02/2011 80,00 F")));
    EXPECT_FALSE(text.contains(QStringLiteral("999,00")));   // in the recycle bin
}

// Tries five neighbouring row counts so that the year's total and the party's total meet the foot
// of the page at different heights. A change to row height or margins may move the critical count
// out of this range, and the list of counts then has to move with it.
TEST_F(ClientReports, TotalsNearTheFootMoveToTheNextPageWhole)
{
    // Enough documents of one party and year that rows and totals reach the foot.
    for (int documents : {38, 39, 40, 41, 42}) {
        SCOPED_TRACE(documents);
        // Clears the documents of the round before; without this the second round would hold 38 +
        // 39 documents and its total would no longer be the count in cents.
        runSql(db, QStringLiteral("DELETE FROM FATTURE WHERE ANA_ID=9"));
        QString sql;
        // Each document is worth 0,01, so the expected total is simply the number of documents in
        // cents: 38 of them make 0,38.
        for (int i = 0; i < documents; ++i)
            sql += QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                                  " STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES ('F', %1, '001', 2012,"
                                  " '2012-01-01', 0, 0.01, 'N', 9, 'ZETA', 'Zeta');")
                       .arg(i + 1);
        runSql(db, sql);
        TypeStampaClienti opts = options(1);
        opts.Ana_ID = 9;
        opts.Alias = QStringLiteral("ZETA");
        const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
        // The cents are padded to two digits with a zero, as the report prints them.
        const QString total = QStringLiteral("%1,%2").arg(documents / 100).arg(documents % 100, 2, 10, QLatin1Char('0'));
        // The totals may stand on the first page or on the next one, so the text of all pages is
        // joined before the search. The added space keeps the last word of a page apart from the
        // first of the following one.
        QString all;
        for (int page = 1; page <= pdf.pages; ++page)
            all += pdf.pageText(page) + QLatin1Char(' ');
        EXPECT_TRUE(all.contains(QStringLiteral("Totale anno 2012 ") + total)) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Totale generale cliente ") + total)) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("> Anagrafica: ZETA")));
        // Nothing between the rows' limit and the legends.
        EXPECT_EQ(pdf.misplaced(3.04, {1.4, 1.0}), QStringList());
    }
}

// With account 001 and the years 2010 to 2011 both parties qualify, BETA through F5, although its
// largest invoice is on account 002. Both dates are set with period 0, so the criteria print as a
// span of years.
TEST_F(ClientReports, HolderListPrintsOnePartyPerRow)
{
    TypeStampaClienti opts = options(0);
    opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
    opts.Conto_ID = QStringLiteral("001");
    opts.SetData = 0;
    opts.Dal = vb::DateSerial(2010, 1, 1);
    opts.Al = vb::DateSerial(2011, 12, 31);
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    const QString text = pdf.pageText(1);
    for (const char* expected : {"Elenco clienti", "> Tipo documento: Fattura", "Ricevuta fiscale", "> Conto: 001",
                                 "> Anno: dal 2010 al 2011", "ALFA Alfa S.r.l.", "BETA Rossi Mario", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The period line is the last: the headings 0.9 below it.
    EXPECT_NEAR(pdf.find(QStringLiteral("Anno:"))->bottom - pdf.find(QStringLiteral("Codice"))->bottom, 0.9, 0.05);

    // The incoming direction changes both the title and the table that is read, so only GAMMA can
    // appear.
    const PdfPages incoming = checkedPdf(ModStampaClienti::StampaClienti(options(0, 1)));
    EXPECT_TRUE(incoming.pageText(1).contains(QStringLiteral("Elenco fornitori")));
    EXPECT_TRUE(incoming.pageText(1).contains(QStringLiteral("GAMMA Gamma S.p.A.")));
}

// Covers the two ways of getting an empty path back: nothing was selected, or the report broke
// off. In both cases the user sees a message, and in the second the file already begun must be
// gone.
TEST_F(ClientReports, EmptySelectionSaysSoAndAFailingReportLeavesNoFile)
{
    TypeStampaClienti opts = options(1);
    // No document carries party id 77.
    opts.Ana_ID = 77;
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaClienti::StampaClienti(opts).isEmpty());
    // The whole list is compared, which also proves that exactly one message was shown. The later
    // check looks at the last entry, because the list keeps growing.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun intestatario trovato.")});

    // An amount out of the currency's range fails the report after its first rows.
    runSql(db, QStringLiteral("UPDATE FATTURE SET TOT_FATT=1e16 WHERE FATT_ID=8"));
    // Queued again for the second message; 1e16 is above the limit of a currency held in 64 bits
    // with four decimals, about 9,22e14. The amount belongs to BETA's F4, which prints after
    // ALFA's rows, so the report has already begun when it fails.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaClienti::StampaClienti(options(1)).isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: ModStampaClienti_ListaStampa")));
    EXPECT_TRUE(reportFiles().isEmpty()) << reportFiles().join(QLatin1Char(',')).toStdString();
}

// Checks total, paid and residual together. F1 counts only its instalment of 10,50: the interest
// of 3,00 is left out, and so is the 7,00 that belongs to the incoming document with the same id.
// F2's block is 10,50 - 50,00 = -39,50, with 0,00 - 50,00 = -50,00 paid and 10,50 still due. The
// party closes at -29,00 + 315,00 = 286,00, less -39,50 paid, which leaves 325,50.
TEST_F(ClientReports, InvoicesPerPartyShowPaidAndResidualWithCreditNotesSubtracted)
{
    TypeStampaClienti opts = options(2);
    // Credit notes are unticked, yet N1 still prints below F2: this report brings them in through
    // their invoice.
    opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    ASSERT_EQ(pdf.pages, 2);   // every party on a page of its own
    const QString alfa = pdf.pageText(1);
    for (const char* expected :
         {"Fatture/Ricevute fiscali cliente", "Criteri di selezione:", "> Tipo documento: Fattura", "Ricevuta fiscale",
          "Codice/Alias: ALFA", "Denominazione: Alfa S.r.l.", "Anno 2010",
          "F 001 1 01/03/2010 10,50 10,50 0,00", "Totale documento 10,50 (-) 10,50 0,00",
          "F 001 2 20/11/2010 10,50 0,00 10,50", "N 001 1 01/12/2010 (-) 50,00 (-) 50,00 (-) 0,00",
          "Totale documento -39,50 (-) -50,00 10,50", "Totale anno 2010 -29,00 (-) -39,50 10,50", "Anno 2011",
          "F 001 3 10/02/2011 300,00 0,00 300,00", "R 001 1 16/02/2011 15,00 0,00 15,00",
          "Totale anno 2011 315,00 (-) 0,00 315,00", "TOTALE CLIENTE 286,00 (-) -39,50 325,50",
          "(1) Tipo documento: F = fattura; N = nota di credito; R = ricevuta fiscale"})
        EXPECT_TRUE(alfa.contains(QString::fromUtf8(expected))) << expected << " in " << alfa.toStdString();
    // The delivery note B1 of 0,07 is no invoice, so the total here is 150.000,03 and not the
    // 150.000,10 of the document list.
    const QString beta = pdf.pageText(2);
    for (const char* expected : {"Criteri di selezione:", "Codice/Alias: BETA", "Denominazione: Rossi Mario",
                                 "Totale anno 2010 150.000,03 (-) 0,00 150.000,03",
                                 "TOTALE CLIENTE 150.000,03 (-) 0,00 150.000,03"})
        EXPECT_TRUE(beta.contains(QString::fromUtf8(expected))) << expected << " in " << beta.toStdString();
    EXPECT_EQ(pdf.misplaced(3.0, {1.4}), QStringList());

    const PdfPages incoming = checkedPdf(ModStampaClienti::StampaClienti(options(2, 1)));
    const QString gamma = incoming.pageText(1);
    EXPECT_TRUE(gamma.contains(QStringLiteral("Fatture/Ricevute fiscali fornitore"))) << gamma.toStdString();
    // The incoming document with id 1 takes the 'U' payment of 7,00 and leaves 33,00 due; taking
    // the 'E' rows of the same id would show it paid with 10,50.
    EXPECT_TRUE(gamma.contains(QStringLiteral("F 001 A/1 04/04/2010 40,00 7,00 33,00"))) << gamma.toStdString();
    EXPECT_TRUE(gamma.contains(QStringLiteral("TOTALE CLIENTE"))) << gamma.toStdString();
}

// Instalments stored with half a cent (rows written before amounts were
// kept to the cent, an imported database): the paid column adds them as the
// payment state does, each to the cent half up, so that a document the
// program marks paid shows nothing still due.
TEST_F(ClientReports, InvoicesPerPartyAddInstalmentsAsThePaymentStateDoes)
{
    // Each invoice's total and its one paid instalment in thousandths.
    struct Case {
        // Also used as the invoice number and as the day of March in the date, so it has to be a
        // two-digit number that is a valid day.
        long id;
        long long totalCents;
        long long instalmentMills;
    };
    // Each instalment ends in exactly half a cent: 33,405 must count as 33,41 and 0,125 as 0,13.
    // Most of these amounts have no exact binary form, so rounding the stored double directly
    // could fall on the wrong side.
    const Case cases[] = {{20, 3341, 33405}, {21, 13, 125}, {22, 267, 2665}, {23, 1001, 10005}};
    long long total = 0;
    for (const Case& c : cases) {
        runSql(db, QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                                  "TOT_FATT, ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (%1, 'F', %1, '001', 2012, "
                                  "'2012-03-%1', 0, %2, 4, 'DELTA', 'Delta S.n.c.');"
                                  "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES "
                                  "(%1, 'E', %3, 'Rata', -1)")
                       .arg(c.id)
                       .arg(double(c.totalCents) / 100)
                       .arg(double(c.instalmentMills) / 1000));
        // The insert leaves STATO_PAG empty, and this call has to work it out from the
        // instalments. The raw value of a Currency counts ten-thousandths, hence cents times 100:
        // 3341 becomes 334100.
        ASSERT_TRUE(ModPagamenti::ImpostaStatoPag(c.id, ModPagamenti::MovCassa::Entrate,
                                                  vb::Currency::fromRaw(c.totalCents * 100)));
        EXPECT_EQ(core::valueBound(QStringLiteral("SELECT STATO_PAG FROM FATTURE WHERE FATT_ID=?"), {c.id}).toString(),
                  QStringLiteral("S"));
        // Half a cent and more goes up: the paid cents equal the total's.
        ASSERT_EQ((c.instalmentMills + 5) / 10, c.totalCents);
        total += c.totalCents;
    }
    // Guards the literal 46,22 in the expected text below: whoever adds a case is stopped here and
    // has to change both.
    ASSERT_EQ(total, 4622);
    TypeStampaClienti opts = options(2);
    opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
    opts.Ana_ID = 4;
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    const QString delta = pdf.pageText(1);
    for (const char* expected :
         {"F 001 20 20/03/2012 33,41 33,41 0,00", "F 001 21 21/03/2012 0,13 0,13 0,00",
          "F 001 22 22/03/2012 2,67 2,67 0,00", "F 001 23 23/03/2012 10,01 10,01 0,00",
          "TOTALE CLIENTE 46,22 (-) 46,22 0,00"})
        EXPECT_TRUE(delta.contains(QString::fromUtf8(expected))) << expected << " in " << delta.toStdString();
}

// Every total from 0,01 to 1.999,99 paid in 2 and in 3 instalments whose
// amounts carry thousandths (the total's thousandths shared out, the last
// row the rest): what the report counts as paid of each invoice is what the
// payment state counts, each instalment to the cent half up, worked out
// here in whole thousandths and cents.
class InvoicePayments : public partyreports::ReportSandbox {};

// Compares the sums behind the paid column with whole-number arithmetic for 399,998 invoices,
// without printing anything. The sums come from one query and are looked up by document id, so the
// id formula must be the same in the SQL and in both loops.
TEST_F(InvoicePayments, ThePaidColumnIsThePaymentStatesSumForEverySplit)
{
    // The highest total in cents, and also the offset between the two id ranges: two-row documents
    // use 1 to 199999, three-row ones 200000 to 399998.
    constexpr long long Highest = 199999;
    // A document per total and count of rows: id = total for 2 rows,
    // Highest + total for 3.
    runSql(ModIni::PathDb, QStringLiteral(R"(
WITH RECURSIVE N(C) AS (SELECT 1 UNION ALL SELECT C + 1 FROM N WHERE C < %1),
 K(ROWS) AS (SELECT 2 UNION ALL SELECT 3)
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, ANA_ID, ALIAS)
 SELECT C + (ROWS - 2) * %1, 'F', C + (ROWS - 2) * %1, '001', 2012, '2012-05-05', 0, C / 100.0, 1, 'ALFA'
 FROM N, K;
WITH RECURSIVE N(C) AS (SELECT 1 UNION ALL SELECT C + 1 FROM N WHERE C < %1),
 K(ROWS) AS (SELECT 2 UNION ALL SELECT 3),
 R(I) AS (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3)
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO)
 SELECT C + (ROWS - 2) * %1, 'E',
  (CASE WHEN I < ROWS THEN (C * 10) / ROWS ELSE C * 10 - (ROWS - 1) * ((C * 10) / ROWS) END) / 1000.0, 'Rata', -1
 FROM N, K, R WHERE I <= ROWS;
)").arg(Highest));
    // Built without options(), as only invoices and receipts are wanted here.
    TypeStampaClienti opts;
    opts.Modalita = 2;
    opts.Conto_ID = kTutti;
    opts.Fattura = opts.Ricevuta = true;
    const QHash<long, vb::Currency> paid = core::centSumsBy(ModStampaClienti::invoicePayments(opts));
    long long wrong = 0;
    for (long long rows = 2; rows <= 3; ++rows) {
        for (long long cents = 1; cents <= Highest; ++cents) {
            const long long mills = cents * 10;
            const long long share = mills / rows;
            const long long last = mills - (rows - 1) * share;
            // Each row is rounded half up by adding 5 thousandths before dividing by 10. With 5
            // cents in two rows, 25 and 25 thousandths give 3 + 3 = 6 cents paid; with 1 cent in
            // three rows all the shares round down and nothing counts as paid. The expected sum
            // may therefore lie above or below the total.
            const long long expected = (rows - 1) * ((share + 5) / 10) + (last + 5) / 10;
            const long id = long(cents + (rows - 2) * Highest);
            // Scale is the number of raw units in one currency unit, so dividing by a hundredth of
            // it turns the raw value into cents.
            const long long printed = paid.value(id).raw() / (vb::Currency::Scale / 100);
            // Every mismatch raises the counter, but only the first five are reported, so a
            // general error does not flood the log with hundreds of thousands of lines. The
            // counter is checked after the loops.
            if (printed != expected && ++wrong <= 5)
                ADD_FAILURE() << cents << " cents in " << rows << " rows: paid " << printed << ", the payment state "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The payment state itself, on a sample of the documents: paid exactly
    // when the rows to the cent reach the total.
    for (long long cents : {1LL, 2LL, 5LL, 13LL, 1001LL, 3341LL, 99999LL, Highest}) {
        // The sample holds both outcomes. 1001 cents in two rows are 5005 thousandths each, 501 +
        // 501 = 1002, enough for S. 13 cents in three rows are 43, 43 and 44 thousandths, 4 + 4 +
        // 4 = 12, so the state stays P although the stored rows add up to the total.
        for (long long rows = 2; rows <= 3; ++rows) {
            const long id = long(cents + (rows - 2) * Highest);
            const long long share = cents * 10 / rows;
            const long long expected = (rows - 1) * ((share + 5) / 10) + (cents * 10 - (rows - 1) * share + 5) / 10;
            ASSERT_TRUE(ModPagamenti::ImpostaStatoPag(id, ModPagamenti::MovCassa::Entrate,
                                                      vb::Currency::fromRaw(cents * 100)));
            EXPECT_EQ(core::valueBound(QStringLiteral("SELECT STATO_PAG FROM FATTURE WHERE FATT_ID=?"), {id}).toString(),
                      expected >= cents ? QStringLiteral("S") : QStringLiteral("P"))
                << cents << " in " << rows;
            EXPECT_EQ(paid.value(id).raw() / (vb::Currency::Scale / 100), expected) << cents << " in " << rows;
        }
    }
}

// Fills several pages with a single party and checks that no block is lost or printed twice at a
// page break. The amounts 75 x 1.000,01 make 75.000,75, so a missing invoice shows in the total as
// well.
TEST_F(ClientReports, InvoicesOfAPartyThatFillPagesKeepTotalsAboveTheLimit)
{
    QString sql;
    for (int i = 0; i < 75; ++i)
        sql += QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                              " STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES ('F', %1, '003', 2012, '2012-01-%2',"
                              " 0, 1000.01, 'N', 9, 'ZETA', 'Zeta');")
                   .arg(i + 1)
                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    runSql(db, sql);
    TypeStampaClienti opts = options(2);
    opts.Ana_ID = 9;
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    ASSERT_GE(pdf.pages, 2);
    QString all;
    for (int page = 1; page <= pdf.pages; ++page) {
        all += pdf.pageText(page) + QLatin1Char(' ');
        // The party's heading must be repeated on each page it continues on.
        EXPECT_TRUE(pdf.pageText(page).contains(QStringLiteral("Codice/Alias: ZETA")));
    }
    EXPECT_EQ(all.count(QStringLiteral("Totale documento 1.000,01 (-) 0,00 1.000,01")), 75);
    EXPECT_TRUE(all.contains(QStringLiteral("TOTALE CLIENTE 75.000,75 (-) 0,00 75.000,75"))) << all.toStdString();
    EXPECT_EQ(pdf.misplaced(3.0, {1.4}), QStringList());
}

// Follows links over two steps: a quote leads to its invoice, and the invoice to its credit note,
// which is subtracted. P2 of 50,00 is followed by 300,00 - 20,00 = 280,00. F3 also follows P1, so
// the same 280,00 counts under both quotes, once in 2010 and once in 2011. The party's second
// total is then 280,00 + 295,00 = 575,00.
TEST_F(ClientReports, QuotesAndOrdersListWhatFollowedThem)
{
    // A credit note of F3, a second quote also followed by F3, a quote in the recycle bin.
    runSql(db, R"(
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, ANA_ID, ALIAS,
  RAGIONE_SOCIALE) VALUES
 (13, 'N', 2, '001', 2011, '2011-03-01', 0, 20, 1, 'ALFA', 'Alfa S.r.l.'),
 (14, 'P', 2, '001', 2010, '2010-05-01', 0, 50, 1, 'ALFA', 'Alfa S.r.l.'),
 (15, 'P', 3, '001', 2010, '2010-05-02', -1, 70, 1, 'ALFA', 'Alfa S.r.l.');
INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (5, 'F', 13, 'N'), (14, 'P', 5, 'F'), (15, 'P', 1, 'F');
)");
    TypeStampaClienti opts = options(3);
    opts.Fattura = opts.Ricevuta = opts.NotaCredito = opts.DDT = false;
    const PdfPages pdf = checkedPdf(ModStampaClienti::StampaClienti(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    for (const char* expected :
         {"Preventivi/Ordini cliente", "> Tipo documento: Preventivo", "Ordine", "Codice/Alias: ALFA", "Anno 2010",
          "P 001 2 01/05/2010 50,00", "F 001 3 10/02/2011 (+) 300,00", "N 001 2 01/03/2011 (-) 20,00",
          "Totale documento 50,00 280,00", "Totale anno 2010 50,00 280,00", "Anno 2011", "P 001 1 10/01/2011 200,00",
          "Totale documento 200,00 280,00", "O 001 1 15/02/2011 80,00", "R 001 1 16/02/2011 (+) 15,00",
          "Totale documento 80,00 15,00", "Totale anno 2011 280,00 295,00", "TOTALE CLIENTE 330,00 575,00",
          "(1) Tipo documento: P = preventivo; O = ordine; F = fattura; N = nota di credito; R = ricevuta fiscale"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The amount of the quote in the recycle bin, which must stay out even though a link to F1
    // exists for it.
    EXPECT_FALSE(text.contains(QStringLiteral("70,00")));
    EXPECT_EQ(rowsOf(options(3, 1)), -1);   // quotes are outgoing only
}

// After the document's total come taxable amount and VAT, the amounts of class N, class E and any
// other class, and last the non-deductible amount with its VAT. The taxable columns start from the
// stored IMPONIBILE_IVA and IMP_IVA and leave out the lines of class D: N1 has 40,00 - 40,00 =
// 0,00 there. Amounts of class N are not taken out, so F2 shows 10,50 in both places. A line
// without a class goes to the other amounts, as the 1,20 of N1 does.
TEST_F(ClientReports, VatListSumsAmountsByClassWithCreditNotesSubtracted)
{
    // F1: 10,50 of which 8,00 taxable at 22% (VAT 1,76) and 0,74 exempt; the credit note N1 of F2
    // returns 50,00 of which 40,00 non-deductible (VAT 8,80) and 1,20 other.
    runSql(db, R"(
UPDATE FATTURE SET IMPONIBILE_IVA=8, IMP_IVA=1.76 WHERE FATT_ID=1;
UPDATE FATTURE SET IMPONIBILE_IVA=40, IMP_IVA=8.8 WHERE FATT_ID=3;
UPDATE FATTURE SET IMPONIBILE_IVA=10.5, IMP_IVA=0 WHERE FATT_ID=2;
INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO, IVA, TIPO_IVA) VALUES
 (1, 1, 8, 22, 'I'), (1, 2, 0.74, 0, 'E'), (3, 1, 40, 22, 'D'), (3, 2, 1.2, 0, NULL), (2, 1, 10.5, 0, 'N');
UPDATE DOC_ENTRATA SET IMPONIBILE_IVA=32.79, IMP_IVA=7.21, NON_IMPONIBILE=NULL WHERE FATT_ID=1;
UPDATE DOC_ENTRATA SET IMPONIBILE_IVA=4.1, IMP_IVA=0.9 WHERE FATT_ID=2;
)");
    TypeStampaClienti opts = options(4);
    opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
    opts.Ana_ID = 1;
    opts.DettIva = true;
    const PdfPages detailed = checkedPdf(ModStampaClienti::StampaClienti(opts));
    const QString text = detailed.pageText(1);
    for (const char* expected :
         {"Elenco clienti", "Codice/Alias: ALFA", "Indirizzo:", "Importi con iva non detraib.",
          "F 001 1 01/03/2010 10,50 8,00 1,76 0,00 0,74 0,00 0,00 0,00",
          "F 001 2 20/11/2010 10,50 10,50 0,00 10,50 0,00 0,00 0,00 0,00",
          "N 001 1 01/12/2010 50,00 0,00 0,00 0,00 0,00 1,20 40,00 8,80",
          "Totale documento -39,50 10,50 0,00 10,50 0,00 -1,20 -40,00 -8,80",
          "Totale anno 2010 -29,00 18,50 1,76 10,50 0,74 -1,20 -40,00 -8,80",
          "TOTALE CLIENTE 286,00 18,50 1,76 10,50 0,74 -1,20 -40,00 -8,80"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();

    // Without the detail each party shrinks to one row, and the grand total is 286,00 + 150.000,03
    // = 150.286,03. BETA has no VAT figures stored, so its other columns are zero.
    opts.DettIva = false;
    opts.Ana_ID = 0;
    const PdfPages summary = checkedPdf(ModStampaClienti::StampaClienti(opts));
    const QString all = summary.pageText(1);
    for (const char* expected : {"Elenco clienti", "Cliente Importo Imponibile Imposta", "Denominazione: Alfa S.r.l.",
                                 "286,00 18,50 1,76 10,50 0,74 -1,20 -40,00 -8,80", "Denominazione: Rossi Mario",
                                 "150.000,03 0,00 0,00 0,00 0,00 0,00 0,00 0,00",
                                 "TOTALI 150.286,03 18,50 1,76 10,50 0,74 -1,20 -40,00 -8,80"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << " in " << all.toStdString();

    // An older database without the VAT classes cannot print the list.
    {
        TypeStampaClienti old = opts;
        runSql(db, QStringLiteral("DROP INDEX IX_ALIQUOTE_IVA_IVA; ALTER TABLE ALIQUOTE_IVA DROP COLUMN TIPO_IVA"));
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaClienti::StampaClienti(old).isEmpty());
        EXPECT_EQ(messages().last(),
                  QStringLiteral("Non è possibile utilizzare la stampa in quanto il database non è aggiornato"));
        // The column is put back because the incoming lists below need it; without it they too
        // would be refused.
        runSql(db, QStringLiteral("ALTER TABLE ALIQUOTE_IVA ADD COLUMN TIPO_IVA VARCHAR(1)"));
    }

    // Incoming: the credit notes always enter and are subtracted.
    TypeStampaClienti incoming = options(4, 1);
    // Unticked on purpose. The totals still subtract the note: 40,00 - 5,00 = 35,00, 32,79 - 4,10
    // = 28,69 and 7,21 - 0,90 = 6,31.
    incoming.NotaCredito = false;
    const QString gamma = checkedPdf(ModStampaClienti::StampaClienti(incoming)).pageText(1);
    EXPECT_TRUE(gamma.contains(QStringLiteral("Elenco fornitori"))) << gamma.toStdString();
    EXPECT_TRUE(gamma.contains(QStringLiteral("TOTALI 35,00 28,69 6,31"))) << gamma.toStdString();
    // In the detailed list the credit note after the invoice closes with a
    // document total of its own, subtracted.
    incoming.DettIva = true;
    const QString gammaRows = checkedPdf(ModStampaClienti::StampaClienti(incoming)).pageText(1);
    for (const char* expected : {"F 001 A/1 04/04/2010 40,00 32,79 7,21", "Totale documento 40,00 32,79 7,21",
                                 "N 001 A/2 05/04/2010 5,00 4,10 0,90", "Totale documento -5,00 -4,10 -0,90",
                                 "Totale anno 2010 35,00 28,69 6,31"})
        EXPECT_TRUE(gammaRows.contains(QString::fromUtf8(expected))) << expected << " in " << gammaRows.toStdString();
}

// Measures word positions instead of text, because a name that runs over its column would still be
// found by a text search.
TEST_F(ClientReports, VatListSummaryKeepsLongNamesAndAddressesInsideThePartyColumn)
{
    // A long company name, a name of figures (as wide in bold as in regular)
    // and a long address: every word that starts in the party column ends
    // before its separator at 9.25.
    runSql(db, R"(
UPDATE FATTURE SET RAGIONE_SOCIALE='Società Cooperativa Agricola e Zootecnica dell''Alta Valle del Tevere e dei Monti Sabini a r.l.',
  INDIRIZZO='Strada Provinciale Tiberina km 12', NCIVICO='5', CAP='00060', CITTA='ROMA', PROVINCIA='RM' WHERE ANA_ID=1;
UPDATE FATTURE SET RAGIONE_SOCIALE='1234567890 1234567890 1234567890 1234567890 1234567890',
  INDIRIZZO='Via 1234567890 1234567890 1234567890 1234567890', NCIVICO='1234567890' WHERE ANA_ID=2;
)");
    TypeStampaClienti opts = options(4);
    opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
    const PdfPages summary = checkedPdf(ModStampaClienti::StampaClienti(opts));
    ASSERT_TRUE(summary.pageText(1).contains(QStringLiteral("Denominazione: Società Cooperativa")))
        << summary.pageText(1).toStdString();
    // Counts the words measured, so the test cannot pass on a page where the loop found nothing to
    // check.
    int partyWords = 0;
    for (const partyreports::Word& word : summary.words) {
        // A word that starts at or beyond the separator belongs to the figures and is not
        // measured.
        if (word.x >= 9.25)
            continue;
        ++partyWords;
        EXPECT_LE(word.right, 9.25) << word.text.toStdString() << " on page " << word.page;
    }
    EXPECT_GT(partyWords, 20);
}

// Parties whose invoices each hold 0,10 at 10% and 12,29 at 22% whose VAT
// cannot be deducted: taxable 12,39, VAT 0,01 + 2,70 = 2,71 (rounded per
// rate), total 15,10. The non-deductible VAT read from the lines is 2,7038
// (12,29 x 22%), so the deductible VAT is 2,71 - 2,7038 = 0,0062: each
// invoice prints 0,01 and 2,70.
class VatListCents : public partyreports::ReportSandbox {
protected:
    // Stores one invoice with the two lines described above. The id also serves as the number and
    // as the last digit of the day, so it must lie between 1 and 9. The alias is used as the name
    // too.
    void invoice(int id, int party, const char* alias)
    {
        runSql(ModIni::PathDb,
               QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                              " STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE, IMPONIBILE_IVA, IMP_IVA) VALUES (%1, 'F', %1,"
                              " '001', 2012, '2012-05-0%1', 0, 15.10, 'N', %2, '%3', '%3', 12.39, 2.71);"
                              "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO, IVA, TIPO_IVA) VALUES"
                              " (%1, 1, 0.10, 10, 'I'), (%1, 2, 12.29, 22, 'D');")
                   .arg(id)
                   .arg(party)
                   .arg(QLatin1String(alias)));
    }

    // Prints the VAT list with invoices and receipts ticked, one row per document if detailed and
    // one per party if not. Party 0 takes all of them.
    static QString report(bool detailed, int party = 0)
    {
        TypeStampaClienti opts = options(4);
        opts.Preventivo = opts.Ordine = opts.DDT = opts.NotaCredito = false;
        opts.DettIva = detailed;
        opts.Ana_ID = party;
        return ModStampaClienti::StampaClienti(opts);
    }
};

// Separates adding printed cents from adding exact amounts. Three invoices give 3 x 0,01 = 0,03
// and 3 x 2,70 = 8,10, whereas the unrounded 0,0062 and 2,7038 would add up to 0,0186 and 8,1114,
// printed as 0,02 and 8,11. A reader adding up the column would then miss the total by a cent.
TEST_F(VatListCents, SummaryTotalsAreTheSumsOfThePrintedRowsAndAgreeWithTheDetailedList)
{
    invoice(1, 1, "ALFA");
    invoice(2, 2, "BETA");
    invoice(3, 3, "GAMMA");
    const QString one = QStringLiteral("15,10 0,10 0,01 0,00 0,00 0,00 12,29 2,70");
    QString summary = checkedPdf(report(false)).pageText(1);
    EXPECT_EQ(summary.count(one), 3) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("TOTALI 45,30 0,30 0,03 0,00 0,00 0,00 36,87 8,10")))
        << summary.toStdString();

    // A second such invoice of ALFA: its row adds the printed cents of both,
    // as the detailed list of the same documents does.
    invoice(4, 1, "ALFA");
    // Twice the single row. Rounding only after adding would give 0,01 and 5,41 in the VAT columns
    // instead of 0,02 and 5,40.
    const QString alfa = QStringLiteral("30,20 0,20 0,02 0,00 0,00 0,00 24,58 5,40");
    summary = checkedPdf(report(false)).pageText(1);
    EXPECT_TRUE(summary.contains(alfa)) << summary.toStdString();
    // BETA and GAMMA keep the single figures; ALFA's row no longer matches them.
    EXPECT_EQ(summary.count(one), 2) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("TOTALI 60,40 0,40 0,04 0,00 0,00 0,00 49,16 10,80")))
        << summary.toStdString();
    const QString detailed = checkedPdf(report(true, 1)).pageText(1);
    for (const QString& expected : {QStringLiteral("F 001 1 01/05/2012 ") + one, QStringLiteral("F 001 4 04/05/2012 ") + one,
                                    QStringLiteral("TOTALE CLIENTE ") + alfa})
        EXPECT_TRUE(detailed.contains(expected)) << expected.toStdString() << " in " << detailed.toStdString();
}

// Invoices of one party with non-deductible lines, stored with the VAT
// worked out here in cents (each rate's VAT rounded half up): every row's
// deductible and non-deductible VAT add up to the document's VAT, the
// non-deductible VAT being its lines' VAT rounded half up per rate.
//   1: 0,05 at "10% indetraibile": VAT 0,5 -> 1 cent, all non-deductible.
//   2 and 3: 23,75 + 0,25 non-deductible at 10%: 24,00, VAT 2,40; the
//      non-deductible 2,5 -> 3 cents, the deductible 240 - 3 = 237.
//   4: 0,25 non-deductible at 10% (2,5 -> 3) and at 22% (5,5 -> 6) with
//      0,75 at 22%: VAT 3 + 22 = 25; non-deductible 9, deductible 16.
TEST_F(VatListCents, DeductibleAndNonDeductibleVatAddUpToTheDocumentsVat)
{
    // Amounts are whole cents except in the lines, which go into the SQL as written. The taxable
    // amount and the VAT cover the whole document, the non-deductible part included.
    const struct {
        const char* lines;   // (IMPORTO, IVA, TIPO_IVA) rows
        long long taxable, vat, nonDeductible, nonDeductibleVat;
    } invoices[] = {
        {"(0.05, 10, 'D')", 5, 1, 5, 1},
        {"(23.75, 10, 'I'), (0.25, 10, 'D')", 2400, 240, 25, 3},
        {"(23.75, 10, 'I'), (0.25, 10, 'D')", 2400, 240, 25, 3},
        {"(0.25, 10, 'D'), (0.25, 22, 'D'), (0.75, 22, 'I')", 125, 25, 50, 9},
    };
    // Writes cents with a decimal comma but without the point for thousands that the reports use,
    // so the figures here must stay below 1.000,00. Negative amounts are not provided for.
    const auto money = [](long long cents) {
        return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    };
    QStringList rows;
    long long sums[8] = {};
    int id = 0;
    for (const auto& invoice : invoices) {
        ++id;
        // The eight figures stand in the order of the report's columns, with the three classes not
        // used here at zero. The fourth invoice gives 150, 125 - 50 = 75, 25 - 9 = 16, three
        // zeros, 50 and 9.
        const long long figures[8] = {invoice.taxable + invoice.vat, invoice.taxable - invoice.nonDeductible,
                                      invoice.vat - invoice.nonDeductibleVat, 0, 0, 0, invoice.nonDeductible,
                                      invoice.nonDeductibleVat};
        QStringList texts;
        for (int i = 0; i < 8; ++i) {
            texts << money(figures[i]);
            // Adds the rounded figures of each row, so the totals expected are sums of what is
            // printed. Invoices 2 and 3 bring 3 + 3 = 6 cents of non-deductible VAT, not the 5
            // that 2,5 + 2,5 would give.
            sums[i] += figures[i];
        }
        rows << QStringLiteral("F 001 %1 0%1/05/2012 ").arg(id) + texts.join(QLatin1Char(' '));
        QString values = QString::fromLatin1(invoice.lines);
        // Puts the document id and a placeholder for the row number at the front of each group:
        // "(0.05, 10, 'D')" becomes "(1, ?, 0.05, 10, 'D')".
        values.replace(QStringLiteral("("), QStringLiteral("(%1, ?, ").arg(id));
        // Numbers the rows from 1 by replacing the first remaining question mark on each pass,
        // which also brings the loop to its end. It relies on the lines containing no other
        // question mark.
        for (int n = 1; values.contains(QLatin1Char('?')); ++n)
            values.replace(values.indexOf(QLatin1Char('?')), 1, QString::number(n));
        runSql(ModIni::PathDb,
               QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                              " STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE, IMPONIBILE_IVA, IMP_IVA) VALUES (%1, 'F', %1,"
                              " '001', 2012, '2012-05-0%1', 0, %2, 'N', 1, 'ALFA', 'Alfa', %3, %4);"
                              "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO, IVA, TIPO_IVA) VALUES %5;")
                   .arg(id)
                   .arg(double(invoice.taxable + invoice.vat) / 100)
                   .arg(double(invoice.taxable) / 100)
                   .arg(double(invoice.vat) / 100)
                   .arg(values));
    }
    QStringList totals;
    for (long long sum : sums)
        totals << money(sum);
    const QString detailed = checkedPdf(report(true, 1)).pageText(1);
    for (const QString& row : rows)
        EXPECT_TRUE(detailed.contains(row)) << row.toStdString() << " in " << detailed.toStdString();
    const QString party = QStringLiteral("TOTALE CLIENTE ") + totals.join(QLatin1Char(' '));
    EXPECT_TRUE(detailed.contains(party)) << party.toStdString() << " in " << detailed.toStdString();
    const QString summary = checkedPdf(report(false)).pageText(1);
    const QString grand = QStringLiteral("TOTALI ") + totals.join(QLatin1Char(' '));
    EXPECT_TRUE(summary.contains(grand)) << grand.toStdString() << " in " << summary.toStdString();
}

// Parties with 1 to 16 invoices, every other one with a credit note linked
// to it: in the detailed VAT list and in the invoices per party a
// document's block (its row, its notes' rows and "Totale documento") never
// starts on one page and ends on the next, at whatever height of the page a
// block falls.
TEST_F(VatListCents, ADocumentsRowsAndItsTotalStandOnOnePage)
{
    QString sql;
    int id = 0;
    // Party sizes from 1 to 16 shift the blocks to different heights on the page. Every second
    // invoice has a credit note, so blocks of two lengths meet the foot.
    for (int party = 1; party <= 16; ++party)
        for (int n = 1; n <= party; ++n) {
            // Kept apart from the counter because the credit note takes the next id, while its
            // link still has to name this invoice.
            const int invoice = ++id;
            sql += QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT,"
                                  " ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (%1, 'F', %1, '001', 2012, '2012-05-01', 0, 1.22, %2,"
                                  " 'P%2', 'Parte %2');")
                       .arg(invoice)
                       .arg(party);
            if (n % 2 == 0)
                sql += QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO,"
                                      " TOT_FATT, ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (%1, 'N', %1, '001', 2012,"
                                      " '2012-05-02', 0, 0.61, %2, 'P%2', 'Parte %2');"
                                      "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (%1, 'N', %3, 'F');")
                           .arg(++id)
                           .arg(party)
                           .arg(invoice);
        }
    runSql(ModIni::PathDb, sql);
    TypeStampaClienti invoices = options(2);
    invoices.Preventivo = invoices.Ordine = invoices.DDT = invoices.NotaCredito = false;
    // Both reports print the same documents in blocks of the same shape, so one set of checks
    // serves for both.
    for (const QString& path : {report(true), ModStampaClienti::StampaClienti(invoices)}) {
        const PdfPages pdf = checkedPdf(path);
        // Each party starts a page of its own, so more than 16 pages means that at least one party
        // runs over a page break; otherwise the test would prove nothing.
        ASSERT_GT(pdf.pages, 16);
        int blocks = 0;
        for (int page = 1; page <= pdf.pages; ++page) {
            bool open = false; // a document's row stands above on this page
            // Pages are counted from 1, the stored lines from 0. The flag starts afresh on each
            // page, so a block left open at the foot is caught on the next page, where its note or
            // total appears without an invoice row above it.
            for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
                if (line.startsWith(QLatin1String("F 001 "))) {
                    open = true;
                } else if (line.startsWith(QLatin1String("N 001 "))) {
                    EXPECT_TRUE(open) << "page " << page << " begins with a credit note: " << line.toStdString();
                } else if (line.startsWith(QLatin1String("Totale documento"))) {
                    EXPECT_TRUE(open) << "page " << page << " begins with a document's total";
                    open = false;
                    ++blocks;
                }
            }
        }
        // 1 + 2 + ... + 16 = 136 invoices, each closed by one total; credit notes add none of
        // their own. The count also shows that the line prefixes really matched.
        EXPECT_EQ(blocks, 16 * 17 / 2) << pdf.pageText(1).left(40).toStdString();
    }
}

// A report of the skeleton that fails on its third page.
class FailingReport : public reports::ReportSkeleton {
public:
    FailingReport() : ReportSkeleton(Page{QStringLiteral("Prova"), false, 2.0f, 1.0f, 20.0f, 1.8f, 0.6f, {10.0f}}) {}

protected:
    void columnHeadings(float headY) override { text(3.0f, headY, QStringLiteral("Colonna"), Bold, HeadingSize); }
    void rows() override
    {
        // The loop has no end condition, and the error raised at row 150 is the only way out. The
        // row is placed and printed first, so pages already exist when the report fails.
        for (int row = 0;; ++row) {
            placeRow(0.0f);
            text(1.25f, y, QString::number(row), Regular, RowSize);
            if (row == 150)
                vb::raise(5);
        }
    }
};

// Checks the clean-up in the skeleton itself, without a database query or a real report in
// between. The name given to run() must come back as the routine in the message, and no file may
// be left.
TEST_F(ClientReports, SkeletonDeletesThePartialFileOfAFailedReport)
{
    ui.answerMessage(ui::vbOK);
    FailingReport report;
    EXPECT_TRUE(report.run(QStringLiteral("Prova_Stampa")).isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: Prova_Stampa")));
    EXPECT_TRUE(reportFiles().isEmpty());
}

} // namespace
