// The file as a whole: numbering, page tree, cross-reference table, names,
// and what happens when the writer is used out of order.
#include "pdftestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pdftest {
namespace {

using DocumentFile = PdfTest;

// Every cross-reference entry and startxref point at what they name.
void expectExactOffsets(const QByteArray& pdf)
{
    // The last occurrence of the keyword counts, as a reader works backwards from the end of the
    // file. The keyword and its carriage return take 10 bytes, so the decimal offset starts at
    // startxref + 10 and runs to the next carriage return.
    const qsizetype startxref = pdf.lastIndexOf("startxref\r");
    const qsizetype xref = pdf.mid(startxref + 10).split('\r').front().toLongLong();
    ASSERT_EQ(pdf.mid(xref, 6), "xref\r\n");
    // Element 0 is the word xref, element 1 the subsection header, and element 2 the entry of
    // object 0. The entry of object n is therefore element 2 + n.
    const QList<QByteArray> lines = crlfLines(pdf.mid(xref));
    // Skips the first two characters of the header, the starting number 0 and a blank. The count
    // that follows includes object 0, so the highest real object number is count - 1.
    const int count = lines[1].mid(2).toInt();
    for (int number = 1; number < count; ++number) {
        const QByteArray entry = lines[2 + number];
        // The PDF format fixes an entry at 20 bytes: a 10-digit offset, a blank, a 5-digit
        // generation, a blank, the letter n or f and a two-byte line end. Without its CRLF that
        // leaves 18. A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_EQ(entry.size(), 18);
        const qsizetype offset = entry.left(10).toLongLong();
        // The offset must hit the first digit of the object header exactly. A writer that is one
        // byte out, for instance by counting a CRLF as one, fails for the objects after that
        // point.
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(number) + " 0 obj\r\n")) << number;
    }
}

// Each page takes three object numbers in a row: the page, its content stream, and the length of
// that stream. Two pages thus use 5, 6, 7 and 8, 9, 10, and only the page objects appear in Kids.
TEST_F(DocumentFile, TwoPagesWithoutResources)
{
    clsPDF& pdf = openWriter(QStringLiteral("two.pdf"));
    EXPECT_EQ(pdf.StartPage(), 1);
    pdf.EndPage();
    EXPECT_EQ(pdf.BeginPage(), 2);
    pdf.EndPage();
    pdf.ClosePDFFile();
    const QByteArray file = readBytes(writerPath);
    EXPECT_TRUE(file.contains("5 0 obj\r\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>"));
    EXPECT_TRUE(file.contains("8 0 obj\r\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 9 0 R\r>>"));
    // The stream length is a reference to the object that follows, so the writer can emit the
    // stream before its size is known. Nothing was drawn, so that object holds 0.
    EXPECT_TRUE(file.contains("6 0 obj\r\n<< /Length 7 0 R >>\rstream\r\nendstream\r\nendobj\r\n7 0 obj\r\n0\r\n"));
    EXPECT_TRUE(file.contains("/Count 2\r"));
    EXPECT_TRUE(file.contains("/Kids [5 0 R 8 0 R  ]\r"));
    EXPECT_TRUE(file.contains("/ProcSet [/PDF /Text ]\r>>"));
    EXPECT_FALSE(file.contains("/Font"));
    EXPECT_FALSE(file.contains("/XObject"));
    // Size is the highest object number plus one, since object 0 is counted: 10 + 1.
    EXPECT_TRUE(file.contains("/Size 11\r"));
    EXPECT_TRUE(file.endsWith("%%EOF\r\r\n"));
    expectExactOffsets(file);
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

// Lengths are converted to points when they are set, using the unit in force at that moment. A
// later ScaleMode does not change values already stored.
TEST_F(DocumentFile, PaperMarginAndOrientation)
{
    writer = makeWriter();
    writer->Margin(10);                 // points: the unit is set afterwards
    writer->ScaleMode(3);
    writer->PaperWidth(21);
    writer->Orientation(1);
    // 21 cm is 21 * 72 / 2.54 = 595.27559 points. The getter answers in points even though the
    // unit is centimetres, and the height keeps its default of 842.
    EXPECT_FLOAT_EQ(writer->PaperWidth(), 595.27559f);
    EXPECT_FLOAT_EQ(writer->PaperHeight(), 842.0f);
    writerPath = path(QStringLiteral("box.pdf"));
    QString name = writerPath;
    writer->InitPDFFile(name);
    writer->StartPage();
    writer->EndPage();
    writer->ClosePDFFile();
    const QByteArray file = readBytes(writerPath);
    // The crop box is the media box drawn in by the margin on all four sides: 595.276 - 10 =
    // 585.276 and 842 - 10 = 832. Orientation adds only the Rotate entry; width and height are not
    // swapped.
    EXPECT_TRUE(file.contains("/MediaBox [0 0 595.276 842]\r/CropBox [10 10 585.276 832]\r/Rotate 90\r/Kids"));
    EXPECT_TRUE(passesQpdfCheck(writerPath));

    clsPDF& upright = openWriter(QStringLiteral("margin.pdf"));
    // The file is already open here, yet the margin still takes effect, because it is looked for
    // in the page tree and not at the start of the file. 1 cm is 28.346 points, which gives 595.2
    // - 28.346 = 566.854 and 842 - 28.346 = 813.654.
    upright.Margin(1);
    upright.ClosePDFFile();
    const QByteArray second = readBytes(writerPath);
    // Without an orientation the line for Rotate stays empty, hence the two carriage returns in a
    // row. Kids is an empty array, as no page was started.
    EXPECT_TRUE(second.contains("/CropBox [28.346 28.346 566.854 813.654]\r\r/Kids [ ]"));
}

TEST_F(DocumentFile, PaperSizesByCode)
{
    clsPDF pdf;
    const std::tuple<int, float, float> sizes[] = {{0, 595.2f, 842}, {1, 842, 595.2f}, {2, 842, 1190.5f},
                                                   {3, 612, 792},    {4, 612, 864},    {5, 842, 595.2f}};
    for (auto [code, width, height] : sizes) {
        pdf.PaperSize(code);
        EXPECT_EQ(pdf.PaperWidth(), width) << code;
        EXPECT_EQ(pdf.PaperHeight(), height) << code;
    }
    // An unknown code leaves the size as it was. The loop ended with code 5, 842 wide, so a fall
    // back to code 0 would show up here as 595.2.
    pdf.PaperSize(9);
    EXPECT_EQ(pdf.PaperWidth(), 842.0f);
}

TEST_F(DocumentFile, UserUnits)
{
    clsPDF pdf;
    // Each row gives a unit code, a length in that unit and the same length in points. One inch is
    // 72 points, so 25.4 in unit 2 and 2.54 in unit 3 both come to 72, and ToUser has to lead back
    // to the starting value.
    const std::tuple<int, float, float> units[] = {{0, 72, 72}, {1, 1, 72}, {2, 25.4f, 72}, {3, 2.54f, 72}};
    for (auto [unit, value, points] : units) {
        pdf.ScaleMode(unit);
        pdf.PaperWidth(value);
        EXPECT_NEAR(pdf.PaperWidth(), points, 1e-4) << unit;
        EXPECT_NEAR(pdf.ToUser(points), value, 1e-5) << unit;
    }
    // An unknown unit turns every length into 0 in both directions. ToUser(10) must give 0 as
    // well, not an infinity from dividing by a zero factor.
    pdf.ScaleMode(7);
    pdf.PaperWidth(10);
    EXPECT_EQ(pdf.PaperWidth(), 0.0f);
    EXPECT_EQ(pdf.ToUser(10), 0.0f);
}

// An empty name asks the writer to choose one. The chosen path comes back twice, through the
// reference argument and as the return value. The expected name is a fixed one, so it depends on
// makeWriter giving the same result in each run.
TEST_F(DocumentFile, TemporaryNameFromClockAndRandomDigit)
{
    writer = makeWriter();
    QString name;
    const QString returned = writer->InitPDFFile(name);
    EXPECT_EQ(name, path(QStringLiteral("~279B30F.pdf")));
    EXPECT_EQ(returned, name);
    writer->ClosePDFFile();
    EXPECT_TRUE(passesQpdfCheck(name));
}

TEST_F(DocumentFile, TemporaryNameTakenIsNeverOverwritten)
{
    QFile taken(path(QStringLiteral("~279B30F.pdf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();

    writer = makeWriter();
    QString name;
    writer->InitPDFFile(name);
    writer->ClosePDFFile();
    // The name after the taken one is the next hexadecimal number: 279B30F + 1 = 279B310. A
    // collision is handled quietly, so no error may be reported.
    EXPECT_EQ(name, path(QStringLiteral("~279B310.pdf")));
    EXPECT_EQ(readBytes(taken.fileName()), "someone else's");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DocumentFile, PrivateTemporaryFolderIsOwnerOnly)
{
    // A plain clsPDF instead of makeWriter, so that the writer picks its own temporary folder
    // rather than one set up by the fixture.
    clsPDF pdf;
    QString name;
    ASSERT_FALSE(pdf.InitPDFFile(name).isEmpty());
    pdf.ClosePDFFile();
    const QFileInfo folder(QFileInfo(name).path());
    // Masks out the owner's bits and demands that none of the group and other bits are left.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1Char('~')));
    // The file lies in the folder the writer chose for itself, so the test deletes it explicitly.
    QFile::remove(name);
}

// A failed InitPDFFile returns an empty string, leaves the caller's name alone and reports once.
// From then on the writer is inert: StartPage answers 0, and the later calls add no further
// errors, so a caller that ignores the first failure is not flooded with reports.
TEST_F(DocumentFile, FileThatCannotBeCreatedIsReported)
{
    writer = makeWriter();
    QString name = path(QStringLiteral("missing/folder/x.pdf"));
    EXPECT_EQ(writer->InitPDFFile(name), QString());
    EXPECT_EQ(name, path(QStringLiteral("missing/folder/x.pdf")));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].routine, QStringLiteral("clsPDF_InitPDFFile"));
    // Nothing is written anywhere afterwards, and nothing fails.
    EXPECT_EQ(writer->StartPage(), 0);
    writer->LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
    writer->ClosePDFFile();
    EXPECT_EQ(errors.size(), 1U);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

// One writer serves one file. The refusal must not disturb the file already open, which is why a
// page is still written to it and the result checked.
TEST_F(DocumentFile, SecondFileOnOneWriterIsRefused)
{
    clsPDF& pdf = openWriter(QStringLiteral("first.pdf"));
    QString second = path(QStringLiteral("second.pdf"));
    EXPECT_EQ(pdf.InitPDFFile(second), QString());
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].routine, QStringLiteral("clsPDF_InitPDFFile"));
    EXPECT_FALSE(QFileInfo::exists(second));
    pdf.StartPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

// The content stream of the page is open from StartPage to EndPage, and a new object written
// inside it would corrupt both. LoadFont, StartObject and a second StartPage are each refused with
// one error, which makes three; EndPage then works normally and adds none.
TEST_F(DocumentFile, ObjectsAreRefusedWhileAStreamIsOpen)
{
    clsPDF& pdf = openWriter(QStringLiteral("order.pdf"));
    pdf.StartPage();
    pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
    pdf.StartObject(QStringLiteral("Footers"), 0);
    EXPECT_EQ(pdf.StartPage(), 0);
    pdf.EndPage();
    EXPECT_EQ(errors.size(), 3U);
    for (const ReportedError& error : errors)
        EXPECT_EQ(error.number, vb::ErrNo::InvalidProcedureCall);
    pdf.ClosePDFFile();
    EXPECT_FALSE(readBytes(writerPath).contains("/Font"));
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

TEST_F(DocumentFile, ClosingWithAPageOpenEndsThePageFirst)
{
    clsPDF& pdf = openWriter(QStringLiteral("open.pdf"));
    pdf.StartPage();
    // Puts an operator into the stream, so that the page being closed has content and a length
    // other than 0.
    pdf.MoveTo(1, 1);
    pdf.ClosePDFFile();
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

// Between pages there is no content stream to receive operators, and writing them anyway would
// leave stray bytes between objects. The calls are dropped; the searched text is the PDF operator
// that MoveTo would produce.
TEST_F(DocumentFile, DrawingBetweenPagesWritesNothing)
{
    clsPDF& pdf = openWriter(QStringLiteral("between.pdf"));
    pdf.MoveTo(1, 1);
    pdf.SetColorFill(0);
    pdf.DrawObject(QStringLiteral("X"));
    pdf.ClosePDFFile();
    EXPECT_FALSE(readBytes(writerPath).contains(" m\r\n"));
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

TEST_F(DocumentFile, TitleIsEscapedIntoTheInformation)
{
    writer = makeWriter();
    writer->Title(QStringLiteral("Fattura (copia) \\ è"));
    EXPECT_EQ(writer->Title(), QStringLiteral("Fattura (copia) \\ è"));
    writerPath = path(QStringLiteral("title.pdf"));
    QString name = writerPath;
    writer->InitPDFFile(name);
    writer->ClosePDFFile();
    // Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in
    // front. The è is written as the single byte E8, not as two UTF-8 bytes. The getter above
    // still returns the title unescaped.
    EXPECT_TRUE(readBytes(writerPath).contains("/Title (Fattura \\(copia\\) \\\\ \xE8)\r"));
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

} // namespace
} // namespace pdftest
