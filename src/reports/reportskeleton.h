#pragma once

#include "core/query.h"
#include "pdf/clsPDF.h"
#include "platform/ado/recordset.h"
#include "platform/vb/currency.h"
#include "platform/vb/variant.h"
#include "reports/printconventions.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace reports {

// A query with its values bound, in order, to the ? of its text.
using BoundQuery = core::BoundQuery;

// Opens a report's rows into rs, to be read once from the first to the last
// while the report is written: a row that fails to be read fails the
// report's run. A report that leaves some rows out passes skipUnlisted, which
// moves the cursor to the first row it prints. False when there is nothing to
// print: the query failed (reported under routine) or left no row to print
// (emptyMessage shown in the error box).
bool openSelection(ado::ForwardCursor& rs, const BoundQuery& query, const QString& routine, const QString& emptyMessage,
                   const std::function<void(ado::ForwardCursor&)>& skipUnlisted = {});

// The shape every list report shares: one PDF file in the private temporary
// folder, A4 pages in centimetres from the bottom-left corner, a heading
// (title, print date, the selection criteria on a group's first page, the
// column headings), rows drawn downwards from a cursor, shaded bands, page
// breaks that never draw below the page's bottom limit, a frame with the
// column separators, and "pag. n" / "di N" at the foot of every page, where N
// is the count of the numbering group (the whole file, or one card).
//
// A report derives from it, says what its pages look like (Page) and draws
// its heading parts and rows through the helpers. run() writes the file and
// returns its path; when anything fails on the way (a query, a field, the
// writer) the partial file is deleted, the failure is reported with the
// standard error box under the report's routine and the path is empty.
class ReportSkeleton {
public:
    // Fonts, registered in every report: regular, bold, italic Arial.
    static inline const QString& Regular = kFnt1;
    static inline const QString& Bold = kFnt2;
    static inline const QString& Italic = kFnt3;

    // Sizes in points.
    static constexpr float TitleSize = 12.0f;
    static constexpr float DateSize = 9.0f;
    static constexpr float HeadingSize = 10.0f;   // criteria, column headings, page numbers
    static constexpr float RowSize = 8.0f;
    static constexpr float NoteSize = 7.0f;

    static constexpr float LineStep = 0.4f;        // one line of rows or criteria
    static constexpr float TableTopRoom = 1.2f;    // a table's title and headings above its first row
    static constexpr std::int32_t ShadeColour = 0xE0E0E0;

    struct Page {
        QString title;
        bool landscape = false;
        // A line whose baseline would fall at or below it goes to the next page.
        float bottomLimit = 2.0f;
        // The frame around the rows: from frameBottom up to frameAbove over
        // the headings' baseline, between frameLeft and frameRight; the rule
        // under the headings lies 0.3 below their baseline. No frame when
        // frameRight is 0.
        float frameLeft = 1.0f;
        float frameRight = 20.0f;
        float frameBottom = 1.8f;
        float frameAbove = 0.6f;
        std::vector<float> separators;
        bool pageNumbers = true;
        // Each group (a card) counts its own pages; otherwise the file does.
        bool numberPerGroup = false;
        // "pag. n" from pageNumberX and "di N" ending at pageCountX, on footY.
        float pageNumberX = 18.0f;
        float pageCountX = 20.0f;
        float footY = 1.0f;
    };

    explicit ReportSkeleton(Page page, PdfServices services = PdfServices::standard());
    virtual ~ReportSkeleton();
    ReportSkeleton(const ReportSkeleton&) = delete;
    ReportSkeleton& operator=(const ReportSkeleton&) = delete;

    // Writes the report: the file, the first page, rows(), the last page and
    // the page counts. The path of the file, or an empty text after a
    // failure (reported under routine, the file deleted).
    QString run(const QString& routine);

protected:
    // The criteria under the print date on the first page of a group; y is
    // the baseline of the first criteria line and ends on the line after the last.
    virtual void criteria(float& y);
    // What every page shows between the criteria and the column headings
    // (a party block); y as for criteria.
    virtual void pageTop(float& y);
    // The gap between the last line above and the column headings.
    virtual float headingsGap(bool withCriteria) const;
    virtual void columnHeadings(float y) = 0;
    // Texts below the frame of every page.
    virtual void legends();
    // The title the file itself carries; the headings' by default.
    virtual QString fileTitle() const;
    // Draws every row with the helpers below.
    virtual void rows() = 0;

    clsPDF& pdf() { return *pdf_; }
    const Page& page() const { return page_; }

    // Texts. align: 0 left of x, 1 ending at x, 2 centred on x.
    void text(float x, float y, const QString& text, const QString& font, float size, int align = 0);
    float width(const QString& text, const QString& font, float size);
    // A figure (an amount, a quantity, a rate) ending at right, printed
    // smaller when it would begin left of left: it never runs into the
    // figure or the text beside it (reports::drawFigure).
    void figure(float left, float right, float y, const QString& text, const QString& font, float size);
    // A figure ending at right in its column of the frame: it keeps 0,25 cm
    // from the column rule (or the frame's side) on the column's left.
    void columnFigure(float right, float y, const QString& text, const QString& font, float size);
    // The column rules of the page being drawn: the page's separators,
    // unless the report draws rules of its own.
    virtual std::vector<float> columnRules() const { return page_.separators; }
    // The text with line breaks (CR LF) put in so that each line fits width.
    // Among the rows, a text of more lines than a page holds is cut to them,
    // its last line ending with a mark.
    QString wrap(const QString& text, float width, const QString& font, float size);
    static int lineBreaks(const QString& wrapped);
    // A label in bold and its value in regular right after it.
    void labelled(float x, float y, const QString& label, const QString& value, float size = HeadingSize);

    // A grey band from bottom to top across [left, left + bandWidth].
    void shade(float left, float bottom, float bandWidth, float height);
    void rule(float x1, float y1, float x2, float y2, float lineWidth = 0.02f);
    void dashedRule(float x1, float y1, float x2, float y2);
    void box(float left, float bottom, float boxWidth, float height);

    // Amounts as printed: rounded once to the cent; the printed text.
    static vb::Currency cents(const vb::Variant& amount);
    static QString money(vb::Currency amount);

    // The cursor: the baseline of the last line drawn. The first row of a
    // page stands 0.8 below the column headings.
    float y = 0.0f;
    // The row counter of the page, for the shading of alternate rows.
    int rowOnPage = 0;
    float headingsY() const { return headingsY_; }

    // A row of extra lines below its first baseline: moves the cursor to the
    // row's baseline, breaking the page first when its last line would fall
    // at or below the bottom limit; counts it for the shading.
    float placeRow(float extra);
    // Breaks the page when a line at lowest would fall at or below the
    // bottom limit; true when it broke.
    bool ensureRoom(float lowest);
    // Ends this page and begins the next of the same group, without criteria.
    void breakPage();
    // Ends the group's last page and begins a new group (a card, a party)
    // whose first page carries the criteria when asked.
    void startGroup(bool withCriteria);

private:
    void beginPage(bool withCriteria);
    void finishPage();
    void closeGroup();
    void drawFrame();
    QString footersName() const;

    Page page_;
    PdfServices services_;
    std::unique_ptr<clsPDF> pdf_;
    bool writerFailed_ = false;
    float headingsY_ = 0.0f;
    bool headed_ = false;   // the page's column headings are drawn: its rows follow
    int pageInGroup_ = 0;
    int group_ = 0;
};

} // namespace reports
