// The code-table lists: each table whole, in its own columns, with wrapped
// cells, shaded alternate rows, page breaks above the foot and "pag. n di N".

#include "partyreportcheck.h"

#include "reports/printjobs.h"

namespace {

using partyreports::PdfPages;

// Empties the printed code tables and gives each a few known rows, with NULL descriptions, a
// missing CAP and flags of both values among them, so that the lists also meet empty cells. The
// tests then print a table by its option number, from 6 to 12, and read the resulting PDF.
class TableReports : public partyreports::ReportSandbox {
protected:
    void SetUp() override
    {
        ReportSandbox::SetUp();
        // The deletions come first so that each list holds these rows and no others, which also
        // keeps it on one page. Account 001 stands in two years, so a row is told apart by year
        // and code together.
        runSql(ModIni::PathDb, R"(
DELETE FROM ALIQUOTE_IVA; DELETE FROM MEZZI_PAGAMENTO; DELETE FROM MOD_PAGAMENTO; DELETE FROM PRODOTTI;
DELETE FROM CONSEGNE; DELETE FROM CONTI_FATTURAZIONE; DELETE FROM COMUNE;
INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE) VALUES (22, 'Ordinaria'), (500, 'Esente art. 10');
INSERT INTO MEZZI_PAGAMENTO (MEZ_ID, DESCRIZIONE) VALUES (3, 'Bonifico');
INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (4, NULL);
INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (7, 'Viti');
INSERT INTO CONSEGNE (CONSEGNA_ID, DESCRIZIONE) VALUES (9, 'Franco destino');
INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, VISIBILE) VALUES
 ('002', 2024, 'Secondo', 0), ('001', 2024, 'Principale', -1), ('001', 2023, NULL, -1);
INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP, CAPITALE, CITTASTATO, CAPOLUOGOREGIONE,
  CAPOLUOGOPROVINCIA) VALUES ('ITA', 'LZ', 'RM', 'Roma', '00100', -1, 0, -1, -1),
 ('ITA', 'LO', 'MI', 'Abbiategrasso', NULL, 0, 0, 0, 0);
)");
    }

    // Prints one table and reads the file back. It suits only options that produce a file; the
    // tests of empty results call StampaTabelle directly and look at the returned path.
    PdfPages print(int option) { return checkedPdf(ModStampaTab::StampaTabelle(TypeStampaTab{option})); }
};

// An empty cell leaves no trace in the page text, so the words around it become neighbours.
// Account 001 of 2023 has no description and reads "2023 001 SI". Roma has three of its four flags
// set and reads "SI SI SI" after the CAP, with nothing for CITTASTATO.
TEST_F(TableReports, EachListShowsItsTableInItsColumns)
{
    const struct {
        int option;
        const char* title;
        const char* headings;
        std::vector<const char*> rows;
    } cases[] = {
        {6, "Elenco Aliquote Iva", "Codice Descrizione", {"22 Ordinaria", "500 Esente art. 10"}},
        {7, "Elenco Conti", "Anno Conto Descrizione Visibile",
         {"2023 001 SI", "2024 001 Principale SI", "2024 002 Secondo"}},
        {8, "Elenco Comuni", "Pa. Re. Pr. Comune Cap C.S. C. C.Pr. C.Re.",
         {"ITA LO MI Abbiategrasso", "ITA LZ RM Roma 00100 SI SI SI"}},
        {9, "Elenco Mezzi di pagamento", "Codice Descrizione", {"3 Bonifico"}},
        {10, "Elenco Modalità di pagamento", "Codice Descrizione", {"4"}},
        {11, "Elenco Prodotti", "Codice Descrizione", {"7 Viti"}},
        {12, "Elenco Consegne", "Codice Descrizione", {"9 Franco destino"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const PdfPages pdf = print(c.option);
        ASSERT_EQ(pdf.pages, 1);
        const QString text = pdf.pageText(1);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.headings))) << text.toStdString();
        // These lists are always whole tables, so they have no criteria to show.
        EXPECT_FALSE(text.contains(QStringLiteral("Criteri di selezione")));
        for (const char* row : c.rows)
            EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row << " in " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("pag. 1 di 1"))) << text.toStdString();
    }
    // The headings 1.5 under the print date, the first row 0.8 under them.
    const PdfPages pdf = print(11);
    ASSERT_NE(pdf.find(QStringLiteral("Codice")), nullptr);
    // The headings stand 2.0 higher than in the registry list with its criteria, and 26.6 - 0.8 =
    // 25.8 gives the first row.
    EXPECT_NEAR(pdf.find(QStringLiteral("Codice"))->bottom, 26.6, 0.15);
    EXPECT_NEAR(pdf.find(QStringLiteral("Viti"))->bottom, 25.8, 0.15);
}

TEST_F(TableReports, AnEmptyTableSaysSoAndWritesNoFile)
{
    runSql(ModIni::PathDb, QStringLiteral("DELETE FROM PRODOTTI; DELETE FROM COMUNE"));
    // The first entry is written as std::pair to give the braced list its element type; the second
    // one is converted to it.
    for (const auto& [option, message] : {std::pair{11, "Nessun prodotto trovato."}, {8, "Nessun comune trovato."}}) {
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaTab::StampaTabelle(TypeStampaTab{option}).isEmpty());
        EXPECT_EQ(messages().last(), QString::fromUtf8(message));
    }
    // Option 5 lies just before the lists' range and prints nothing, so no reply is prepared for
    // it.
    EXPECT_TRUE(ModStampaTab::StampaTabelle(TypeStampaTab{5}).isEmpty());
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(TableReports, LongListsBreakAboveTheFootAndKeepEveryRowWhole)
{
    // Descriptions wrapped on three lines make rows 1.2 high; every row is
    // printed once, none below the foot.
    QString sql = QStringLiteral("INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES ");
    // Numbers divisible by three, 102 to 159, get the long description: 20 tall rows among 40
    // short ones. Page breaks thus meet rows of different heights. The comma precedes every row
    // but the first, and %2 fills both the id and the P code.
    for (int i = 100; i < 160; ++i)
        sql += QStringLiteral("%1(%2, 'P%2 %3')").arg(i > 100 ? QStringLiteral(",") : QString()).arg(i)
                   .arg(QStringLiteral("descrizione lunga ").repeated(i % 3 == 0 ? 14 : 1));
    runSql(ModIni::PathDb, sql);
    const PdfPages pdf = print(11);
    ASSERT_GE(pdf.pages, 2);
    for (int i = 100; i < 160; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("P%1").arg(i)), 1) << i;
    // A row begun too near the foot would put its last wrapped lines below 2.0, where only the
    // page number at 1.0 may stand.
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
    for (int page = 1; page <= pdf.pages; ++page)
        EXPECT_TRUE(pdf.pageText(page).endsWith(QStringLiteral("pag. %1 di %2").arg(page).arg(pdf.pages)));
}

} // namespace
