#include "reports/printconventions.h"

#include "core/sqlliterals.h"
#include "pdf/clsPDF.h"
#include "platform/vb/format.h"

#include "platform/vb/date.h"

#include <QFile>
#include <QtEndian>
#include <charconv>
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
    finished_ = true;
    return path_;
}

// ---------------------------------------------------------------- page numbers

PageNumbering::PageNumbering(clsPDF& pdf, PageNumberPlace place) : pdf_(pdf), place_(place) {}

void PageNumbering::startDocument()
{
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
    pdf_.DrawObject(countObjectName());
    pdf_.EndPage();
}

void PageNumbering::endDocument(float fontSize)
{
    // Objects are made only between pages: the count follows the last page.
    pdf_.StartObject(countObjectName(), 0);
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
    pdf.Rectangle(left, lastBaseline - 0.1f, width, extra + kLineStep, kFill);
    pdf.SetColorFill(kBlack);
}

void drawFooterLines(clsPDF& pdf, const std::array<QString, 3>& lines, float size)
{
    static constexpr float baselines[3] = {1.8f, 1.4f, 1.0f};
    pdf.SetColorFill(kFooterBlue);
    const float centre = pdf.ToUser(pdf.PaperWidth() / 2);
    for (int i = 0; i < 3; ++i)
        drawText(pdf, centre, baselines[i], lines[i], kFnt1, size, kAlignCentre);
    pdf.SetColorFill(kBlack);
}

// ---------------------------------------------------------------- values

QString printedText(const vb::Variant& value)
{
    if (ModGenerale::IsBlank(value))
        return {};
    return value.toString();
}

namespace {

const QString AmountPattern = QStringLiteral("#,##0.00");

// The cents of value as Format shows them: its fifteen significant digits
// rounded half away from zero to the cent. nullopt beyond what 64 bits hold,
// and for a value that is not a number.
std::optional<std::int64_t> shownCents(double value)
{
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude))
        return std::nullopt;
    if (magnitude == 0.0)
        return 0;
    // "d.dddddddddddddde[+-]x": the same fifteen digits Format reads.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    std::int64_t digits = 0;
    const char* c = buffer;
    for (; c < written.ptr && *c != 'e'; ++c)
        if (*c != '.')
            digits = digits * 10 + (*c - '0');
    int exponent = 0;
    if (c < written.ptr)
        std::from_chars(c + (c[1] == '+' ? 2 : 1), written.ptr, exponent);
    // value = digits * 10^(exponent - 14), so its cents are digits * 10^(exponent - 12).
    const int shift = exponent - 12;
    static constexpr std::int64_t Powers[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000,
                                              10000000000000000,
                                              100000000000000000,
                                              1000000000000000000};
    if (shift > 3)
        return std::nullopt;
    if (shift >= 0)
        return digits * Powers[shift];
    if (-shift >= 18)
        return 0;   // below half a cent: fifteen digits stay under 10^15
    const std::int64_t divisor = Powers[-shift];
    const std::int64_t remainder = digits % divisor;
    // The first digit dropped 5 or more rounds up.
    return digits / divisor + (2 * remainder >= divisor ? 1 : 0);
}

// "#,##0.00" written straight from the cents: points between thousands,
// a comma before the two decimals, "-" before a negative amount that does
// not show as zero.
QString amountFromCents(std::int64_t cents, bool negative)
{
    char16_t text[40];
    char16_t* const end = text + std::size(text);
    char16_t* start = end;
    *--start = char16_t(u'0' + cents % 10);
    *--start = char16_t(u'0' + cents / 10 % 10);
    *--start = u',';
    std::int64_t whole = cents / 100;
    int placed = 0;
    do {
        if (placed > 0 && placed % 3 == 0)
            *--start = u'.';
        *--start = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++placed;
    } while (whole != 0);
    if (negative && cents != 0)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar*>(start), end - start);
}

} // namespace

QString formatAmount(vb::Currency amount)
{
    return formatAmount(amount.toDouble());
}

QString formatAmount(double value)
{
    // Every amount of every printed row comes here: the pattern is not read.
    if (const auto cents = shownCents(value))
        return amountFromCents(*cents, value < 0.0);
    return vb::Format(vb::Variant(value), AmountPattern);
}

QString printedAmount(const vb::Variant& value)
{
    if (ModGenerale::IsBlank(value))
        return {};
    if (value.isNumericType())
        return formatAmount(value.doubleValue());
    return vb::Format(value, AmountPattern);
}

QString formatDate(const vb::Variant& value)
{
    // Every date of every printed row comes here: the pattern is not read.
    if (value.type() == vb::VarType::Date) {
        const vb::Date date = value.dateValue();
        const int year = vb::Year(date);
        if (year >= 0 && year <= 9999) {
            const int day = vb::Day(date);
            const int month = vb::Month(date);
            const char16_t text[10] = {char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10),  u'/',
                                       char16_t(u'0' + month / 10),   char16_t(u'0' + month % 10), u'/',
                                       char16_t(u'0' + year / 1000),  char16_t(u'0' + year / 100 % 10),
                                       char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
            return QString(reinterpret_cast<const QChar*>(text), 10);
        }
    }
    return vb::Format(value, QStringLiteral("dd/MM/yyyy"));
}

vb::Currency roundToCents(vb::Currency amount)
{
    // As Format shows it: halves away from zero.
    const std::int64_t raw = amount.raw();
    const std::int64_t step = vb::Currency::Scale / 100;
    const std::int64_t half = step / 2;
    const std::int64_t cents = raw >= 0 ? (raw + half) / step : -((-raw + half) / step);
    return vb::Currency::fromRaw(cents * step);
}

PictureSize bmpPictureSize(const QByteArray& bmp, const clsPDF& pdf)
{
    if (bmp.size() < 26)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
    const auto width = qFromLittleEndian<qint32>(bytes + 18);
    const auto height = qFromLittleEndian<qint32>(bytes + 22);
    return {pdf.ToUser(static_cast<float>(width)), pdf.ToUser(static_cast<float>(height)), true};
}

PictureSize fitPicture(PictureSize picture, float maxHeight, float maxWidth)
{
    if (picture.height > maxHeight) {
        picture.width = picture.height != 0 ? maxHeight * picture.width / picture.height : 0;
        picture.height = maxHeight;
    }
    if (picture.width > maxWidth) {
        picture.height = maxWidth * picture.height / picture.width;
        picture.width = maxWidth;
    }
    if (picture.width < 0)
        picture.width = 0.1f;
    if (picture.height < 0)
        picture.height = 0.1f;
    return picture;
}

} // namespace reports
