// The article list and the free-description list: the articles chosen by
// category, VAT rate and price (bound, typed in the Italian format), the
// criteria and the legend they print, and the free descriptions whole.

#include "partyreportcheck.h"

#include "core/query.h"
#include "reports/archiveselection.h"
#include "reports/printjobs.h"

namespace {

using partyreports::PdfPages;

class ArchiveReports : public partyreports::ReportSandbox {
protected:
    void SetUp() override
    {
        ReportSandbox::SetUp();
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

    static TypeStampaArc articles() { return TypeStampaArc{}; }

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
    for (const auto& [field, text, message] :
         {std::tuple{"Iva", "22%", "L'aliquota Iva indicata non è un numero valido."},
          {"PrezzoDa", "1 OR 1=1", "Il prezzo indicato non è un numero valido."},
          {"PrezzoA", "4.5", "Il prezzo indicato non è un numero valido."}}) {
        TypeStampaArc opts = articles();
        (QString(field) == "Iva" ? opts.Iva : QString(field) == "PrezzoDa" ? opts.PrezzoDa : opts.PrezzoA) =
            QString::fromUtf8(text);
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaArc::StampaArchivi(opts).isEmpty()) << field;
        EXPECT_EQ(messages().last(), QString::fromUtf8(message)) << field;
    }
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(ArchiveReports, ArticleListPrintsItsCriteriaColumnsAndLegend)
{
    TypeStampaArc opts = articles();
    opts.Merce = true;
    opts.Servizio = true;
    opts.PrezzoDa = QStringLiteral("10");
    opts.PrezzoA = QStringLiteral("1.250");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    for (const char* expected :
         {"Elenco articoli", "Criteri di selezione:", "> Categorie: Merce Servizio", "> Prezzo: da 10,00 a 1.250,00",
          "M A1 VITI Viti inox 12,50 22,00", "M A2 Bulloni 1.250,00 22,00", "S A4 12,50 10,00",
          "(1)Categoria articolo: M = Merce; S = Servizio", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_EQ(pdf.count(QStringLiteral("Categorie:")), 1);
    EXPECT_EQ(pdf.count(QStringLiteral("D1")), 0);
}

TEST_F(ArchiveReports, FreeDescriptionsIgnoreTheFiltersAndBreakPagesWhole)
{
    QString sql = QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES ");
    for (int i = 100; i < 170; ++i)
        sql += QStringLiteral("%1('L%2', 2, '%3')").arg(i > 100 ? QStringLiteral(",") : QString()).arg(i)
                   .arg(QStringLiteral("testo libero ").repeated(i % 4 == 0 ? 20 : 2));
    runSql(ModIni::PathDb, sql);
    TypeStampaArc opts = articles();
    opts.Modalita = 2;
    opts.Merce = true;
    opts.PrezzoDa = QStringLiteral("non un numero");
    const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
    ASSERT_GE(pdf.pages, 2);
    EXPECT_TRUE(pdf.pageText(1).startsWith(QStringLiteral("Elenco descrizioni libere")));
    EXPECT_TRUE(pdf.pageText(1).contains(QStringLiteral("D2 FRANCO Merce resa franco")));
    EXPECT_FALSE(pdf.pageText(1).contains(QStringLiteral("Criteri")));
    for (int i = 100; i < 170; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("L%1").arg(i)), 1) << i;
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
    EXPECT_EQ(pdf.count(QStringLiteral("A1")), 0);
}

TEST_F(ArchiveReports, NothingFoundSaysSoAndWritesNoFile)
{
    runSql(ModIni::PathDb, QStringLiteral("DELETE FROM ARTICOLI"));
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

} // namespace
