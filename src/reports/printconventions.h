#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class clsPDF;

// What every printed page of the program shares: centimetres from the
// bottom-left corner of an A4 page, the three Arial font resources, the line
// step, the shading of every second row, "pag. n" with its "di N" count, the
// footer lines, the amounts as "#,##0.00", and the print file itself (new,
// unique, owner-only, in the private temporary folder, removed when the job
// does not finish).
namespace reports {

// Font resources, loaded on every print file.
inline const QString kFnt1 = QStringLiteral("Fnt1");   // Arial
inline const QString kFnt2 = QStringLiteral("Fnt2");   // Arial bold
inline const QString kFnt3 = QStringLiteral("Fnt3");   // Arial italic

// Alignments of clsPDF::DrawText.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignRight = 1;
inline constexpr std::int32_t kAlignCentre = 2;

// Paint flags of clsPDF::Rectangle and LineTo.
inline constexpr std::int32_t kStroke = 1;
inline constexpr std::int32_t kFill = 4;

// Colours (red in the low byte).
inline constexpr std::int32_t kBlack = 0;
inline constexpr std::int32_t kShadeGrey = 0xE0E0E0;
inline constexpr std::int32_t kFooterBlue = 0x800000;

// Line widths: frames, column rules and the header rule; the title's
// underline, the totals box and the double rule above a grand total.
inline constexpr float kThinLine = 0.02f;
inline constexpr float kThickLine = 0.05f;

// The distance between two text lines; a cell wrapped into n + 1 lines makes
// its row n steps taller.
inline constexpr float kLineStep = 0.4f;

// The printable band of the portrait pages.
inline constexpr float kBandLeft = 1.0f;
inline constexpr float kBandRight = 20.0f;
inline constexpr float kBandWidth = kBandRight - kBandLeft;

// Paper sizes of clsPDF::PaperSize.
inline constexpr std::int32_t kA4Portrait = 0;
inline constexpr std::int32_t kA4Landscape = 1;

// The extra height of a cell wrapped into extraLines + 1 lines.
inline float extraHeight(int extraLines) { return kLineStep * static_cast<float>(extraLines); }

// A block of height extra below baseline y (its last baseline at y - extra)
// fits above bottom: nothing is drawn at or below a page's bottom limit.
inline bool fitsAbove(float y, float extra, float bottom) { return y - extra > bottom; }

// A writer's failure, already named after the writer's member: it ends the
// print job, whose boundary (runPrintJob) reports it once.
struct WriterFailure {
    vb::Error error;
    QString routine;
};

// The file of one print job and its writer: the title set, centimetres,
// paper, margin 0, orientation 0, a new file made exclusively under a unique
// name in the private temporary folder, owner-only, and the three fonts
// loaded. A failure of the writer raises WriterFailure out of the member that
// met it. Until finish() succeeds the file is partial: the destructor
// removes it.
class PrintFile {
public:
    explicit PrintFile(const QString& title, std::int32_t paperSize = kA4Portrait);
    ~PrintFile();
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;

    clsPDF& pdf() { return *pdf_; }
    QString path() const { return path_; }

    // Closes the file and returns its path; from then on it is kept.
    QString finish();

private:
    std::unique_ptr<clsPDF> pdf_;
    QString path_;
    bool finished_ = false;
};

// Runs a print job: body makes its file and returns its path, or an empty
// text after telling why nothing was printed. A failure anywhere (a writer's,
// a query's, a layout's) is reported by the standard error tail (naming the
// writer's member for a writer failure, routine otherwise) and gives an empty
// text; the PrintFile the body held has removed its partial file by then.
template <class Body>
QString runPrintJob(const QString& routine, Body&& body);

// Where a page shows "pag. n" and the count "di N": right-aligned at two x
// on one baseline.
struct PageNumberPlace {
    float pageX = 19.0f;
    float countX = 20.0f;
    float y = 2.2f;
};

// The pages of the documents (or reports) of one file: each numbered from 1,
// each page drawing its document's page-count object, which is defined with
// "di " and the document's page count after its last page. The k-th
// document's object is named "Footers" followed by k.
class PageNumbering {
public:
    explicit PageNumbering(clsPDF& pdf, PageNumberPlace place = {});

    void startDocument();                  // the next document, before its first page
    int startPage(float fontSize);         // starts a page, draws "pag. n"; returns n
    void endPage();                        // draws the count object, ends the page
    void endDocument(float fontSize);      // after the last page: defines "di N"

    int page() const { return page_; }
    QString countObjectName() const;

private:
    clsPDF& pdf_;
    PageNumberPlace place_;
    int document_ = 0;
    int page_ = 0;
};

// The shading of every second row of a page: the 2nd, 4th ... row, counted
// afresh on every page.
class RowShading {
public:
    void newPage() { rows_ = 0; }
    // Counts the next row and returns whether it is shaded.
    bool nextRowShaded() { return ++rows_ % 2 == 0; }

private:
    int rows_ = 0;
};

// DrawText on copies of x and text (the writer changes both), angle 0.
void drawText(clsPDF& pdf, float x, float y, const QString& text, const QString& font, float size,
              std::int32_t alignment = kAlignLeft);

// A straight stroked line of width from (x1, y1) to (x2, y2).
void drawLine(clsPDF& pdf, float x1, float y1, float x2, float y2, float width);

// A stroked rectangle of line width with its lower-left corner at (x, y).
void drawBox(clsPDF& pdf, float x, float y, float boxWidth, float boxHeight, float width);

// Lays a light grey band under a row whose last baseline is lastBaseline and
// whose extra height is extra: from 0.1 below that baseline to 0.3 above the
// row's first one, from left over width. Drawn before the row's texts.
void shadeRow(clsPDF& pdf, float lastBaseline, float extra, float left = kBandLeft, float width = kBandWidth);

// The three footer lines, centred on the page at y 1.8, 1.4 and 1.0 in "Fnt1"
// at size, dark blue; black again afterwards. An empty line draws nothing
// and leaves its place empty; with no line at all the colour stays as it is.
void drawFooterLines(clsPDF& pdf, const std::array<QString, 3>& lines, float size);

// The size at which text fits width on one line: size, or a whole point
// smaller each time down to 6 points, and for a text still too wide the size
// at which it just fits. A figure or a date stays inside its column, between
// its rules, however many digits it has.
float sizeToFit(clsPDF& pdf, const QString& text, float width, const QString& font, float size);

// A figure (an amount, a quantity, a rate) right-aligned at right, in a
// column whose room for it begins at left: printed at size, or smaller when
// it would begin left of left, so that it never runs into the figure or the
// label beside it.
void drawFigure(clsPDF& pdf, float left, float right, float y, const QString& text, const QString& font, float size);

// A value as printed text: Null, Empty or blanks give an empty text.
QString printedText(const vb::Variant& value);

// A value as an amount: nothing for a blank one, a number's text otherwise.
QString printedAmount(const vb::Variant& value);

// A value as Format writes it with "dd/MM/yyyy".
QString formatDate(const vb::Variant& value);

// The size of a BMP picture in pdf's user unit, a pixel counting as a point:
// the signed width and height of its information header (a top-down picture
// has a negative height). nullopt-like {0, 0, false} for bytes too short.
struct PictureSize {
    float width = 0;
    float height = 0;
    bool known = false;
};
PictureSize bmpPictureSize(const QByteArray& bmp, const clsPDF& pdf);

// A picture of width x height fitted, keeping its proportions, into
// maxHeight and then maxWidth; a size below 0 becomes 0.1.
PictureSize fitPicture(PictureSize picture, float maxHeight, float maxWidth);

} // namespace reports

// ---------------------------------------------------------------- template

#include "core/errorreport.h"

namespace reports {

template <class Body>
QString runPrintJob(const QString& routine, Body&& body)
{
    QString path;
    // The writer's own failure passes through the job's guard untouched: it
    // is reported under the writer's member where it arose, once, here.
    try {
        core::guarded(routine, [&] { path = std::forward<Body>(body)(); });
    } catch (const WriterFailure& failure) {
        core::runErrorTail(failure.error, failure.routine);
        path.clear();
    }
    return path;
}

} // namespace reports
