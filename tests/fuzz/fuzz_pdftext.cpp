// Text drawn by the PDF writer: any text, in a loaded font or a font named
// by the input, at any size, alignment and angle. Input: the text, a NUL
// byte, a font name, a NUL byte, then size, alignment, angle and style bytes.
#include "fuzzinput.h"

#include "pdf/clsPDF.h"

#include <QTemporaryDir>

namespace {

PdfServices fuzzServices(const QString& folder)
{
    PdfServices services;
    services.reportError = [](const vb::Error&, const QString&) {};
    services.now = [] { return QDateTime(QDate(2024, 3, 4), QTime(15, 30, 12)); };
    services.randomDigit = [] { return 7; };
    services.tempFolder = [folder] { return folder; };
    return services;
}

std::int8_t byteAt(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? std::int8_t(bytes.at(index)) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    FuzzInput input(data, size);
    const QString text = input.nextText();
    QString fontName = input.nextText();
    const QByteArray numbers = input.rest();
    const float fontSize = byteAt(numbers, 0) / 2.0f;
    const std::int32_t alignment = byteAt(numbers, 1);
    const float angle = byteAt(numbers, 2) * 3.0f;
    const std::int32_t style = byteAt(numbers, 3);

    clsPDF pdf(fuzzServices(folder.path()));
    QString fileName = folder.filePath(QStringLiteral("fuzz.pdf"));
    pdf.InitPDFFile(fileName);
    pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), style);
    pdf.LoadFontStandard(QStringLiteral("Std1"), QStringLiteral("Courier"), style);
    if (fontName.isEmpty())
        fontName = QStringLiteral("Fnt1");
    pdf.BeginPage();
    for (const QString& font : {fontName, QStringLiteral("Std1")}) {
        float x = 10;
        QString drawn = text;
        pdf.DrawText(x, 20, drawn, font, fontSize, alignment, angle);
        pdf.Length(text, font, fontSize);
    }
    QString converted = text;
    pdf.TextToPdf(converted);
    pdf.EndPage();
    pdf.ClosePDFFile();
    return 0;
}
