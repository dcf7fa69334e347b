// Page content: text measuring, alignment, escaping, and the operators.
#include "pdftestsupport.h"

#include "pdf/textlines.h"

namespace pdftest {
namespace {

// Fixture for tests that draw on one open page and then look at the file. page() opens the writer,
// loads Arial as Fnt1 and starts the page; finish() ends the page, closes the file, has it checked
// and hands back the operators of the page as lines. What a test draws must come between the two,
// since the content can only be read from a closed file.
class PageContent : public PdfTest {
protected:
    clsPDF& page()
    {
        clsPDF& pdf = openWriter(QStringLiteral("content.pdf"));
        // The font has to be loaded before StartPage: a font loaded while a page is open is
        // refused, and texts in it would then measure 0.
        pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
        pdf.StartPage();
        return pdf;
    }

    // The content of the open page, closing the file.
    QList<QByteArray> finish()
    {
        writer->EndPage();
        writer->ClosePDFFile();
        EXPECT_TRUE(passesQpdfCheck(writerPath));
        // The content stream is picked out by its reference to its length object, so the 9 has to
        // fit the object numbering of a file built by page(). The arc tests, which load no font,
        // look for 7 instead.
        return streamLines(readBytes(writerPath), "/Length 9 0 R");
    }
};

TEST_F(PageContent, MeasuringArial)
{
    clsPDF& pdf = openWriter(QStringLiteral("measure.pdf"), 0);
    pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
    pdf.LoadFont(QStringLiteral("Fnt2"), QStringLiteral("Arial"), 1);
    pdf.LoadFontStandard(QStringLiteral("Std1"), QStringLiteral("Helvetica"), 1);
    // In Arial "a" and "b" are 556 thousandths of an em wide and the space 278, 1390 together: at
    // size 10 that is 13.9 points. The next line finds the same font by a name in another case.
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 13.9f);
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("fnt1"), 10), 13.9f);
    EXPECT_EQ(pdf.Length(QString(), QStringLiteral("Fnt1"), 10), 0.0f);
    // A standard font measures 0, just as the name Fnt9 that was never loaded does: no error, only
    // a width that can't be used for aligning.
    EXPECT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Std1"), 10), 0.0f);
    EXPECT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt9"), 10), 0.0f);
    // At size 1000 the result is the width in thousandths of an em, so the figures below can be
    // compared with a font's width table directly.
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("\t"), QStringLiteral("Fnt1"), 1000), 272.0f);
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("\r"), QStringLiteral("Fnt2"), 1000), 311.0f);
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("€"), QStringLiteral("Fnt1"), 1000), 556.0f);

    pdf.StartPage();
    pdf.SetWordSpacing(2);
    // Word spacing is added once for the single space, 13.9 + 2 = 15.9. Character spacing, further
    // down, is added for each of the three characters, the last one too: 13.9 + 3 = 16.9. Each
    // setting is put back to 0 before the next, so that every figure shows one effect alone.
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 15.9f);
    pdf.SetWordSpacing(0);
    pdf.SetCharSpacing(1);
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 16.9f);
    EXPECT_EQ(pdf.Length(QString(), QStringLiteral("Fnt1"), 10), 0.0f);
    pdf.SetCharSpacing(0);
    pdf.SetTextHorizontalScaling(50);
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 6.95f);
    pdf.EndPage();
    pdf.StartPage();   // a new page starts from the default text state
    EXPECT_FLOAT_EQ(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 13.9f);
    pdf.ScaleMode(3);
    // Scale mode 3 measures in centimetres: 13.9 / 72 × 2.54 = 0.4904.
    EXPECT_NEAR(pdf.Length(QStringLiteral("a b"), QStringLiteral("Fnt1"), 10), 0.4904f, 1e-4);
}

TEST_F(PageContent, SymbolCodesBelowTheSpaceAreMeasured)
{
    clsPDF& pdf = openWriter(QStringLiteral("symbol.pdf"), 0);
    pdf.LoadFont(QStringLiteral("S"), QStringLiteral("Symbol"), 0);
    EXPECT_FLOAT_EQ(pdf.Length(QString(QChar(30)) + QChar(31), QStringLiteral("S"), 1000), 1200.0f);
    // 332 is not half of the 1200 the two codes above add up to, so these codes are measured by
    // widths of their own and not by one default.
    EXPECT_FLOAT_EQ(pdf.Length(QString(QChar(29)), QStringLiteral("S"), 1000), 332.0f);
}

TEST_F(PageContent, RightAndCentredAlignment)
{
    clsPDF& pdf = page();
    // A text exactly 3 cm wide: "a b" is 1.39 em, so it is set at 3 cm / 1.39 em.
    const float size = static_cast<float>(3.0 * 72.0 / 2.54 / 1.39);
    QString text = QStringLiteral("a b");
    ASSERT_NEAR(pdf.Length(text, QStringLiteral("Fnt1"), size), 3.0f, 1e-5);
    float right = 19;
    // DrawText takes x by reference and leaves in it where the text really starts: aligned right
    // (1) at 19 with 3 cm of text gives 16, centred (2) at 10.5 gives 10.5 - 1.5 = 9.
    pdf.DrawText(right, 10, text, QStringLiteral("Fnt1"), size, 1, 0);
    EXPECT_NEAR(right, 16.0f, 1e-5);
    // DrawText also rewrites the text it is given into its escaped, operator form, so the text is
    // set anew before a call that has to measure it. The left-aligned call below can do without,
    // as its x does not depend on the width.
    text = QStringLiteral("a b");
    float centre = 10.5f;
    pdf.DrawText(centre, 10, text, QStringLiteral("Fnt1"), size, 2, 0);
    EXPECT_NEAR(centre, 9.0f, 1e-5);
    float left = 4;
    pdf.DrawText(left, 10, text, QStringLiteral("Fnt1"), size, 0, 0);
    EXPECT_EQ(left, 4.0f);
    pdf.LoadFontStandard(QStringLiteral("Std1"), QStringLiteral("Helvetica"), 0);  // refused: page open
    float unmeasured = 19;
    pdf.DrawText(unmeasured, 10, text, QStringLiteral("Std1"), 10, 1, 0);
    // With a width of 0 there is nothing to subtract, so right alignment leaves x where it was.
    EXPECT_EQ(unmeasured, 19.0f);
    finish();
}

TEST_F(PageContent, TextObjectLines)
{
    clsPDF& pdf = page();
    float x = 2;
    QString text = QStringLiteral("Totale");
    pdf.DrawText(x, 27, text, QStringLiteral("Fnt1"), 10, 0, 0);
    const QList<QByteArray> lines = finish();
    // Centimetres become points: 2 / 2.54 × 72 = 56.693 and 27 / 2.54 × 72 = 765.354, with y
    // counted upwards from the bottom of the page. The leading (TL) equals the font size, so T*
    // moves down by one line of that size.
    const QList<QByteArray> expected = {"BT", "/Fnt1 10 Tf", "10 TL", "56.693 765.354 Td", "(Totale) Tj", "ET"};
    EXPECT_EQ(lines, expected);
}

TEST_F(PageContent, EscapesAndLineBreaks)
{
    // Each break closes the string, moves with T* and opens a new string, so an empty line is
    // still written as "()". A lone CR at the very end is no break and stays inside the string.
    // The last case is in Windows-1252, where € is 80 and the dash 96 in hexadecimal, while ł has
    // no code and becomes "?".
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("(a) \\ b"), "(\\(a\\) \\\\ b) Tj"},
        {QStringLiteral("uno\r\ndue\r\ntre"), "(uno) Tj T*\r (due) Tj T*\r (tre) Tj"},
        {QStringLiteral("uno\r\n\r\ntre"), "(uno) Tj T*\r () Tj T*\r (tre) Tj"},
        {QStringLiteral("fine\r\n"), "(fine) Tj T*\r () Tj"},
        {QStringLiteral("uno\ndue"), "(uno) Tj T*\r (due) Tj"},
        {QStringLiteral("uno\rdue"), "(uno) Tj T*\r (due) Tj"},
        {QStringLiteral("fine\r"), "(fine\r) Tj"},
        {QStringLiteral("Città € 5 – ł"), "(Citt\xE0 \x80 5 \x96 ?) Tj"},
    };
    for (const auto& [given, written] : cases) {
        SCOPED_TRACE(given.toStdString());
        clsPDF& pdf = page();
        float x = 1;
        QString text = given;
        pdf.DrawText(x, 1, text, QStringLiteral("Fnt1"), 10, 0, 0);
        writer->EndPage();
        writer->ClosePDFFile();
        const QByteArray file = readBytes(writerPath);
        // Anchoring the text between a line end and ET proves that nothing else was written around
        // it, which a search for the text alone would not.
        EXPECT_TRUE(file.contains("\r\n" + written + "\r\nET\r\n")) << file.mid(file.indexOf("Td"), 60).toStdString();
        EXPECT_TRUE(passesQpdfCheck(writerPath));
    }
}

// The lines of a text as the writer draws them are the lines every layout
// counts: one reading of CR LF, CR and LF for both.
TEST(TextLines, EveryBreakTheWriterDrawsIsALine)
{
    // CR LF is one break, but LF CR is two and leaves an empty line between them.
    const std::pair<QString, QStringList> cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("una"), {QStringLiteral("una")}},
        {QStringLiteral("uno\r\ndue"), {QStringLiteral("uno"), QStringLiteral("due")}},
        {QStringLiteral("uno\ndue\ntre"), {QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}},
        {QStringLiteral("uno\rdue"), {QStringLiteral("uno"), QStringLiteral("due")}},
        {QStringLiteral("uno\n\rdue"), {QStringLiteral("uno"), QString(), QStringLiteral("due")}},
        {QStringLiteral("uno\r\n\r\ndue"), {QStringLiteral("uno"), QString(), QStringLiteral("due")}},
        {QStringLiteral("fine\n"), {QStringLiteral("fine"), QString()}},
        {QStringLiteral("fine\r\n"), {QStringLiteral("fine"), QString()}},
        {QStringLiteral("fine\r"), {QStringLiteral("fine\r")}},   // shown as a character, no line of its own
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text.toStdString());
        QStringList found;
        for (const QStringView line : pdf::textLines(text))
            found << line.toString();
        EXPECT_EQ(found, lines);
        EXPECT_EQ(pdf::lineCount(text), lines.size());
    }
}

TEST_F(PageContent, TheWriterMovesOnceForEveryLineItCounts)
{
    const QString texts[] = {QStringLiteral("a\nb\r\nc\rd"), QStringLiteral("\n\n"), QStringLiteral("x\r"),
                             QStringLiteral("x\r\r\ny")};
    clsPDF& pdf = page();
    for (const QString& given : texts) {
        float x = 1;
        QString text = given;
        pdf.DrawText(x, 1, text, QStringLiteral("Fnt1"), 10, 0, 0);
        // The moves are counted in the rewritten text, the lines in the untouched original:
        // "a\nb\r\nc\rd" has 4 lines and so 3 moves.
        EXPECT_EQ(text.count(QLatin1String("T*")), pdf::lineCount(given) - 1) << given.toStdString();
    }
    finish();
}

TEST_F(PageContent, ThreeLinesShowTwoMovesAndAllTheirText)
{
    clsPDF& pdf = page();
    float x = 2;
    QString text = QStringLiteral("Prima riga\r\nSeconda (riga)\nTerza \\ riga");
    pdf.DrawText(x, 20, text, QStringLiteral("Fnt1"), 10, 0, 0);
    EXPECT_EQ(text.count(QLatin1String("T*")), 2);
    finish();
    const QString shown = pdfText(writerPath);
    for (const char* line : {"Prima riga", "Seconda (riga)", "Terza \\ riga"})
        EXPECT_TRUE(shown.contains(QLatin1String(line))) << shown.toStdString();
}

TEST_F(PageContent, OperatorsAndTheirRanges)
{
    clsPDF& pdf = page();
    pdf.SetColorFill(0xE0E0E0);
    pdf.SetColorFill(0);
    pdf.SetColorFill(-255);
    pdf.SetColorFill(255);
    pdf.SetColorStroke(-1000);
    pdf.SetDash(0, 0.1f);
    pdf.SetTextRenderingMode(2);
    pdf.SetTextRenderingMode(3);
    pdf.SetLineJoin(-1);
    pdf.SetMiterLimit(1);
    // The flags are bits: 1 strokes, 2 closes, 4 fills. Hence 3 gives h and S, 5 gives B and 7
    // gives b; 6 gives a plain f, since filling closes the path by itself. The 8 in 15 changes
    // nothing.
    for (int flags : {0, 1, 2, 3, 4, 5, 6, 7, 15})
        pdf.LineTo(1, 1, flags);
    float radius = 3;
    pdf.Rectangle(0, 0, 8, 4, 0, radius);
    // The radius is passed by reference and cut to half the shorter side, 4 / 2 = 2.
    EXPECT_EQ(radius, 2.0f);
    float x = 0;
    QString text = QStringLiteral("v");
    pdf.DrawText(x, 0, text, QStringLiteral("Fnt1"), 10, 0, 90);
    const QList<QByteArray> lines = finish();
    // A colour holds red in its lowest byte, so 255 is pure red, and E0 is 224 / 255 = 0.878. A
    // negative value is a grey, -255 giving 1, and -1000 is held at 1 too. Rendering mode 3 and
    // line join -1 are out of range and write nothing, which is why no line stands for them here.
    const QList<QByteArray> expected = {
        "0.878 0.878 0.878 rg", "0 g", "1 g", "1 0 0 rg", "1 G", "[0 2.835] 0 d", "2 Tr", "1 M",
        "28.346 28.346 l",
        "28.346 28.346 l", "S",
        "28.346 28.346 l", "h",
        "28.346 28.346 l", "h", "S",
        "28.346 28.346 l", "f",
        "28.346 28.346 l", "B",
        "28.346 28.346 l", "f",
        "28.346 28.346 l", "b",
        "28.346 28.346 l", "b",
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // A turned text is placed by a matrix instead of Td: cosine 0 and sine 1 for 90 degrees.
    EXPECT_TRUE(lines.contains("0 1 -1 0 0 0 Tm"));
}

TEST_F(PageContent, ArcStopsAtTheLastStepNotBeyondTheEnd)
{
    clsPDF& pdf = openWriter(QStringLiteral("arc.pdf"), 0);
    pdf.StartPage();
    // Steps of 30 from 0 towards 100 give points at 0, 30, 60 and 90; 120 would pass the end, and
    // no point is added at 100 itself.
    pdf.Arc(0, 0, 100, 0, 100, 1, false, 0, 30, 0);
    // At 90 degrees the flattened ellipse (ratio 0.5) has its point at (0, 50), which the turn by
    // 90 takes to (-50, 0). The negative step runs down through 45 to 0, then the pie returns to
    // its centre.
    pdf.Arc(0, 0, 100, 90, 0, 0.5f, true, 90, -45, 4);   // a filled pie, turned by 90 degrees
    pdf.Arc(0, 0, 100, 0, 90, 1, false, 0, 0, 1);        // refused: would never end
    writer->EndPage();
    writer->ClosePDFFile();
    EXPECT_TRUE(passesQpdfCheck(writerPath));
    const QList<QByteArray> lines = streamLines(readBytes(writerPath), "/Length 7 0 R");
    const QList<QByteArray> expected = {"n", "0 0 m", "100 0 m", "100 0 l", "86.603 50 l", "50 86.603 l", "0 100 l",
                                        "n", "0 0 m", "-50 0 l", "-35.355 70.711 l", "0 100 l", "0 0 l", "f"};
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].routine, QStringLiteral("clsPDF_Arc"));
}

// From 2^24 degrees on a float angle no longer changes by one degree: the
// arc still ends after its whole steps, and a range no counter can reach
// is refused.
TEST_F(PageContent, ArcOnHugeAnglesEndsAfterItsSteps)
{
    clsPDF& pdf = openWriter(QStringLiteral("arc-huge.pdf"), 0);
    pdf.StartPage();
    constexpr float Huge = 16777216.0f;   // 2^24
    // Adding 1 to 2^24 in a float gives 2^24 again, so an angle that is stepped forward would
    // never arrive. Four whole steps make five points, the five lines counted below.
    pdf.Arc(0, 0, 100, Huge, Huge + 4, 1, false, 0, 1, 0);
    pdf.Arc(0, 0, 100, 0, 1e30f, 1, false, 0, 1, 0);   // refused
    writer->EndPage();
    writer->ClosePDFFile();
    const QList<QByteArray> lines = streamLines(readBytes(writerPath), "/Length 7 0 R");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QByteArray& line) { return line.endsWith(" l"); }), 5);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].routine, QStringLiteral("clsPDF_Arc"));
    EXPECT_EQ(errors[0].number, vb::ErrNo::Overflow);
}

// The fonts are not embedded and show only their code page: a text drawn
// with characters outside it shows "?" for each, and the writer tells which
// texts and which characters, each once, for its caller to tell the user.
TEST_F(PageContent, TextsWithCharactersOutsideTheCodePageAreToldWithThoseCharacters)
{
    struct Case {
        const char* drawn;       // UTF-8
        const char* told;        // the text as told, "" for none
        const char* characters;
    };
    // The literal with the emoji is split before "b" because b is a hexadecimal digit and would be
    // read as part of the escape \x80.
    const Case cases[] = {
        {"Ionescu \xC8\x98tefan", "Ionescu \xC8\x98tefan", "\xC8\x98"},              // Ș
        {"\xC5\x81ukasz W\xC3\xB3jcik", "\xC5\x81ukasz W\xC3\xB3jcik", "\xC5\x81"},  // Ł; ó is printed
        {"\xD0\x96\xD1\x83\xD0\xBA \xD0\x96\xD1\x83\xD0\xBA", "\xD0\x96\xD1\x83\xD0\xBA \xD0\x96\xD1\x83\xD0\xBA",
         "\xD0\x96\xD1\x83\xD0\xBA"},                                                  // Жук twice, each letter once
        {"Caf\xC3\xA9 \xE2\x82\xAC 5? (s\xC3\xAC)", "", ""},                          // all in the code page, "?" too
        {"a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80" "b", "\xF0\x9F\x98\x80"},        // one character, whole
        {"Ionescu\r\n\xC8\x98tefan", "Ionescu \xC8\x98tefan", "\xC8\x98"},            // wrapped: told as one line
        {"\xC2\x81", "\xC2\x81", "\xC2\x81"},                                          // no character at 129
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        clsPDF& pdf = openWriter(QStringLiteral("replaced%1.pdf").arg(++file));
        pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
        pdf.StartPage();
        for (int times = 0; times < 2; ++times) {
            float x = 10;
            // The text is built afresh for each draw, since DrawText rewrites it and the second
            // draw would otherwise be of a different text.
            QString text = QString::fromUtf8(c.drawn);
            pdf.DrawText(x, 10, text, QStringLiteral("Fnt1"), 10, 0, 0);
        }
        const std::vector<ReplacedText>& told = pdf.ReplacedTexts();
        if (*c.told == '\0') {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1U) << "a text drawn twice is told once";
            EXPECT_EQ(told[0].text, QString::fromUtf8(c.told));
            EXPECT_EQ(told[0].characters, QString::fromUtf8(c.characters));
        }
        pdf.EndPage();
        pdf.ClosePDFFile();
        // The list told above belongs to the writer, so it is read before this point, and the next
        // case starts with a new writer whose list is empty.
        writer.reset();
    }
}

} // namespace
} // namespace pdftest
