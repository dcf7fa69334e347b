/*
 * Writes a list report as a PDF and controls its page flow. run() opens the file, begins the first
 * page and hands over to the derived report's rows(), whose calls to placeRow and ensureRoom end a
 * full page and begin the next. Heights are measured from the bottom of the page, so moving down
 * means subtracting from y. beginPage fixes headingsY_, from which the frame, the first row and
 * the longest allowed cell are worked out. A thrown error and a failure trapped by the writer are
 * noted in different ways, and run() checks both before it returns a path.
 */
#include "reports/reportskeleton.h"

#include "core/amounts.h"
#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "reports/unprintedtexts.h"
#include "reports/wordwrap.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "core/italiannumbers.h"

#include <QFile>
#include <algorithm>

namespace reports {

namespace {

constexpr float PortraitTitleY = 28.5f;
constexpr float LandscapeTitleY = 19.5f;

} // namespace

bool openSelection(ado::ForwardCursor& rs, const BoundQuery& query, const QString& routine, const QString& emptyMessage,
                   const std::function<void(ado::ForwardCursor&)>& skipUnlisted)
{
    // Emptiness is judged outside the guarded block, so a failed query does not also show the
    // message for an empty result.
    bool empty = true;
    if (!core::guarded(routine, [&] {
            rs = core::queryForward(query);
            // Runs before the end test, so a result whose rows are all left out counts as empty.
            if (skipUnlisted)
                skipUnlisted(rs);
            empty = rs.eof();
        }))
        return false;
    if (empty) {
        ModDocumenti::MsgErrore(emptyMessage);
        return false;
    }
    return true;
}

ReportSkeleton::ReportSkeleton(Page page, PdfServices services)
    : page_(std::move(page)), services_(std::move(services))
{
    // The wrapper below calls this handler, and calling an empty std::function would throw.
    if (!services_.reportError)
        services_.reportError = PdfServices::standard().reportError;
    // The writer traps its own failures; the report notes the first one,
    // which spoils the file, and lets the writer report it once.
    PdfServices writerServices = services_;
    // The handler keeps a pointer to this report, which holds because the report cannot be copied
    // or moved.
    writerServices.reportError = [this](const vb::Error& error, const QString& routine) {
        if (writerFailed_)
            return;
        writerFailed_ = true;
        services_.reportError(error, routine);
    };
    pdf_ = std::make_unique<clsPDF>(writerServices);
}

ReportSkeleton::~ReportSkeleton() = default;

QString ReportSkeleton::run(const QString& routine)
{
    // Declared outside the guarded block so that the file can still be found and deleted when
    // drawing throws halfway.
    QString path;
    const bool finished = core::guarded(routine, [&] {
        clsPDF& writer = pdf();
        // The file's own title must be set before InitPDFFile; the title is then replaced by the
        // page title, which beginPage reads back from the writer.
        writer.Title(fileTitle());
        writer.ScaleMode(3);
        writer.PaperSize(page_.landscape ? 1 : 0);
        writer.Margin(0.0f);
        writer.Orientation(0);
        QString name;
        path = writer.InitPDFFile(name);
        // This only leaves the lambda; the test of writerFailed_ after it turns the early exit
        // into a failure.
        if (writerFailed_)
            return;
        writer.Title(page_.title);
        writer.LoadFont(Regular, QStringLiteral("Arial"), 0);
        writer.LoadFont(Bold, QStringLiteral("Arial"), 1);
        writer.LoadFont(Italic, QStringLiteral("Arial"), 2);
        beginPage(true);
        rows();
        // The last page must be finished before closeGroup writes the count, and both must come
        // before the file is closed.
        finishPage();
        closeGroup();
        writer.ClosePDFFile();
    });
    if (finished && !writerFailed_ && !path.isEmpty()) {
        UnprintedTexts::collect(*pdf_);
        return path;
    }
    // Nothing half-written stays behind: the writer lets go of the file first.
    pdf_.reset();
    // The path is still empty if the failure came before InitPDFFile returned. With the writer
    // gone, this object cannot run again.
    if (!path.isEmpty())
        QFile::remove(path);
    return {};
}

void ReportSkeleton::criteria(float&) {}

void ReportSkeleton::pageTop(float&) {}

float ReportSkeleton::headingsGap(bool) const
{
    return LineStep + 0.5f;
}

void ReportSkeleton::legends() {}

QString ReportSkeleton::fileTitle() const
{
    return page_.title;
}

void ReportSkeleton::beginPage(bool withCriteria)
{
    clsPDF& writer = pdf();
    writer.StartPage();
    // Counted before anything is drawn, so the first page of a group is 1 when finishPage prints
    // its number.
    ++pageInGroup_;
    // Until the column headings are drawn, headingsY_ still holds the previous page's height, so
    // wrap must not cut texts by it.
    headed_ = false;
    const float centre = writer.ToUser(writer.PaperWidth() / 2.0f);
    const float titleY = page_.landscape ? LandscapeTitleY : PortraitTitleY;
    text(centre, titleY, writer.Title(), Bold, TitleSize, 2);
    text(centre, titleY - LineStep,
         QStringLiteral("(Stampa del ") + vb::Format(vb::Variant(vb::Today()), QStringLiteral("dd/MM/yyyy"))
             + QLatin1Char(')'),
         Regular, DateSize, 2);
    // With the default hooks a portrait page has the title at 28.5, the date at 28.1, this line at
    // 27.1 and the headings at 26.2; y starts at 25.8 and placeRow puts the first row at 25.4.
    float lineY = titleY - 1.4f;
    // criteria and pageTop lower lineY by what they draw, and the headings follow it down.
    if (withCriteria)
        criteria(lineY);
    pageTop(lineY);
    headingsY_ = lineY - headingsGap(withCriteria);
    columnHeadings(headingsY_);
    headed_ = true;
    y = headingsY_ - LineStep;
    rowOnPage = 0;
}

void ReportSkeleton::finishPage()
{
    drawFrame();
    legends();
    if (page_.pageNumbers) {
        text(page_.pageNumberX, page_.footY, QStringLiteral("pag. ") + QString::number(pageInGroup_), Regular, HeadingSize);
        // Places an object by name whose content closeGroup supplies later, when the number of
        // pages is known.
        pdf().DrawObject(footersName());
    }
    pdf().EndPage();
}

void ReportSkeleton::closeGroup()
{
    if (!page_.pageNumbers)
        return;
    // Written after the group's last page, so that every page of the group
    // shows the final count.
    pdf().StartObject(footersName(), 0);
    // After three pages this reads "di 3" on each of them, since pageInGroup_ then holds the
    // total.
    text(page_.pageCountX, page_.footY, QStringLiteral("di ") + QString::number(pageInGroup_), Regular, HeadingSize, 1);
    pdf().EndObject();
}

QString ReportSkeleton::footersName() const
{
    // With numbering per group each group needs its own name (Footers0, Footers1), or the groups
    // would share one count.
    return page_.numberPerGroup ? QStringLiteral("Footers") + QString::number(group_) : QStringLiteral("Footers");
}

void ReportSkeleton::drawFrame()
{
    if (page_.frameRight <= page_.frameLeft)
        return;
    // The height varies from page to page with the criteria, so the frame can only be drawn once
    // the headings are placed.
    const float top = headingsY_ + page_.frameAbove;
    box(page_.frameLeft, page_.frameBottom, page_.frameRight - page_.frameLeft, top - page_.frameBottom);
    rule(page_.frameLeft, headingsY_ - 0.3f, page_.frameRight, headingsY_ - 0.3f);
    for (float x : page_.separators)
        rule(x, top, x, page_.frameBottom);
}

void ReportSkeleton::breakPage()
{
    // The group and its page count go on; only the criteria are left out.
    finishPage();
    beginPage(false);
}

void ReportSkeleton::startGroup(bool withCriteria)
{
    // The order matters: the last page's foot and the count both use the name built from group_,
    // so the number may change only after closeGroup. Without numbering per group, the count
    // simply runs on.
    finishPage();
    if (page_.numberPerGroup) {
        closeGroup();
        ++group_;
        pageInGroup_ = 0;
    }
    beginPage(withCriteria);
}

float ReportSkeleton::placeRow(float extra)
{
    // extra is a height in centimetres, not a number of lines. With y at 2.6 and the limit at 2.0,
    // a single line lands at 2.2 and stays; an extra of 0.4 would reach 1.8, so the page breaks
    // first. extra is not taken off y here.
    if (y - LineStep - extra <= page_.bottomLimit)
        breakPage();
    y -= LineStep;
    ++rowOnPage;
    return y;
}

bool ReportSkeleton::ensureRoom(float lowest)
{
    // The cursor is not moved to lowest. After a break y belongs to the new page, so positions
    // worked out earlier must be computed again.
    if (lowest > page_.bottomLimit)
        return false;
    breakPage();
    return true;
}

void ReportSkeleton::text(float x, float atY, const QString& value, const QString& font, float size, int align)
{
    QString copy = value;
    pdf().DrawText(x, atY, copy, font, size, align, 0.0f);
}

float ReportSkeleton::width(const QString& value, const QString& font, float size)
{
    return pdf().Length(value, font, size);
}

void ReportSkeleton::figure(float left, float right, float atY, const QString& value, const QString& font, float size)
{
    drawFigure(pdf(), left, right, atY, value, font, size);
}

void ReportSkeleton::columnFigure(float right, float atY, const QString& value, const QString& font, float size)
{
    constexpr float CellMargin = 0.25f;
    float leftRule = page_.frameLeft;
    // Finds the nearest rule left of the figure, in whatever order the rules come. With rules at
    // 3, 6 and 9 and right at 8.8, the figure may begin no further left than 6.25; in the first
    // column the frame's side serves instead.
    for (float rule : columnRules())
        if (rule < right)
            leftRule = std::max(leftRule, rule);
    figure(leftRule + CellMargin, right, atY, value, font, size);
}

QString ReportSkeleton::wrap(const QString& value, float maxWidth, const QString& font, float size)
{
    const QString wrapped = ModStampe::SendNewRow(pdf(), value, maxWidth, font, size);
    if (!headed_)
        return wrapped;
    // A row is never taller than a page holds: the rows of the next page of
    // the group begin at least as high as this page's, and a table's title
    // and headings may stand above its first row. A cell with more lines is
    // cut to that many, with a mark.
    const float room = headingsY_ - 2 * LineStep - page_.bottomLimit - TableTopRoom;
    // With headings at 26.2 and a limit of 2.0 the room is 26.2 - 0.8 - 2.0 - 1.2 = 22.2, which at
    // 0.4 a line allows 55 lines; the fraction is dropped.
    return cutToLines(pdf(), wrapped, static_cast<int>(room / LineStep), maxWidth, font, size);
}

int ReportSkeleton::lineBreaks(const QString& wrapped)
{
    return extraLines(wrapped);
}

void ReportSkeleton::labelled(float x, float atY, const QString& label, const QString& value, float size)
{
    text(x, atY, label, Bold, size);
    // The label is measured in bold, the font it is drawn in, or the value would overlap it. Any
    // gap must be part of the label.
    text(x + width(label, Bold, size), atY, value, Regular, size);
}

void ReportSkeleton::shade(float left, float bottom, float bandWidth, float height)
{
    clsPDF& writer = pdf();
    writer.SetColorFill(ShadeColour);
    writer.SetLineWidth(0.02f);
    writer.Rectangle(left, bottom, bandWidth, height, 4);
    // Black is restored because the fill colour stays set in the writer. A band must be drawn
    // before its texts, as later drawing covers earlier.
    writer.SetColorFill(0);
}

void ReportSkeleton::rule(float x1, float y1, float x2, float y2, float lineWidth)
{
    clsPDF& writer = pdf();
    writer.SetLineWidth(lineWidth);
    writer.MoveTo(x1, y1);
    writer.LineTo(x2, y2, 1);
}

void ReportSkeleton::dashedRule(float x1, float y1, float x2, float y2)
{
    clsPDF& writer = pdf();
    writer.SetDash(0.02f, 0.03f);
    rule(x1, y1, x2, y2);
    // The dash pattern also stays set, so without this reset the rules and boxes that follow would
    // be dashed.
    writer.SetDash(0.0f, 0.0f);
}

void ReportSkeleton::box(float left, float bottom, float boxWidth, float height)
{
    clsPDF& writer = pdf();
    writer.SetLineWidth(0.02f);
    writer.Rectangle(left, bottom, boxWidth, height, 1);
}

vb::Currency ReportSkeleton::cents(const vb::Variant& amount)
{
    return core::roundToCents(amount);
}

QString ReportSkeleton::money(vb::Currency amount)
{
    return core::amountText(amount);
}

} // namespace reports
