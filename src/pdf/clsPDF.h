#pragma once

#include "pdf/fontmetrics.h"
#include "pdf/pdfoutput.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What the writer takes from the rest of the program: where errors are
// reported, the clock of the creation date and of the temporary names, the
// random digit of those names and the folder they are made in. Tests replace
// them to compare whole files.
struct PdfServices {
    // routine is "clsPDF_" and the member where the error arose.
    std::function<void(const vb::Error& error, const QString& routine)> reportError;
    std::function<QDateTime()> now;
    std::function<int()> randomDigit;          // 0 to 9
    std::function<QString()> tempFolder;       // raises vb::Error when none can be had

    // The program's standard error report; the real clock; the private
    // temporary folder of this user.
    static PdfServices standard();
};

// A text drawn with characters that the fonts' code page lacks, each of them
// printed as "?": the text (its line breaks as blanks) and those characters,
// each once.
struct ReplacedText {
    QString text;
    QString characters;
};

// One entry of the reusable drawn objects: its name and when it is drawn by
// itself at the start of a page.
struct ObjectEntry {
    QString Name;
    std::int32_t Flags = 0;
};

// The program's PDF 1.4 writer. One instance writes one file, front to back,
// one line at a time, straight to disk: pages of text and vector drawing in
// fonts that are named and measured but never embedded, BMP pictures and
// reusable drawn objects. Coordinates are in the user unit (ScaleMode) with the
// origin at the bottom-left corner; font sizes are points.
//
// Every member traps its own errors, reports them and returns; a member called
// while no file is open, or out of its place (creating an object while a page
// is open, a second InitPDFFile), writes nothing.
class clsPDF {
public:
    explicit clsPDF(PdfServices services = PdfServices::standard());
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    // Settings
    void EncodeASCII85(bool encode);
    void Margin(float margin);
    void PaperWidth(float width);
    float PaperWidth() const;
    void PaperHeight(float height);
    float PaperHeight() const;
    std::int16_t Pages() const;
    void ScaleMode(std::int32_t unit);         // 0 point, 1 inch, 2 millimetre, 3 centimetre
    void PaperSize(std::int32_t code);
    void Orientation(std::int32_t orientation);
    void Title(const QString& title);
    QString Title() const;

    // Document and pages
    QString InitPDFFile(QString& fileName);   // empty: a new name in the temporary folder
    void ClosePDFFile();
    std::int16_t BeginPage();
    std::int16_t StartPage();
    void EndPage();

    // Text
    void SetWordSpacing(float spacing);
    void SetCharSpacing(float spacing);
    void SetTextHorizontalScaling(float percent);
    void SetTextRenderingMode(float mode);
    // alignment: 1 right (x is the end), 2 centred, otherwise left. x comes back
    // moved by the alignment, text escaped and with its line breaks converted.
    void DrawText(float& x, float y, QString& text, const QString& fontName, float size,
                  std::int32_t alignment, float angle);

    // Graphics. Colour: -255..0 grey (0 black), above 0 0xBBGGRR.
    // Paint flags: 1 stroke, 2 close, 4 fill; 0 leaves the path open.
    void SetColorStroke(std::int32_t colour);
    void SetColorFill(std::int32_t colour);
    void SetDash(float dash, float gap);
    void SetLineWidth(float width);
    void SetLineCap(std::int16_t style);
    void SetLineJoin(std::int16_t style);
    void SetMiterLimit(float limit);
    void MoveTo(float x, float y);
    void LineTo(float x, float y, std::int32_t paint);
    void Rectangle(float x, float y, float width, float height, std::int32_t paint);
    void Rectangle(float x, float y, float width, float height, std::int32_t paint, float& radius);
    void Curve(float x1, float y1, float x2, float y2, float x3, float y3, std::int32_t paint);
    void DrawCircle(float x, float y, float radius, std::int32_t paint);
    void Arc(float x, float y, float radius, float startAngle, float endAngle, float ratio, bool pie,
             float rotation, std::int16_t step, std::int32_t paint);

    // Images
    bool LoadImgFromBMPFile(const QString& name, const QString& path, std::int32_t grey);
    void LoadImgFromArray(const QString& name, const std::string& samples, const std::string& palette,
                          std::int32_t width, std::int32_t height, std::uint8_t bits, std::int32_t grey);
    void DrawImg(const QString& name, float x, float y, float width, float height);

    // Fonts
    void LoadFontStandard(const QString& name, const QString& baseFont, std::int32_t style);
    void LoadFont(const QString& name, const QString& family, std::int32_t style);

    // Reusable drawn objects. Flags: 7 every page, 6 every page but the first
    // (with bit 8 also for odd pages), 2 even pages, 4 odd pages, 0 only where drawn.
    void StartObject(const QString& name, std::int32_t flags);
    void EndObject();
    void DrawObject(const QString& name);

    // The texts drawn so far with characters printed as "?" because the
    // fonts' code page lacks them, each text once, in the order first drawn:
    // what the caller tells the user, since the fonts are not embedded.
    const std::vector<ReplacedText>& ReplacedTexts() const { return replacedTexts_; }

    float ToUser(float points) const;
    float Length(const QString& text, const QString& fontName, float size);
    // Whether Length never gives a text less than a part of it: no spacing
    // or scaling set below zero. A text that fits a width then fits it in
    // every part.
    bool LengthGrowsWithText() const;
    QString TextToPdf(QString& text);

private:
    // Document
    std::int16_t InitObj(std::int16_t& number);
    void EndObj();
    void WriteObj(std::string_view text);
    void WriteObj(pdf::PdfOutput::Line& line, char* end);   // a line made in place, ending at end
    void closeStream();
    void writeLengthObject(qint64 length);
    static std::string resourceEntry(const QString& name, std::int32_t number);
    float ToSpace(float value) const
    {
        // Defined here so that every point drawn converts without a call.
        switch (scaleMode_) {
        case 0: return value;
        case 1: return static_cast<float>(double{value} * 72.0);
        case 2: return static_cast<float>(double{value} * 72.0 / 25.4);
        case 3: return static_cast<float>(double{value} * 72.0 / 2.54);
        default: return 0.0f;
        }
    }
    std::string ToStr(double value, int decimals = 3) const;
    void createTemporaryFile(QString& fileName);
    void writeInfoAndCatalog();
    void writeResources();
    void writePageTree();
    void writeCrossReference();

    // Content
    void Path(std::int32_t paint);
    QString ToPdfStr(const QString& text) const;
    void writePoint(float x, float y, const char* op);
    void writeOperator(std::string_view before, std::initializer_list<double> values, std::string_view op);
    void writeNumberOperator(double value, const char* op);
    void writeColour(std::int32_t colour, const char* grey, const char* rgb);

    // Fonts
    FontMetrics CreateFontCourier(const std::int32_t& style);
    FontMetrics CreateFontTimes(const std::int32_t& style);
    FontMetrics CreateFontSymbol(const std::int32_t& style);
    FontMetrics CreateFontArial(const std::int32_t& style);
    FontMetrics createFont(pdf::FontFamily family, std::int32_t style, const char* builder);
    int fontPosition(const QString& fontName);
    // Whether two font names are equal, told at once when they share their
    // characters: a font's name comes from one constant again and again.
    static bool sameName(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }
    void writeFontDictionary(const QString& name, const FontMetrics& metrics, std::int16_t number);

    // Images
    bool LeggeBMP(const QString& path, std::string& samples, std::string& palette, std::int32_t& width,
                  std::int32_t& height, std::uint8_t& bits, std::int32_t grey);
    std::string ToASCII85(const std::string& bytes);

    // Reusable objects
    void InsertObjectOnPage();

    // Notes a text drawn with characters printed as "?".
    void noteReplaced(const QString& text);

    // Guards
    bool fileOpen() const;
    bool streamOpen() const;
    void requireNoOpenStream() const;
    template <class Body> void guarded(const char* member, Body&& body);
    template <class Result, class Body> Result guarded(const char* member, Result fallback, Body&& body);
    vb::Error trappedError(const char* member) const;   // the error being handled, named

    PdfServices services_;
    pdf::PdfOutput out_;
    int guardDepth_ = 0;
    bool fileStarted_ = false;   // InitPDFFile was called: one file per instance
    bool pageOpen_ = false;
    bool objectOpen_ = false;

    QString fileName_;
    QString title_ = QStringLiteral("(senza titolo)");
    std::int32_t paperSizeCode_ = 0;
    float paperWidth_ = 595.2f;
    float paperHeight_ = 842.0f;
    std::int32_t scaleMode_ = 0;
    std::int32_t orientation_ = 0;
    float margin_ = 0.0f;
    std::int16_t pageCount_ = 0;
    bool ascii85_ = false;
    std::string pageList_;
    std::int16_t resourcesNumber_ = 0;
    std::int16_t pagesNumber_ = 0;
    std::int32_t highestObject_ = 0;
    // Where object n starts, at n - 1 (-1: not written). Kept as numbers, as
    // a file of thousands of pages has tens of thousands of objects.
    std::vector<qint64> crossReference_;
    qint64 StreamStart = 0;
    float charSpacing_ = 0.0f;
    float wordSpacing_ = 0.0f;
    float horizontalScaling_ = 100.0f;

    std::string FontEntries;
    std::string ImageEntries;
    std::string FormEntries;
    std::vector<FontMetrics> LoadedFonts;
    QString FontIndex;
    std::int16_t FontCount = 0;
    struct MeasuredFont {
        QString name;
        int position = 0;
    };
    std::vector<MeasuredFont> measured_;   // the fonts Length found, the latest last
    std::vector<ObjectEntry> ObjectList;   // those drawn by themselves on even or odd pages
    std::int16_t ObjectCount = 0;

    std::vector<ReplacedText> replacedTexts_;
    QSet<QString> replacedSeen_;   // the texts of replacedTexts_

    std::string line_;   // the line being made, kept to spare an allocation per operator

    // The font and leading lines of the texts drawn last, by font and size:
    // a page's texts come in turns of a few fonts and sizes.
    struct TextFont {
        QString name;
        float size = -1.0f;
        std::string lines;
        // The lines again in a block of fixed size when they fit it, copied
        // whole at every text: a few moves instead of a call with a length.
        static constexpr std::size_t BlockSize = 64;
        char block[BlockSize] = {};
    };
    static constexpr std::size_t TextFontsKept = 6;
    std::array<TextFont, TextFontsKept> textFonts_;
    std::size_t nextTextFont_ = 0;   // the one replaced next, the oldest
    const TextFont& textFont(const QString& fontName, float size);
};

// The trap of every member: the error is named after the member where it
// arose, and reported once, by the outermost member, which then returns.
template <class Result, class Body>
Result clsPDF::guarded(const char* member, Result fallback, Body&& body)
{
    ++guardDepth_;
    try {
        Result result = body();
        --guardDepth_;
        return result;
    } catch (...) {
        --guardDepth_;
        vb::Error error = trappedError(member);
        if (guardDepth_ > 0)
            throw error;
        if (services_.reportError)
            services_.reportError(error, error.source);
        return fallback;
    }
}

template <class Body>
void clsPDF::guarded(const char* member, Body&& body)
{
    guarded(member, 0, [&] {
        body();
        return 0;
    });
}
