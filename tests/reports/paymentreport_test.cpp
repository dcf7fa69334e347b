#include "partyreportcheck.h"

#include "core/query.h"
#include "platform/vb/date.h"
#include "reports/paymentselection.h"
#include "reports/printjobs.h"

#include <QRegularExpression>

namespace {

using partyreports::PdfPages;

// Outgoing documents (instalments of movement E) and incoming ones
// (movement U) whose ids are the same numbers:
//   1 F 1 30/12/2010 122,00 P ALFA: Rata 61,00 paid 15/01/2011 by Bonifico,
//     Rata 61,00, Interesse 1,10 paid, Mora 0,20, Rimborso -20,00 paid for
//     the live credit note 4
//   2 F 2 05/01/2011 50,00 N BETA (Rossi Mario): no instalment
//   3 R 1 07/01/2011 10,10 S ALFA: Saldo 10,10 paid, Spese 2,50, and a refund
//     for the trashed credit note 5
//   6 F 3 in the recycle bin; 7 F 4 20/02/2011 7,00 N without instalments
//   incoming 1 A/1 Rata 40,00; 2 A/2 Saldo 5,00 paid; 3 A/3 Interesse 2,00 paid
class PaymentReport : public partyreports::ReportSandbox {
protected:
    void SetUp() override
    {
        ReportSandbox::SetUp();
        db = ModIni::PathDb;
        runSql(db, R"(
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, STATO_PAG,
  ANA_ID, ALIAS, RAGIONE_SOCIALE, COGNOME, NOME) VALUES
 (1, 'F', 1, '001', 2010, '2010-12-30', 0, 122, 'P', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (2, 'F', 2, '001', 2011, '2011-01-05', 0, 50, 'N', 2, 'BETA', NULL, 'Rossi', 'Mario'),
 (3, 'R', 1, '001', 2011, '2011-01-07', 0, 10.1, 'S', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (4, 'N', 1, '001', 2011, '2011-01-08', 0, 20, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (5, 'N', 2, '001', 2011, '2011-01-09', -1, 5, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (6, 'F', 3, '001', 2011, '2011-03-01', -1, 30, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL),
 (7, 'F', 4, '001', 2011, '2011-02-20', 0, 7, 'N', 1, 'ALFA', 'Alfa S.r.l.', NULL, NULL);
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG, NC_ID) VALUES
 (1, 'E', '2011-02-10', 61, 'Rata', 0, NULL, NULL, 0),
 (1, 'E', '2011-01-10', 61, 'Rata', -1, '2011-01-15', 'Bonifico', 0),
 (1, 'E', '2011-01-31', 1.1, 'Interesse', -1, '2011-01-31', NULL, NULL),
 (1, 'E', '2011-02-10', 0.2, 'Mora', 0, NULL, NULL, NULL),
 (1, 'E', '2011-01-20', -20, 'Rimborso', -1, '2011-01-20', NULL, 4),
 (3, 'E', '2011-01-07', 10.1, 'Saldo', -1, '2011-01-07', NULL, NULL),
 (3, 'E', '2011-03-01', 2.5, 'Spese', 0, NULL, NULL, NULL),
 (3, 'E', '2011-01-21', -5, 'Rimborso', 0, NULL, NULL, 5),
 (1, 'U', '2011-01-25', 40, 'Rata', 0, NULL, NULL, NULL),
 (2, 'U', '2011-02-01', 5, 'Saldo', -1, '2011-02-01', NULL, NULL),
 (3, 'U', '2011-03-03', 2, 'Interesse', -1, '2011-03-03', NULL, NULL);
INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, TOT_FATT, STATO_PAG, ANA_ID, ALIAS,
  RAGIONE_SOCIALE) VALUES
 (1, 'F', '001', 'A/1', '2011-01-20', 2011, 40, 'N', 3, 'GAMMA', 'Gamma S.p.A.'),
 (2, 'F', '001', 'A/2', '2011-02-01', 2011, 5, 'S', 3, 'GAMMA', 'Gamma S.p.A.'),
 (3, 'F', '001', 'A/3', '2011-03-03', 2011, 2, 'S', 3, 'GAMMA', 'Gamma S.p.A.');
)");
    }

    // Invoices and receipts of 2010 and 2011, every account, any state.
    static TypeStampaPag options(int mov = 0)
    {
        TypeStampaPag opts;
        opts.Mov = mov;
        opts.Fattura = opts.Ricevuta = true;
        opts.Conto_ID = kTutti;
        opts.TipoScad = kTutti;
        opts.SetData = 0;
        opts.Dal = vb::DateSerial(2010, 1, 1);
        opts.Al = vb::DateSerial(2011, 12, 31);
        return opts;
    }

    static long rowsOf(const TypeStampaPag& opts)
    {
        ado::Recordset rs = core::queryBound(ModStampaPag::CreaStringaSelezionePag(opts));
        return rs.recordCount();
    }

    QString db;
};

TEST_F(PaymentReport, SelectionsMatchTheRowsCountedByHand)
{
    struct Case {
        const char* name;
        void (*change)(TypeStampaPag&);
        long rows;
    };
    const Case cases[] = {
        // Doc 1 five instalments, 2 one empty row, 3 two (the trashed note's refund left out), 7 one.
        {"outgoing invoices and receipts", [](TypeStampaPag&) {}, 9},
        {"invoices only", [](TypeStampaPag& o) { o.Ricevuta = false; }, 7},
        {"receipts only", [](TypeStampaPag& o) { o.Fattura = false; }, 2},
        {"no type ticked", [](TypeStampaPag& o) { o.Fattura = o.Ricevuta = false; }, 0},
        {"year 2011", [](TypeStampaPag& o) { o.Dal = o.Al = vb::DateSerial(2011, 5, 5); }, 4},
        {"December to January, across the year end",
         [](TypeStampaPag& o) {
             o.SetData = 1;
             o.Dal = vb::DateSerial(2010, 12, 20);
             o.Al = vb::DateSerial(2011, 1, 3);
         },
         8},
        {"two days", [](TypeStampaPag& o) { o.SetData = 2; o.Dal = vb::DateSerial(2011, 1, 5); o.Al = vb::DateSerial(2011, 1, 7); }, 3},
        {"account 002", [](TypeStampaPag& o) { o.Conto_ID = QStringLiteral("002"); }, 0},
        {"hostile account", [](TypeStampaPag& o) { o.Conto_ID = QStringLiteral("001\" OR \"1\"=\"1' OR '1'='1"); }, 0},
        {"number 1: invoice 1 and receipt 1", [](TypeStampaPag& o) { o.Fatt_Num = QStringLiteral("1"); }, 7},
        {"number compared as text", [](TypeStampaPag& o) { o.Fatt_Num = QStringLiteral("01"); }, 0},
        {"a number ignores state, party and due dates",
         [](TypeStampaPag& o) {
             o.Fatt_Num = QStringLiteral("1");
             o.StatoPag = 5;
             o.Alias = QStringLiteral("BETA");
             o.TipoScad = QStringLiteral("Mora");
         },
         7},
        {"party by code", [](TypeStampaPag& o) { o.Alias = QStringLiteral("BETA"); }, 1},
        {"party by code and another id", [](TypeStampaPag& o) { o.Alias = QStringLiteral("BETA"); o.Ana_ID = 1; }, 0},
        {"due in January 2011",
         [](TypeStampaPag& o) {
             o.DataScad = true;
             o.SetDataScad = 1;
             o.ScadDal = o.ScadAl = vb::DateSerial(2011, 1, 15);
         },
         4},
        {"type Rata", [](TypeStampaPag& o) { o.TipoScad = QStringLiteral("Rata"); }, 2},
        {"paid on one day",
         [](TypeStampaPag& o) {
             o.DataPag = true;
             o.SetDataPag = 2;
             o.PagDal = o.PagAl = vb::DateSerial(2011, 1, 15);
         },
         1},
        {"means", [](TypeStampaPag& o) { o.MezPag = QStringLiteral("Bonifico"); }, 1},
        {"state partly paid", [](TypeStampaPag& o) { o.StatoPag = 1; }, 5},
        {"state nothing paid", [](TypeStampaPag& o) { o.StatoPag = 2; }, 2},
        // Doc 1 has paid interest and a refund; doc 3's paid interest is an incoming one of the same id.
        {"state other kinds paid", [](TypeStampaPag& o) { o.StatoPag = 3; }, 5},
        {"state paid", [](TypeStampaPag& o) { o.StatoPag = 4; }, 2},
        {"state instalments to pay", [](TypeStampaPag& o) { o.StatoPag = 5; }, 3},
        // Doc 2's paid Saldo is the incoming document's of the same id.
        {"state regular kinds paid", [](TypeStampaPag& o) { o.StatoPag = 6; }, 7},
        {"state not paid", [](TypeStampaPag& o) { o.StatoPag = 7; }, 7},
        {"incoming: their own instalments only", [](TypeStampaPag& o) { o.Mov = 1; }, 3},
        {"incoming number as typed", [](TypeStampaPag& o) { o.Mov = 1; o.Fatt_Num = QStringLiteral("A/2"); }, 1},
        {"incoming regular kinds paid", [](TypeStampaPag& o) { o.Mov = 1; o.StatoPag = 6; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeStampaPag opts = options();
        c.change(opts);
        EXPECT_EQ(rowsOf(opts), c.rows);
    }
}

TEST_F(PaymentReport, DocumentsAreListedOnceWithTheirInstalmentsAndExactTotals)
{
    TypeStampaPag opts = options();
    opts.SetData = 1;
    opts.Dal = vb::DateSerial(2010, 12, 1);
    opts.Al = vb::DateSerial(2011, 1, 31);
    const PdfPages pdf = checkedPdf(ModStampaPag::StampaPagamenti(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    for (const char* expected :
         {"Pagamenti", "Criteri di selezione:", "> Tipo documento:", "Fattura in uscita", "Ricevuta fiscale in uscita",
          "> Periodo: dal 12/2010 al 1/2011", "E F 001 1 30/12/2010 122,00 61,00 10/01/2011 Rata 15/01/2011 Alfa S.r.l.",
          "E F 001 2 05/01/2011 50,00 Rossi Mario", "E R 001 1 07/01/2011 10,10 10,10 07/01/2011 Saldo 07/01/2011",
          "-20,00 20/01/2011 Rimborso", "(1)Movimento: E = Entrata; U = Uscita",
          "(2)Tipo documento: F = Fattura; R = Ricevuta fiscale", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // Each document's columns once, even though its instalments' due dates interleave.
    EXPECT_EQ(pdf.count(QStringLiteral("122,00")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("-5,00")));   // the refund of the trashed credit note
    EXPECT_FALSE(text.contains(QStringLiteral("40,00")));   // an incoming instalment of the same id

    // Documents 122,00 + 50,00 + 10,10; collected 61,00 + 10,10; interest and
    // late fees 1,10 paid of 1,30; refunds -20,00 paid; other 2,50 unpaid.
    const struct {
        const char* label;
        const char* values;
    } totals[] = {
        {"Totale documento/i", "182,10"}, {"Totale riscosso", "71,10"}, {"Totale residuo", "111,00"},
        {"Totali", "1,30 -20,00 2,50"},   {"Riscossi", "1,10 -20,00 0,00"}, {"Residui", "0,20 0,00 2,50"},
        {"Totale importi", "165,90"},      {"Totale riscossi", "52,20"}, {"Totale residui", "113,70"},
    };
    for (const auto& total : totals)
        EXPECT_TRUE(text.contains(QString::fromUtf8(total.label) + QLatin1Char(' ') + QString::fromUtf8(total.values)))
            << total.label << " in " << text.toStdString();

    // With only invoices, a period by years: the criteria and headings where the page places them.
    opts = options();
    opts.Ricevuta = false;
    const PdfPages invoices = checkedPdf(ModStampaPag::StampaPagamenti(opts));
    const double base = invoices.find(QStringLiteral("Criteri"))->bottom;
    EXPECT_NEAR(base - invoices.find(QStringLiteral("Anno:"))->bottom, 1.2, 0.05);
    EXPECT_NEAR(base - invoices.find(QStringLiteral("Conto"))->bottom, 2.5, 0.05);
    EXPECT_NEAR(invoices.find(QStringLiteral("Conto"))->bottom - invoices.find(QStringLiteral("30/12/2010"))->bottom,
                0.8, 0.05);
}

// An invoice whose only instalment is the refund of a credit note in the
// trash is printed with its whole total due; only the refund is left out.
TEST_F(PaymentReport, AnInvoiceWhoseOnlyRefundIsTrashedIsPrintedAndCounted)
{
    runSql(db, R"(
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, STATO_PAG, ANA_ID, ALIAS,
  RAGIONE_SOCIALE) VALUES
 (8, 'F', 5, '001', 2011, '2011-02-25', 0, 1518.9, 'N', 1, 'ALFA', 'Alfa S.r.l.'),
 (9, 'N', 3, '001', 2011, '2011-02-26', -1, 200, 'N', 1, 'ALFA', 'Alfa S.r.l.');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, BLOCCATO, NC_ID) VALUES
 (8, 'E', '2011-02-26', -200, 'Rimborso', 0, -1, 9);
)");
    // February 2011: invoice 4 of 7,00 without instalments and invoice 5.
    TypeStampaPag opts = options();
    opts.SetData = 1;
    opts.Dal = opts.Al = vb::DateSerial(2011, 2, 1);
    const QString text = checkedPdf(ModStampaPag::StampaPagamenti(opts)).pageText(1);
    for (const char* expected : {"E F 001 5 25/02/2011 1.518,90 Alfa S.r.l.", "Totale documento/i 1.525,90",
                                 "Totale riscosso 0,00", "Totale residuo 1.525,90", "Totale importi 1.525,90"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-200,00"))) << text.toStdString();
}

// A typed number chooses the document by itself: the criteria it leaves
// aside are not printed as if they had narrowed the report.
TEST_F(PaymentReport, ANumberPrintsOnlyTheCriteriaItKeeps)
{
    TypeStampaPag opts = options();
    // Invoice 1's Rata due in January, paid on the 15th by Bonifico.
    opts.Alias = QStringLiteral("ALFA");
    opts.DataScad = true;
    opts.SetDataScad = 1;
    opts.ScadDal = opts.ScadAl = vb::DateSerial(2011, 1, 15);
    opts.TipoScad = QStringLiteral("Rata");
    opts.DataPag = true;
    opts.SetDataPag = 2;
    opts.PagDal = opts.PagAl = vb::DateSerial(2011, 1, 15);
    opts.StatoPag = 1;
    opts.StatoPagDescr = QStringLiteral("Solo documenti con pagamenti parziali");
    opts.MezPag = QStringLiteral("Bonifico");
    const QString narrowed = checkedPdf(ModStampaPag::StampaPagamenti(opts)).pageText(1);
    opts.Fatt_Num = QStringLiteral("1");
    const QString byNumber = checkedPdf(ModStampaPag::StampaPagamenti(opts)).pageText(1);
    EXPECT_TRUE(byNumber.contains(QStringLiteral("> Numero: 1"))) << byNumber.toStdString();
    EXPECT_TRUE(byNumber.contains(QStringLiteral("07/01/2011 Saldo"))) << "the type of instalment does not narrow it";
    EXPECT_FALSE(narrowed.contains(QStringLiteral("07/01/2011 Saldo"))) << narrowed.toStdString();
    for (const char* aside : {"> Cliente: ALFA", "scadenza", "> Tipo scadenza: Rata", "pagamento", "> Stato pagamento:",
                              "> Mezzo di pagamento: Bonifico"}) {
        EXPECT_TRUE(narrowed.contains(QString::fromUtf8(aside))) << aside << " in " << narrowed.toStdString();
        EXPECT_FALSE(byNumber.contains(QString::fromUtf8(aside))) << aside << " in " << byNumber.toStdString();
    }
}

TEST_F(PaymentReport, IncomingDocumentsPrintTheirOwnMovement)
{
    const PdfPages pdf = checkedPdf(ModStampaPag::StampaPagamenti(options(1)));
    const QString text = pdf.pageText(1);
    for (const char* expected : {"Fattura in entrata", "U F 001 A/1 20/01/2011 40,00 40,00 25/01/2011 Rata Gamma S.p.A.",
                                 "Totale documento/i 47,00", "Totale riscosso 5,00", "Totale residuo 42,00",
                                 "Totali 2,00 0,00 0,00", "Totale importi 49,00", "Totale riscossi 7,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("122,00")));
}

TEST_F(PaymentReport, RowsCrossPagesAndTheTotalsBoxKeepsClearOfThem)
{
    // One document of 0,10 with one paid Rata of 0,10 a day: 16 fill the
    // first page to its bottom limit, so the totals box takes a page of its
    // own; 20 leave room for it under the second page's rows.
    struct Case {
        int documents;
        int pages;
    };
    for (const Case c : {Case{16, 2}, Case{20, 2}, Case{60, 4}}) {
        SCOPED_TRACE(c.documents);
        runSql(db, QStringLiteral("DELETE FROM PAGAMENTI; DELETE FROM FATTURE;"
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                  " INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO,"
                                  " TOT_FATT, STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE)"
                                  " SELECT i, 'F', i, '001', 2012, date('2012-01-01', '+' || i || ' days'), 0, 0.1, 'S',"
                                  " 1, 'ALFA', 'Alfa S.r.l.' FROM n;"
                                  "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO)"
                                  " SELECT FATT_ID, 'E', DATA_FATT, 0.1, 'Rata', -1 FROM FATTURE;")
                              .arg(c.documents));
        TypeStampaPag opts = options();
        opts.Ricevuta = false;
        opts.Dal = opts.Al = vb::DateSerial(2012, 1, 1);
        const PdfPages pdf = checkedPdf(ModStampaPag::StampaPagamenti(opts));
        ASSERT_EQ(pdf.pages, c.pages);
        QString all;
        for (int page = 1; page <= pdf.pages; ++page) {
            all += pdf.pageText(page) + QLatin1Char(' ');
            EXPECT_TRUE(pdf.pageText(page).contains(QStringLiteral("pag. %1 di %2").arg(page).arg(c.pages)));
            EXPECT_EQ(pdf.pageText(page).contains(QStringLiteral("Totale documento/i")), page == c.pages);
        }
        const QString sum = QStringLiteral("%1,%2").arg(c.documents / 10).arg(c.documents % 10 * 10, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(all.contains(QStringLiteral("Totale documento/i ") + sum)) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Totale riscosso ") + sum)) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Totale residuo 0,00")));
        // Each document once; nothing under the rows' limit but the totals box and the foot.
        const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/2012$"));
        int dates = 0;
        for (const auto& word : pdf.words) {
            if (!date.match(word.text).hasMatch())
                continue;
            ++dates;
            EXPECT_GT(word.bottom, word.page == c.pages ? 4.3 : 2.3) << word.text.toStdString() << " on " << word.page;
        }
        EXPECT_EQ(dates, 2 * c.documents);
        EXPECT_EQ(pdf.misplaced(2.2, {1.4, 1.0, 0.8}), QStringList());
    }
}

TEST_F(PaymentReport, EmptySelectionSaysSoAndWritesNoFile)
{
    TypeStampaPag opts = options();
    opts.Alias = QStringLiteral("NESSUNO");
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaPag::StampaPagamenti(opts).isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessuna scadenza trovata.")});
    EXPECT_TRUE(reportFiles().isEmpty());

    // An amount out of the currency's range fails the report among its rows.
    runSql(db, QStringLiteral("UPDATE PAGAMENTI SET IMPORTO_SCAD=1e16 WHERE FATT_ID=3 AND MOV_CASSA='E'"));
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaPag::StampaPagamenti(options()).isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: ModStampaPag_StampaPagamenti")));
    EXPECT_TRUE(reportFiles().isEmpty()) << reportFiles().join(QLatin1Char(',')).toStdString();
}

} // namespace
