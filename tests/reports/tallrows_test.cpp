// Rows of the list reports that hold texts typed on several lines: each line
// counts in the row's height whatever its break, and a row taller than a page
// is cut to what a page holds, with a mark, so that nothing is drawn below
// the page's bottom limit.

#include "partyreportcheck.h"

#include "core/globals.h"
#include "reports/documentselection.h"
#include "reports/printjobs.h"
#include "platform/vb/date.h"

namespace {

using partyreports::PdfPages;

// A text as an SQL literal: its line breaks stand in it as they are.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// 254 characters: the lines "01" to "85", one under the other.
QString shortLines(const QString& lineBreak)
{
    QStringList lines;
    for (int i = 1; i <= 85; ++i)
        lines << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(lineBreak);
}

class TallRows : public partyreports::ReportSandbox {
protected:
    // The words of a printed line run, in the order printed: each on the same
    // page below the one before, or on a later page.
    static void expectInOrder(const PdfPages& pdf, const QStringList& texts)
    {
        for (int i = 1; i < texts.size(); ++i) {
            const auto* before = pdf.find(texts[i - 1]);
            const auto* after = pdf.find(texts[i]);
            ASSERT_TRUE(before && after) << texts[i - 1].toStdString() << " / " << texts[i].toStdString();
            if (after->page == before->page) {
                EXPECT_LT(after->bottom, before->bottom - 0.2) << texts[i].toStdString();
            } else {
                EXPECT_GT(after->page, before->page) << texts[i].toStdString();
            }
        }
    }

    // The texts of the words that end with the cut mark.
    static QStringList marked(const PdfPages& pdf)
    {
        QStringList found;
        for (const auto& word : pdf.words)
            if (word.text.endsWith(QChar(0x2026)))
                found << word.text;
        return found;
    }
};

TEST_F(TallRows, AFreeDescriptionTallerThanAPageIsCutWithAMark)
{
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString());
        runSql(ModIni::PathDb, QStringLiteral("DELETE FROM ARTICOLI"));
        runSql(ModIni::PathDb, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES "
                                              "('L1', 2, 'Prima'), ('L2', 2, %1), ('L3', 2, 'Dopo')")
                                   .arg(literal(shortLines(QLatin1String(lineBreak)))));
        TypeStampaArc opts;
        opts.Modalita = 2;
        const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
        EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
        ASSERT_EQ(marked(pdf).size(), 1) << marked(pdf).join(QLatin1Char(' ')).toStdString();
        // The lines kept, in order, then the row after.
        const int kept = marked(pdf).front().left(2).toInt();
        EXPECT_GT(kept, 40);
        EXPECT_LT(kept, 85);
        QStringList order{QStringLiteral("Prima")};
        for (int i = 1; i < kept; ++i)
            order << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        order << marked(pdf).front() << QStringLiteral("Dopo");
        expectInOrder(pdf, order);
        EXPECT_EQ(pdf.count(QStringLiteral("85")), 0);
    }
}

// A free description typed on three lines: every line counts in its row's
// height, so the row after stands below them, whatever the line break.
TEST_F(TallRows, TypedLinesInAListTakeTheirRowsHeight)
{
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString());
        runSql(ModIni::PathDb, QStringLiteral("DELETE FROM ARTICOLI"));
        runSql(ModIni::PathDb, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE) VALUES "
                                              "('L1', 2, %1), ('L2', 2, 'Dopo')")
                                   .arg(literal(QStringLiteral("Prima%1Seconda%1Terza").arg(QLatin1String(lineBreak)))));
        TypeStampaArc opts;
        opts.Modalita = 2;
        const PdfPages pdf = checkedPdf(ModStampaArc::StampaArchivi(opts));
        expectInOrder(pdf, {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza"), QStringLiteral("Dopo")});
        const auto* third = pdf.find(QStringLiteral("Terza"));
        const auto* next = pdf.find(QStringLiteral("Dopo"));
        ASSERT_TRUE(third && next);
        EXPECT_LE(next->top, third->bottom + 0.01) << "the next row is printed over the description";
    }
}

// The document register: a holder's name typed on many lines makes a row
// taller than a page; it is cut to what a page holds, with a mark, and
// nothing is drawn below the page's bottom limit.
TEST_F(TallRows, ARegisterRowTallerThanAPageIsCutWithAMark)
{
    ModGlobali::LivelloUtente = 2;
    runSql(ModIni::PathDb,
           QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, ALIAS, TIPO_ANAG, "
                          "RAGIONE_SOCIALE, TOT_FATT, IMPONIBILE_IVA, IMP_IVA) VALUES "
                          "(1, 'F', '001', 1, 2024, '2024-02-01', 'C1', 1, 'Prima srl', 1, 1, 0), "
                          "(2, 'F', '001', 2, 2024, '2024-02-02', 'C2', 1, %1, 2, 2, 0), "
                          "(3, 'F', '001', 3, 2024, '2024-02-03', 'C3', 1, 'Dopo srl', 3, 3, 0)")
               .arg(literal(shortLines(QStringLiteral("\n")))));
    TypeStampaDoc opts;
    opts.Mov = 0;
    opts.Doc = 2;
    opts.Modalita = 1;
    opts.SetData = 0;
    opts.Dal = vb::DateSerial(2024, 1, 1);
    opts.Al = vb::DateSerial(2024, 12, 31);
    opts.Conto_ID = kTutti;
    DocumentSelection selection;
    selection.sql =
        QStringLiteral("SELECT * FROM FATTURE WHERE TIPO=? AND NOT ELIMINATO ORDER BY CONTO_ID, DATA_FATT, FATT_NUM");
    selection.values = {QStringLiteral("F")};
    selection.tipo = QStringLiteral("F");
    const PdfPages pdf = checkedPdf(ModStampaDoc::Lista(selection, opts));
    // Nothing under the table's bottom at 1,0 but "Pag. n di N" at 0,5.
    EXPECT_EQ(pdf.misplaced(1.0, {0.5}), QStringList());
    ASSERT_EQ(marked(pdf).size(), 1) << marked(pdf).join(QLatin1Char(' ')).toStdString();
    const int kept = marked(pdf).front().left(2).toInt();
    EXPECT_GT(kept, 10);
    // "(C2)" and "01" share the row's second line.
    QStringList order{QStringLiteral("Prima"), QStringLiteral("(C2)")};
    for (int i = 2; i < kept; ++i)
        order << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    order << marked(pdf).front() << QStringLiteral("(C3)");
    expectInOrder(pdf, order);
}

} // namespace
