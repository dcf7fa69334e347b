// Figures wider than their columns: a unit price of 1.000.000.000,00 and
// one of 99.999.999.999,99 on every kind of document and in every report
// that sets figures in columns. A figure too wide for its column is printed
// smaller, so that no two figures of a line touch and none runs into a label
// or reads as one word with its neighbour; in the register list it goes on
// on the line below after a point or its comma, as the list's cells wrap
// (123.219.999.999,99 in a 2 cm cell at 10 points: "123.219." and
// "999.999,99").

#include "partyreportcheck.h"

#include "platform/vb/date.h"
#include "reports/printjobs.h"
#include "support/pdfcheck.h"

#include <functional>

namespace {

// One party's documents of March 2025, one of each kind, each with the two
// lines: quantity 1 at 1.000.000.000,00 and at 99.999.999.999,99, VAT 22%.
// Taxable 100.999.999.999,99, VAT 22.220.000.000,00, total
// 123.219.999.999,99; the invoice and the receipt are due in one instalment.
class FigureColumns : public partyreports::ReportSandbox {
protected:
    // The base fixture is set up first, then the rows go in, so a test starts with the same two
    // articles and six documents. FATT_ID 1 to 6 tie the document heads, the credit link, the
    // instalments and the lines added by the loop; a changed id has to change in all of them.
    void SetUp() override
    {
        ReportSandbox::SetUp();
        runSql(ModIni::PathDb, QStringLiteral(R"(
INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA) VALUES
 ('A1', 0, 'M', 'Turbina', 1000000000, 22),
 ('A2', 0, 'M', 'Centrale', 99999999999.99, 22);
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, IMPONIBILE_IVA,
  IMP_IVA, STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE, INDIRIZZO, CAP, CITTA, PROVINCIA) VALUES
 (1, 'F', 1, '001', 2025, '2025-03-15', 0, 123219999999.99, 100999999999.99, 22220000000, 'N', 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO'),
 (2, 'N', 1, '001', 2025, '2025-03-16', 0, 123219999999.99, 100999999999.99, 22220000000, 'N', 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO'),
 (3, 'R', 1, '001', 2025, '2025-03-17', 0, 123219999999.99, 100999999999.99, 22220000000, 'N', 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO'),
 (4, 'P', 1, '001', 2025, '2025-03-18', 0, 123219999999.99, 100999999999.99, 22220000000, NULL, 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO'),
 (5, 'O', 1, '001', 2025, '2025-03-19', 0, 123219999999.99, 100999999999.99, 22220000000, NULL, 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO'),
 (6, 'B', 1, '001', 2025, '2025-03-20', 0, 123219999999.99, 100999999999.99, 22220000000, NULL, 1, 'ALFA', 1,
  'Alfa S.r.l.', 'Via Roma 1', '10100', 'Torino', 'TO');
INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (2, 'N', 1, 'F');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, DATA_SCAD, PAGATO) VALUES
 (1, 'E', 123219999999.99, 'Rata', '2025-04-15', 0),
 (3, 'E', 123219999999.99, 'Rata', '2025-04-17', -1);
)"));
        // A single arg(id) fills both %1 markers, so the two lines land on the same document. The
        // percent sign in '22%' is followed by a quote, not a digit, so arg leaves it alone.
        for (int id = 1; id <= 6; ++id)
            runSql(ModIni::PathDb,
                   QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, "
                                  "SCONTO, IMPORTO, IVA, TIPO_IVA, DESCR_IVA) VALUES "
                                  "(%1, 1, 'A1', 'A1', 'Turbina', 1, 1000000000, 0, 1000000000, 22, 'I', '22%'), "
                                  "(%1, 2, 'A2', 'A2', 'Centrale', 1, 99999999999.99, 0, 99999999999.99, 22, 'I', '22%')")
                       .arg(id));
    }

    // kind is 0 for a quote, 1 transport document, 2 invoice, 3 order, 4 credit note, 5 receipt;
    // mode 0 prints the documents themselves and 1 their register.
    static TypeStampaDoc documents(int kind, int mode = 0)
    {
        TypeStampaDoc opts;
        opts.Modalita = mode;
        opts.Doc = kind;
        opts.PrevTotale = true;
        // The range spans the whole year, so all six March documents fall inside it.
        opts.Dal = vb::DateSerial(2025, 1, 1);
        opts.Al = vb::DateSerial(2025, 12, 31);
        opts.Conto_ID = kTutti;
        return opts;
    }

    // kind is 1 for documents per party, 2 invoices, 3 quotes, 4 the VAT list; the cases below
    // pass detailed only with 4.
    static TypeStampaClienti clients(int kind, bool detailed = false)
    {
        TypeStampaClienti opts;
        opts.Modalita = kind;
        opts.Conto_ID = kTutti;
        opts.Fattura = opts.Ricevuta = true;
        // Reads as kind == 3 assigned to both flags: quotes and orders are asked for only in the
        // quotes print, while invoices and receipts stay on for every kind.
        opts.Preventivo = opts.Ordine = kind == 3;
        opts.DettIva = detailed;
        return opts;
    }

    static TypeStampaPag payments()
    {
        TypeStampaPag opts;
        opts.Fattura = opts.Ricevuta = true;
        opts.Conto_ID = kTutti;
        opts.TipoScad = kTutti;
        // Wide enough for the March document dates and for the April due dates alike.
        opts.Dal = vb::DateSerial(2025, 1, 1);
        opts.Al = vb::DateSerial(2025, 12, 31);
        return opts;
    }

    // kind 0 lists the articles, 1 adds their turnover.
    static TypeStampaArc archives(int kind)
    {
        TypeStampaArc opts;
        opts.Modalita = kind;
        return opts;
    }

    // month picks the month's summary, otherwise the year's. One date in March 2025 serves both,
    // since every document of the fixture is dated in that month.
    static TypeStampaRiep vatSummary(bool month, bool perRate)
    {
        TypeStampaRiep opts;
        opts.Entrata = false;
        opts.Mese = month;
        opts.PerAliquota = perRate;
        opts.Data = vb::DateSerial(2025, 3, 1);
        return opts;
    }
};

// print holds the call rather than its result, so each report runs inside the loop, under its own
// trace. figure is looked up among the printed words, so it must be written exactly as one word on
// the page.
struct PrintCase {
    const char* name;
    std::function<QString()> print;
    const char* figure;   // a figure the print shows
};

TEST_F(FigureColumns, NoTwoFiguresTouchInAnyPrint)
{
    const PrintCase cases[] = {
        {"invoice", [] { return ModStampaDoc::StampaDocumenti(documents(2)); }, "1.000.000.000,00"},
        {"credit note", [] { return ModStampaDoc::StampaDocumenti(documents(4)); }, "1.000.000.000,00"},
        {"receipt", [] { return ModStampaDoc::StampaDocumenti(documents(5)); }, "1.220.000.000,00"},
        {"quote", [] { return ModStampaDoc::StampaDocumenti(documents(0)); }, "1.000.000.000,00"},
        {"order", [] { return ModStampaDoc::StampaDocumenti(documents(3)); }, "1.000.000.000,00"},
        {"transport document", [] { return ModStampaDoc::StampaDocumenti(documents(1)); }, "1,00"},
        {"register of invoices", [] { return ModStampaDoc::StampaDocumenti(documents(2, 1)); }, "999.999,99"},
        {"register of receipts", [] { return ModStampaDoc::StampaDocumenti(documents(5, 1)); }, "999.999,99"},
        {"documents per party", [] { return ModStampaClienti::StampaClienti(clients(1)); }, "123.219.999.999,99"},
        {"invoices per party", [] { return ModStampaClienti::StampaClienti(clients(2)); }, "123.219.999.999,99"},
        {"quotes per party", [] { return ModStampaClienti::StampaClienti(clients(3)); }, "123.219.999.999,99"},
        {"VAT list", [] { return ModStampaClienti::StampaClienti(clients(4)); }, "100.999.999.999,99"},
        {"VAT list in detail", [] { return ModStampaClienti::StampaClienti(clients(4, true)); }, "100.999.999.999,99"},
        {"payments", [] { return ModStampaPag::StampaPagamenti(payments()); }, "123.219.999.999,99"},
        {"articles", [] { return ModStampaArc::StampaArchivi(archives(0)); }, "99.999.999.999,99"},
        {"articles with turnover", [] { return ModStampaArc::StampaArchivi(archives(1)); }, "199.999.999.999,98"},
        {"month VAT summary", [] { return ModStampaRiep::StampaRiep(vatSummary(true, false)); }, "22.220.000.000,00"},
        {"month VAT summary per rate", [] { return ModStampaRiep::StampaRiep(vatSummary(true, true)); },
         "22.220.000.000,00"},
        {"year VAT summary", [] { return ModStampaRiep::StampaRiep(vatSummary(false, false)); }, "22.220.000.000,00"},
    };
    for (const PrintCase& c : cases) {
        // Names the print in a failure; the EXPECT checks in the loop do not stop it, so the
        // remaining prints still run.
        SCOPED_TRACE(c.name);
        const QString path = c.print();
        checkedPdf(path);
        const std::vector<pdfcheck::Word> words = pdfcheck::words(path);
        // Guards the next check: a print that left its figures out would have none to crowd. It
        // also fails if the figure has run together with its neighbour into another word.
        EXPECT_FALSE(pdfcheck::find(words, QString::fromLatin1(c.figure)).empty()) << c.figure;
        // Comparing the joined text with an empty string, instead of testing for emptiness, makes
        // a failure show what is crowded.
        EXPECT_EQ(pdfcheck::crowdedFigures(words, 0.2).join(QLatin1Char('\n')).toStdString(), "");
    }
    // Stands outside the loop's trace, so a failure here shows the message texts but not which
    // print raised them.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
