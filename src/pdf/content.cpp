// Page content: the text and graphics operators written into the content
// stream that is open, a page's or a reusable object's.
#include "pdf/clsPDF.h"

#include "pdf/pdfnumber.h"
#include "pdf/textlines.h"
#include "pdf/winansi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Degrees to radians as the program has always computed it, in single
// precision with this value of pi, so that turned text lands where it did.
constexpr float DegreeFactor = 3.141592f / 180.0f;
constexpr float BezierCircle = 0.55f;

// Numbers separated by blanks, written at `at`, which has NumberRoom + 1
// bytes of room for each.
template <std::size_t N>
char* writeNumbers(char* at, const double (&values)[N])
{
    at = pdf::writeNumber(at, values[0], 3);
    for (std::size_t i = 1; i < N; ++i) {
        *at++ = ' ';
        at = pdf::writeNumber(at, values[i], 3);
    }
    return at;
}

constexpr std::string_view NextLine = ") Tj T*\r (";

// The most bytes writeShownText makes of a text of n characters: a line break
// of one character is the longest.
constexpr std::size_t shownTextRoom(qsizetype n)
{
    return NextLine.size() * static_cast<std::size_t>(n);
}

// The string of a Tj operator, escaped and encoded in one pass: a backslash
// goes before "\\", "(" and ")", and each line break ends the string shown
// and moves to the next line by the leading, at every break pdf::textLines
// knows (CR LF, a lone CR, a lone LF; not a CR that ends the text).
// `changed` tells whether escapes or breaks were written, that is whether
// the text as the caller sees it changes; `replaced` whether a character the
// code page lacks was written as "?".
char* writeShownText(char* next, QStringView text, bool& changed, bool& replaced)
{
    const qsizetype n = text.size();
    const QChar* units = text.data();
    changed = false;
    replaced = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = units[i].unicode();
        // Plain printable ASCII, nearly every character of a page, first.
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\' && unit != u'(' && unit != u')') {
            *next++ = static_cast<char>(unit);
            continue;
        }
        if (const qsizetype breakLength = pdf::lineBreakAt(units, n, i)) {
            next = pdf::put(next, NextLine);
            changed = true;
            i += breakLength - 1;
            continue;
        }
        switch (unit) {
        case u'\\':
        case u'(':
        case u')':
            *next++ = '\\';
            *next++ = static_cast<char>(unit);
            changed = true;
            continue;
        default:
            // A character beyond the 16-bit plane is one character: one "?".
            if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode()))
                ++i;
            break;
        }
        const char byte = pdf::winAnsiByte(unit);
        replaced = replaced || (byte == '?' && unit != u'?');
        *next++ = byte;
    }
    return next;
}

} // namespace

// ------------------------------------------------------------------- text

void clsPDF::SetWordSpacing(float spacing)
{
    guarded("SetWordSpacing", [&] {
        if (!streamOpen())
            return;
        writeNumberOperator(spacing, " Tw");
        wordSpacing_ = spacing;
    });
}

void clsPDF::SetCharSpacing(float spacing)
{
    guarded("SetCharSpacing", [&] {
        if (!streamOpen())
            return;
        writeNumberOperator(spacing, " Tc");
        charSpacing_ = spacing;
    });
}

void clsPDF::SetTextHorizontalScaling(float percent)
{
    guarded("SetTextHorizontalScaling", [&] {
        if (!streamOpen())
            return;
        writeNumberOperator(percent, " Tz");
        horizontalScaling_ = percent;
    });
}

void clsPDF::SetTextRenderingMode(float mode)
{
    guarded("SetTextRenderingMode", [&] {
        if (streamOpen() && mode >= 0 && mode <= 2)
            writeNumberOperator(mode, " Tr");
    });
}

void clsPDF::DrawText(float& x, float y, QString& text, const QString& fontName, float size,
                      std::int32_t alignment, float angle)
{
    guarded("DrawText", [&] {
        if (!streamOpen())
            return;
        if (alignment == 1)
            x -= Length(text, fontName, size);
        else if (alignment == 2)
            x -= Length(text, fontName, size) / 2.0f;

        const TextFont& font = textFont(fontName, size);
        // The whole text object is made in place and written at once.
        constexpr std::size_t Fixed =
            sizeof "BT\r\n" + 6 * (pdf::NumberRoom + 1) + sizeof " Tm\r\n(" + sizeof ") Tj\r\nET";
        const std::size_t fontLines = font.lines.size();
        pdf::PdfOutput::Line line(out_, Fixed + std::max(fontLines, TextFont::BlockSize) + shownTextRoom(text.size()));
        char* at = pdf::put(line.start(), "BT\r\n");
        if (fontLines <= TextFont::BlockSize) {
            std::memcpy(at, font.block, TextFont::BlockSize);
            at += fontLines;
        } else {
            at = pdf::put(at, font.lines);
        }
        if (angle == 0.0f) {
            at = writeNumbers(at, {double{ToSpace(x)}, double{ToSpace(y)}});
            at = pdf::put(at, " Td");
        } else {
            const float turn = angle * DegreeFactor;
            const auto c = static_cast<float>(std::cos(double{turn}));
            const auto s = static_cast<float>(std::sin(double{turn}));
            at = writeNumbers(at,
                              {double{c}, double{s}, double{-s}, double{c}, double{ToSpace(x)}, double{ToSpace(y)}});
            at = pdf::put(at, " Tm");
        }
        at = pdf::put(at, "\r\n(");
        bool changed = false;
        bool replaced = false;
        at = writeShownText(at, text, changed, replaced);
        at = pdf::put(at, ") Tj\r\nET");
        WriteObj(line, at);
        if (replaced)
            noteReplaced(text);
        if (changed) {
            text = ToPdfStr(text);
            TextToPdf(text);
        }
    });
}

const clsPDF::TextFont& clsPDF::textFont(const QString& fontName, float size)
{
    for (const TextFont& known : textFonts_) {
        if (known.size == size && sameName(known.name, fontName))
            return known;
    }
    TextFont& font = textFonts_[nextTextFont_];
    nextTextFont_ = (nextTextFont_ + 1) % TextFontsKept;
    std::string lines = "/";
    pdf::appendWinAnsi(lines, fontName);
    lines += ' ';
    pdf::appendNumber(lines, size, 3);
    lines += " Tf\r\n";
    pdf::appendNumber(lines, size, 3);
    lines += " TL\r\n";
    font.lines = std::move(lines);
    font.name = fontName;
    font.size = size;
    if (font.lines.size() <= TextFont::BlockSize)
        std::memcpy(font.block, font.lines.data(), font.lines.size());
    return font;
}

void clsPDF::noteReplaced(const QString& text)
{
    // A text wrapped into lines, or drawn a part at a time, is told as the
    // reader sees it: its lines joined by blanks.
    QStringList lines;
    for (const QStringView line : pdf::textLines(text))
        lines << line.toString();
    const QString oneLine = lines.join(QLatin1Char(' '));
    if (replacedSeen_.contains(oneLine))
        return;
    replacedSeen_.insert(oneLine);
    replacedTexts_.push_back({oneLine, pdf::charactersWithoutByte(text)});
}

QString clsPDF::ToPdfStr(const QString& text) const
{
    // Backslashes first, so that those added before parentheses stay single.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('('), QLatin1String("\\("));
    escaped.replace(QLatin1Char(')'), QLatin1String("\\)"));
    return escaped;
}

QString clsPDF::TextToPdf(QString& text)
{
    // Each line break ends the string shown and moves to the next line by the
    // leading, at every break pdf::textLines knows.
    static const QString NextLine = QStringLiteral(") Tj T*\r (");
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype breakLength = pdf::lineBreakAt(text, i);
        if (breakLength == 0) {
            ++i;
            continue;
        }
        text.replace(i, breakLength, NextLine);
        i += NextLine.size();
    }
    return text;
}

// --------------------------------------------------------------- graphics

void clsPDF::writeColour(std::int32_t colour, const char* greyOperator, const char* rgbOperator)
{
    if (colour <= 0) {
        // Below -255 there is no lighter grey than white.
        const double level = colour < -255 ? 1.0 : -colour / 255.0;
        writeOperator({}, {level}, greyOperator);
    } else {
        const double red = (colour & 0xFF) / 255.0;
        const double green = ((colour >> 8) & 0xFF) / 255.0;
        const double blue = ((colour >> 16) & 0xFF) / 255.0;
        writeOperator({}, {red, green, blue}, rgbOperator);
    }
}

void clsPDF::SetColorStroke(std::int32_t colour)
{
    guarded("SetColorStroke", [&] {
        if (streamOpen())
            writeColour(colour, " G", " RG");
    });
}

void clsPDF::SetColorFill(std::int32_t colour)
{
    guarded("SetColorFill", [&] {
        if (streamOpen())
            writeColour(colour, " g", " rg");
    });
}

void clsPDF::SetDash(float dash, float gap)
{
    guarded("SetDash", [&] {
        if (!streamOpen())
            return;
        if (dash == 0.0f && gap == 0.0f) {
            WriteObj("[ ] 0 d");
            return;
        }
        writeOperator("[", {ToSpace(dash), ToSpace(gap)}, "] 0 d");
    });
}

void clsPDF::SetLineWidth(float width)
{
    guarded("SetLineWidth", [&] {
        if (streamOpen())
            writeNumberOperator(ToSpace(width), " w");
    });
}

void clsPDF::SetLineCap(std::int16_t style)
{
    guarded("SetLineCap", [&] {
        if (streamOpen() && style >= 0 && style <= 2)
            writeNumberOperator(style, " J");
    });
}

void clsPDF::SetLineJoin(std::int16_t style)
{
    guarded("SetLineJoin", [&] {
        if (streamOpen() && style >= 0 && style <= 2)
            writeNumberOperator(style, " j");
    });
}

void clsPDF::SetMiterLimit(float limit)
{
    guarded("SetMiterLimit", [&] {
        if (streamOpen() && limit >= 1.0f)
            writeNumberOperator(limit, " M");
    });
}

void clsPDF::writeNumberOperator(double value, const char* op)
{
    writeOperator({}, {value}, op);
}

void clsPDF::writePoint(float x, float y, const char* op)
{
    writeOperator({}, {ToSpace(x), ToSpace(y)}, op);
}

// A line of numbers between the texts before and op, made in place.
void clsPDF::writeOperator(std::string_view before, std::initializer_list<double> values, std::string_view op)
{
    pdf::PdfOutput::Line line(out_, before.size() + values.size() * (pdf::NumberRoom + 1) + op.size());
    char* at = pdf::put(line.start(), before);
    const char* separator = "";
    for (const double value : values) {
        at = pdf::put(at, std::string_view(separator));
        at = pdf::writeNumber(at, value, 3);
        separator = " ";
    }
    WriteObj(line, pdf::put(at, op));
}

void clsPDF::MoveTo(float x, float y)
{
    guarded("MoveTo", [&] {
        if (streamOpen())
            writePoint(x, y, " m");
    });
}

void clsPDF::LineTo(float x, float y, std::int32_t paint)
{
    guarded("LineTo", [&] {
        if (!streamOpen())
            return;
        writePoint(x, y, " l");
        Path(paint);
    });
}

void clsPDF::Curve(float x1, float y1, float x2, float y2, float x3, float y3, std::int32_t paint)
{
    guarded("Curve", [&] {
        if (!streamOpen())
            return;
        writeOperator({}, {ToSpace(x1), ToSpace(y1), ToSpace(x2), ToSpace(y2), ToSpace(x3), ToSpace(y3)}, " c");
        Path(paint);
    });
}

void clsPDF::Rectangle(float x, float y, float width, float height, std::int32_t paint)
{
    float radius = 0.0f;
    Rectangle(x, y, width, height, paint, radius);
}

void clsPDF::Rectangle(float x, float y, float width, float height, std::int32_t paint, float& radius)
{
    guarded("Rectangle", [&] {
        if (!streamOpen())
            return;
        WriteObj("n");
        if (radius <= 0.0f) {
            writeOperator({}, {ToSpace(x), ToSpace(y), ToSpace(width), ToSpace(height)}, " re");
        } else {
            if (radius > width / 2.0f)
                radius = width / 2.0f;
            if (radius > height / 2.0f)
                radius = height / 2.0f;
            const float r = radius;
            const float k = r * BezierCircle;
            const float w = width;
            const float h = height;
            MoveTo(x + r, y);
            LineTo(x + w - r, y, 0);
            Curve(x + w - r + k, y, x + w, y + r - k, x + w, y + r, 0);
            LineTo(x + w, y + h - r, 0);
            Curve(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h, 0);
            LineTo(x + r, y + h, 0);
            Curve(x + r - k, y + h, x, y + h - r + k, x, y + h - r, 0);
            LineTo(x, y + r, 0);
            Curve(x, y + r - k, x + r - k, y, x + r, y, 0);
        }
        Path(paint);
    });
}

void clsPDF::DrawCircle(float x, float y, float radius, std::int32_t paint)
{
    guarded("DrawCircle", [&] {
        if (!streamOpen())
            return;
        const float r = radius;
        const float k = r * BezierCircle;
        MoveTo(x, y - r);
        Curve(x + k, y - r, x + r, y - k, x + r, y, 0);
        Curve(x + r, y + k, x + k, y + r, x, y + r, 0);
        Curve(x - k, y + r, x - r, y + k, x - r, y, 0);
        Curve(x - r, y - k, x - k, y - r, x, y - r, 0);
        Path(paint);
    });
}

void clsPDF::Arc(float x, float y, float radius, float startAngle, float endAngle, float ratio, bool pie,
                 float rotation, std::int16_t step, std::int32_t paint)
{
    guarded("Arc", [&] {
        if (!streamOpen())
            return;
        // A step of 0 would never reach the end angle and fill the disk.
        if (step == 0)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
        // The angles are counted in whole steps: a float angle stops changing
        // from 2^24 degrees on, and adding the step to it would never end.
        const double steps = std::floor((double{endAngle} - double{startAngle}) / step);
        if (steps > std::numeric_limits<std::int32_t>::max())
            vb::raise(vb::ErrNo::Overflow);
        WriteObj("n");
        MoveTo(x, y);
        const bool asPie = pie || (paint & 4) != 0;
        const float sR = static_cast<float>(std::sin(double{-rotation * DegreeFactor}));
        const float cR = static_cast<float>(std::cos(double{-rotation * DegreeFactor}));
        for (std::int32_t i = 0; i <= steps; ++i) {
            const auto a = static_cast<float>(double{startAngle} + static_cast<double>(step) * i);
            const float t = a * DegreeFactor;
            const double px = double{radius} * std::cos(double{t});
            const double py = double{ratio} * radius * std::sin(double{t});
            const auto pointX = static_cast<float>(x + cR * px + sR * py);
            const auto pointY = static_cast<float>(y - px * sR + cR * py);
            if (!asPie && i == 0)
                MoveTo(pointX, pointY);
            LineTo(pointX, pointY, 0);
        }
        if (asPie)
            LineTo(x, y, 0);
        Path(paint);
    });
}

void clsPDF::Path(std::int32_t paint)
{
    guarded("Path", [&] {
        switch (paint & 7) {
        case 7: WriteObj("b"); break;
        case 5: WriteObj("B"); break;
        case 4:
        case 6: WriteObj("f"); break;
        case 3:
            WriteObj("h");
            WriteObj("S");
            break;
        case 2: WriteObj("h"); break;
        case 1: WriteObj("S"); break;
        default: break;
        }
    });
}
