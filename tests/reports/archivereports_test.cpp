// The article list and the free-description list: the articles chosen by
// category, VAT rate and price (bound, typed in the Italian format), the
// criteria and the legend they print, and the free descriptions whole.

#include "partyreportcheck.h"

#include "core/query.h"
#include "reports/archiveselection.h"
#include "reports/printjobs.h"

#include <QRegularExpression>
#include <tuple>

namespace {

using partyreports::PdfPages;

// The base fixture of this file. TIPOLOGIA 0 marks articles and 2 free descriptions, so each kind
// of list has rows it must leave out. A1 and A4 share the price 12.5 but not the category, which
// lets a test tell a price filter from a category filter; A2, A4 and D1 have empty columns.
class ArchiveReports : public partyreports::ReportSandbox {
protected:
    void SetUp() override
    {
        ReportSandbox::SetUp();
        // The table is emptied first, so that the expected codes and page counts depend on these
        // six rows alone.
        runSql(ModIni::PathDb, R"(
DELETE FROM ARTICOLI;
INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES
 ('A1', 0, 'M', 'Viti inox', 12.5, 22, 'VITI'),
 ('A2', 0, 'M', 'Bulloni', 1250, 22, NULL),
 ('A3', 0, 'S', 'Montaggio', 40, 4.5, 'MONT'),
 ('A4', 0, 'S', NULL, 12.5, 10, NULL),
 ('D1', 2, NULL, 'Trasporto a carico del cliente', NULL, NULL, NULL),
 ('D2', 2, NULL, 'Merce resa franco', NULL, NULL, 'FRANCO');
)");
    }

    // Options left at their defaults ask for the article list with no criteria; a test then sets
    // just the fields it is about.
    static TypeStampaArc articles() { return TypeStampaArc{}; }

    // Runs the filter and the query without printing. The typed texts are first read into a
    // filter, and a refusal there fails the test; the codes are then sorted, so the order of the
    // query's rows is not checked here.
    static QStringList codesOf(const TypeStampaArc& opts)
    {
        const auto reading = ModStampaArc::readArticleFilter(opts);
        EXPECT_TRUE(reading.refusal.isEmpty());
        ado::Recordset rs = core::queryBound(ModStampaArc::CreaStringaArc(0, opts, reading.filter));
        QStringList codes;
        for (; !rs.eof(); rs.moveNext())
            codes << rs.fields(QStringLiteral("ART_ID")).value().toString();
        codes.sort();
        return codes;
    }
};

TEST_F(ArchiveReports, ArticlesAreChosenByCategoryRateAndPrice)
{
    // With neither category ticked there is no category filter, so the result is the same as with
    // both. A bound typed alone means exactly that price: 12,5 as the upper bound finds A1 and A4
    // but not cheaper articles. In "1.000" the point groups thousands, so the range starts at one
    // thousand and finds A2 at 1250, its upper edge.
    const struct {
        const char* what;
        bool merce;
        bool servizio;
        const char* iva;
        const char* da;
        const char* a;
        QStringList codes;
    } cases[] = {
        {"no criteria", false, false, "", "", "", {"A1", "A2", "A3", "A4"}},
        {"goods", true, false, "", "", "", {"A1", "A2"}},
        {"goods or services", true, true, "", "", "", {"A1", "A2", "A3", "A4"}},
        {"a rate with a decimal comma", false, false, "4,5", "", "", {"A3"}},
        {"a price range", false, false, "", "12,50", "39", {"A1", "A4"}},
        {"a range with grouping points", false, false, "", "1.000", "1.250,00", {"A2"}},
        {"only the upper bound: that price", false, false, "", "", "12,5", {"A1", "A4"}},
        {"only the lower bound: that price", false, false, "", "40", "", {"A3"}},
        {"services at a price", false, true, "", "12,5", "", {"A4"}},
    };
    for (const auto& c : cases) {
        TypeStampaArc opts = articles();
        opts.Merce = c.merce;
        opts.Servizio = c.servizio;
        opts.Iva = QString::fromUtf8(c.iva);
        opts.PrezzoDa = QString::fromUtf8(c.da);
        opts.PrezzoA = QString::fromUtf8(c.a);
        EXPECT_EQ(codesOf(opts), c.codes) << c.what;
    }
}

TEST_F(ArchiveReports, ABoundThatIsNoNumberIsRefusedBeforeAnyQuery)
{
    // The first entry names std::tuple so that the type of the list can be deduced; the other two
    // are converted to it. In "1.5,3" the point is followed by one digit instead of three, so it
    // cannot be a grouping point and the whole text is refused.
    for (const auto& [field, text, message] :
         {std::tuple{"Iva", "22%", "L'aliquota Iva indicata non è un numero valido."},
          {"PrezzoDa", "1 OR 1=1", "Il prezzo indicato non è un numero valido."},
          {"PrezzoA", "1.5,3", "Il prezzo indicato non è un numero valido."}}) {
        TypeStampaArc opts = articles();
        (QString(field) == "Iva" ? opts.Iva : QString(field) == "PrezzoDa" ? opts.PrezzoDa : opts.PrezzoA) =
            QString::fromUtf8(text);
        // The answer is queued before printing, since the refusal is shown in a message box. An
        // empty path from StampaArchivi means that no report was made.
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaArc::StampaArchivi(opts).isEmpty()) << field;
        EXPECT_EQ(messages().last(), QString::fromUtf8(message)) << field;
    }
    // Checked once after the loop, as it holds for the three refusals together.
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(ArchiveReports, ArticleListPrintsItsCriteriaColumnsAndLegend)
{
    TypeStampaArc opts = articles();
    opts.Merce = true;
    opts.Servizio = true;
    // The bounds are typed without decimals and print with two. The upper one equals the price of
    // A2, which must be listed, so the range includes its edge.
    opts.PrezzoDa = QStringLiteral("10");
    opts.PrezzoA = QStringLiteral("1.250");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    ASSERT_EQ(pdf.pages, 1);
    // Columns without a value leave no gap in the extracted text: A2 has no alias, and A4 neither
    // alias nor description, so its price follows the code directly.
    const QString text = pdf.pageText(1);
    for (const char* expected :
         {"Elenco articoli", "Criteri di selezione:", "> Categorie: Merce Servizio", "> Prezzo: da 10,00 a 1.250,00",
          "M A1 VITI Viti inox 12,50 22,00", "M A2 Bulloni 1.250,00 22,00", "S A4 12,50 10,00",
          "(1)Categoria articolo: M = Merce; S = Servizio", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The criteria are printed a single time, and the free descriptions stay out of the article
    // list.
    EXPECT_EQ(pdf.count(QStringLiteral("Categorie:")), 1);
    EXPECT_EQ(pdf.count(QStringLiteral("D1")), 0);
}

TEST_F(ArchiveReports, FreeDescriptionsIgnoreTheFiltersAndBreakPagesWhole)
{
    QString sql = QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ");
    // Adds 70 descriptions. Every fourth one repeats its 13 characters 20 times, 260 in all, and
    // the others twice, 26 in all, so rows of unequal height meet the end of the page.
    for (int i = 100; i < 170; ++i)
        sql += QStringLiteral("%1('L%2', 2, '%3')").arg(i > 100 ? QStringLiteral(",") : QString()).arg(i)
                   .arg(QStringLiteral("testo libero ").repeated(i % 4 == 0 ? 20 : 2));
    runSql(ModIni::PathDb, sql);
    TypeStampaArc opts = articles();
    opts.Modalita = 2;
    opts.Merce = true;
    // A price that is no number would be refused for the article list. Here the report must still
    // come out, which shows that the filters are not even read for free descriptions.
    opts.PrezzoDa = QStringLiteral("non un numero");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    ASSERT_GE(pdf.pages, 2);
    EXPECT_TRUE(pdf.pageText(1).startsWith(QStringLiteral("Elenco descrizioni libere")));
    EXPECT_TRUE(pdf.pageText(1).contains(QStringLiteral("D2 FRANCO Merce resa franco")));
    EXPECT_FALSE(pdf.pageText(1).contains(QStringLiteral("Criteri")));
    // Each code must be found exactly once over all pages: 0 would mean a row lost at a page
    // break, 2 a row printed again on the next page.
    for (int i = 100; i < 170; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("L%1").arg(i)), 1) << i;
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
    EXPECT_EQ(pdf.count(QStringLiteral("A1")), 0);
}

TEST_F(ArchiveReports, NothingFoundSaysSoAndWritesNoFile)
{
    runSql(ModIni::PathDb, QStringLiteral("DELETE FROM ARTICOLI"));
    // Both kinds of list run on the same empty table and differ in the message alone. The answer
    // is queued anew for each, as each shows its own message box.
    for (const auto& [kind, message] :
         {std::pair{0, "Nessun articolo trovato."}, {2, "Nessuna descrizione libera trovata."}}) {
        TypeStampaArc opts = articles();
        opts.Modalita = kind;
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaArc::StampaArchivi(opts).isEmpty());
        EXPECT_EQ(messages().last(), QString::fromUtf8(message));
    }
    EXPECT_TRUE(reportFiles().isEmpty());
}

// Sold lines: A1 on two live invoices at 10,00 (3 + 2 pieces, one with a
// 50% discount, which turnover ignores), A1 once at 12,00, A3 on a receipt,
// A2 only on a credit note and on a trashed invoice, a line without a code.
class TurnoverReport : public ArchiveReports {
protected:
    // The base SetUp has to run first, as it fills the articles that these lines refer to. The
    // documents are invoices (F), a receipt (R) and a credit note (N); ELIMINATO at -1 marks the
    // trashed one. A1 at 10 is sold in 2023 and in 2024 and still makes one row, since the year is
    // no part of the grouping.
    void SetUp() override
    {
        ArchiveReports::SetUp();
        runSql(ModIni::PathDb, R"(
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) VALUES
 (1, 'F', 1, '001', 2023, '2023-05-02', 0), (2, 'F', 2, '001', 2024, '2024-01-10', 0),
 (3, 'R', 1, '001', 2024, '2024-02-10', 0), (4, 'N', 1, '001', 2024, '2024-03-10', 0),
 (5, 'F', 3, '001', 2024, '2024-04-10', -1);
INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, SCONTO, IVA) VALUES
 (1, 1, 'A1', 'Viti inox', 3, 10, 50, 22), (2, 1, 'A1', 'Viti inox', 2, 10, NULL, 22),
 (2, 2, 'A1', 'Viti inox', 1, 12, NULL, 22), (3, 1, 'A3', 'Montaggio', 1.5, 40, NULL, 4.5),
 (4, 1, 'A2', 'Bulloni', 7, 1250, NULL, 22), (5, 1, 'A2', 'Bulloni', 1, 1250, NULL, 22),
 (2, 3, NULL, 'Riga libera', 1, 99, NULL, 22);
)");
    }

    // Gives each listed row as code, quantity and gross, for example "A1 5 61", without making a
    // PDF. The rows are sorted as text, so the order of the query is not checked.
    static QStringList rowsOf(const TypeStampaArc& opts)
    {
        const auto reading = ModStampaArc::readTurnoverFilter(opts);
        EXPECT_TRUE(reading.refusal.isEmpty()) << reading.refusal.toStdString();
        // The rows the list prints: those the query finds, less those
        // outside the bounds.
        const auto toListed = [&reading](ado::ForwardCursor& rs) { ModStampaArc::skipUnlisted(rs, reading.filter); };
        ado::ForwardCursor rs = core::queryForward(ModStampaArc::CreaStringaArcFatt(reading.filter));
        QStringList rows;
        // skipUnlisted runs once before the first test of eof and again after each moveNext, so
        // the body never reads a row outside the bounds. Without the first call, an unlisted row
        // at the start would slip in.
        for (toListed(rs); !rs.eof(); rs.moveNext(), toListed(rs))
            rows << QStringLiteral("%1 %2 %3").arg(rs.fields(QStringLiteral("ART_ID")).value().toString())
                        .arg(rs.fields(QStringLiteral("QTAFATT")).value().toDouble())
                        .arg(ModStampaArc::turnoverFigures(rs).gross.toDouble());
        rows.sort();
        return rows;
    }

    // Modalita 1 asks for the article list with turnover; the bounds are left empty.
    static TypeStampaArc turnover()
    {
        TypeStampaArc opts;
        opts.Modalita = 1;
        return opts;
    }
};

TEST_F(TurnoverReport, SumsLiveInvoicesAndReceiptsPerCodePriceAndRate)
{
    // A1 at 10 makes 5 pieces, net 50, VAT 11, gross 61; A1 at 12 is a row of its own with 14.64;
    // A3 is 1.5 x 40 = 60 plus 4.5%, 62.7. A2 and the line without a code never appear. A bound
    // typed alone is an exact value, so a net of 50 leaves out the row with 12.
    const struct {
        const char* what;
        const char* field;
        const char* from;
        const char* to;
        QStringList rows;
    } cases[] = {
        {"no bound", "", "", "", {"A1 1 14.64", "A1 5 61", "A3 1.5 62.7"}},
        {"a rate", "iva", "4,5", "", {"A3 1.5 62.7"}},
        {"a quantity range, both ends included", "qta", "1,5", "5", {"A1 5 61", "A3 1.5 62.7"}},
        {"the upper net bound alone: that net", "netto", "", "50", {"A1 5 61"}},
        {"a gross range with grouping points", "lordo", "60", "1.000", {"A1 5 61", "A3 1.5 62.7"}},
    };
    // The field named by the case decides which pair of bounds is filled. An empty name matches
    // none of them, which gives the case with no bound.
    for (const auto& c : cases) {
        TypeStampaArc opts = turnover();
        const QString field = QString::fromUtf8(c.field);
        if (field == "iva")
            opts.Iva = QString::fromUtf8(c.from);
        if (field == "qta")
            std::tie(opts.QtaFattDa, opts.QtaFattA) = std::pair{QString::fromUtf8(c.from), QString::fromUtf8(c.to)};
        if (field == "netto")
            std::tie(opts.FattNettoDa, opts.FattNettoA) = std::pair{QString::fromUtf8(c.from), QString::fromUtf8(c.to)};
        if (field == "lordo")
            std::tie(opts.FattLordoDa, opts.FattLordoA) = std::pair{QString::fromUtf8(c.from), QString::fromUtf8(c.to)};
        EXPECT_EQ(rowsOf(opts), c.rows) << c.what;
    }
    TypeStampaArc refused = turnover();
    // A bound is read as a number before it is used, so a text with SQL in it ends in a message
    // and an empty path.
    refused.FattNettoA = QStringLiteral("50) OR (1=1");
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaArc::StampaArchivi(refused).isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("Il fatturato netto indicato non è un numero valido."));
}

TEST_F(TurnoverReport, TotalsAreTheSumsOfThePrintedFigures)
{
    TypeStampaArc opts = turnover();
    // The range from 1 to 10 keeps all three rows, A1 at 12 standing on its lower edge with a
    // quantity of 1. It is set so that the criterion has something to print.
    opts.QtaFattDa = QStringLiteral("1");
    opts.QtaFattA = QStringLiteral("10");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    ASSERT_EQ(pdf.pages, 1);
    // The figures of a row are quantity, net, rate, VAT and gross in this order; TOTALI has net,
    // VAT and gross.
    const QString text = pdf.pageText(1);
    // Net 12,00 + 50,00 + 60,00; VAT 2,64 + 11,00 + 2,70; gross 14,64 + 61,00 + 62,70.
    for (const char* expected : {"Elenco articoli con fatturato", "> Quantità fatturata: da 1,00 a 10,00",
                                 "A1 Viti inox 5,00 50,00 22,00 11,00 61,00", "A3 Montaggio 1,50 60,00 4,50 2,70 62,70",
                                 "TOTALI 122,00 16,34 138,34", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_EQ(pdf.count(QStringLiteral("A2")), 0);
}

// The summed quantity prints with the decimals it has, as the bound typed
// for it: 2,2225 + 2,2215 = 4,444 at 2.253,38 is 10.014,02 net (10.014,02072),
// which 4,44 would not give; VAT 2.203,0844 -> 2.203,08, gross 12.217,10.
TEST_F(TurnoverReport, TheSummedQuantityPrintsWithItsDecimals)
{
    // The two lines stand on different invoices but share code, price and rate, so they are summed
    // into one row.
    runSql(ModIni::PathDb, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                          "PREZZO, IVA) VALUES (2, 4, 'Q1', 'Cavo', 2.2225, 2253.38, 22), "
                                          "(1, 2, 'Q1', 'Cavo', 2.2215, 2253.38, 22)"));
    TypeStampaArc opts = turnover();
    // Equal bounds leave just the quantity 4,444, so the summed row has to compare equal to the
    // typed number. The rows of the fixture fall out, and TOTALI repeats the figures of Q1.
    opts.QtaFattDa = QStringLiteral("4,444");
    opts.QtaFattA = QStringLiteral("4,444");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    const QString text = pdf.pageText(1);
    for (const char* expected : {"> Quantità fatturata: da 4,444 a 4,444", "Q1 Cavo 4,444 10.014,02 22,00 2.203,08 12.217,10",
                                 "TOTALI 10.014,02 2.203,08 12.217,10"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
}

TEST_F(TurnoverReport, ZeroRatesCarryNoVat)
{
    // An exempt rate is kept as 1000 + its id; a line may also carry 0.
    runSql(ModIni::PathDb, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                          "PREZZO, IVA) VALUES (2, 4, 'E1', 'Esente art. 10', 1, 50, 1001), "
                                          "(2, 5, 'E2', 'Fuori campo', 2, 10, 0)"));
    // The two rows add 50 and 20 to the net of 122,00, giving 192,00, while the VAT stays at
    // 16,34. The rate kept as 1001 has to print as 0,00.
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(turnover()));
    const QString text = pdf.pageText(1);
    for (const char* expected : {"E1 Esente art. 10 1,00 50,00 0,00 0,00 50,00", "E2 Fuori campo 2,00 20,00 0,00 0,00 20,00",
                                 "TOTALI 192,00 16,34 208,34"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // Read as a percentage, 1001 would make the gross of E1 550,50 and the bound of 50 would miss
    // it. A1 has a net of 50 as well, but its gross is 61, so it must not be found.
    TypeStampaArc gross = turnover();
    gross.FattLordoDa = QStringLiteral("50");
    gross.FattLordoA = QStringLiteral("50");
    EXPECT_EQ(rowsOf(gross), QStringList{QStringLiteral("E1 1 50")}) << "the gross bound reads the same gross";
}

// Half cents of VAT and gross round up, as every amount of the program does:
// 10,75 at 22% is 2,365 of VAT and 13,115 gross; 0,25 at 10% is 0,025 and
// 0,275. Each row's net and VAT add up to its gross, and the totals are the
// sums of the rows.
TEST_F(TurnoverReport, HalfCentsRoundUpSoThatNetAndVatMakeTheGross)
{
    runSql(ModIni::PathDb, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                          "PREZZO, IVA) VALUES (2, 4, 'H1', 'Staffa', 1, 10.75, 22), "
                                          "(2, 5, 'H2', 'Rondella', 1, 0.25, 10)"));
    TypeStampaArc opts = turnover();
    // Net bounds of 0 and 11 keep H1 and H2 and leave out the fixture's rows, whose nets are 12,
    // 50 and 60.
    opts.FattNettoA = QStringLiteral("11");
    opts.FattNettoDa = QStringLiteral("0");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    const QString text = pdf.pageText(1);
    // The totals show that rounded rows are added: the VAT is 2,37 + 0,03 = 2,40 and the gross
    // 13,12 + 0,28 = 13,40. Summing the unrounded amounts would give 2,39 and 13,39.
    for (const char* expected : {"H1 Staffa 1,00 10,75 22,00 2,37 13,12", "H2 Rondella 1,00 0,25 10,00 0,03 0,28",
                                 "TOTALI 11,00 2,40 13,40"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
}

// Rows whose net, VAT and gross each fall on a half cent when rounded on
// their own: every row's gross is its printed net plus its printed VAT (the
// VAT of the printed net at the row's rate), and TOTALI adds the rows.
// Worked out in cents: 1 x 0,125 at 22%: net 12,5 -> 13, VAT 13 x 22% =
// 2,86 -> 3, gross 16 (rounded on its own 15,25 -> 15); 3 x 10,005 at 10%:
// 3001,5 -> 3002, 300,2 -> 300, 3302; 1,5 x 0,333 at 22%: 49,95 -> 50,
// 11 -> 11, 61; 2,5 x 0,21 at 1001 (exempt): 52,5 -> 53, 0, 53.
TEST_F(TurnoverReport, EachRowsGrossIsItsPrintedNetPlusItsPrintedVat)
{
    // The lines of the fixture are deleted, so that TOTALI is the sum of these four rows alone.
    runSql(ModIni::PathDb, QStringLiteral("DELETE FROM DETT_FATTURE; INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID,"
                                          " DESCRIZIONE, QUANTITA, PREZZO, IVA) VALUES"
                                          " (2, 1, 'H1', 'Staffa', 1, 0.125, 22), (2, 2, 'H2', 'Rondella', 3, 10.005, 10),"
                                          " (2, 3, 'H3', 'Dado', 1.5, 0.333, 22), (2, 4, 'H4', 'Esente', 2.5, 0.21, 1001)"));
    // Net and VAT in whole cents. The gross is not listed but added up below, since that sum is
    // the rule under test.
    const struct {
        const char* code;
        long long net, vat;
    } rows[] = {{"H1", 13, 3}, {"H2", 3002, 300}, {"H3", 50, 11}, {"H4", 53, 0}};
    const QString text = checkedPdf(ModStampaArc::StampaArchivi(turnover())).pageText(1);
    // Writes cents as the report does: 3 becomes "0,03" and 3002 becomes "30,02". It sets no
    // grouping points, so it fits amounts below 1.000,00; the largest here is the total gross of
    // 34,32.
    const auto money = [](long long cents) {
        return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    };
    long long net = 0, vat = 0;
    for (const auto& row : rows) {
        // The rate between net and VAT is matched as any word, since H4's rate is kept as 1001 but
        // printed otherwise.
        const QString figures = money(row.net) + QLatin1Char(' ') + QStringLiteral("\\S+ ") + money(row.vat)
                                + QLatin1Char(' ') + money(row.net + row.vat);
        // The two open words are the description and the quantity. Descriptions in this test must
        // therefore be a single word.
        const QRegularExpression printed(QString::fromLatin1(row.code) + QStringLiteral(" \\S+ \\S+ ") + figures);
        EXPECT_TRUE(printed.match(text).hasMatch()) << printed.pattern().toStdString() << " in " << text.toStdString();
        net += row.net;
        vat += row.vat;
    }
    // The sums are net 31,18, VAT 3,14 and gross 34,32, worked out in whole cents so that the test
    // has no rounding of its own.
    const QString totals = QStringLiteral("TOTALI ") + money(net) + QLatin1Char(' ') + money(vat) + QLatin1Char(' ')
                           + money(net + vat);
    EXPECT_TRUE(text.contains(totals)) << totals.toStdString() << " in " << text.toStdString();
}

// Rows whose figures the database reckons a hair off the printed cents,
// worked out in cents: T1 3 x 0,10 at 22%: net 30, VAT 6,6 -> 7, gross 37
// (the database's net is 0,30000000000000004); T2 1 x 0,125 at 22%: net
// 12,5 -> 13, VAT 2,86 -> 3, gross 16 (the database's gross 0,1525); T3
// 0,1 + 0,2 at 2,00 and 10%: quantity 0,3 (the database's sum a hair above),
// net 60, VAT 6, gross 66. The sold rows of the fixture stand far above,
// but for A1's quantity of 1 at 12,00.
class TurnoverBounds : public TurnoverReport {
protected:
    // The two lines of T3 are split between invoice 2 and receipt 3, so its quantity of 0,3 comes
    // out of a sum over two documents.
    void SetUp() override
    {
        TurnoverReport::SetUp();
        runSql(ModIni::PathDb, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA,"
                                              " PREZZO, IVA) VALUES (2, 4, 'T1', 'Tappo', 3, 0.1, 22),"
                                              " (2, 5, 'T2', 'Staffa', 1, 0.125, 22), (2, 6, 'T3', 'Filo', 0.1, 2, 10),"
                                              " (3, 2, 'T3', 'Filo', 0.2, 2, 10)"));
    }

    // Hides the function of the same name in ArchiveReports, which reads the article filter. This
    // one keeps the code of each turnover row, so A1 would come twice if both of its prices were
    // within the bounds.
    static QStringList codesOf(const TypeStampaArc& opts)
    {
        QStringList codes;
        for (const QString& row : rowsOf(opts))
            codes << row.section(QLatin1Char(' '), 0, 0);
        return codes;
    }
};

TEST_F(TurnoverBounds, NetAndGrossBoundsSelectThePrintedCents)
{
    // In cents, T1 has net 30 and gross 37, T2 13 and 16, T3 60 and 66. The wide ranges start and
    // end on the values of T2 and T3; a cent inside both edges leaves T1 alone. By quantity, 0,3
    // to 1 takes T3, T2 and the single A1 at 12, and 0,301 drops T3. Bounds compared with
    // unrounded figures would miss T2, whose net is 0,125.
    const struct {
        const char* what;
        const char* field;
        const char* from;
        const char* to;
        QStringList codes;
    } cases[] = {
        {"a single net bound: 3 x 0,10", "netto", "0,30", "", {"T1"}},
        {"a single net bound with trailing zeros", "netto", "", "0,300", {"T1"}},
        {"a single net bound: the rounded half cent", "netto", "", "0,13", {"T2"}},
        {"a single gross bound: net and VAT rounded, then added", "lordo", "0,16", "", {"T2"}},
        {"a net range includes both edges", "netto", "0,13", "0,60", {"T1", "T2", "T3"}},
        {"a net range a cent inside both edges", "netto", "0,14", "0,59", {"T1"}},
        {"a gross range includes both edges", "lordo", "0,16", "0,66", {"T1", "T2", "T3"}},
        {"a gross range a cent inside both edges", "lordo", "0,17", "0,65", {"T1"}},
        {"a single quantity bound: 0,1 + 0,2", "qta", "0,3", "", {"T3"}},
        {"a quantity range from a summed edge", "qta", "0,3", "1", {"A1", "T2", "T3"}},
        {"a quantity range a thousandth above it", "qta", "0,301", "1", {"A1", "T2"}},
    };
    for (const auto& c : cases) {
        TypeStampaArc opts = turnover();
        const QString field = QString::fromUtf8(c.field);
        // Both texts are taken as a pair, so that one assignment fills the lower and the upper
        // bound of the chosen field.
        const auto bounds = std::pair{QString::fromUtf8(c.from), QString::fromUtf8(c.to)};
        if (field == "qta")
            std::tie(opts.QtaFattDa, opts.QtaFattA) = bounds;
        if (field == "netto")
            std::tie(opts.FattNettoDa, opts.FattNettoA) = bounds;
        if (field == "lordo")
            std::tie(opts.FattLordoDa, opts.FattLordoA) = bounds;
        EXPECT_EQ(codesOf(opts), c.codes) << c.what;
    }
}

TEST_F(TurnoverBounds, TheListPrintsTheRowsWithinTheBoundsOrSaysNothingWasFound)
{
    TypeStampaArc opts = turnover();
    // One criterion uses the lower bound and the other the upper, and each alone means an exact
    // value. A row has to meet both, and T1 with net 0,30 and gross 0,37 does.
    opts.FattNettoDa = QStringLiteral("0,30");
    opts.FattLordoA = QStringLiteral("0,37");
    const QString text = checkedPdf(ModStampaArc::StampaArchivi(opts)).pageText(1);
    for (const char* expected : {"> Fatturato netto: 0,30", "> Fatturato lordo: 0,37",
                                 "T1 Tappo 3,00 0,30 22,00 0,07 0,37", "TOTALI 0,30 0,07 0,37"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The codes left out must be missing from the whole page, so they may not add to TOTALI unseen
    // either: it equals the figures of T1.
    for (const char* absent : {"A1", "A3", "T2", "T3"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << " in " << text.toStdString();

    // Every row sold is read, and none has a net of 0,31.
    const int files = int(reportFiles().size());
    // The options are built anew, or the two bounds set above would still apply.
    opts = turnover();
    opts.FattNettoA = QStringLiteral("0,31");
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaArc::StampaArchivi(opts).isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("Nessun articolo trovato."));
    // The first report of this test is already on disk, so the count is compared with the one
    // taken before instead of with zero.
    EXPECT_EQ(reportFiles().size(), files);
}

TEST_F(TurnoverReport, TheTotalsMoveWholeToANewPageRatherThanReachTheFoot)
{
    QString lines = QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IVA) VALUES ");
    // With the three sold rows, 58 rows: the last stands at 2.2 on the first
    // page, so the totals go to the second.
    for (int i = 0; i < 55; ++i)
        lines += QStringLiteral("%1(2, %2, 'X%2', 'Articolo', 1, 1, 22)").arg(i ? QStringLiteral(",") : QString()).arg(100 + i);
    runSql(ModIni::PathDb, lines);
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(turnover()));
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
    // TOTALI must occur once in the whole document, and on page 2. The page count is asserted in
    // between, so that the search does not look at a page that is not there.
    EXPECT_EQ(pdf.count(QStringLiteral("TOTALI")), 1);
    ASSERT_EQ(pdf.pages, 2);
    EXPECT_NE(pdf.find(QStringLiteral("TOTALI"), 2), nullptr);
}

} // namespace
