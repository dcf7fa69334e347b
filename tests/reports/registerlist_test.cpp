// The document register printed to PDF: checked by qpdf, and read back by
// pdftotext word by word with the page and position of each word.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "reports/documentselection.h"
#include "platform/vb/date.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

// Texts in test failures read as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One word as read back from the PDF. Since y counts up from the page's foot, a word lower on the
// page has the smaller y; positions compare only within one page.
struct Word {
    int page;      // from 1
    QString text;
    double x;      // left edge, cm from the page's left
    double y;      // bottom of the word's box, cm from the page's foot
};

// Runs a command-line tool and returns its standard output and error output as one text. The exit
// code is not looked at, so callers judge by the text alone.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // This is also false when the program could not be started, so a missing tool yields "timeout"
    // as well, not only one that ran for 30 seconds.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return QStringLiteral("timeout");
    }
    return QString::fromUtf8(process.readAll());
}

// Has pdftotext write each word with its bounding box to standard output (the final "-") and turns
// that into Words, in the order the tool gives them.
std::vector<Word> wordsOf(const QString& pdf)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The two alternatives share one numbering of captures: a page tag fills 1 and 2 (width,
    // height), a word tag fills 3, 4 and 5 (left edge, lower edge, text). Static, so the pattern
    // is built once.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    int page = 0;
    double height = 0;
    constexpr double PointsPerCm = 72.0 / 2.54;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only a page tag fills capture 1. It stands before the words of its page, so page and
        // height hold for all words up to the next page tag.
        if (!m.captured(1).isEmpty()) {
            ++page;
            height = m.captured(2).toDouble();
            continue;
        }
        QString text = m.captured(5);
        // The ampersand is decoded last: a printed "&lt;" arrives as "&amp;lt;", and decoding
        // "&amp;" first would turn it into "<".
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The tool measures in points from the page's top, so the lower edge is subtracted from
        // the page height. On a page 841.89 points high, a yMax of 813.54 leaves 28.35 points,
        // about 1 cm above the foot.
        words.push_back({page, text, m.captured(3).toDouble() / PointsPerCm,
                         (height - m.captured(4).toDouble()) / PointsPerCm});
    }
    return words;
}

// The words of one printed line of page: those whose box bottom lies within
// a few millimetres of the first word that matches.
QStringList lineOf(const std::vector<Word>& words, int page, const QString& first)
{
    const Word* anchor = nullptr;
    for (const Word& w : words)
        if (w.page == page && w.text == first) {
            anchor = &w;
            break;
        }
    // An empty list makes the caller's comparison fail with the expected words shown, instead of
    // crashing on a null anchor.
    if (!anchor)
        return {};
    std::vector<const Word*> line;
    // The tolerance of 0.2 cm must stay well under the 0.5 cm line step, or words of the
    // neighbouring lines would be mixed in.
    for (const Word& w : words)
        if (w.page == page && std::abs(w.y - anchor->y) < 0.2)
            line.push_back(&w);
    // Sorted by left edge, so the result follows the printed columns whatever order the tool
    // listed the words in.
    std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x < b->x; });
    QStringList texts;
    for (const Word* w : line)
        texts << w->text;
    return texts;
}

// Counts the distinct pages that hold the text; several occurrences on one page count once.
int pagesWith(const std::vector<Word>& words, const QString& text)
{
    std::set<int> pages;
    for (const Word& w : words)
        if (w.text == text)
            pages.insert(w.page);
    return static_cast<int>(pages.size());
}

// Returns the first word that is exactly this text, or nullptr. The pointer leads into the given
// vector, so it is good only while that vector lives unchanged.
const Word* find(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Gives each test a new database, a fixed clock and default print options. Tests insert rows with
// invoice() and line(), print a selection, then compare the words read back from the PDF.
class RegisterListTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openNewDatabase();
        ModGlobali::LivelloUtente = 2;
        // NothingSelectedPrintsNothing looks into this folder for files left behind.
        setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
        // The printed heading carries the current date; the fixed clock makes it 20/05/2024 on
        // every run.
        vb::setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0)); });
        opts.Mov = 0;
        opts.Doc = 2;
        opts.Modalita = 1;
        opts.SetData = 0;
        opts.Dal = vb::DateSerial(2024, 1, 1);
        opts.Al = vb::DateSerial(2024, 12, 31);
        opts.Conto_ID = kTutti;
    }

    void TearDown() override
    {
        // The clock is set outside this object, so an empty function replaces the fixed one here;
        // otherwise 20 May 2024 would carry over to later tests.
        vb::setClock({});
        for (const QString& file : printed)
            QFile::remove(file);
        DatabaseSandbox::TearDown();
    }

    // An invoice of account 001 in 2024 with its totals.
    void invoice(int id, const QString& date, double total, double taxable, double vat, const QString& holder = {},
                 bool person = false)
    {
        // The id goes into three columns, so id 14 has number 14 and alias C14, printed as
        // "(C14)". The values are pasted into the text one after another: a holder must hold no
        // single quote and no "%" followed by a digit. Doubles are written with six significant
        // digits, so larger amounts need their own UPDATE.
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, ALIAS, "
                               "TIPO_ANAG, COGNOME, NOME, RAGIONE_SOCIALE, TOT_FATT, IMPONIBILE_IVA, IMP_IVA) VALUES "
                               "(%1, 'F', '001', %1, 2024, '%2', 'C%1', %3, 'Rossi', 'Anna', '%4', %5, %6, %7)")
                    .arg(id)
                    .arg(date)
                    .arg(person ? 0 : 1)
                    .arg(holder.isEmpty() ? QStringLiteral("Ditta %1").arg(id) : holder)
                    .arg(total)
                    .arg(taxable)
                    .arg(vat));
    }

    // Adds one detail row to an invoice; a null tipoIva is stored as SQL NULL, not as an empty
    // text.
    void line(int fattId, int nriga, double importo, double iva, const char* tipoIva)
    {
        execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, IMPORTO, IVA, TIPO_IVA) VALUES "
                               "(%1, %2, %3, %4, %5)")
                    .arg(fattId)
                    .arg(nriga)
                    .arg(importo)
                    .arg(iva)
                    .arg(tipoIva ? QStringLiteral("'%1'").arg(QLatin1String(tipoIva)) : QStringLiteral("NULL")));
    }

    static DocumentSelection outgoingInvoices()
    {
        // The query text, the value for its "?", and the document type once more. The ORDER BY
        // fixes the order of the printed rows, on which the page-break tests rely.
        return {QStringLiteral("SELECT * FROM FATTURE WHERE TIPO=? AND NOT ELIMINATO ORDER BY CONTO_ID, DATA_FATT, "
                               "FATT_NUM"),
                {QStringLiteral("F")},
                QStringLiteral("F")};
    }

    // Prints with the options as they stand at the call, so a test changes opts beforehand. An
    // empty result means nothing was printed; any other path is kept for TearDown to delete.
    QString print(const DocumentSelection& selection)
    {
        const QString file = ModStampaDoc::Lista(selection, opts);
        if (!file.isEmpty())
            printed << file;
        return file;
    }

    static void expectValid(const QString& file)
    {
        // The phrase must be present, so a tool that timed out or did not start fails the test
        // too.
        const QString check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        EXPECT_TRUE(check.contains(QLatin1String("No syntax or stream encoding errors"))) << check.toStdString();
    }

    TypeStampaDoc opts;
    QStringList printed;
};

TEST_F(RegisterListTest, AmountsByVatClassAndTheirTotals)
{
    // The first three amounts are expected just as stored here; the other five come from the
    // detail rows: N 60.00 + 39.60 = 99,60, E 12,50, and NULL with the unknown X 7.00 + 3.00 =
    // 10,00. Class D fills the last two columns.
    invoice(1, QStringLiteral("2024-02-01"), 376.12, 100.00, 22.00, QStringLiteral("Bianchi S.p.A."));
    line(1, 1, 100.00, 22, "I");
    line(1, 2, 60.00, 0, "N");
    line(1, 3, 39.60, 0, "N");
    line(1, 4, 12.50, 0, "E");
    line(1, 5, 7.00, 0, nullptr);
    line(1, 6, 3.00, 0, "X");
    line(1, 7, 100.00, 10, "D");
    // No line of any other class: those show 0,00.
    invoice(2, QStringLiteral("2024-03-01"), 122.00, 100.00, 22.00, QString(), true);
    line(2, 1, 100.00, 22, "I");

    const QString file = print(outgoingInvoices());
    ASSERT_FALSE(file.isEmpty());
    expectValid(file);
    const std::vector<Word> words = wordsOf(file);
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Elenco")), (QStringList{"Elenco", "fatture", "in", "uscita"}));
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Stampa")), (QStringList{"Stampa", "del", "20/05/2024"}));
    // The tool writes this sign as "&gt;"; wordsOf has decoded it.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral(">")), (QStringList{">", "Anno", "dal", "2024", "al", "2024"}));
    // The second line of each document: its holder and its amounts.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("(C1)")),
              (QStringList{"(C1)", "Bianchi", "S.p.A.", "376,12", "100,00", "22,00", "99,60", "12,50", "10,00",
                           "100,00", "10,00"}));
    // Entered as a person, this holder prints as surname and first name, not as the "Ditta 2" that
    // is stored as well.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("(C2)")),
              (QStringList{"(C2)", "Rossi", "Anna", "122,00", "100,00", "22,00", "0,00", "0,00", "0,00", "0,00",
                           "0,00"}));
    // Column sums over both invoices, for example 376.12 + 122.00 = 498,12.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("TOTALI")),
              (QStringList{"TOTALI", "498,12", "200,00", "44,00", "99,60", "12,50", "10,00", "100,00", "10,00"}));
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Pag.")), (QStringList{"Pag.", "1", "di", "1"}));
    // The first line of a document names it, its date in the day-month form.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Conto:")),
              (QStringList{"Conto:", "001", "Numero:", "1", "Data:", "01/02/2024"}));
}

TEST_F(RegisterListTest, ARowNearTheFootMovesWholeToTheNextPage)
{
    // The day is padded to two digits, so sorting by date keeps the rows in id order and C15 comes
    // last.
    for (int id = 1; id <= 15; ++id)
        invoice(id, QStringLiteral("2024-01-%1").arg(id, 2, 10, QLatin1Char('0')), id, id, 0);

    const QString file = print(outgoingInvoices());
    ASSERT_FALSE(file.isEmpty());
    expectValid(file);
    const std::vector<Word> words = wordsOf(file);
    // Fourteen rows fill the first page; the fifteenth, its holder line and
    // its amounts stand together on the second, under the repeated heading.
    const Word* row14 = find(words, QStringLiteral("(C14)"));
    const Word* row15 = find(words, QStringLiteral("(C15)"));
    // Both pointers are read below, so the test must stop here if either word is missing.
    ASSERT_TRUE(row14 && row15);
    EXPECT_EQ(row14->page, 1);
    EXPECT_EQ(row15->page, 2);
    EXPECT_EQ(lineOf(words, 2, QStringLiteral("(C15)")),
              (QStringList{"(C15)", "Ditta", "15", "15,00", "15,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    EXPECT_GE(row14->y, 1.0);
    EXPECT_EQ(pagesWith(words, QStringLiteral("Criteri")), 2);
    EXPECT_EQ(pagesWith(words, QStringLiteral("Documento")), 2);
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Pag.")), (QStringList{"Pag.", "1", "di", "2"}));
    EXPECT_EQ(lineOf(words, 2, QStringLiteral("Pag.")), (QStringList{"Pag.", "2", "di", "2"}));
    // The totals span both pages: 1 + 2 + ... + 15 = 120. value(1) gives an empty text rather than
    // crashing if the line is missing.
    EXPECT_EQ(lineOf(words, 2, QStringLiteral("TOTALI")).value(1), QStringLiteral("120,00"));
    for (const Word& w : words)
        EXPECT_GE(w.y, 0.3) << w.text.toStdString();
}

// An amount too wide for its 2 cm cell goes on after its comma on the line
// below, right-aligned in the same column: 1.234.567,89 at 10 points is
// about 2,06 cm; 999.999,99 (about 1,77 cm) stays on one line.
TEST_F(RegisterListTest, AnAmountTooWideForItsCellWrapsAfterItsComma)
{
    invoice(1, QStringLiteral("2024-02-01"), 0, 0, 0);
    // Written as literals because invoice() would shorten 1234567.89 to 1.23457e+06.
    execute(QStringLiteral("UPDATE FATTURE SET TOT_FATT=1234567.89, IMPONIBILE_IVA=999999.99 WHERE FATT_ID=1"));

    const QString file = print(outgoingInvoices());
    ASSERT_FALSE(file.isEmpty());
    expectValid(file);
    const std::vector<Word> words = wordsOf(file);
    // The wrapped "89" lies half a centimetre lower, outside lineOf's tolerance, so it is not
    // among these words.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("(C1)")),
              (QStringList{"(C1)", "Ditta", "1", "1.234.567,", "999.999,99", "0,00", "0,00", "0,00", "0,00", "0,00",
                           "0,00"}));
    const Word* first = find(words, QStringLiteral("1.234.567,"));
    const Word* rest = find(words, QStringLiteral("89"));
    ASSERT_TRUE(first && rest);
    EXPECT_NEAR(first->y - rest->y, 0.5, 0.05) << "one line step below";
    EXPECT_GT(rest->x, first->x) << "right-aligned in the same column";
    EXPECT_LT(rest->x, 11.25);
    // The row's line runs below the amount's last line: the next row, the
    // totals, stands clear of it.
    const Word* totals = find(words, QStringLiteral("TOTALI"));
    ASSERT_TRUE(totals);
    // More than a full line step below the wrapped cents, so the totals cannot share or touch that
    // line.
    EXPECT_LT(totals->y, rest->y - 0.5);
}

TEST_F(RegisterListTest, ATotalTooWideForItsCellStandsWholeAboveTheFoot)
{
    // Fourteen rows, one of them three lines tall, end just above the foot;
    // the totals' first amount is too wide for its cell at the row size.
    for (int id = 1; id <= 14; ++id)
        invoice(id, QStringLiteral("2024-01-%1").arg(id, 2, 10, QLatin1Char('0')), 900000, 1, 0,
                id == 1 ? QStringLiteral("Una ragione sociale tanto lunga da non stare in una riga sola") : QString());

    const QString file = print(outgoingInvoices());
    ASSERT_FALSE(file.isEmpty());
    expectValid(file);
    const std::vector<Word> words = wordsOf(file);
    const Word* last = find(words, QStringLiteral("(C14)"));
    const Word* totals = find(words, QStringLiteral("TOTALI"));
    ASSERT_TRUE(last && totals);
    // Wrapped after its comma, both its lines on one page above the foot:
    // the row moves whole to the next page when its second line would not
    // stay above it.
    EXPECT_EQ(lineOf(words, totals->page, QStringLiteral("TOTALI")).value(1), QStringLiteral("12.600.000,"));
    // A bare "00" can only be the wrapped end of the total 14 × 900,000 = 12.600.000,00; amounts
    // that fit are read as one word, such as "900.000,00".
    const Word* cents = find(words, QStringLiteral("00"));
    ASSERT_TRUE(cents);
    // Checked before the heights, since y values on different pages say nothing about each other.
    EXPECT_EQ(cents->page, totals->page);
    EXPECT_NEAR(totals->y - cents->y, 0.5, 0.05);
    EXPECT_GE(cents->y, 0.3);
    for (const Word& w : words)
        EXPECT_GE(w.y, 0.3) << w.text.toStdString();
}

TEST_F(RegisterListTest, IncomingDocumentsTakeTheirAmountsFromTheirRows)
{
    // Every amount differs, so a swapped column would show. No detail rows are inserted: all eight
    // amounts must come from this row.
    execute(QStringLiteral(
        "INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE, "
        "TOT_FATT, IMPONIBILE_IVA, IMP_IVA, NON_IMPONIBILE, ESENTE, ALTRO_NON_IMP, IMP_NON_DETR, IVA_NON_DETR) VALUES "
        "(7, 'N', '001', 'A/12', '2024-04-02', 'F1', 1, 'Fornitore', 10, 1, 2, 3, 4, 5, 6, 7.005)"));
    opts.Mov = 1;
    opts.Doc = 4;
    const DocumentSelection selection{
        QStringLiteral("SELECT * FROM DOC_ENTRATA WHERE TIPO=? ORDER BY CONTO_ID, DATA_FATT, FATT_NUM"),
        {QStringLiteral("N")},
        QStringLiteral("N")};
    const QString file = print(selection);
    ASSERT_FALSE(file.isEmpty());
    const std::vector<Word> words = wordsOf(file);
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("Elenco")),
              (QStringList{"Elenco", "note", "di", "credito", "in", "entrata"}));
    // As a double, 7.005 lies just below the half cent, so rounding the binary value directly
    // would give 7,00 instead of 7,01.
    EXPECT_EQ(lineOf(words, 1, QStringLiteral("(F1)")),
              (QStringList{"(F1)", "Fornitore", "10,00", "1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,01"}))
        << "a half cent rounds up, as everywhere";
}

TEST_F(RegisterListTest, NothingSelectedPrintsNothing)
{
    // The answer is set up before printing, because the message appears during the print call.
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(print(outgoingInvoices()), QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")});
    QStringList files;
    // Looks for files inside each subfolder of the temporary folder; a subfolder left empty is
    // accepted.
    for (const QString& folder : QDir(path(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        files << QDir(path(QStringLiteral("tmp/") + folder)).entryList(QDir::Files);
    EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
}

} // namespace
