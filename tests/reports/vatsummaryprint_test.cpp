// The printed VAT summary: a month's outgoing documents per document or per
// rate and its incoming ones in one file, and a year month by month, on a
// small database of invoices, credit notes, non-deductible VAT and documents
// that never count, against the figures of the VAT summary itself.

#include "partyreportcheck.h"

#include "core/paymentstate.h"
#include "core/vatsummary.h"
#include "reports/printconventions.h"
#include "reports/printjobs.h"
#include "support/pdfcheck.h"
#include "core/italiannumbers.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

namespace vat = core::vatsummary;
using partyreports::PdfPages;

class VatSummaryPrint : public partyreports::ReportSandbox {
protected:
    struct Doc {
        long id;
        const char* tipo;
        const char* conto;
        const char* numero;
        const char* data;
        double imponibile;
        double iva;
        double totale;
        const char* ragione = "";
        const char* cognome = "";
        const char* nome = "";
    };

    static QString text(const char* value) { return QString::fromUtf8(value); }

    static void outgoing(const Doc& d, bool trashed = false)
    {
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                               "IMPONIBILE_IVA, IMP_IVA, TOT_FATT, RAGIONE_SOCIALE, COGNOME, NOME) "
                               "VALUES (%1, '%2', %3, '%4', %5, '%6', %7, %8, %9, %10, '%11', '%12', '%13')")
                    .arg(d.id)
                    .arg(text(d.tipo), text(d.numero), text(d.conto), text(d.data).left(4), text(d.data))
                    .arg(trashed ? -1 : 0)
                    .arg(d.imponibile)
                    .arg(d.iva)
                    .arg(d.totale)
                    .arg(text(d.ragione), text(d.cognome), text(d.nome)));
    }

    // IMPONIBILE_IVA and IMP_IVA hold the non-deductible parts too.
    static void incoming(const Doc& d, double ivaNonDetr = 0)
    {
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, "
                               "IMPONIBILE_IVA, IMP_IVA, IVA_NON_DETR, TOT_FATT, RAGIONE_SOCIALE, COGNOME, NOME) "
                               "VALUES (%1, '%2', '%3', '%4', %5, '%6', %7, %8, %9, %10, '%11', '%12', '%13')")
                    .arg(d.id)
                    .arg(text(d.tipo), text(d.numero), text(d.conto), text(d.data).left(4), text(d.data))
                    .arg(d.imponibile)
                    .arg(d.iva)
                    .arg(ivaNonDetr)
                    .arg(d.totale)
                    .arg(text(d.ragione), text(d.cognome), text(d.nome)));
    }

    // kind: the line's TIPO_IVA ("D" non-deductible), none when empty.
    static void line(long fattId, int nriga, double importo, double iva, const char* descrizione, const char* kind = "")
    {
        execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO, IVA, DESCR_IVA, TIPO_IVA) "
                               "VALUES (%1, %2, %3, %4, '%5', %6)")
                    .arg(fattId)
                    .arg(nriga)
                    .arg(importo)
                    .arg(iva)
                    .arg(text(descrizione), *kind ? QStringLiteral("'%1'").arg(text(kind)) : QStringLiteral("NULL")));
    }

    // March 2011: two invoices of account 001 (the second with exempt
    // lines), a credit note, an invoice of account 002; an incoming invoice
    // with 10,00 of non-deductible VAT and 30,00 exempt, an incoming credit
    // note; what never counts (the recycle bin, a receipt, a transport
    // document, April).
    void makeMarch()
    {
        outgoing({1, "F", "001", "1", "2011-03-01", 1000, 200, 1200, "Alfa Srl"});
        outgoing({2, "F", "001", "2", "2011-03-05", 280, 41, 321, "", "Rossi", "Mario"});
        outgoing({3, "N", "001", "3", "2011-03-15", 50, 10, 60, "Alfa Srl"});
        outgoing({4, "F", "002", "1", "2011-03-31", 100, 10, 110, "Beta Spa"});
        outgoing({5, "F", "001", "4", "2011-03-16", 999, 99, 1098, "Cestino"}, true);
        outgoing({6, "R", "001", "1", "2011-03-17", 999, 99, 1098, "Ricevuta"});
        outgoing({7, "F", "001", "5", "2011-04-01", 999, 99, 1098, "Aprile"});
        incoming({1, "F", "001", "A1", "2011-03-10", 500, 110, 640, "Fornitrice Srl"}, 10);
        incoming({2, "N", "001", "NC7", "2011-03-20", 20, 4, 24, "Fornitrice Srl"});
        incoming({3, "B", "001", "D1", "2011-03-18", 999, 99, 1098, "Trasporti"});
        // Invoice 1: 22% on two lines; invoice 2: 10%, and two zero rates.
        line(1, 1, 600, 22, "Iva 22%");
        line(1, 2, 400, 22, "Iva 22%");
        line(2, 1, 100, 10, "Iva 10%");
        line(2, 2, 30, 0, "Esente art. 10");
        line(2, 3, 150, 0, "Non imponibile art. 8");
        line(3, 1, 50, 20, "Iva 20%");
    }

    static TypeStampaRiep options(bool mese, bool uscita = true, bool entrata = true, bool perAliquota = false,
                                  const char* conto = "")
    {
        TypeStampaRiep opts;
        opts.Mese = mese;
        opts.Uscita = uscita;
        opts.Entrata = entrata;
        opts.PerAliquota = perAliquota;
        opts.Conto_ID = text(conto);
        opts.Data = vb::DateSerial(2011, 3, 1);
        return opts;
    }

    static QString money(vb::Currency value) { return core::amountText(value); }

    // The printed line of a word, left to right.
    static QString lineOf(const PdfPages& pdf, const QString& anchor, int page)
    {
        const partyreports::Word* word = pdf.find(anchor, page);
        if (!word)
            return QStringLiteral("<%1 not found>").arg(anchor);
        std::vector<partyreports::Word> line;
        for (const auto& w : pdf.words)
            if (w.page == page && std::abs(w.bottom - word->bottom) < 0.08)
                line.push_back(w);
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        QStringList texts;
        for (const auto& w : line)
            texts << w.text;
        return texts.join(QLatin1Char(' '));
    }
};

TEST_F(VatSummaryPrint, AMonthPrintsItsOutgoingThenItsIncomingDocumentsWithTheSummarysFigures)
{
    makeMarch();
    const QString path = ModStampaRiep::StampaRiep(options(true));
    const PdfPages pdf = checkedPdf(path);
    ASSERT_EQ(pdf.pages, 2);
    const QString outgoingPage = pdf.pageText(1);
    const QString incomingPage = pdf.pageText(2);
    for (const QString& page : {outgoingPage, incomingPage}) {
        EXPECT_TRUE(page.startsWith(QStringLiteral("Riepilogo iva per documento"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("> Periodo: Marzo 2011")));
        EXPECT_FALSE(page.contains(QStringLiteral("> Conto:")));
        // Each report counts its own pages.
        EXPECT_TRUE(page.endsWith(QStringLiteral("pag. 1 di 1"))) << page.toStdString();
    }
    EXPECT_TRUE(outgoingPage.contains(QStringLiteral("> Movimento: Uscita")));
    EXPECT_TRUE(outgoingPage.contains(QStringLiteral("Documento Cliente Tot. doc. Non Imponib. Imponibile Importo Iva")));
    EXPECT_TRUE(incomingPage.contains(QStringLiteral("> Movimento: Entrata")));
    EXPECT_TRUE(incomingPage.contains(QStringLiteral("Documento Fornitore Tot. doc.")));
    EXPECT_EQ(pdfcheck::title(path), QStringLiteral("Riepilogo iva"));

    // Every document of the summary, in date order, with its own figures
    // signed as they count in the month (what subtracts from the VAT due,
    // an outgoing credit note or an incoming invoice, with its minus sign),
    // the incoming VAT its deductible part, the total less the taxable
    // amount and the whole VAT as non-taxable.
    const struct {
        int page;
        const char* anchor;
        const char* line;
    } rows[] = {
        {1, "Alfa", "Fattura conto 001 n° 1 del Alfa Srl 1.200,00 0,00 1.000,00 200,00"},
        {1, "Rossi", "Fattura conto 001 n° 2 del Rossi Mario 321,00 0,00 280,00 41,00"},
        {1, "Beta", "Fattura conto 002 n° 1 del Beta Spa 110,00 0,00 100,00 10,00"},
        {1, "-60,00", "Nota di credito conto 001 n° Alfa Srl -60,00 0,00 -50,00 -10,00"},
        {2, "-640,00", "Fattura in entrata conto 001 Fornitrice Srl -640,00 -30,00 -500,00 -100,00"},
        {2, "24,00", "Nota di credito in entrata Fornitrice Srl 24,00 0,00 20,00 4,00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(lineOf(pdf, text(row.anchor), row.page).toStdString(), row.line);
    // The document's text wraps within its column.
    EXPECT_TRUE(incomingPage.contains(QStringLiteral("n° A1 del 10/03/2011"))) << incomingPage.toStdString();
    EXPECT_TRUE(incomingPage.contains(QStringLiteral("conto 001 n° NC7 del 20/03/2011")));
    for (const char* never : {"Cestino", "Ricevuta", "Aprile", "Trasporti"})
        EXPECT_EQ(pdf.find(text(never)), nullptr) << never;

    // The taxable amounts and VAT printed are those of the summary, row by row.
    vat::Filter filter;
    filter.year = 2011;
    filter.month = 3;
    for (const vat::MonthRow& row : vat::monthRows(filter)) {
        const QString figures = money(row.counted(row.imponibile)) + QLatin1Char(' ') + money(row.counted(row.iva));
        EXPECT_TRUE(pdf.pageText(row.mov == QLatin1String("U") ? 1 : 2).contains(figures)) << figures.toStdString();
    }
    EXPECT_TRUE(pdf.misplaced(2.0, {1.0}).isEmpty()) << pdf.misplaced(2.0, {1.0}).join(", ").toStdString();
}

TEST_F(VatSummaryPrint, PerRateEachDocumentListsItsRatesWithNumberedZeroRateNotesAndTheirTotals)
{
    makeMarch();
    outgoing({8, "F", "001", "6", "2011-03-20", 0, 0, 0, "Vuota Snc"});   // no lines
    const PdfPages pdf = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false, true)));
    ASSERT_EQ(pdf.pages, 1);
    const QString page = pdf.pageText(1);
    EXPECT_TRUE(page.startsWith(QStringLiteral("Riepilogo iva per aliquote"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Documento Cliente Tot. doc. Iva % Imponibile Importo Iva")));
    EXPECT_TRUE(page.contains(QStringLiteral("Fattura conto 001 n° 2 del Rossi Mario 321,00")));
    // The 10% line, then the two zero rates with their notes (1) and (2).
    EXPECT_TRUE(page.contains(QStringLiteral("10,00 100,00 10,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("(1) Esente art. 10 0,00 (1) 30,00 0,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("(2) Non imponibile art. 8 0,00 (2) 150,00 0,00")));
    // Each document's totals are the sums of its printed rate lines.
    QStringList totals;
    for (const QString& l : pdf.lines[0])
        if (l.startsWith(QStringLiteral("TOTALI")))
            totals << l;
    EXPECT_EQ(totals, (QStringList{"TOTALI 1.000,00 220,00", "TOTALI 280,00 10,00", "TOTALI -50,00 -10,00",
                                   "TOTALI 0,00 0,00", "TOTALI 0,00 0,00"}));
    // The credit note's rate line with its minus sign; the report closes with
    // the sum of the documents' blocks.
    EXPECT_TRUE(page.contains(QStringLiteral("Alfa Srl -60,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("20,00 -50,00 -10,00"))) << page.toStdString();
    EXPECT_EQ(lineOf(pdf, QStringLiteral("USCITE"), 1), QStringLiteral("TOTALE USCITE 1.230,00 220,00"));
    // Notes restart in the next document: only one (1) and one (2) note.
    EXPECT_EQ(pdf.count(QStringLiteral("Esente")), 1);
    EXPECT_TRUE(pdf.misplaced(2.0, {1.0}).isEmpty());
}

// A month of an invoice and a credit note: the credit note printed with its
// minus sign, and each report closed by its total, signed as the summary
// window totals the month; with both directions the month's total closes
// the file. Figures worked out by hand: 3.123,45 - 196,80 = 2.926,65 and
// 430,12 - 29,34 = 400,78; an incoming invoice of 100,00 and 22,00 takes
// them to 2.826,65 and 378,78.
TEST_F(VatSummaryPrint, ACreditNotePrintsSignedAndTheReportsCloseWithTheSummarysTotals)
{
    outgoing({1, "F", "001", "1", "2011-03-04", 3123.45, 430.12, 3553.57, "Alfa Srl"});
    outgoing({2, "N", "001", "2", "2011-03-18", 196.80, 29.34, 226.14, "Beta Srl"});
    vat::Filter filter;
    filter.year = 2011;
    filter.month = 3;
    filter.entrate = false;
    const vat::MonthTotals window = vat::monthTotals(vat::monthRows(filter));
    EXPECT_EQ(money(window.imponibile), QStringLiteral("2.926,65"));
    EXPECT_EQ(money(window.iva), QStringLiteral("400,78"));

    const PdfPages outgoingOnly = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false)));
    ASSERT_EQ(outgoingOnly.pages, 1);
    EXPECT_EQ(lineOf(outgoingOnly, QStringLiteral("Alfa"), 1),
              QStringLiteral("Fattura conto 001 n° 1 del Alfa Srl 3.553,57 0,00 3.123,45 430,12"));
    EXPECT_EQ(lineOf(outgoingOnly, QStringLiteral("Beta"), 1),
              QStringLiteral("Nota di credito conto 001 n° Beta Srl -226,14 0,00 -196,80 -29,34"));
    EXPECT_EQ(lineOf(outgoingOnly, QStringLiteral("USCITE"), 1), QStringLiteral("TOTALE USCITE 2.926,65 400,78"));
    EXPECT_EQ(outgoingOnly.count(QStringLiteral("MESE")), 0) << "one report: its total is the month's";
    EXPECT_TRUE(outgoingOnly.misplaced(2.0, {1.0}).isEmpty());

    incoming({1, "F", "001", "A1", "2011-03-10", 100, 22, 122, "Gamma Srl"});
    const PdfPages both = checkedPdf(ModStampaRiep::StampaRiep(options(true)));
    ASSERT_EQ(both.pages, 2);
    EXPECT_EQ(lineOf(both, QStringLiteral("USCITE"), 1), QStringLiteral("TOTALE USCITE 2.926,65 400,78"));
    EXPECT_EQ(lineOf(both, QStringLiteral("Gamma"), 2),
              QStringLiteral("Fattura in entrata conto 001 Gamma Srl -122,00 0,00 -100,00 -22,00"));
    EXPECT_EQ(lineOf(both, QStringLiteral("ENTRATE"), 2), QStringLiteral("TOTALE ENTRATE -100,00 -22,00"));
    EXPECT_EQ(lineOf(both, QStringLiteral("MESE"), 2), QStringLiteral("TOTALE MESE 2.826,65 378,78"));
    filter.entrate = true;
    const vat::MonthTotals month = vat::monthTotals(vat::monthRows(filter));
    EXPECT_EQ(QStringList({QStringLiteral("TOTALE MESE"), money(month.imponibile), money(month.iva)}).join(QLatin1Char(' ')),
              QStringLiteral("TOTALE MESE 2.826,65 378,78"));
    EXPECT_TRUE(both.misplaced(2.0, {1.0}).isEmpty());
}

// The rows of one rate with two or three descriptions share the rate's VAT
// as the invoice states it (the VAT of the rate's amount, rounded once), so
// that the summary per rate adds up to the summary per document. In cents:
// 1: 5 at "10%" + 5 at "10% indetraibile": 10 at 10% = 1; the
//    non-deductible row its own 0,5 -> 1, the other the rest 0.
// 2: 5 at "10% indetraibile" alone: 1.
// 3: 25 at "22%", "22% bis" and "22% ind.": 75 at 22% = 16,5 -> 17; "22% bis"
//    and "22% ind." their own 5,5 -> 6 each, "22%" the rest 5.
// 4: 1075 at 22%: 236,5 -> 237.
// Taxable 10 + 5 + 75 + 1075 = 1165, VAT 1 + 1 + 17 + 237 = 256.
TEST_F(VatSummaryPrint, RowsOfOneRateShareItsVatSoThatPerRateAgreesWithPerDocument)
{
    outgoing({1, "F", "001", "1", "2011-03-01", 0.10, 0.01, 0.11, "Alfa Srl"});
    line(1, 1, 0.05, 10, "10%", "I");
    line(1, 2, 0.05, 10, "10% indetraibile", "D");
    outgoing({2, "F", "001", "2", "2011-03-02", 0.05, 0.01, 0.06, "Beta Srl"});
    line(2, 1, 0.05, 10, "10% indetraibile", "D");
    outgoing({3, "F", "001", "3", "2011-03-03", 0.75, 0.17, 0.92, "Gamma Srl"});
    line(3, 1, 0.25, 22, "22%", "I");
    line(3, 2, 0.25, 22, "22% ind.", "D");
    line(3, 3, 0.25, 22, "22% bis", "I");
    outgoing({4, "F", "001", "4", "2011-03-04", 10.75, 2.37, 13.12, "Delta Srl"});
    line(4, 1, 10.75, 22, "22%", "I");

    const PdfPages perDocument = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false, false)));
    EXPECT_EQ(lineOf(perDocument, QStringLiteral("USCITE"), 1), QStringLiteral("TOTALE USCITE 11,65 2,56"));
    const PdfPages perRate = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false, true)));
    EXPECT_EQ(lineOf(perRate, QStringLiteral("USCITE"), 1), QStringLiteral("TOTALE USCITE 11,65 2,56"));
    const QString page = perRate.pageText(1);
    for (const char* expected : {"10,00 0,05 0,00 10,00 0,05 0,01 TOTALI 0,10 0,01", "10,00 0,05 0,01 TOTALI 0,05 0,01",
                                 "22,00 0,25 0,05 22,00 0,25 0,06 22,00 0,25 0,06 TOTALI 0,75 0,17",
                                 "22,00 10,75 2,37 TOTALI 10,75 2,37"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << " in " << page.toStdString();

    // The summary's own rows: each document's add up to its stored VAT.
    vat::Filter filter;
    filter.year = 2011;
    filter.month = 3;
    std::map<long, long long> vatOf;
    for (const vat::RateRow& row : vat::rateRows(filter))
        vatOf[row.id] += row.iva.raw() / 100;
    EXPECT_EQ(vatOf, (std::map<long, long long>{{1, 1}, {2, 1}, {3, 17}, {4, 237}}));
}

// A half cent of VAT rounds up alike in the month summary per document
// (the stored IMP_IVA), per rate (the lines' VAT of the rate) and in the
// year summary: 10,75 at 22% is 2,365, 2,37 everywhere; 0,25 at 10% is
// 0,025, 0,03.
TEST_F(VatSummaryPrint, AHalfCentOfVatRoundsUpAlikeInEveryVariant)
{
    outgoing({1, "F", "001", "1", "2011-03-01", 10.75, 2.37, 13.12, "Alfa Srl"});
    line(1, 1, 10.75, 22, "Iva 22%");
    outgoing({2, "F", "001", "2", "2011-03-02", 0.25, 0.03, 0.28, "Beta Spa"});
    line(2, 1, 0.25, 10, "Iva 10%");
    const PdfPages perDocument = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false, false)));
    EXPECT_EQ(lineOf(perDocument, QStringLiteral("Alfa"), 1), QStringLiteral("Fattura conto 001 n° 1 del Alfa Srl 13,12 0,00 10,75 2,37"));
    EXPECT_EQ(lineOf(perDocument, QStringLiteral("Beta"), 1), QStringLiteral("Fattura conto 001 n° 2 del Beta Spa 0,28 0,00 0,25 0,03"));
    const PdfPages perRate = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, false, true)));
    const QString page = perRate.pageText(1);
    for (const char* expected : {"22,00 10,75 2,37", "TOTALI 10,75 2,37", "10,00 0,25 0,03", "TOTALI 0,25 0,03"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << " in " << page.toStdString();
    const PdfPages year = checkedPdf(ModStampaRiep::StampaRiep(options(false)));
    EXPECT_EQ(lineOf(year, QStringLiteral("Marzo"), 1), QStringLiteral("Marzo 2,40 0,00 0,00 2,40"));

    // The summary's own figures per rate, what its window shows.
    vat::Filter filter;
    filter.year = 2011;
    filter.month = 3;
    QStringList rates;
    for (const vat::RateRow& row : vat::rateRows(filter))
        rates << money(row.imponibile) + QLatin1Char(' ') + money(row.iva);
    EXPECT_EQ(rates, (QStringList{QStringLiteral("10,75 2,37"), QStringLiteral("0,25 0,03")}));
}

TEST_F(VatSummaryPrint, AnAccountNarrowsBothReportsAndIsNamedInTheCriteria)
{
    makeMarch();
    for (const bool perAliquota : {false, true}) {
        SCOPED_TRACE(perAliquota ? "per rate" : "per document");
        ui.answerMessage(ui::vbOK);
        const PdfPages pdf = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, true, perAliquota, "002")));
        ASSERT_EQ(pdf.pages, 1) << "no incoming document of account 002: no incoming report";
        EXPECT_EQ(messages().last(), QStringLiteral("Nessun documento in entrata trovato."));
        EXPECT_TRUE(pdf.pageText(1).contains(QStringLiteral("> Conto: 002")));
        EXPECT_NE(pdf.find(QStringLiteral("Beta")), nullptr);
        EXPECT_EQ(pdf.find(QStringLiteral("Alfa")), nullptr);
        ASSERT_NE(pdf.find(QStringLiteral("Documento")), nullptr);
        EXPECT_NEAR(pdf.find(QStringLiteral("Documento"))->bottom, 24.6, 0.15) << "the account line moves the table down";
    }
}

TEST_F(VatSummaryPrint, ADirectionWithoutDocumentsSaysSoAndOnlyAMonthWithNoneWritesNoFile)
{
    outgoing({1, "F", "001", "1", "2011-03-01", 100, 22, 122, "Alfa Srl"});
    incoming({1, "F", "001", "A1", "2011-02-10", 50, 11, 61, "Fornitrice Srl"});   // February
    const struct {
        const char* name;
        TypeStampaRiep opts;
        QStringList messages;
        bool printed;
    } cases[] = {
        {"both, no incoming", options(true), {"Nessun documento in entrata trovato."}, true},
        {"incoming only", options(true, false, true), {"Nessun documento in entrata trovato."}, false},
        {"outgoing only", options(true, true, false), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = messages().size();
        for (int i = 0; i < c.messages.size(); ++i)
            ui.answerMessage(ui::vbOK);
        const QString path = ModStampaRiep::StampaRiep(c.opts);
        EXPECT_EQ(messages().mid(before), c.messages);
        EXPECT_EQ(!path.isEmpty(), c.printed);
        if (c.printed) {
            EXPECT_EQ(checkedPdf(path).pages, 1);
        }
    }
    // An empty month: both messages in turn, no file left behind.
    for (const QString& file : reportFiles())
        QFile::remove(QDir(tempRoot).filePath(file));
    const qsizetype before = messages().size();
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    TypeStampaRiep april = options(true);
    april.Data = vb::DateSerial(2011, 4, 1);
    EXPECT_TRUE(ModStampaRiep::StampaRiep(april).isEmpty());
    EXPECT_EQ(messages().mid(before), (QStringList{"Nessun documento in uscita trovato.", "Nessun documento in entrata trovato."}));
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(VatSummaryPrint, ManyDocumentsBreakPagesNeverBelowTheFootAndEachPageCountsItsReport)
{
    // Long party names wrap to three lines and fill pages in both variants.
    for (int i = 1; i <= 40; ++i) {
        outgoing({i, "F", "001", QByteArray::number(i).constData(), "2011-03-02", 100, 22, 122,
                  "Ditta con una ragione sociale molto lunga che va a capo Srl"});
        line(i, 1, 100, 22, "Iva 22%");
        line(i, 2, 0, 0, "Fuori campo iva per una descrizione lunga da andare a capo");
        incoming({i, "F", "001", "A", "2011-03-03", 10, 2, 12, "Fornitore con un nome lungo abbastanza da andare a capo"});
    }
    for (const bool perAliquota : {false, true}) {
        SCOPED_TRACE(perAliquota ? "per rate" : "per document");
        const PdfPages pdf = checkedPdf(ModStampaRiep::StampaRiep(options(true, true, true, perAliquota)));
        ASSERT_GT(pdf.pages, 3);
        EXPECT_TRUE(pdf.misplaced(2.0, {1.0}).isEmpty()) << pdf.misplaced(2.0, {1.0}).join(", ").toStdString();
        // Every page of a report shows "di N" of that report; the incoming
        // report starts again from 1 with its criteria.
        int outgoingPages = 0;
        while (outgoingPages < pdf.pages && pdf.pageText(outgoingPages + 1).contains(QStringLiteral("Cliente")))
            ++outgoingPages;
        const int incomingPages = pdf.pages - outgoingPages;
        ASSERT_GT(outgoingPages, 1);
        ASSERT_GT(incomingPages, 1);
        for (int p = 1; p <= pdf.pages; ++p) {
            const bool out = p <= outgoingPages;
            const QString expected = out ? QStringLiteral("pag. %1 di %2").arg(p).arg(outgoingPages)
                                         : QStringLiteral("pag. %1 di %2").arg(p - outgoingPages).arg(incomingPages);
            EXPECT_TRUE(pdf.pageText(p).endsWith(expected)) << p << ": " << pdf.pageText(p).right(40).toStdString();
            EXPECT_EQ(pdf.pageText(p).contains(QStringLiteral("Criteri di selezione:")),
                      p == 1 || p == outgoingPages + 1) << p;
        }
        if (perAliquota) {
            EXPECT_EQ(pdf.count(QStringLiteral("TOTALI")), 40);
        }
    }
}

TEST_F(VatSummaryPrint, AYearPrintsTheSummarysMonthsCarriedCreditAndTotals)
{
    // January: due 100, credit 300 (an incoming invoice): 200 carried.
    // February: due 500 with an incoming credit note, credit 100 with an
    // outgoing credit note: 500 - 100 - 200 = 200 to pay. March: the
    // non-deductible VAT is no credit. 2010 does not count.
    outgoing({1, "F", "001", "1", "2011-01-10", 500, 100, 600, "Alfa"});
    incoming({1, "F", "001", "A1", "2011-01-12", 1500, 300, 1800, "Fornitrice"});
    outgoing({2, "F", "001", "2", "2011-02-10", 2000, 440, 2440, "Alfa"});
    incoming({2, "N", "001", "NC1", "2011-02-11", 300, 60, 360, "Fornitrice"});
    outgoing({3, "N", "001", "3", "2011-02-12", 500, 100, 600, "Alfa"});
    outgoing({4, "F", "001", "4", "2011-03-10", 100, 22.5, 122.5, "Alfa"});
    incoming({3, "F", "001", "A2", "2011-03-12", 100, 22, 122, "Fornitrice"}, 22);
    outgoing({5, "F", "001", "5", "2010-12-10", 100, 999, 1099, "Vecchia"});
    outgoing({6, "F", "002", "1", "2011-05-10", 100, 7, 107, "Altro conto"});

    const PdfPages pdf = checkedPdf(ModStampaRiep::StampaRiep(options(false)));
    ASSERT_EQ(pdf.pages, 1);
    const QString page = pdf.pageText(1);
    EXPECT_TRUE(page.startsWith(QStringLiteral("Riepilogo iva annuale"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Criteri di selezione: > Anno: 2011 Mese Iva a debito Iva a credito "
                                             "Residuo Da pagare")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("pag.")));
    vat::Filter filter;
    filter.year = 2011;
    const std::vector<vat::YearRow> rows = vat::yearRows(filter);
    for (const vat::YearRow& row : rows) {
        const QString month = ModPagamenti::DecodeMonthName(row.month);
        EXPECT_EQ(lineOf(pdf, month, 1), QStringList({month, money(row.due), money(row.credit), money(row.residuo),
                                                     money(row.pagato)})
                                             .join(QLatin1Char(' ')));
    }
    EXPECT_EQ(lineOf(pdf, QStringLiteral("Gennaio"), 1), QStringLiteral("Gennaio 100,00 300,00 200,00 0,00"));
    EXPECT_EQ(lineOf(pdf, QStringLiteral("Febbraio"), 1), QStringLiteral("Febbraio 500,00 100,00 0,00 200,00"));
    EXPECT_EQ(lineOf(pdf, QStringLiteral("Marzo"), 1), QStringLiteral("Marzo 22,50 0,00 0,00 22,50"));
    EXPECT_EQ(lineOf(pdf, QStringLiteral("Maggio"), 1), QStringLiteral("Maggio 7,00 0,00 0,00 7,00"));
    const vat::YearTotals totals = vat::yearTotals(rows);
    EXPECT_EQ(lineOf(pdf, QStringLiteral("TOTALI"), 1),
              QStringList({"TOTALI", money(totals.due), money(totals.credit), money(totals.residuo), money(totals.pagato)})
                  .join(QLatin1Char(' ')));
    EXPECT_EQ(lineOf(pdf, QStringLiteral("TOTALI"), 1), QStringLiteral("TOTALI 629,50 400,00 0,00 229,50"));
    // The table under the criteria; with an account it stands 0.4 lower.
    ASSERT_NE(pdf.find(QStringLiteral("Mese")), nullptr);
    EXPECT_NEAR(pdf.find(QStringLiteral("Mese"))->bottom, 25.4, 0.15);
    const PdfPages one = checkedPdf(ModStampaRiep::StampaRiep(options(false, true, true, false, "002")));
    EXPECT_TRUE(one.pageText(1).contains(QStringLiteral("> Conto: 002")));
    EXPECT_EQ(lineOf(one, QStringLiteral("TOTALI"), 1), QStringLiteral("TOTALI 7,00 0,00 0,00 7,00"));
    ASSERT_NE(one.find(QStringLiteral("Mese")), nullptr);
    EXPECT_NEAR(one.find(QStringLiteral("Mese"))->bottom, 25.0, 0.15);
}

TEST_F(VatSummaryPrint, AYearWithoutCountedDocumentsSaysSoAndWritesNoFile)
{
    outgoing({1, "R", "001", "1", "2011-01-10", 500, 100, 600, "Ricevuta"});
    outgoing({2, "F", "001", "2", "2011-02-10", 500, 100, 600, "Cestino"}, true);
    incoming({1, "B", "001", "D1", "2011-03-12", 100, 22, 122, "Trasporti"});
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaRiep::StampaRiep(options(false)).isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")});
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(VatSummaryPrint, AFailingQueryIsReportedAndLeavesNoFile)
{
    const struct {
        const char* name;
        const char* table;
        TypeStampaRiep opts;
    } cases[] = {
        {"month per rate without its lines", "DETT_FATTURE", options(true, true, true, true)},
        {"year without incoming documents", "DOC_ENTRATA", options(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openNewDatabase(QString::fromLatin1(c.table) + QStringLiteral(".mdb"));
        makeMarch();
        runSql(ModIni::PathDb, QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(c.table)));
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaRiep::StampaRiep(c.opts).isEmpty());
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_TRUE(messages().last().contains(QStringLiteral("ModStampaRiep_"))) << messages().last().toStdString();
        EXPECT_TRUE(reportFiles().isEmpty());
    }
}

} // namespace
