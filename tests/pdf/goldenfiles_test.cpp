// Whole files compared byte for byte with the expected files in data/, which
// make_golden.py spells out from the layout rules.
#include "pdftestsupport.h"
#include "support/testpaths.h"

#include <QRegularExpression>

namespace pdftest {
namespace {

// Each test produces a file through the writer and ends with expectGolden, which must come after
// ClosePDFFile, because the cross-reference table and trailer are part of the comparison.
class GoldenFiles : public PdfTest {
protected:
    void expectGolden(const QString& name)
    {
        ASSERT_TRUE(writer);
        // The message is evaluated only when the check fails, that is when errors has an element,
        // so front() is not called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().routine.toStdString();
        const QByteArray written = readBytes(writerPath);
        const QByteArray expected = goldenBytes(name);
        // An expected file that is absent or empty stops the comparison here, instead of showing
        // up as a difference at byte 0.
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
        // Finds the first differing byte and shows 60 bytes of each side from there. If one file
        // is merely the beginning of the other, the loop stops at the shorter length and that side
        // is shown as empty.
        if (written != expected) {
            qsizetype at = 0;
            while (at < written.size() && at < expected.size() && written[at] == expected[at])
                ++at;
            ADD_FAILURE() << name.toStdString() << " differs from byte " << at << ": written \""
                          << written.mid(at, 60).toStdString() << "\", expected \""
                          << expected.mid(at, 60).toStdString() << "\"";
        }
        // Runs even after a mismatch, so the report also tells whether the file written is at
        // least valid PDF.
        EXPECT_TRUE(passesQpdfCheck(writerPath));
    }

    // Shorthand for DrawText on the current writer. It draws into whatever stream is open, a page
    // or an object.
    void text(float x, float y, const QString& shown, const QString& font, float size, int alignment = 0,
              float angle = 0)
    {
        // DrawText gets a local variable, so tests can pass temporaries and the caller's string
        // stays as it was.
        QString textVariable = shown;
        writer->DrawText(x, y, textVariable, font, size, alignment, angle);
    }
};

// The smallest file the writer makes: only the fixed objects and the tables, with no page between
// InitPDFFile and ClosePDFFile.
TEST_F(GoldenFiles, FileWithoutPages)
{
    writer = makeWriter();
    writerPath = path(QStringLiteral("empty.pdf"));
    QString name = writerPath;
    EXPECT_EQ(writer->InitPDFFile(name), writerPath);
    writer->ClosePDFFile();
    expectGolden(QStringLiteral("empty.pdf"));
}

TEST_F(GoldenFiles, TextInTheFourArialStyles)
{
    writer = makeWriter();
    writer->Title(QStringLiteral("Listino (prova)"));
    // Coordinates below are in centimetres; y counts upwards from the bottom of the page, so 27 is
    // near the top and 5 near the foot.
    writer->ScaleMode(3);
    writer->PaperSize(0);
    writer->Margin(0);
    writer->Orientation(0);
    writerPath = path(QStringLiteral("text.pdf"));
    QString name = writerPath;
    writer->InitPDFFile(name);
    // The fonts are loaded before the page is started, since LoadFont is refused while a content
    // stream is open. Style 0 becomes Fnt1 and style 3 becomes Fnt4.
    for (int style = 0; style < 4; ++style)
        writer->LoadFont(QStringLiteral("Fnt%1").arg(style + 1), QStringLiteral("Arial"), style);
    EXPECT_EQ(writer->StartPage(), 1);
    text(2, 27, QStringLiteral("Arial normale"), QStringLiteral("Fnt1"), 10);
    text(2, 26, QStringLiteral("Arial grassetto"), QStringLiteral("Fnt2"), 12);
    // The euro sign lies outside Latin-1 and has a code of its own, 128, in the Windows alphabet.
    // Reading the text back below proves that it survives the conversion.
    text(2, 25, QStringLiteral("Prezzo: 10 €"), QStringLiteral("Fnt3"), 10);
    text(19, 24, QStringLiteral("Totale"), QStringLiteral("Fnt4"), 10, 1);
    // A line break inside the string; both halves are looked for separately in the extracted text.
    text(2, 23, QStringLiteral("Riga uno\r\nRiga due"), QStringLiteral("Fnt1"), 10);
    text(1, 5, QStringLiteral("Verticale"), QStringLiteral("Fnt1"), 10, 0, 90);
    writer->EndPage();
    writer->ClosePDFFile();
    expectGolden(QStringLiteral("text.pdf"));

    const QString shown = pdfText(writerPath);
    for (const char* expected : {"Arial normale", "Arial grassetto", "Prezzo: 10 €", "Totale", "Riga uno", "Riga due"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;
    const QString fonts = runTool(QStringLiteral("pdffonts"), {writerPath}).output;
    // The line break before Arial and the blanks after it tie the match to the regular font, since
    // Arial,Bold would not fit. The last column, no, means the font is not embedded.
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("\\nArial +TrueType +WinAnsi +no "))))
        << fonts.toStdString();
}

TEST_F(GoldenFiles, LinesShapesDashesAndColours)
{
    clsPDF& pdf = openWriter(QStringLiteral("drawing.pdf"), 0);
    pdf.StartPage();
    pdf.SetLineWidth(0.5f);
    pdf.SetColorStroke(255);
    pdf.MoveTo(100, 700);
    pdf.LineTo(300, 700, 1);
    pdf.SetDash(3, 2);
    pdf.MoveTo(100, 650);
    pdf.LineTo(300, 650, 3);
    // The dash pattern is part of the graphics state and lasts until it is changed. Without this
    // call the pattern 3, 2 set for the second line would also apply to the shapes below.
    pdf.SetDash(0, 0);
    pdf.SetColorFill(0xE0E0E0);
    pdf.Rectangle(100, 500, 200, 100, 5);
    pdf.SetColorFill(-255);
    pdf.SetColorStroke(0);
    float radius = 20;
    pdf.Rectangle(100, 300, 200, 100, 1, radius);
    pdf.DrawCircle(400, 200, 50, 4);
    pdf.Arc(200, 200, 100, 0, 100, 1, false, 0, 30, 1);
    pdf.SetLineCap(1);
    // PDF defines line caps 0 to 2, so 5 is out of range, as is the miter limit of 0.5 further
    // down, where the minimum is 1. Each is tried beside a valid value; the golden file settles
    // the outcome, and expectGolden requires that no error is reported.
    pdf.SetLineCap(5);
    pdf.SetLineJoin(2);
    pdf.SetMiterLimit(0.5f);
    pdf.SetMiterLimit(10);
    pdf.Curve(10, 10, 20, 20, 30, 10, 0);
    pdf.EndPage();
    pdf.ClosePDFFile();
    expectGolden(QStringLiteral("drawing.pdf"));
}

// One picture for each of the depths 24, 8, 4 and 1. All are loaded before the page, but only 1Img
// and 4Img are drawn, so the golden file also settles how loaded pictures that no page draws are
// written.
TEST_F(GoldenFiles, BmpPicturesOfEveryDepth)
{
    clsPDF& pdf = openWriter(QStringLiteral("images.pdf"));
    const QString data = testpaths::dataFolder(QStringLiteral("pdf")) + QStringLiteral("/");
    EXPECT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("1Img"), data + QStringLiteral("bits24.bmp"), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("2Img"), data + QStringLiteral("bits8.bmp"), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("3Img"), data + QStringLiteral("bits4.bmp"), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("4Img"), data + QStringLiteral("bits1.bmp"), 0));
    pdf.StartPage();
    pdf.DrawImg(QStringLiteral("1Img"), 1, 25, 4, 2);
    pdf.DrawImg(QStringLiteral("4Img"), 6, 25, 2, 2);
    pdf.EndPage();
    pdf.ClosePDFFile();
    expectGolden(QStringLiteral("images.pdf"));
}

TEST_F(GoldenFiles, ObjectOnEveryPageAndFooterDefinedAfterTheLastPage)
{
    clsPDF& pdf = openWriter(QStringLiteral("objects.pdf"));
    pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
    // Between StartObject and EndObject the drawing calls write into the object and not into a
    // page. Riga is not drawn by name in this test, unlike Footers below.
    pdf.StartObject(QStringLiteral("Riga"), 7);
    pdf.SetLineWidth(0.02f);
    pdf.MoveTo(1, 2);
    pdf.LineTo(20, 2, 1);
    pdf.EndObject();
    for (int page = 1; page <= 2; ++page) {
        pdf.StartPage();
        text(17, 1, QStringLiteral("pag. %1").arg(page), QStringLiteral("Fnt1"), 9);
        // Footers does not exist yet at this point. The page only refers to it by name, and the
        // reference is completed once the object is defined.
        pdf.DrawObject(QStringLiteral("Footers"));
        pdf.EndPage();
    }
    pdf.StartObject(QStringLiteral("Footers"), 0);
    // The number of pages is known only now, after the last EndPage. This is the point of defining
    // the footer late: both pages show the total of 2 although the first was written before the
    // second existed.
    text(18.2f, 1, QStringLiteral("di %1").arg(pdf.Pages()), QStringLiteral("Fnt1"), 9);
    pdf.EndObject();
    pdf.ClosePDFFile();
    expectGolden(QStringLiteral("objects.pdf"));

    const QString shown = pdfText(writerPath);
    // The page text starts at x 17 and the footer at 18.2 on the same baseline, so the extracted
    // text joins them into one line.
    EXPECT_TRUE(shown.contains(QLatin1String("pag. 1 di 2"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("pag. 2 di 2"))) << shown.toStdString();
}

} // namespace
} // namespace pdftest
