// Fonts: named in the file but never embedded, and measured with the
// built-in metrics so that alignment matches what the viewer shows.
#include "pdf/clsPDF.h"

#include "pdf/pdfnumber.h"
#include "pdf/winansi.h"

namespace {

// The largest value of a 16-bit signed integer; LoadFont refuses to go past it.
constexpr std::int16_t MaxFonts = 32767;
// The 224 widths of most families fill 14 lines exactly; Symbol's 226 need a fifteenth line with
// two.
constexpr std::size_t WidthsPerLine = 16;

} // namespace

// Writes one dictionary without widths or descriptor. Nothing is added to LoadedFonts or
// FontIndex, so this call gives Length nothing to measure the font with.
void clsPDF::LoadFontStandard(const QString& name, const QString& baseFont, std::int32_t style)
{
    guarded("LoadFontStandard", [&] {
        if (!fileOpen())
            return;
        requireNoOpenStream();
        QString base = baseFont;
        // A blank would end a PDF name early, so "Times New Roman" has to be written as one word.
        base.remove(QLatin1Char(' '));
        static const char* const Suffix[] = {"", ",Bold", ",Italic", ",BoldItalic"};
        std::string text = "<< /Type /Font /Subtype /Type1 /Name /";
        pdf::appendWinAnsi(text, name);
        text += " /BaseFont /";
        pdf::appendWinAnsi(text, base);
        // Any style outside 1..3 simply gets no suffix here, whereas LoadFont raises an error for
        // a style outside 0..3.
        text += style >= 1 && style <= 3 ? Suffix[style] : "";
        text += " /Encoding /WinAnsiEncoding >>";

        std::int16_t number = 0;
        InitObj(number);
        WriteObj(text);
        EndObj();
        FontEntries += resourceEntry(name, number);
    });
}

void clsPDF::LoadFont(const QString& name, const QString& family, std::int32_t style)
{
    guarded("LoadFont", [&] {
        if (!fileOpen())
            return;
        requireNoOpenStream();
        // Checked before the object is begun, so that reaching the limit leaves no half-written
        // font behind.
        if (FontCount >= MaxFonts)
            vb::raise(vb::ErrNo::Overflow);
        // The metrics come first: a style no builder knows stops here, before
        // anything is written.
        FontMetrics metrics;
        switch (pdf::familyOf(family)) {
        case pdf::FontFamily::TimesNewRoman: metrics = CreateFontTimes(style); break;
        case pdf::FontFamily::CourierNew: metrics = CreateFontCourier(style); break;
        case pdf::FontFamily::Symbol: metrics = CreateFontSymbol(style); break;
        case pdf::FontFamily::Arial: metrics = CreateFontArial(style); break;
        }

        std::int16_t number = 0;
        InitObj(number);
        // The dictionary refers to its descriptor as object number + 1 before that object exists.
        // No other object may be begun between this one and the descriptor below.
        writeFontDictionary(name, metrics, number);
        EndObj();
        // FontCount and LoadedFonts grow together, since the count stored in the index is later
        // used as a position, counted from 1, in LoadedFonts.
        ++FontCount;
        LoadedFonts.push_back(metrics);
        measured_.clear();
        FontEntries += resourceEntry(name, number);
        // With FontCount at 7, a font named F1 adds "<F1>0007;". The four-digit padding matters:
        // fontPosition reads exactly four characters after the closing bracket.
        FontIndex += QLatin1Char('<') + name + QLatin1Char('>')
                     + QStringLiteral("%1").arg(FontCount % 10000, 4, 10, QLatin1Char('0')) + QLatin1Char(';');

        std::int16_t descriptor = 0;
        InitObj(descriptor);
        // /FontName repeats the dictionary's /BaseFont, as PDF requires the two to agree.
        WriteObj("<<\r/Type /FontDescriptor\r/FontName /" + metrics.BaseFont + "\r" + metrics.FontDescriptor + "\r>>");
        EndObj();
    });
}

// Writes only the body of the object; the caller opens and closes it and passes its number.
void clsPDF::writeFontDictionary(const QString& name, const FontMetrics& metrics, std::int16_t number)
{
    std::string text = "<< /Type /Font \r/Subtype /TrueType\r/Name /";
    pdf::appendWinAnsi(text, name);
    text += "\r/BaseFont /" + metrics.BaseFont + "\r/FirstChar ";
    pdf::appendInteger(text, metrics.FirstChar);
    text += "\r/LastChar ";
    pdf::appendInteger(text, metrics.LastChar);
    text += "\r/FontDescriptor ";
    // For a font that is object 12 this writes "13 0 R".
    pdf::appendInteger(text, number + 1);
    text += " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [";
    WriteObj(text);

    text.clear();
    std::size_t counted = 0;
    // An int counter, because an 8-bit one could never pass a LastChar of 255.
    for (int code = metrics.FirstChar; code <= metrics.LastChar; ++code) {
        pdf::appendInteger(text, metrics.Widths[static_cast<std::size_t>(code)]);
        text += ' ';
        // A line goes out after each sixteenth width and after the last one. When both fall on the
        // same width, as with 224 entries, it is still written once.
        if (++counted % WidthsPerLine == 0 || code == metrics.LastChar) {
            WriteObj(text);
            text.clear();
        }
    }
    WriteObj("] >>");
}

float clsPDF::Length(const QString& text, const QString& fontName, float size)
{
    return guarded("Length", 0.0f, [&] {
        if (text.size() > 32767)
            vb::raise(vb::ErrNo::Overflow);
        const int position = fontPosition(fontName);
        // Positions count from 1 and 0 means not found, so an unknown font measures 0 instead of
        // raising an error.
        if (position < 1 || position > static_cast<int>(LoadedFonts.size()))
            return 0.0f;
        const FontMetrics& font = LoadedFonts[static_cast<std::size_t>(position - 1)];

        // Widths are summed as whole thousandths, so rounding enters only in the final formula.
        long long sum = 0;
        long long blanks = 0;
        long long count = 0;
        pdf::forEachWinAnsiByte(text, [&](char byte) {
            const auto code = static_cast<unsigned char>(byte);
            sum += code >= font.FirstChar && code <= font.LastChar ? font.Widths[code] : font.MissingWidth;
            // Word spacing counts for code 32 alone, as PDF applies it to single-byte text.
            blanks += code == 32;
            ++count;
        });
        // For "A B" in Courier New at size 10, with word spacing 1, character spacing 0.5 and
        // scaling 100: 1800 * 10 / 1000 + 1 + 3 * 0.5 = 20.5. Character spacing is counted after
        // the last character too, and the scaling stretches both spacings along with the glyphs.
        const double points = (static_cast<double>(sum) * size / 1000.0 + static_cast<double>(blanks) * wordSpacing_
                               + static_cast<double>(count) * charSpacing_)
                              * horizontalScaling_ / 100.0;
        return ToUser(static_cast<float>(points));
    });
}

bool clsPDF::LengthGrowsWithText() const
{
    // A negative value in any of the three could make a longer text measure shorter than its own
    // beginning.
    return wordSpacing_ >= 0.0f && charSpacing_ >= 0.0f && horizontalScaling_ >= 0.0f;
}

// The number of a measured font in the index, 0 when the name is not there.
// Texts are measured over and over in a handful of fonts: the answers are
// kept by name until another font is loaded.
int clsPDF::fontPosition(const QString& fontName)
{
    for (const MeasuredFont& known : measured_) {
        if (sameName(known.name, fontName))
            return known.position;
    }
    // The brackets make the match whole: "<F1>" is not found inside "<F10>", while a bare F1 would
    // be.
    const QString key = QLatin1Char('<') + fontName + QLatin1Char('>');
    const qsizetype found = FontIndex.indexOf(key, 0, Qt::CaseInsensitive);
    // A missing name is not remembered, so it is searched for again each time.
    if (found < 0)
        return 0;
    constexpr std::size_t FontsKept = 8;
    // When eight answers are kept, the one added first makes room, however recently it was used.
    if (measured_.size() == FontsKept)
        measured_.erase(measured_.begin());
    // In "<F1>0007;" the key is four characters long, so the next four are "0007" and the position
    // is 7.
    measured_.push_back({fontName, QStringView(FontIndex).mid(found + key.size(), 4).toInt()});
    return measured_.back().position;
}

FontMetrics clsPDF::CreateFontCourier(const std::int32_t& style)
{
    return createFont(pdf::FontFamily::CourierNew, style, "CreateFontCourier");
}

FontMetrics clsPDF::CreateFontTimes(const std::int32_t& style)
{
    return createFont(pdf::FontFamily::TimesNewRoman, style, "CreateFontTimes");
}

FontMetrics clsPDF::CreateFontSymbol(const std::int32_t& style)
{
    return createFont(pdf::FontFamily::Symbol, style, "CreateFontSymbol");
}

FontMetrics clsPDF::CreateFontArial(const std::int32_t& style)
{
    return createFont(pdf::FontFamily::Arial, style, "CreateFontArial");
}

// Shared by the four builders, which differ only in family and in the name given to guarded. The
// empty optional for an unknown style becomes a subscript error here.
FontMetrics clsPDF::createFont(pdf::FontFamily family, std::int32_t style, const char* builder)
{
    return guarded(builder, FontMetrics{}, [&] {
        std::optional<FontMetrics> metrics = pdf::builtInMetrics(family, style);
        if (!metrics)
            vb::raise(vb::ErrNo::SubscriptOutOfRange);
        return *metrics;
    });
}
