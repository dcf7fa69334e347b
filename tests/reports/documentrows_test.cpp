// The rows of a printed document read back word by word: a description typed
// on several lines takes the height of its lines whatever line break it
// holds, a row moves whole to the next page or, taller than a page,
// continues there, and the VAT breakdown stays in its box; nothing is drawn
// below the table's frame, over the page number and the footer.
#include "documentfixture.h"

#include "core/italiannumbers.h"

#include <algorithm>
#include <set>

namespace testprint {
namespace {

using pdfcheck::Word;

constexpr int kPreventivo = 0, kDdt = 1, kFattura = 2, kOrdine = 3, kNotaCredito = 4, kRicevuta = 5;

// The frame's bottom: only the page number and the footer lines stand below it.
constexpr double kFrameBottom = 2.8;

// A line of code and description at 22%: quantity, unit price, amount.
Line row(const QString& code, const QString& description, double quantity, double price)
{
    Line line;
    line.code = code;
    line.description = description;
    line.quantity = quantity;
    line.price = price;
    line.amount = quantity * price;
    return line;
}

std::vector<Line> plainRows(int count)
{
    std::vector<Line> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(row(QStringLiteral("A%1").arg(i), QStringLiteral("Riga%1").arg(i), 1, 10));
    return lines;
}

// The words standing below the frame that are neither on the line of
// "pag. n di N" nor of the footer ("Lorvo prova spa"), one text each.
QStringList wordsBelowTheFrame(const std::vector<Word>& words)
{
    QStringList found;
    for (const Word& word : words) {
        if (word.bottom >= kFrameBottom - 0.02)
            continue;
        if (word.text == QLatin1String("Lorvo") || word.text == QLatin1String("prova") || word.text == QLatin1String("spa"))
            continue;
        const auto number = pdfcheck::find(words, QStringLiteral("pag."), word.page);
        if (!number.empty() && std::abs(number.front().bottom - word.bottom) < 0.05 && word.left > 17.0)
            continue;
        found << QStringLiteral("%1 at %2 on page %3").arg(word.text).arg(word.bottom, 0, 'f', 2).arg(word.page);
    }
    return found;
}

// The one word of that text, or a word on page 0 when it is missing or
// printed more than once.
Word only(const std::vector<Word>& words, const QString& text)
{
    const auto found = pdfcheck::find(words, text);
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    return found.size() == 1 ? found.front() : Word{};
}

// texts, one a printed line, follow each other down the pages: each one on
// the same page below the one before, or at the top of the next page.
// Lines of one row stand at least a font's line apart; a row's first line
// stands wholly below the last line of the row above (rowStarts holds the
// positions in texts where a row begins).
void expectInOrderDownThePages(const std::vector<Word>& words, const QStringList& texts, const std::set<int>& rowStarts)
{
    for (int i = 1; i < texts.size(); ++i) {
        const Word before = only(words, texts[i - 1]);
        const Word after = only(words, texts[i]);
        if (after.page == before.page + 1)
            continue;
        ASSERT_EQ(after.page, before.page) << texts[i].toStdString();
        if (rowStarts.count(i)) {
            EXPECT_LE(after.top, before.bottom + 0.01)
                << texts[i].toStdString() << " overlaps " << texts[i - 1].toStdString();
        } else {
            EXPECT_LT(after.bottom, before.bottom - 0.25) << texts[i].toStdString() << " after "
                                                          << texts[i - 1].toStdString();
        }
    }
}

// The document of plainRows(plain), then a row typed on the lines given,
// then the row "Dopo": every printed line in its place down the pages.
void expectPlainRowsThenTypedThenDopo(const std::vector<Word>& words, int plain, const QStringList& typed)
{
    QStringList order;
    std::set<int> rowStarts;
    for (int row = 1; row <= plain; ++row) {
        rowStarts.insert(int(order.size()));
        order << QStringLiteral("Riga%1").arg(row);
    }
    rowStarts.insert(int(order.size()));
    order << typed;
    rowStarts.insert(int(order.size()));
    order << QStringLiteral("Dopo");
    expectInOrderDownThePages(words, order, rowStarts);
}

// A description typed on several lines: the line editor stores LF, older
// rows CR LF, and a lone CR breaks the writer's line too. The row is as tall
// as its lines whatever the break, and the next row starts below them.
TEST_F(DocumentPrint, ADescriptionTypedOnSeveralLinesTakesItsLinesHeight)
{
    const char* breaks[] = {"\n", "\r\n", "\r"};
    std::vector<double> firstLayout;
    int number = 0;
    for (const char* lineBreak : breaks) {
        SCOPED_TRACE(QString::fromLatin1(lineBreak).toUtf8().toHex().toStdString());
        const long id = addDocument(QStringLiteral("F"), ++number);
        const QString description = QStringLiteral("Prima riga%1Seconda riga%1Terza riga").arg(QLatin1String(lineBreak));
        addLines(id, {row(QStringLiteral("A"), description, 3, 7.77), row(QStringLiteral("B"), QStringLiteral("Dopo"), 1, 5)});
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        const Word first = only(words, QStringLiteral("Prima"));
        const Word second = only(words, QStringLiteral("Seconda"));
        const Word third = only(words, QStringLiteral("Terza"));
        const Word next = only(words, QStringLiteral("Dopo"));
        const Word quantity = only(words, QStringLiteral("3,00"));
        EXPECT_LT(second.bottom, first.bottom - 0.25);
        EXPECT_LT(third.bottom, second.bottom - 0.25);
        // Three lines: the numbers on the row's last line, 0,8 below its
        // first, the next row a step below them and below the third line.
        EXPECT_NEAR(first.bottom - quantity.bottom, 0.8, 0.05);
        EXPECT_NEAR(quantity.bottom - next.bottom, 0.4, 0.05);
        EXPECT_LE(next.top, third.bottom + 0.01) << "the next row is printed over the description";
        EXPECT_TRUE(wordsBelowTheFrame(words).isEmpty()) << wordsBelowTheFrame(words).join(QStringLiteral(", ")).toStdString();
        const std::vector<double> layout{first.bottom, second.bottom, third.bottom, quantity.bottom, next.bottom};
        if (firstLayout.empty())
            firstLayout = layout;
        for (std::size_t i = 0; i < layout.size(); ++i)
            EXPECT_NEAR(layout[i], firstLayout[i], 0.001) << "the same layout whatever the line break, word " << i;
    }
}

// Twelve typed lines after rows that fill most of a page: wherever the row
// falls near the foot, it moves whole to the next page, and nothing runs
// over the frame's bottom or the footer.
TEST_F(DocumentPrint, ATallRowNearTheFootMovesWholeToTheNextPage)
{
    QStringList typed;
    for (int i = 1; i <= 12; ++i)
        typed << QStringLiteral("Linea%1").arg(i);
    int number = 0;
    bool movedOnce = false;
    for (int before = 26; before <= 36; ++before) {
        SCOPED_TRACE(before);
        const long id = addDocument(QStringLiteral("F"), ++number);
        std::vector<Line> lines = plainRows(before);
        lines.push_back(row(QStringLiteral("T"), typed.join(QLatin1Char('\n')), 7, 3));
        lines.push_back(row(QStringLiteral("Z"), QStringLiteral("Dopo"), 1, 5));
        addLines(id, lines);
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        EXPECT_TRUE(wordsBelowTheFrame(words).isEmpty()) << wordsBelowTheFrame(words).join(QStringLiteral(", ")).toStdString();
        expectPlainRowsThenTypedThenDopo(words, before, typed);
        const int page = only(words, QStringLiteral("Linea1")).page;
        for (const QString& line : typed)
            EXPECT_EQ(only(words, line).page, page) << line.toStdString() << ": the row moves whole";
        EXPECT_EQ(only(words, QStringLiteral("7,00")).page, page);
        movedOnce = movedOnce || page > only(words, QStringLiteral("Riga%1").arg(before)).page;
    }
    EXPECT_TRUE(movedOnce) << "some of the rows before fill the first page";
}

// A 254-character description of short lines is taller than a page: in
// every layout it continues on the next pages, in order, none of it below
// the frame's bottom, the row's numbers on its last line and the next row
// below them.
TEST_F(DocumentPrint, ARowTallerThanAPageContinuesOnTheNextPages)
{
    QStringList typed;
    for (int i = 1; i <= 63; ++i)
        typed << QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0'));
    typed << QStringLiteral("ZZ");
    const QString description = typed.join(QLatin1Char('\n'));
    ASSERT_EQ(description.size(), 254);
    struct Case {
        int kind;
        const char* tipo;
    };
    const Case cases[] = {{kFattura, "F"}, {kNotaCredito, "N"}, {kRicevuta, "R"}, {kPreventivo, "P"}, {kOrdine, "O"}, {kDdt, "B"}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        const long id = addDocument(QString::fromLatin1(c.tipo), ++number);
        std::vector<Line> lines = plainRows(20);
        lines.push_back(row(QStringLiteral("T"), description, 7, 3));
        lines.push_back(row(QStringLiteral("Z"), QStringLiteral("Dopo"), 1, 5));
        addLines(id, lines);
        TypeStampaDoc options = optionsFor(c.kind);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        EXPECT_TRUE(wordsBelowTheFrame(words).isEmpty()) << wordsBelowTheFrame(words).join(QStringLiteral(", ")).toStdString();
        for (const Word& word : words)
            EXPECT_GE(word.bottom, 0.5) << word.text.toStdString() << " page " << word.page;
        expectPlainRowsThenTypedThenDopo(words, 20, typed);
        const Word last = only(words, QStringLiteral("ZZ"));
        EXPECT_GT(last.page, only(words, QStringLiteral("x01")).page) << "the row continues on the next page";
        const Word quantity = only(words, QStringLiteral("7,00"));
        EXPECT_EQ(quantity.page, last.page);
        EXPECT_LE(quantity.bottom, last.bottom + 0.01) << "the numbers stand on the row's last line";
        const Word next = only(words, QStringLiteral("Dopo"));
        if (next.page == quantity.page) {
            EXPECT_LE(next.top, quantity.bottom + 0.01);
        }
        // Every page keeps its header and its number.
        const int pages = pdfcheck::pageCount(path);
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(lineOf(words, QStringLiteral("pag."), page), QStringLiteral("pag. %1 di %2").arg(page).arg(pages));
    }
}

// Lines written by another program can hold any number of rates: the VAT
// breakdown keeps every group inside its box, under its headings and above
// the box's bottom, each on a line of its own, with the table's rows above
// the box and nothing over the page number.
TEST_F(DocumentPrint, TheVatBreakdownStaysInsideItsBoxWhateverItsGroups)
{
    struct Case {
        std::vector<int> rates;
    };
    std::vector<int> many;
    for (int rate = 1; rate <= 44; ++rate)
        many.push_back(rate);
    many.push_back(0);
    const Case cases[] = {{{4, 5, 10, 20, 21, 22}}, {{4, 5, 10, 20, 21, 22, 0}}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}}, {many}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rates.size());
        const long id = addDocument(QStringLiteral("F"), ++number);
        std::vector<Line> lines;
        for (std::size_t i = 0; i < c.rates.size(); ++i)
        {
            Line line = row(QStringLiteral("A%1").arg(i + 1), QStringLiteral("Riga%1").arg(i + 1), 1, 100);
            line.rate = QString::number(c.rates[i]);
            if (c.rates[i] == 0)
                line.rateDescription = QStringLiteral("Esente art. 10");
            lines.push_back(line);
        }
        addLines(id, lines);
        TypeStampaDoc options = optionsFor(kFattura);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        EXPECT_TRUE(wordsBelowTheFrame(words).isEmpty()) << wordsBelowTheFrame(words).join(QStringLiteral(", ")).toStdString();
        const Word heading = only(words, QStringLiteral("Importi"));
        // The groups in ascending rates, the zero-rate group first.
        std::vector<int> rates = c.rates;
        std::sort(rates.begin(), rates.end());
        Word above = heading;
        for (int rate : rates) {
            const QString text = core::amountText(double(rate)) + QLatin1Char('%');
            const auto found = pdfcheck::find(words, text, heading.page);
            ASSERT_EQ(found.size(), 1u) << text.toStdString();
            const Word& group = found.front();
            EXPECT_GT(group.bottom, kFrameBottom) << text.toStdString() << " runs out of the box";
            EXPECT_LE(group.top, above.bottom + 0.01) << text.toStdString() << " overlaps " << above.text.toStdString();
            above = group;
        }
        // The rows of the table end above the box.
        for (std::size_t i = 1; i <= c.rates.size(); ++i) {
            const Word printed = only(words, QStringLiteral("Riga%1").arg(i));
            if (printed.page == heading.page) {
                EXPECT_GT(printed.bottom, heading.top) << printed.text.toStdString();
            }
        }
    }
}

// Transport notes typed on several lines stay in their box: a few lines
// whole, printed smaller as needed; more lines than the box holds at the
// smallest size are cut to them, with a mark.
TEST_F(DocumentPrint, TransportNotesTypedOnManyLinesStayInTheirBox)
{
    struct Case {
        int lines;
        bool whole;
    };
    const Case cases[] = {{3, true}, {30, false}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        QStringList typed;
        for (int i = 1; i <= c.lines; ++i)
            typed << QStringLiteral("nota%1").arg(i);
        const long id = addDocument(QStringLiteral("B"), ++number,
                                    {{QStringLiteral("D_ANNOTAZIONI"), quoted(typed.join(QLatin1Char('\n')))}});
        addLines(id, {row(QStringLiteral("A"), QStringLiteral("Cemento"), 1, 0)});
        TypeStampaDoc options = optionsFor(kDdt);
        options.Fatt_Num = QString::number(number);
        const QString path = print(options);
        ASSERT_FALSE(path.isEmpty());
        const auto words = pdfcheck::words(path);
        EXPECT_TRUE(wordsBelowTheFrame(words).isEmpty()) << wordsBelowTheFrame(words).join(QStringLiteral(", ")).toStdString();
        QStringList printed;
        for (const Word& word : words) {
            if (word.text.startsWith(QLatin1String("nota"))) {
                printed << word.text;
                EXPECT_GT(word.bottom, kFrameBottom) << word.text.toStdString();
            }
        }
        if (c.whole) {
            EXPECT_EQ(printed, typed);
        } else {
            ASSERT_FALSE(printed.isEmpty());
            EXPECT_TRUE(printed.last().endsWith(QChar(0x2026))) << printed.last().toStdString();
            EXPECT_EQ(printed.mid(0, printed.size() - 1), typed.mid(0, printed.size() - 1));
        }
    }
}

} // namespace
} // namespace testprint
