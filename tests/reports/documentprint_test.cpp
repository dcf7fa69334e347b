// Printing saved documents: the selection, the header, the line table across
// pages, the totals as printed, the kinds' own layouts, and what a failure
// leaves behind.
#include "documentfixture.h"

#include "documents/totals.h"
#include "reports/documentselection.h"
#include "reports/printconventions.h"
#include "core/amounts.h"
#include "core/documenttotals.h"
#include "core/italiannumbers.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace testprint {
namespace {

using pdfcheck::lineOf;

// Each value is the position of the kind's letter in "PBFONR", the order checked at the end of the
// selection test: kFattura is 2, and the letter there is F.
constexpr int kPreventivo = 0, kDdt = 1, kFattura = 2, kOrdine = 3, kNotaCredito = 4, kRicevuta = 5;

// Gives each line a code and a description of its own, so that a test can look for any row by
// name. The price equals the amount because quantity is 1 and there is no discount.
std::vector<Line> numberedLines(int count, double amount = 10)
{
    std::vector<Line> lines;
    // Picked by i % 3 with i starting at 1, so the first line has 10%, the second 4%, the third
    // 22%, and so on in turn.
    const char* rates[] = {"22", "10", "4"};
    for (int i = 1; i <= count; ++i)
        lines.push_back({QStringLiteral("A%1").arg(i), QStringLiteral("Riga%1").arg(i), 1, amount, 0, amount,
                         QString::fromLatin1(rates[i % 3])});
    return lines;
}

// Follows one invoice from its rows to the printed page. Its five lines cover two ordinary rates,
// a zero rate used twice with one description, and a note that has no VAT at all.
TEST_F(DocumentPrint, InvoiceShowsItsHeaderLinesAndTotalsThatAddUp)
{
    // Visible with the account in front, so the heading reads 001/12. The PDF title further down
    // carries the plain number 12.
    addAccount(QStringLiteral("001"), 2025, true, true, QStringLiteral("/"));
    const long id = addDocument(QStringLiteral("F"), 12, {{QStringLiteral("RIFERIMENTO"), quoted(QStringLiteral("Ordine 7"))},
                                                          {QStringLiteral("DESCR_PAG"), quoted(QStringLiteral("Rimessa diretta"))}});
    // The last three lines have no code, so their printed line begins with the description. The
    // note has NULL for its rate and zero amounts, and must leave the totals as they are.
    addLines(id, {{QStringLiteral("V1"), QStringLiteral("Viti"), 2, 10, 0, 20, QStringLiteral("22")},
                  {QStringLiteral("B2"), QStringLiteral("Bulloni"), 1, 5.55, 0, 5.55, QStringLiteral("10")},
                  {QString(), QStringLiteral("Trasporto"), 1, 3, 0, 3, QStringLiteral("0"), QString(), QStringLiteral("Esente art. 10")},
                  {QString(), QStringLiteral("Abbuono"), 1, -1, 0, -1, QStringLiteral("0"), QString(), QStringLiteral("Esente art. 10")},
                  {QString(), QStringLiteral("Nota"), 0, 0, 0, 0, QStringLiteral("NULL")}});
    const QString path = print(optionsFor(kFattura));
    ASSERT_FALSE(path.isEmpty());
    // Qt reports the owner's rights a second time as the rights of the current user. Those bits
    // are masked out, and what remains must be exactly read and write for the owner, with nothing
    // for group or others.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner) << "owner-only";
    EXPECT_EQ(pdfcheck::title(path), QStringLiteral("Fattura n° 12 del 15/03/2025"));
    EXPECT_EQ(pdfcheck::pageCount(path), 1);
    const auto words = pdfcheck::words(path);
    // lineOf returns the whole printed line on which the word stands, so one comparison covers the
    // text, its neighbours and their order.
    EXPECT_EQ(lineOf(words, QStringLiteral("FATTURA")), QStringLiteral("FATTURA n° 001/12"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Data:")), QStringLiteral("Data: 15/03/2025"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Ferramenta")), QStringLiteral("Ferramenta Rossi srl"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Via")), QStringLiteral("Via Roma n° 12"));
    EXPECT_EQ(lineOf(words, QStringLiteral("10100")), QStringLiteral("10100 Torino (TO)"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Part.")), QStringLiteral("Part. IVA/Cod. Fisc. 01234567890"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Riferimento:")), QStringLiteral("Riferimento: Ordine 7"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Pagamento:")), QStringLiteral("Pagamento: Rimessa diretta"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Viti")), QStringLiteral("V1 Viti 2,00 10,00 0,00 20,00 22,00"));
    // A line at zero rate prints the number of its note in the VAT column instead of a percentage.
    // Trasporto and Abbuono have the same description and therefore share note (1).
    EXPECT_EQ(lineOf(words, QStringLiteral("Trasporto")), QStringLiteral("Trasporto 1,00 3,00 0,00 3,00 (1)"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Abbuono")), QStringLiteral("Abbuono 1,00 -1,00 0,00 -1,00 (1)"));
    EXPECT_EQ(lineOf(words, QStringLiteral("(1)"), 1).count(QStringLiteral("(1)")), 1);
    EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("(1) Esente art. 10")));
    // Taxable 25,55 + VAT 4,40 + 0,56 (0,555 rounded once) + exempt 3,00 - 1,00.
    EXPECT_EQ(lineOf(words, QStringLiteral("Non")), QStringLiteral("2,00 0,00% 0,00 Non imponibile = 2,00"));
    // The breakdown at the left and the totals at the right stand at the same heights, so lineOf
    // joins them: the 10% row comes first, then the taxable total.
    EXPECT_EQ(lineOf(words, QStringLiteral("Imponibile")), QStringLiteral("5,55 10,00% 0,56 Imponibile = 25,55"));
    EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("22,00% 4,40 Iva = 4,96")));
    // Non-taxable 2,00, taxable 25,55 and VAT 4,96 make 32,51.
    EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 32,51"));
    EXPECT_EQ(lineOf(words, QStringLiteral("pag.")), QStringLiteral("pag. 1 di 1"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Lorvo")), QStringLiteral("Lorvo prova spa"));
    EXPECT_TRUE(messages().isEmpty());
}

// The window and the print take their totals from one computation: every
// figure of the window's totals is the printed one, and what is printed adds
// up.
TEST_F(DocumentPrint, PrintedTotalsAgainstTheDocumentWindow)
{
    // A case gives just amounts and VAT codes; descriptions and quantities play no part in what is
    // compared here.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> lines;   // amount, rate
    };
    // The cases aim at where rounding can part the two sides. With 1,04 at 10% and 0,52 at 20% the
    // VAT is 0,104 twice: rounded per rate it gives 0,10 + 0,10 = 0,20, while rounding the sum
    // 0,208 would give 0,21. The codes 101 and 102 stand for zero rates, so 10 and 20 count as
    // exempt.
    const Case cases[] = {
        {"no lines", {}},
        {"one rate", {{100, 22}}},
        {"four rates", {{100, 22}, {50.5, 10}, {33.33, 4}, {12.12, 5}}},
        {"zero rate and discount", {{80, 22}, {10, 0}, {-2.5, 0}, {-5, 22}}},
        {"zero-rate codes above 100", {{10, 101}, {20, 102}, {30, 22}}},
        {"half cents of two rates", {{1.04, 10}, {0.52, 20}}},
        {"half cents of amounts", {{0.005, 101}, {0.005, 102}, {10.005, 22}}},
    };
    for (const Case& c : cases) {
        documents::LineSet set;
        // Selects FATT_ID=0 to get a set that has the table's columns and starts without lines.
        // The rows added below exist for the computation and belong to no document of the test.
        set.open(QStringLiteral("SELECT * FROM DETT_FATTURE WHERE FATT_ID=0"), ModGlobali::Connessione, ado::adOpenStatic,
                 ado::adLockBatchOptimistic);
        // The same pairs go to both sides: as records for the window's computation and as plain
        // amounts for the printed one. A difference can then come just from the computing.
        std::vector<core::LineAmount> amounts;
        int nriga = 0;
        for (const auto& [amount, rate] : c.lines) {
            set.addNew();
            set.fields(QStringLiteral("NRIGA")).setValue(++nriga);
            set.fields(QStringLiteral("IMPORTO")).setValue(amount);
            set.fields(QStringLiteral("IVA")).setValue(rate);
            set.update();
            amounts.push_back({vb::Variant(amount), vb::Variant(rate)});
        }
        const documents::DocumentTotals window = documents::computeTotals(set);
        const core::DocumentTotals printed = core::documentTotals(amounts);
        // Currency values are compared exactly, without a tolerance, so a difference of one cent
        // fails. c.name tells which case it was.
        EXPECT_EQ(printed.taxable, window.taxable) << c.name;
        EXPECT_EQ(printed.exempt, window.exempt) << c.name;
        EXPECT_EQ(printed.vat, window.vat) << c.name;
        EXPECT_EQ(printed.total(), window.total()) << c.name;
        // What is printed adds up.
        vb::Currency groupVat, groupTaxable, groupExempt;
        // Adds the groups up again the way a reader of the page would: those with rate 0 go to the
        // exempt sum, the others to the taxable one. The totals must equal these sums, which holds
        // just when rounding happens in the groups and not after adding.
        for (const auto& group : printed.groups) {
            groupVat = groupVat + group.vat;
            (group.rate == 0 ? groupExempt : groupTaxable) = (group.rate == 0 ? groupExempt : groupTaxable) + group.amount;
            // A group must already be in whole cents, since that is how it is printed. Otherwise
            // the printed rows could differ from the total beneath them although the exact figures
            // agree.
            EXPECT_EQ(group.amount, core::roundToCents(group.amount)) << c.name;
            EXPECT_EQ(group.vat, core::roundToCents(group.vat)) << c.name;
        }
        EXPECT_EQ(printed.vat, groupVat) << c.name;
        EXPECT_EQ(printed.taxable, groupTaxable) << c.name;
        EXPECT_EQ(printed.exempt, groupExempt) << c.name;
        EXPECT_EQ(printed.total(), printed.taxable + printed.exempt + printed.vat) << c.name;
    }
}

// The VAT breakdown prints one row per VAT code as stored, in ascending
// order: each zero-rate code (0, or 1000 + its id) has its own row at
// 0,00%, and the non-taxable total is the sum of theirs.
TEST_F(DocumentPrint, EachZeroRateCodeHasItsOwnBreakdownRow)
{
    const long id = addDocument(QStringLiteral("F"), 1);
    // Code 1001 occurs twice, with 20 and 5, and must come out as one row of 25. Codes 0, 1001 and
    // 1002 all print as 0,00%, so it is the code and not the printed rate that keeps rows apart.
    addLines(id, {{QStringLiteral("A"), QStringLiteral("Viti"), 1, 100, 0, 100, QStringLiteral("22")},
                  {QStringLiteral("B"), QStringLiteral("Trasporto"), 1, 10, 0, 10, QStringLiteral("0"), QString(),
                   QStringLiteral("Fuori campo")},
                  {QStringLiteral("C"), QStringLiteral("Corso"), 1, 20, 0, 20, QStringLiteral("1001"), QString(),
                   QStringLiteral("Esente art. 10")},
                  {QStringLiteral("D"), QStringLiteral("Spedizione"), 1, 30, 0, 30, QStringLiteral("1002"), QString(),
                   QStringLiteral("Non imponibile art. 8")},
                  {QStringLiteral("E"), QStringLiteral("Altro corso"), 1, 5, 0, 5, QStringLiteral("1001"), QString(),
                   QStringLiteral("Esente art. 10")}});
    const QString path = print(optionsFor(kFattura));
    ASSERT_FALSE(path.isEmpty());
    // The breakdown's columns, line by line from the top of the box.
    std::map<int, QStringList, std::greater<int>> rows;
    // The limits, in cm from the foot and the left edge of the page, cut the breakdown's columns
    // out of the page. Heights rounded to a millimetre serve as keys, so words on one baseline
    // meet in one row, and the descending order of the map puts the top row first.
    for (const pdfcheck::Word& word : pdfcheck::words(path))
        if (word.bottom > 2.8 && word.bottom < 5.0 && word.right < 13.0)
            rows[int(std::lround(word.bottom * 10))] << word.text;
    QStringList breakdown;
    for (const auto& [bottom, texts] : rows)
        breakdown << texts.join(QLatin1Char(' '));
    // The order is that of the codes 0, 22, 1001 and 1002, which is why a 0,00% row stands on both
    // sides of the 22% one.
    EXPECT_EQ(breakdown, (QStringList{"10,00 0,00% 0,00", "100,00 22,00% 22,00", "25,00 0,00% 0,00", "30,00 0,00% 0,00"}));
    const auto words = pdfcheck::words(path);
    // 10 + 25 + 30 = 65 without VAT; with 100 taxable and 22 of VAT the total is 187.
    EXPECT_EQ(lineOf(words, QStringLiteral("65,00")), QStringLiteral("10,00 0,00% 0,00 Non imponibile = 65,00"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 187,00"));
}

// Tries line counts on both sides of a page break: 28 lines still leave room for the totals on the
// first page, and one more moves them to a second.
TEST_F(DocumentPrint, RowsCrossingPagesMoveWholeAndPagesCountPerDocument)
{
    struct Case {
        int lines;
        int pages;
    };
    // 35 rows fill the first page of rows; a last row at or below 5,5 cm
    // sends the totals to a page of their own.
    const Case cases[] = {{28, 1}, {29, 2}, {60, 2}, {80, 3}};
    // Documents of earlier rounds stay in the database, so each gets its own number and the print
    // is narrowed to it through Fatt_Num.
    int number = 0;
    for (const Case& c : cases) {
        const long id = addDocument(QStringLiteral("F"), ++number);
        addLines(id, numberedLines(c.lines));
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty()) << c.lines;
        // Stops here on a wrong count, because the checks below go page by page up to c.pages.
        ASSERT_EQ(pdfcheck::pageCount(path), c.pages) << c.lines;
        const auto words = pdfcheck::words(path);
        for (int page = 1; page <= c.pages; ++page) {
            EXPECT_EQ(lineOf(words, QStringLiteral("pag."), page), QStringLiteral("pag. %1 di %2").arg(page).arg(c.pages));
            // The heading of the table and that of the document must be repeated on each page,
            // once, even on a page that holds nothing but the totals.
            EXPECT_EQ(pdfcheck::find(words, QStringLiteral("Codice"), page).size(), 1u) << page;
            EXPECT_EQ(pdfcheck::find(words, QStringLiteral("FATTURA"), page).size(), 1u) << page;
        }
        // Searched over the whole file: a row lost at a page break gives 0 here, and one printed
        // on both sides of it gives 2.
        for (int row = 1; row <= c.lines; ++row)
            EXPECT_EQ(pdfcheck::find(words, QStringLiteral("Riga%1").arg(row)).size(), 1u) << c.lines << " " << row;
        // Nothing but the page number and the footer below the frame's bottom.
        for (const auto& word : words)
            if (word.bottom < 2.8) {
                // Words are either above the frame's bottom at 2,8 cm or under 2,3 cm. One found
                // in between has run through the frame.
                EXPECT_TRUE(word.bottom < 2.3) << word.text.toStdString() << " page " << word.page;
            }
        // Lines of 10,00 at 22%, 10% and 4% in turn.
        long cents = 0;
        // Counted in whole cents so that no rounding error builds up. For 28 lines: 280,00 of
        // amounts, plus nine times 2,20, ten times 1,00 and nine times 0,40 of VAT, makes 313,40.
        // The total is looked for on the last page, where the closing box stands.
        for (int row = 1; row <= c.lines; ++row)
            cents += 1000 + (row % 3 == 0 ? 220 : row % 3 == 1 ? 100 : 40);
        EXPECT_EQ(lineOf(words, QStringLiteral("Totale"), c.pages),
                  QStringLiteral("Totale = ") + core::amountText(cents / 100.0));
    }
}

// A printed row found by its description and amount, with the row under it.
struct RowAndNext {
    pdfcheck::Word description, amount, next;
};

// Each of the three words found once (the amount at least once: the totals
// may repeat it); nothing when one is missing or doubled.
std::optional<RowAndNext> findRowAndNext(const std::vector<pdfcheck::Word>& words, const QString& description,
                                         const QString& amount, const QString& next)
{
    const auto d = pdfcheck::find(words, description);
    const auto a = pdfcheck::find(words, amount);
    const auto n = pdfcheck::find(words, next);
    // Of several matches for the amount the first is taken. That works while the row comes before
    // the totals in the order of the words, or while the repeated figure stands on the row's own
    // line, as a price equal to its amount does.
    if (d.size() != 1 || a.empty() || n.size() != 1)
        return std::nullopt;
    return RowAndNext{d.front(), a.front(), n.front()};
}

// A description too long for its column has to push its own amounts and the following row down, so
// the test measures distances between baselines and not fixed places on the page.
TEST_F(DocumentPrint, LongDescriptionWrapsAndTheRowGrows)
{
    const long id = addDocument(QStringLiteral("F"), 1);
    const QString longText = QStringLiteral("Fornitura e posa in opera di materiale elettrico vario, comprensiva di "
                                            "collaudo finale, certificazione e smaltimento degli imballi");
    // The second line serves as a mark: its height shows how far down the first row reaches.
    addLines(id, {{QStringLiteral("A"), longText, 1, 100, 0, 100},
                  {QStringLiteral("B"), QStringLiteral("Dopo"), 1, 1, 0, 1}});
    const QString path = print(optionsFor(kFattura));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    const auto row = findRowAndNext(words, QStringLiteral("Fornitura"), QStringLiteral("100,00"), QStringLiteral("Dopo"));
    ASSERT_TRUE(row);
    // Heights are measured from the foot of the page, so the first word of the description has the
    // larger value. Divided by the line step of 0,4 cm, the difference is the number of extra
    // lines: 0,8 cm means two.
    const int extra = int(std::lround((row->description.bottom - row->amount.bottom) / 0.4));
    EXPECT_GE(extra, 1) << "the amounts stand on the row's last line";
    // The next row begins one line step under the amounts, neither overlapping the wrapped text
    // nor leaving a gap.
    EXPECT_NEAR(row->amount.bottom - row->next.bottom, 0.4, 0.05);
    // Every word of the description is there, within the description column.
    for (const QString& word : longText.split(QLatin1Char(' '))) {
        // Short words such as "di" and "e" occur more than once, so finding at least one is
        // enough, and the place of the first is checked.
        const auto found = pdfcheck::find(words, word);
        ASSERT_FALSE(found.empty()) << word.toStdString();
        // 10,25 cm is the rule between the description and the quantity on an invoice.
        EXPECT_LT(found.front().right, 10.25) << word.toStdString();
    }
}

// A code wider than the code column (4.5 cm) is cut into lines of at most
// 4.25 cm and makes its row taller; the other codes of the document stay
// whole, and every row's amounts stand on its last line.
TEST_F(DocumentPrint, WideCodeWrapsWithinItsColumnAndTheOthersStayWhole)
{
    const long id = addDocument(QStringLiteral("F"), 1);
    // 30 capitals and digits at 8 points: about 5.5 cm, with no place to break.
    const QString wide = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // The wide code stands between two ordinary ones, so both the row before it and the row after
    // it show whether they were disturbed.
    addLines(id, {{QStringLiteral("A1"), QStringLiteral("Prima"), 1, 7, 0, 7},
                  {wide, QStringLiteral("Seconda"), 1, 8, 0, 8},
                  {QStringLiteral("C3"), QStringLiteral("Terza"), 1, 9, 0, 9}});
    const QString path = print(optionsFor(kFattura));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    for (const char* code : {"A1", "C3"})
        EXPECT_EQ(pdfcheck::find(words, QString::fromLatin1(code)).size(), 1u) << code;
    // A search matches complete words, so the uncut code would be found here if it had been
    // printed on one line.
    EXPECT_TRUE(pdfcheck::find(words, wide).empty()) << "the wide code is cut";
    // Its pieces, top to bottom, give the code back, all left of the
    // description; the row is a line step taller for each piece after the
    // first, and its description and amounts stand on its last line.
    std::vector<pdfcheck::Word> pieces;
    // Words of one or two characters are passed over because some belong to other texts: the
    // street number 12 is also contained in the code's 0123. A piece that short would be missing
    // from the joined text below and fail the test there.
    for (const auto& word : words)
        if (word.text.size() > 2 && wide.contains(word.text))
            pieces.push_back(word);
    // Has to stop the test when it fails, because front() and the size of the list are used below.
    ASSERT_GE(pieces.size(), 2u);
    // Larger heights first, which is top to bottom on the page and the order needed to join the
    // pieces.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.bottom > b.bottom; });
    const auto row = findRowAndNext(words, QStringLiteral("Seconda"), QStringLiteral("8,00"), QStringLiteral("Terza"));
    ASSERT_TRUE(row);
    QString joined;
    for (const auto& piece : pieces) {
        joined += piece.text;
        EXPECT_LT(piece.right, row->description.left) << piece.text.toStdString();
    }
    // Equality shows that no character was lost, repeated or replaced by a hyphen where the code
    // was cut.
    EXPECT_EQ(joined, wide);
    // Goes down from the first piece by one step of 0,4 cm for each further piece: with two pieces
    // and the first at 15,0 cm, the last line is at 14,6 cm.
    const double lastLine = pieces.front().bottom - 0.4 * double(pieces.size() - 1);
    EXPECT_NEAR(row->amount.bottom, lastLine, 0.05);
    EXPECT_NEAR(row->description.bottom, lastLine, 0.05);
    EXPECT_NEAR(lastLine - row->next.bottom, 0.4, 0.05);
}

// Compares a job of one document with a job of two. The title names number and date when there is
// a single document, and just the kind when there are several.
TEST_F(DocumentPrint, DocumentsOfOneJobNumberTheirOwnPages)
{
    // No lines are added: a document without lines is still printed, and its heading is the plain
    // number because no account row exists.
    addDocument(QStringLiteral("N"), 7);
    const QString single = print(optionsFor(kNotaCredito));
    ASSERT_FALSE(single.isEmpty());
    EXPECT_EQ(pdfcheck::title(single), QStringLiteral("Nota di credito n° 7 del 15/03/2025"));
    EXPECT_EQ(lineOf(pdfcheck::words(single), QStringLiteral("NOTA")), QStringLiteral("NOTA DI CREDITO n° 7"));

    // Sixty lines take two pages, so the second invoice begins on the third page of the file,
    // where its count must start again at 1.
    const long first = addDocument(QStringLiteral("F"), 1);
    addLines(first, numberedLines(60));
    // The higher number and the later date both place this invoice second.
    addDocument(QStringLiteral("F"), 2, {{QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2025-04-01"))}});
    const QString both = print(optionsFor(kFattura));
    ASSERT_FALSE(both.isEmpty());
    EXPECT_EQ(pdfcheck::title(both), QStringLiteral("Fattura"));
    ASSERT_EQ(pdfcheck::pageCount(both), 3);
    const auto words = pdfcheck::words(both);
    EXPECT_EQ(lineOf(words, QStringLiteral("pag."), 1), QStringLiteral("pag. 1 di 2"));
    EXPECT_EQ(lineOf(words, QStringLiteral("pag."), 2), QStringLiteral("pag. 2 di 2"));
    EXPECT_EQ(lineOf(words, QStringLiteral("pag."), 3), QStringLiteral("pag. 1 di 1"));
    EXPECT_EQ(lineOf(words, QStringLiteral("FATTURA"), 3), QStringLiteral("FATTURA n° 2"));
}

// The lines of a long selection are read a run of documents at a time: each
// document must still print its own lines, also across the runs, when the
// printed order is not the order the documents were written in, and when a
// document has no line.
TEST_F(DocumentPrint, EveryDocumentOfALongSelectionPrintsItsOwnLines)
{
    // Large enough for several runs of documents. The numbers 40, 80 and 120 are left without
    // lines.
    constexpr int count = 123;
    // Written from the highest number down, so that FATT_IDs run against the printed order.
    // Matching lines by position instead of by id would give a document another one's line.
    for (int number = count; number >= 1; --number) {
        const long id = addDocument(QStringLiteral("F"), number,
                                    {{QStringLiteral("DATA_FATT"),
                                      quoted(QDate(2025, 1, 1).addDays(number).toString(Qt::ISODate))}});
        // A document without lines in the middle of the selection must not take the line of the
        // one after it, nor shift the lines that follow.
        if (number % 40 == 0)
            continue;
        Line line{QStringLiteral("C%1").arg(number), QStringLiteral("Riga della fattura %1").arg(number)};
        // The number is also the price and the amount, so a line in the wrong place differs in its
        // figures as well as in its text.
        line.amount = line.price = number;
        addLines(id, {line});
    }
    const QString path = print(optionsFor(kFattura));
    ASSERT_FALSE(path.isEmpty());
    // The page texts are separated by form feeds. One at the very end would add an empty piece, so
    // the check below asks for at least count pieces.
    const QStringList pages = pdfcheck::pageText(path).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), count);
    for (int number = 1; number <= count; ++number) {
        // The index works because each document here fits on one page and dates rise with the
        // numbers: document 1 is on page 1, document 40 on page 40.
        const QString page = pages[number - 1].simplified();
        // The blank after the number keeps "FATTURA n° 1 " from matching the heading of document
        // 12.
        EXPECT_TRUE(page.contains(QStringLiteral("FATTURA n° %1 ").arg(number))) << number;
        EXPECT_EQ(page.contains(QStringLiteral("Riga della fattura")), number % 40 != 0) << number;
        if (number % 40 != 0) {
            EXPECT_TRUE(page.contains(QStringLiteral("C%1 Riga della fattura %1 ").arg(number))) << number;
        }
    }
}

TEST_F(DocumentPrint, NothingToPrintSaysWhyAndWritesNoFile)
{
    // ELIMINATO at -1 marks the document as deleted. It fits the options in every other respect,
    // so the mark alone keeps it out.
    addDocument(QStringLiteral("F"), 1, {{QStringLiteral("ELIMINATO"), QStringLiteral("-1")}});
    // The answer is set before the print starts, since the message comes up while StampaDocumenti
    // is still running.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(print(optionsFor(kFattura)).isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")});
    EXPECT_TRUE(printFiles().isEmpty());
}

// A print that breaks off after its file was begun must leave nothing in the folder, show one
// message and open no document.
TEST_F(DocumentPrint, FailureMidLayoutRemovesTheFileAndSaysSo)
{
    const long id = addDocument(QStringLiteral("F"), 1);
    addLines(id, numberedLines(3));
    // The lines can no longer be read once the file and the first header are made.
    runSql(database, QStringLiteral("ALTER TABLE DETT_FATTURE RENAME TO RIGHE_VECCHIE"));
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(print(optionsFor(kFattura)).isEmpty());
    // Stops when the count is wrong, as front() needs a message to be there.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("Si è verificato un errore inaspettato."))) << messages().front().toStdString();
    // The listing covers hidden files too, so a half-written file under a temporary name would
    // also be noticed.
    EXPECT_TRUE(printFiles().isEmpty()) << printFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(DocumentPrint, HeaderVariants)
{
    // Three states of an account are prepared: 001 is visible with the number in front, 002 is
    // hidden, and 003 gets no row at all. In the last two the heading shows the number alone,
    // without account or separator.
    addAccount(QStringLiteral("001"), 2025, true, false, QStringLiteral("/"));
    addAccount(QStringLiteral("002"), 2025, false, true, QStringLiteral("-"));
    struct Case {
        const char* name;
        Columns columns;
        const char* anchor;
        const char* line;
    };
    // Each case changes a few columns of the default document and names a word to find and the
    // full line expected around it. The first three lines contain 1, 2 and 3 because documents are
    // numbered by their place in this list, so those cases must keep their positions. The country
    // is printed for DE and left out for the default IT.
    const Case cases[] = {
        {"number after the account", {}, "FATTURA", "FATTURA n° 1/001"},
        {"hidden account", {{"CONTO_ID", "'002'"}}, "FATTURA", "FATTURA n° 2"},
        {"account without a row for the year", {{"CONTO_ID", "'003'"}}, "FATTURA", "FATTURA n° 3"},
        {"place of issue", {{"LUOGO_EMISS", "'Torino'"}}, "lì", "Torino lì 15/03/2025"},
        {"person", {{"TIPO_ANAG", "0"}, {"COGNOME", "'Bianchi'"}, {"NOME", "'Mario'"}}, "Bianchi", "Bianchi Mario"},
        {"foreign country", {{"PAESE", "'DE'"}}, "10100", "10100 Torino (TO) - DE"},
        {"city without postcode", {{"CAP", "NULL"}, {"RAGIONE_SOCIALE", "'Senza Cap'"}}, "Senza", "Senza Cap"},
        {"missing names", {{"TIPO_ANAG", "NULL"}, {"RAGIONE_SOCIALE", "NULL"}, {"LUOGO_EMISS", "NULL"}}, "Via", "Via Roma n° 12"},
        {"both tax numbers", {{"CODICE_FISCALE", "'RSSMRA80A01L219X'"}}, "Part.", "Part. IVA/Cod. Fisc. 01234567890 - RSSMRA80A01L219X"},
    };
    int number = 0;
    for (const Case& c : cases) {
        Columns columns;
        for (auto it = c.columns.cbegin(); it != c.columns.cend(); ++it)
            columns[it.key()] = it.value();
        // Columns the case does not mention keep their defaults: the person still has a
        // RAGIONE_SOCIALE in its row, yet the line shows surname and first name.
        addDocument(QStringLiteral("F"), ++number, columns);
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        const auto words = pdfcheck::words(path);
        EXPECT_EQ(lineOf(words, QString::fromUtf8(c.anchor)), QString::fromUtf8(c.line)) << c.name;
        // Without a postcode the city line is dropped as a whole. The anchor of this case is the
        // name, so the missing city needs a check of its own.
        if (QLatin1String(c.name) == QLatin1String("city without postcode")) {
            EXPECT_TRUE(pdfcheck::find(words, QStringLiteral("Torino")).empty());
        }
    }
    // Missing values are ordinary input here: NULL names, place or postcode must not bring up a
    // message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DocumentPrint, LogoFromTheDocumentsRowOrTheDefaultReadInMemory)
{
    // Logos 1 and 2 hold the same picture of 100 x 50, logo 3 is the default with a smaller one,
    // and logo 4 has a row without a picture. DEFAULT is an SQL keyword and so stands in quotes as
    // a column name.
    runSql(database, QStringLiteral("INSERT INTO LOGHI (LOGO_ID, LOGO, \"DEFAULT\") VALUES (1, X'%1', 0), (2, X'%1', 0), "
                                    "(3, X'%2', -1), (4, NULL, 0)")
                         .arg(QString::fromLatin1(bmp(100, 50).toHex()), QString::fromLatin1(bmp(20, 20).toHex())));
    struct Case {
        const char* name;
        QString logoId;
        bool logo;
        bool text;
        int images;              // picture objects in the file
        const char* drawn;       // the picture drawn on each page
    };
    // The default is used when the document's logo has no row, as for 9. A row whose picture is
    // NULL, as for 4, gives no picture at all, and neither does logo 0. Picture and text are
    // chosen separately, so either can be printed without the other.
    const Case cases[] = {
        {"own logo on two pages", QStringLiteral("2"), true, true, 1, "/Img1 Do"},
        {"default logo for a logo without a row", QStringLiteral("9"), true, false, 1, "/Img1 Do"},
        {"the first stored logo", QStringLiteral("1"), true, true, 1, "/Img1 Do"},
        {"a logo row without a picture", QStringLiteral("4"), true, true, 0, nullptr},
        {"no logo", QStringLiteral("0"), true, true, 0, nullptr},
        {"picture not asked for", QStringLiteral("2"), false, true, 0, nullptr},
    };
    int number = 0;
    for (const Case& c : cases) {
        const long id = addDocument(QStringLiteral("F"), ++number, {{QStringLiteral("LOGO_ID"), c.logoId},
                                                                  {QStringLiteral("LOGO_TESTO"), quoted(QStringLiteral("Testo intestazione"))}});
        // Sixty lines make two pages, needed to see that the picture is stored once in the file
        // and drawn on both.
        addLines(id, numberedLines(60));
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        options.Logo = c.logo;
        options.TestoLogo = c.text;
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Counted in the raw bytes of the file, where one image object must serve however many
        // pages draw it.
        EXPECT_EQ(bytes.count("/Subtype /Image"), c.images) << c.name;
        // A null pointer marks the cases without a picture, where there is no drawing command to
        // count.
        if (c.drawn) {
            EXPECT_EQ(bytes.count(c.drawn), 2) << c.name << ": drawn on both pages";
        }
        const auto words = pdfcheck::words(path);
        EXPECT_EQ(pdfcheck::find(words, QStringLiteral("intestazione"), 1).size(), c.text ? 1u : 0u) << c.name;
    }
    // Pictures have to reach the PDF without a temporary file in the home folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("home/LogoTemp.bmp"))));
}

// A receipt shows prices to a consumer: the rows end with the amount including VAT, without a VAT
// column.
TEST_F(DocumentPrint, ReceiptPricesIncludeTheirVat)
{
    const long id = addDocument(QStringLiteral("R"), 4);
    // Amounts are stored without VAT, as for the other kinds: 18 here prints as 21,96. Code 101
    // carries no VAT, so the 5,00 stays 5,00.
    addLines(id, {{QStringLiteral("A"), QStringLiteral("Pane"), 2, 10, 10, 18, QStringLiteral("22")},
                  {QStringLiteral("B"), QStringLiteral("Libro"), 1, 5, 0, 5, QStringLiteral("101"), QString(), QStringLiteral("Esente")}});
    const QString path = print(optionsFor(kRicevuta));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    EXPECT_EQ(lineOf(words, QStringLiteral("RICEVUTA")), QStringLiteral("RICEVUTA FISCALE n° 4"));
    // 10 less 10% is 9, with 22% VAT 10,98 each.
    EXPECT_EQ(lineOf(words, QStringLiteral("Pane")), QStringLiteral("A Pane 2,00 10,98 10,00 21,96"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Libro")), QStringLiteral("B Libro 1,00 5,00 0,00 5,00"));
    // 18 + 3,96 VAT + 5 without VAT.
    EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 26,96"));
    // The taxable total belongs to the breakdown, which a receipt does not have.
    EXPECT_TRUE(pdfcheck::find(words, QStringLiteral("Imponibile")).empty());
}

// A receipt's line amount is the line's stored cent amount with its VAT, so
// that a line alone on its receipt prints its total.
TEST_F(DocumentPrint, ReceiptLineAmountsAreTheStoredAmountsWithTheirVat)
{
    // A quantity with three decimals makes quantity times price differ from the stored cent
    // amount, which is the one that must count.
    const long id = addDocument(QStringLiteral("R"), 4);
    // 24,99 x 1,005 = 25,11495, stored 25,11; its VAT at 22% 5,5242.
    addLines(id, {{QStringLiteral("A"), QStringLiteral("Pane"), 1.005, 24.99, 0, 25.11, QStringLiteral("22")}});
    const QString path = print(optionsFor(kRicevuta));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    // The last word of the line is its amount. 25,11 + 5,5242 = 30,6342 prints as 30,63, while
    // starting from the unrounded 25,11495 would give 30,64 and part the line from the total.
    EXPECT_EQ(lineOf(words, QStringLiteral("Pane")).section(QLatin1Char(' '), -1), QStringLiteral("30,63"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 30,63"));
}

// Every kind prints a quantity with the decimals it has, at least two, so
// that a customer checking the printed price times the printed quantity
// finds the printed amount; the longest quantity the line editor takes
// still lies inside its column, smaller, between the column's rules.
TEST_F(DocumentPrint, EachKindPrintsAQuantityWithItsDecimalsInsideItsColumn)
{
    // 2.253,38 x 4,444 = 10.014,02072 -> 10.014,02; less 19,51% (1.953,735302
    // -> 1.953,74): 8.060,28. With 4,44 a calculator would give 10.005,01.
    const struct {
        double quantity;
        const char* printed;
    } quantities[] = {{4.444, "4,444"}, {2, "2,00"}, {1234.5, "1.234,50"}, {0.0001, "0,0001"},
                      {99999.9999, "99.999,9999"}, {9999999999.0, "9.999.999.999,00"}};
    // The rules differ by kind because a receipt and a transport document divide the table's width
    // differently. The letter is stored with the document and the index goes into the options, so
    // the two must name the same kind.
    const struct {
        const char* tipo;
        int kind;
        float leftRule;    // the quantity column's rules, in cm
        float rightRule;
    } kinds[] = {{"F", kFattura, 10.25f, 12.5f}, {"P", kPreventivo, 10.25f, 12.5f},
                 {"R", kRicevuta, 11.75f, 13.75f}, {"B", kDdt, 17.75f, 20.0f}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.tipo);
        const long id = addDocument(QString::fromLatin1(kind.tipo), 1);
        std::vector<Line> lines;
        // Just the quantity changes from line to line; price, discount and amount are those of the
        // first one, which is the line checked in full further down.
        for (std::size_t i = 0; i < std::size(quantities); ++i)
            lines.push_back({QStringLiteral("A"), QStringLiteral("Riga%1").arg(i), quantities[i].quantity, 2253.38, 19.51,
                             8060.28, QStringLiteral("22"), QString(), QString()});
        addLines(id, lines);
        const QString path = print(optionsFor(kind.kind));
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        for (std::size_t i = 0; i < std::size(quantities); ++i) {
            const QString printed = QString::fromLatin1(quantities[i].printed);
            SCOPED_TRACE(quantities[i].printed);
            // Code and description are single words here, so the quantity is the third word of the
            // line. A description with a blank would shift it.
            const QStringList row = lineOf(words, QStringLiteral("Riga%1").arg(i)).split(QLatin1Char(' '));
            ASSERT_GE(row.size(), 3);
            EXPECT_EQ(row[2], printed);
            // Each end must keep a millimetre from the rule beside it. The longest number passes
            // just if it is printed small enough.
            for (const auto& word : pdfcheck::find(words, printed)) {
                EXPECT_GT(word.left, kind.leftRule + 0.1);
                EXPECT_LT(word.right, kind.rightRule - 0.1);
            }
        }
        // The full line is compared for the invoice alone, since other kinds print other columns
        // after the quantity.
        if (QLatin1String(kind.tipo) == QLatin1String("F")) {
            EXPECT_EQ(lineOf(words, QStringLiteral("Riga0")), QStringLiteral("A Riga0 4,444 2.253,38 19,51 8.060,28 22,00"));
        }
        // Both tables are emptied so that the next kind starts with one document again, and so
        // that its lines cannot be joined by old ones if an id is given out a second time.
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        runSql(database, QStringLiteral("DELETE FROM DETT_FATTURE"));
    }
}

TEST_F(DocumentPrint, QuotesAndOrdersCarryTheSignatureBox)
{
    // A quote with a non-deductible rate: the VAT column keeps its 22,00 and adds the note number,
    // whereas a zero rate prints the number alone.
    const long quote = addDocument(QStringLiteral("P"), 5);
    addLines(quote, {{QStringLiteral("A"), QStringLiteral("Consulenza"), 1, 100, 0, 100, QStringLiteral("22"),
                      QStringLiteral("D"), QStringLiteral("Iva indetraibile")}});
    const long order = addDocument(QStringLiteral("O"), 6, {{QStringLiteral("DESCR_CONSEGNA"), quoted(QStringLiteral("Franco magazzino"))}});
    addLines(order, {{QStringLiteral("A"), QStringLiteral("Merce"), 1, 50, 0, 50, QStringLiteral("10")}});
    // PrevTotale decides whether a quote shows its total. The signature box and the note must be
    // there in both cases.
    for (bool withTotal : {false, true}) {
        TypeStampaDoc options = optionsFor(kPreventivo);
        options.PrevTotale = withTotal;
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        EXPECT_EQ(lineOf(words, QStringLiteral("PREVENTIVO")), QStringLiteral("PREVENTIVO n° 5"));
        EXPECT_EQ(lineOf(words, QStringLiteral("Consulenza")), QStringLiteral("A Consulenza 1,00 100,00 0,00 100,00 22,00 (1)"));
        EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("(1) Iva indetraibile")));
        EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("Timbro, data e firma per accettazione")));
        EXPECT_EQ(pdfcheck::find(words, QStringLiteral("Totale")).size(), withTotal ? 1u : 0u);
        if (withTotal) {
            // 100,00 and 22% VAT, charged in full although the rate is marked non-deductible.
            EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 122,00"));
        }
    }
    const QString path = print(optionsFor(kOrdine));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    EXPECT_EQ(lineOf(words, QStringLiteral("Consegna:")), QStringLiteral("Consegna: Franco magazzino"));
    // An order has a shorter signature text, and the heading of the totals box follows it directly
    // in reading order. Its total is 50,00 + 5,00 and does not depend on PrevTotale, which is not
    // set here.
    EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("Timbro, data e firma TOTALE")));
    EXPECT_EQ(lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 55,00"));
}

TEST_F(DocumentPrint, TransportDocumentHasItsOwnHeaderAndClosingBoxes)
{
    // The document has no LUOGO_EMISS, and the place printed before the date is this one.
    ModGlobali::STM_COMUNE = QStringLiteral("Roma");
    // Three parties are on the page: the default customer, the destination from the D_ columns and
    // the carrier from the V_ columns. Each gets a name of its own, so that a mix-up shows.
    const long id = addDocument(QStringLiteral("B"), 9, {
        {QStringLiteral("D_TIPO_ANAG"), QStringLiteral("1")},
        {QStringLiteral("D_RAGIONE_SOCIALE"), quoted(QStringLiteral("Cantiere Nord"))},
        {QStringLiteral("D_CAP"), quoted(QStringLiteral("20100"))},
        {QStringLiteral("D_CITTA"), quoted(QStringLiteral("Milano"))},
        {QStringLiteral("D_CAUSALE"), quoted(QStringLiteral("Vendita"))},
        {QStringLiteral("D_MEZZO"), quoted(QStringLiteral("Vettore"))},
        {QStringLiteral("D_COLLI"), quoted(QStringLiteral("3"))},
        {QStringLiteral("D_PORTO"), quoted(QStringLiteral("Franco"))},
        {QStringLiteral("V_TIPO_ANAG"), QStringLiteral("1")},
        {QStringLiteral("V_RAGIONE_SOCIALE"), quoted(QStringLiteral("Trasporti Bianchi"))},
        {QStringLiteral("V_INDIRIZZO"), quoted(QStringLiteral("Via Po"))},
        {QStringLiteral("V_PARTITA_IVA"), quoted(QStringLiteral("09876543210"))}});
    // Price and amount are zero and must not appear: a row of this kind ends with its quantity.
    addLines(id, {{QStringLiteral("A"), QStringLiteral("Cemento"), 1234.5, 0, 0, 0}});
    const QString path = print(optionsFor(kDdt));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    EXPECT_EQ(lineOf(words, QStringLiteral("DOCUMENTO")), QStringLiteral("DOCUMENTO DI TRASPORTO n° 9"));
    EXPECT_EQ(lineOf(words, QStringLiteral("lì")), QStringLiteral("Roma lì 15/03/2025"));
    // Two boxes stand side by side, destination left and customer right. Their headings share one
    // line and so do their names, hence the joined texts here and in the next check.
    EXPECT_EQ(lineOf(words, QStringLiteral("Luogo")), QStringLiteral("Luogo di destinazione Cessionario"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Cantiere")), QStringLiteral("Cantiere Nord Ferramenta Rossi srl"));
    EXPECT_EQ(lineOf(words, QStringLiteral("(D.")), QStringLiteral("(D. P. R. 472/96)"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Causale:")), QStringLiteral("Causale: Vendita"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Cemento")), QStringLiteral("A Cemento 1.234,50"));
    // Start of transport and signature are left blank for filling in by hand, so their labels
    // follow each other with no value between.
    EXPECT_EQ(lineOf(words, QStringLiteral("Beni")), QStringLiteral("Beni viaggianti a mezzo: Vettore Inizio trasporto: Firma del conducente:"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Trasporti")), QStringLiteral("Trasporti Bianchi Via Po P.IVA 09876543210"));
    EXPECT_EQ(lineOf(words, QStringLiteral("Colli:")), QStringLiteral("Aspetto esteriore dei beni: Colli: 3 Peso: Porto: Franco"));
    EXPECT_TRUE(pdfcheck::find(words, QStringLiteral("Importo")).empty());
    EXPECT_EQ(lineOf(words, QStringLiteral("pag.")), QStringLiteral("pag. 1 di 1"));
}

TEST_F(DocumentPrint, TransportNotesStayInTheirBoxWhole)
{
    // The notes' box: right of 1,5 cm, left of the pick-up column's rule at
    // 12,75 cm, above the frame's bottom at 2,8 cm.
    const auto notesOf = [](int words) {
        // Numbered words make each one recognizable, so a lost or misplaced word can be told.
        // Twenty-five of them with their blanks come to 240 characters.
        QStringList text;
        for (int n = 1; n <= words; ++n)
            text << QStringLiteral("scarico%1").arg(n);
        return text.join(QLatin1Char(' '));
    };
    // One line, two lines, and nearly the 255 characters the window takes.
    const QString cases[] = {notesOf(3), notesOf(12), notesOf(25)};
    int number = 0;
    for (const QString& notes : cases) {
        const long id = addDocument(QStringLiteral("B"), ++number, {{QStringLiteral("D_ANNOTAZIONI"), quoted(notes)}});
        addLines(id, {{QStringLiteral("A"), QStringLiteral("Cemento"), 1, 0, 0, 0}});
        TypeStampaDoc options = optionsFor(kDdt);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        QStringList printed;
        for (const auto& word : pdfcheck::words(path)) {
            // Keeps the words of the notes in the order in which they are found on the page.
            if (!word.text.startsWith(QLatin1String("scarico")))
                continue;
            printed << word.text;
            // A millimetre of tolerance at the left; at the right and at the foot the limits are
            // the rules themselves.
            EXPECT_GT(word.left, 1.4) << word.text.toStdString();
            EXPECT_LT(word.right, 12.75) << word.text.toStdString();
            EXPECT_GT(word.bottom, 2.8) << word.text.toStdString();
        }
        // Comparing the joined text catches a word that was dropped, doubled, cut or moved at a
        // line break.
        EXPECT_EQ(printed.join(QLatin1Char(' ')).toStdString(), notes.toStdString()) << "every word, in order";
    }
}

TEST_F(DocumentPrint, TransportStartAndPickUpDatesStayInsideTheirColumn)
{
    // The column of the start and the pick-up lies between the rules at
    // 12,75 and 15,75 cm; each date is printed whole with its time.
    const long id = addDocument(QStringLiteral("B"), 1,
                                {{QStringLiteral("D_DATA_TRASPORTO"), quoted(QStringLiteral("2025-03-16 08:30:00"))},
                                 {QStringLiteral("D_DATA_RITIRO"), quoted(QStringLiteral("2025-03-28 14:30:00"))}});
    addLines(id, {{QStringLiteral("A"), QStringLiteral("Cemento"), 1, 0, 0, 0}});
    const QString path = print(optionsFor(kDdt));
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    for (const QString& expected : {QStringLiteral("16/03/2025 08:30:00"), QStringLiteral("28/03/2025 14:30:00")}) {
        // The first ten characters are the date, which is one word on the page; the time is the
        // next. Both dates differ from the document's own 15/03/2025, so the search cannot land
        // there.
        const QString date = expected.left(10);
        ASSERT_FALSE(pdfcheck::find(words, date).empty()) << date.toStdString();
        EXPECT_EQ(lineOf(words, date), expected);
        // The height of the date picks out the line it stands on. Words within 0,08 cm of it that
        // begin inside the column are then checked for crossing its right rule.
        const double baseline = pdfcheck::find(words, date).front().bottom;
        for (const auto& word : words) {
            if (std::abs(word.bottom - baseline) > 0.08 || word.left < 12.75 || word.left > 15.75)
                continue;
            EXPECT_LT(word.right, 15.75) << word.text.toStdString();
        }
    }
}

// ---------------------------------------------------------------- selection

TEST_F(DocumentPrint, SelectionMatchesWhatTheOptionsChoose)
{
    // Numbers 1 and 2 exist in both years, so a number finds the right document just together with
    // the period. The other rows differ in one thing each: holder, account, deletion mark or
    // carrier.
    addDocument(QStringLiteral("F"), 1, {{QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2024-11-30"))}, {QStringLiteral("ANNO"), QStringLiteral("2024")}});
    addDocument(QStringLiteral("F"), 2, {{QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2024-12-31 18:30:00"))}, {QStringLiteral("ANNO"), QStringLiteral("2024")}});
    addDocument(QStringLiteral("F"), 1, {{QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2025-01-02"))}});
    addDocument(QStringLiteral("F"), 2, {{QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2025-02-28"))}, {QStringLiteral("ALIAS"), quoted(QStringLiteral("BIANCHI"))}});
    addDocument(QStringLiteral("F"), 3, {{QStringLiteral("CONTO_ID"), quoted(QStringLiteral("002"))}});
    addDocument(QStringLiteral("F"), 4, {{QStringLiteral("ELIMINATO"), QStringLiteral("-1")}});
    addDocument(QStringLiteral("B"), 1, {{QStringLiteral("V_ALIAS"), quoted(QStringLiteral("VETT"))}});
    addDocument(QStringLiteral("B"), 2);
    // Incoming documents are in a table of their own, where the number is free text such as A/77.
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, DATA_FATT, ALIAS) "
                                    "VALUES ('F', 'A/77', '001', '2025-05-05', 'FORN')"));
    const auto date = [](int y, int m, int d) { return vb::DateSerial(y, m, d); };
    struct Case {
        const char* name;
        // Changes the default options, which ask for the invoices of 2025 on any account, so that
        // a case states just what differs.
        std::function<void(TypeStampaDoc&)> set;
        int count;
    };
    // With SetData 0 whole years count: a period ending on 1 January 2025 still takes in the three
    // invoices of 2025, five in all. With SetData 2 the last day runs to its end, so 31 December
    // includes a document of 18:30. The holder's code is found in lower case too, while a number
    // must match as typed: 2 is found, but 02 and 2 between blanks are not.
    const Case cases[] = {
        {"invoices of 2025", [](TypeStampaDoc&) {}, 3},
        {"years across the year end", [&](TypeStampaDoc& o) { o.Dal = date(2024, 6, 1); o.Al = date(2025, 1, 1); }, 5},
        {"November to January is one stretch", [&](TypeStampaDoc& o) { o.SetData = 1; o.Dal = date(2024, 11, 20); o.Al = date(2025, 1, 5); }, 3},
        {"a day includes its evening", [&](TypeStampaDoc& o) { o.SetData = 2; o.Dal = date(2024, 12, 31); o.Al = date(2024, 12, 31); }, 1},
        {"account", [](TypeStampaDoc& o) { o.Conto_ID = QStringLiteral("002"); }, 1},
        {"number", [](TypeStampaDoc& o) { o.Fatt_Num = QStringLiteral("2"); }, 1},
        {"number with blanks around, compared as typed", [](TypeStampaDoc& o) { o.Fatt_Num = QStringLiteral(" 2 "); }, 0},
        {"number with a leading zero", [](TypeStampaDoc& o) { o.Fatt_Num = QStringLiteral("02"); }, 0},
        {"holder", [](TypeStampaDoc& o) { o.Alias = QStringLiteral("bianchi"); }, 1},
        {"holder id with an empty code", [](TypeStampaDoc& o) { o.Ana_ID = 5; }, 0},
        {"carrier", [](TypeStampaDoc& o) { o.Doc = kDdt; o.V_Alias = QStringLiteral("VETT"); }, 1},
        {"transport documents", [](TypeStampaDoc& o) { o.Doc = kDdt; }, 2},
        {"incoming, free-text number", [](TypeStampaDoc& o) { o.Mov = 1; o.Fatt_Num = QStringLiteral("A/77"); }, 1},
        {"incoming ignores a carrier", [](TypeStampaDoc& o) { o.Mov = 1; o.V_Alias = QStringLiteral("X"); }, 1},
        {"hostile holder", [](TypeStampaDoc& o) { o.Alias = QStringLiteral("x\" OR \"1\"=\"1"); }, 0},
        {"hostile account", [](TypeStampaDoc& o) { o.Conto_ID = QStringLiteral("001' OR '1'='1"); }, 0},
        {"hostile number", [](TypeStampaDoc& o) { o.Fatt_Num = QStringLiteral("1; DELETE FROM FATTURE"); }, 0},
    };
    for (const Case& c : cases) {
        TypeStampaDoc options = optionsFor(kFattura);
        c.set(options);
        const DocumentSelection selection = ModStampaDoc::CreaStringaSelezioneDoc(options);
        // The statement and its values travel separately, so quotes or a semicolon inside a value
        // are compared as part of the text and match no document.
        EXPECT_EQ(core::queryBound(core::BoundQuery{selection.sql, selection.values}).recordCount(), c.count) << c.name;
    }
    // Six invoices and two transport documents are still there after running all the selections,
    // the one with DELETE in its number included.
    EXPECT_EQ(count(QStringLiteral("FATTURE")), 8);
    // Ties each dialog index to the letter stored in TIPO: 0 is P, 1 is B, and so on to 5, which
    // is R.
    for (int kind = 0; kind < 6; ++kind) {
        TypeStampaDoc options = optionsFor(kind);
        EXPECT_EQ(ModStampaDoc::CreaStringaSelezioneDoc(options).tipo, QString(QStringLiteral("PBFONR").at(kind)));
    }
}

TEST_F(DocumentPrint, UnknownKindSaysSo)
{
    // Index 9 lies beyond the six kinds. The print has to end with its message before a file is
    // made.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(print(optionsFor(9)).isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Che documento hai scelto?!?!")});
    EXPECT_TRUE(printFiles().isEmpty());
}

} // namespace
} // namespace testprint
