// Reusable drawn objects: their lengths and on which pages they are drawn by themselves.
#include "pdftestsupport.h"

namespace pdftest {
namespace {

using ReusableObjects = PdfTest;

// A and B are defined before the first page. B carries flags 7 and is expected as the last drawn
// line of each page, which leaves the first line to show whether A was drawn.
TEST_F(ReusableObjects, DrawnAtTheStartOfThePagesTheirFlagsSelect)
{
    // One mark per page, x where A is drawn. Bit 2 selects pages 2 and 4, bit 4 pages 1 and 3. In
    // 12 and 14 bit 8 takes page 1 away: 12 is 8 + 4, so of pages 1 and 3 the third is left. With
    // all four bits set, 15 draws on page 1 again.
    const std::pair<int, QByteArray> cases[] = {
        {0, "...."}, {1, "...."}, {2, ".x.x"}, {4, "x.x."}, {6, "xxxx"},
        {7, "xxxx"}, {12, "..x."}, {13, "..x."}, {14, ".xxx"}, {15, "xxxx"},
    };
    for (const auto& [flags, drawn] : cases) {
        SCOPED_TRACE(flags);
        clsPDF& pdf = openWriter(QStringLiteral("flags.pdf"));
        pdf.StartObject(QStringLiteral("A"), flags);
        pdf.EndObject();
        pdf.StartObject(QStringLiteral("B"), 7);
        pdf.EndObject();
        for (int page = 0; page < 4; ++page) {
            pdf.StartPage();
            pdf.EndPage();
        }
        pdf.StartObject(QStringLiteral("Late"), 7);   // after the last page: never drawn by itself
        pdf.EndObject();
        pdf.ClosePDFFile();
        const QByteArray file = readBytes(writerPath);
        QByteArray seen;
        for (int page = 0; page < 4; ++page) {
            // The references to the lengths of the page contents lie three object numbers apart:
            // 11, 14, 17 and 20.
            const QList<QByteArray> lines = streamLines(file, "/Length " + QByteArray::number(11 + 3 * page) + " 0 R >>");
            seen += lines.value(0) == "/A Do" ? 'x' : '.';
            EXPECT_EQ(lines.last(), "/B Do");
            EXPECT_FALSE(lines.contains("/Late Do"));
        }
        EXPECT_EQ(seen, drawn);
        EXPECT_TRUE(passesQpdfCheck(writerPath));
    }
}

TEST_F(ReusableObjects, LengthCountsTheContentLines)
{
    clsPDF& pdf = openWriter(QStringLiteral("length.pdf"), 0);
    // The margin must be set before the scale changes: the box expected below is inset by 1 in its
    // own units, 594.2 being 595.2 - 1, and not by a centimetre.
    pdf.Margin(1);
    pdf.ScaleMode(3);
    pdf.StartObject(QStringLiteral("Vuoto"), 0);
    pdf.EndObject();
    pdf.StartObject(QStringLiteral("Riga"), 0);
    pdf.DrawObject(QStringLiteral("Questo nome ha trentaquattro lettere"));   // "/", 36, " Do": a 40-character line
    pdf.EndObject();
    pdf.ClosePDFFile();
    const QByteArray file = readBytes(writerPath);
    EXPECT_TRUE(file.contains("/Name /Vuoto\r/BBox [1 1 594.2 841]\r/Matrix [1 0 0 1 0 0]\r/Length 6 0 R >>\rstream\r\nendstream\r\nendobj\r\n6 0 obj\r\n0\r\n"));
    // The 40 characters of the line and its CR LF make 42. The empty object above has length 0.
    EXPECT_TRUE(file.contains("8 0 obj\r\n42\r\n"));
    EXPECT_TRUE(file.contains("/XObject <<\r\r/Vuoto 5 0 R \r/Riga 7 0 R \r>>"));
}

} // namespace
} // namespace pdftest
