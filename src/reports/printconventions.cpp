/*
 * Builds the PDF file of one print job, numbers its pages, and draws and formats what those pages
 * share. A PrintFile creates the writer and loads the fonts that later drawing calls refer to by
 * name; PageNumbering and the drawing functions then work on that same writer. For a document the
 * order is startDocument, then startPage and endPage around each page, then endDocument, with
 * finish() once at the end. Fill colour and line width are state of the writer: functions that
 * change the fill put black back, while a line width stays until the next one is set.
 */
#include "reports/printconventions.h"

#include "core/italiannumbers.h"
#include "core/sqlliterals.h"
#include "pdf/clsPDF.h"
#include "reports/unprintedtexts.h"
#include "platform/vb/format.h"

#include "platform/vb/date.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace reports {

namespace {

// The writer reports through the job: its first failure ends the job, which
// reports it once at its boundary.
PdfServices failingServices()
{
    PdfServices services = PdfServices::standard();
    // Because this handler throws, a writer call that reports a failure does not return to its
    // caller, so the code below tests no results.
    services.reportError = [](const vb::Error& error, const QString& routine) {
        throw WriterFailure{error, routine};
    };
    return services;
}

} // namespace

// ---------------------------------------------------------------- print file

PrintFile::PrintFile(const QString& title, std::int32_t paperSize)
    : pdf_(std::make_unique<clsPDF>(failingServices()))
{
    pdf_->Title(title);
    pdf_->ScaleMode(3);
    pdf_->PaperSize(paperSize);
    pdf_->Margin(0);
    pdf_->Orientation(0);
    QString name;
    pdf_->InitPDFFile(name);
    // InitPDFFile hands the new file's name back through its argument; an empty path_ means there
    // is no file to remove.
    path_ = name;
    pdf_->LoadFont(kFnt1, QStringLiteral("Arial"), 0);
    pdf_->LoadFont(kFnt2, QStringLiteral("Arial"), 1);
    pdf_->LoadFont(kFnt3, QStringLiteral("Arial"), 2);
}

PrintFile::~PrintFile()
{
    if (finished_)
        return;
    pdf_.reset();   // closes the partial file before it goes
    if (!path_.isEmpty())
        QFile::remove(path_);
}

QString PrintFile::finish()
{
    pdf_->ClosePDFFile();
    // Set only once ClosePDFFile has returned: if closing throws, the flag stays false and the
    // destructor still removes the file.
    finished_ = true;
    UnprintedTexts::collect(*pdf_);
    return path_;
}

// ---------------------------------------------------------------- page numbers

PageNumbering::PageNumbering(clsPDF& pdf, PageNumberPlace place) : pdf_(pdf), place_(place) {}

void PageNumbering::startDocument()
{
    // Counts from 1, so the first document's object is "Footers1". The new number also changes the
    // name that endPage and endDocument use, so the previous document must be ended first.
    ++document_;
    page_ = 0;
}

int PageNumbering::startPage(float fontSize)
{
    pdf_.StartPage();
    ++page_;
    drawText(pdf_, place_.pageX, place_.y, QStringLiteral("pag. ") + QString::number(page_), kFnt1, fontSize,
             kAlignRight);
    return page_;
}

void PageNumbering::endPage()
{
    // The object is drawn by name before it exists, as the total is unknown until endDocument
    // defines it under the same name.
    pdf_.DrawObject(countObjectName());
    pdf_.EndPage();
}

void PageNumbering::endDocument(float fontSize)
{
    // Objects are made only between pages: the count follows the last page.
    pdf_.StartObject(countObjectName(), 0);
    // page_ still holds the last page's number, which is the count: after three pages this draws
    // "di 3".
    drawText(pdf_, place_.countX, place_.y, QStringLiteral("di ") + QString::number(page_), kFnt1, fontSize,
             kAlignRight);
    pdf_.EndObject();
}

QString PageNumbering::countObjectName() const
{
    return QStringLiteral("Footers") + QString::number(document_);
}

// ---------------------------------------------------------------- page parts

void drawText(clsPDF& pdf, float x, float y, const QString& text, const QString& font, float size,
              std::int32_t alignment)
{
    QString drawn = text;
    pdf.DrawText(x, y, drawn, font, size, alignment, 0);
}

void drawLine(clsPDF& pdf, float x1, float y1, float x2, float y2, float width)
{
    pdf.SetLineWidth(width);
    pdf.MoveTo(x1, y1);
    pdf.LineTo(x2, y2, kStroke);
}

void drawBox(clsPDF& pdf, float x, float y, float boxWidth, float boxHeight, float width)
{
    pdf.SetLineWidth(width);
    pdf.Rectangle(x, y, boxWidth, boxHeight, kStroke);
}

void shadeRow(clsPDF& pdf, float lastBaseline, float extra, float left, float width)
{
    pdf.SetLineWidth(kThinLine);
    pdf.SetColorFill(kShadeGrey);
    // For a row of two lines with its last baseline at 10, extra is 0.4: the band starts at 9.9
    // and is 0.8 high, ending at 10.7, which is 0.3 above the first baseline at 10.4.
    pdf.Rectangle(left, lastBaseline - 0.1f, width, extra + kLineStep, kFill);
    pdf.SetColorFill(kBlack);
}

void drawFooterLines(clsPDF& pdf, const std::array<QString, 3>& lines, float size)
{
    static constexpr float baselines[3] = {1.8f, 1.4f, 1.0f};
    // An empty line shows nothing: it is left out, and the others keep
    // their places. Most documents have no footer at all.
    if (std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.isEmpty(); }))
        return;
    pdf.SetColorFill(kFooterBlue);
    const float centre = pdf.ToUser(pdf.PaperWidth() / 2);
    for (int i = 0; i < 3; ++i) {
        if (!lines[i].isEmpty())
            drawText(pdf, centre, baselines[i], lines[i], kFnt1, size, kAlignCentre);
    }
    pdf.SetColorFill(kBlack);
}

// ---------------------------------------------------------------- values

float sizeToFit(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    constexpr float kSmallest = 6.0f;
    // Whole steps keep the fraction of the starting size: 10 can go down to 6, but 6.5 ends at
    // 5.5. A size already at 6 or less skips the loop.
    while (size > kSmallest && pdf.Length(text, font, size) > width)
        size -= 1;
    const float length = pdf.Length(text, font, size);
    // A column without room keeps the size reached so far, since scaling by a zero or negative
    // width would give a useless size.
    if (length <= width || width <= 0)
        return size;
    // A length grows with the size in proportion: the size that just fits,
    // a hair under so that rounding leaves it inside.
    return size * width / length * 0.999f;
}

void drawFigure(clsPDF& pdf, float left, float right, float y, const QString& text, const QString& font, float size)
{
    drawText(pdf, right, y, text, font, sizeToFit(pdf, text, right - left, font, size), kAlignRight);
}

QString printedText(const vb::Variant& value)
{
    // A text, what nearly every printed field holds, is told blank by a look
    // at its characters, without the trimmed copy of the general test.
    if (value.isString()) {
        const QString& text = value.stringValue();
        for (const QChar c : text) {
            // Only the space character counts as blank here, and a text with anything else is
            // returned whole, its outer spaces included.
            if (c != QLatin1Char(' '))
                return text;
        }
        return {};
    }
    if (ModGenerale::IsBlank(value))
        return {};
    return value.toString();
}

QString printedAmount(const vb::Variant& value)
{
    if (ModGenerale::IsBlank(value))
        return {};
    return core::amountText(value);
}

QString formatDate(const vb::Variant& value)
{
    // Every date of every printed row comes here: the pattern is not read.
    if (value.type() == vb::VarType::Date) {
        const vb::Date date = value.dateValue();
        const int year = vb::Year(date);
        // The array has room for exactly four year digits; other years go to Format below. Year
        // 987 is written as 0987.
        if (year >= 0 && year <= 9999) {
            const int day = vb::Day(date);
            const int month = vb::Month(date);
            const char16_t text[10] = {char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10),  u'/',
                                       char16_t(u'0' + month / 10),   char16_t(u'0' + month % 10), u'/',
                                       char16_t(u'0' + year / 1000),  char16_t(u'0' + year / 100 % 10),
                                       char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
            // The length is passed because the array has no terminator; QString copies the
            // characters, so the local array may go.
            return QString(reinterpret_cast<const QChar*>(text), 10);
        }
    }
    return vb::Format(value, QStringLiteral("dd/MM/yyyy"));
}

PictureSize bmpPictureSize(const QByteArray& bmp, const clsPDF& pdf)
{
    // The height field starts at byte 22 and takes four bytes, so 26 bytes are the least that can
    // be read.
    if (bmp.size() < 26)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
    const auto width = qFromLittleEndian<qint32>(bytes + 18);
    const auto height = qFromLittleEndian<qint32>(bytes + 22);
    return {pdf.ToUser(static_cast<float>(width)), pdf.ToUser(static_cast<float>(height)), true};
}

PictureSize fitPicture(PictureSize picture, float maxHeight, float maxWidth)
{
    // Height first, then width: the second step can only lower the height further, so both limits
    // hold. A picture 10 wide and 8 high, with limits of height 4 and width 3, becomes 5 by 4 and
    // then 3 by 2.4. A smaller picture is not enlarged.
    if (picture.height > maxHeight) {
        picture.width = picture.height != 0 ? maxHeight * picture.width / picture.height : 0;
        picture.height = maxHeight;
    }
    if (picture.width > maxWidth) {
        picture.height = maxWidth * picture.height / picture.width;
        picture.width = maxWidth;
    }
    // A negative size passes the limits above untouched and is replaced only here; zero stays
    // zero.
    if (picture.width < 0)
        picture.width = 0.1f;
    if (picture.height < 0)
        picture.height = 0.1f;
    return picture;
}

} // namespace reports
