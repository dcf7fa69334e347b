// The PDF writer against two other writers of the same document: a 1,000-page
// list of 40 lines per page on a ruled grid, with the footer "pag. N" and
// "di M" beside it. The anchor is libharu writing the same pages as this
// writer does (uncompressed, with the viewer's own Helvetica, nothing
// embedded); QPdfWriter, which embeds subset fonts and compresses its
// streams, is a second, heavier reference. Before timing, page 1,000 of each
// output is read back with pdftotext and must show the same text.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pdf
#include "comparison.h"
#include "pdf/clsPDF.h"
#include "pdf/winansi.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <cstdio>

namespace {

// This is also the page that is read back and the total the footer check expects. The libharu and
// QPdfWriter sides print it directly, while the clsPDF side asks its writer for the count.
constexpr int PageCount = 1000;
constexpr int LinesPerPage = 40;
// Heights are measured up from the foot of the page. Forty rows of 0.55 cm take 22 cm, so the grid
// runs from 26.5 down to 4.5 cm and leaves the footer's baseline at 1 cm free.
constexpr float Top = 26.5f;     // cm
constexpr float Row = 0.55f;     // cm
constexpr float Left = 1.5f;
constexpr float Right = 19.5f;
// The vertical rules. The first and last must equal Left and Right, or the horizontal rules would
// no longer meet the outer ones.
const float Columns[] = {1.5f, 4.5f, 15.5f, 19.5f};
constexpr float FooterX = 17.0f;
constexpr float TotalX = 18.6f;  // clear of "pag. 1000", so readers keep the two apart
constexpr double PointsPerCm = 72 / 2.54;

// The number runs on from page to page: page 1 starts at 40 and page 1000 ends at 40039. No two
// rows share one as long as line stays below LinesPerPage.
QString lineText(int page, int line)
{
    return QStringLiteral("Articolo %1 — descrizione della riga").arg(page * LinesPerPage + line);
}

QString amountText(int page, int line)
{
    return QStringLiteral("%1,%2 €").arg((page * 37 + line * 11) % 9000).arg(line % 100, 2, 10, QLatin1Char('0'));
}

// Created on the first call and shared by all the writers; the directory and the PDFs in it are
// removed when the program ends.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The total is not known while pages are being written, so each page only refers to the object
// "Footers", which is defined once after the last page. The grid and text positions go in as
// centimetres, without the conversion the other two sides need.
qint64 writeWithClsPdf(const QString& path)
{
    clsPDF pdf;
    pdf.Title(QStringLiteral("Listino articoli"));
    pdf.ScaleMode(3);
    pdf.PaperSize(0);
    pdf.Margin(0);
    pdf.Orientation(0);
    QString name = path;
    pdf.InitPDFFile(name);
    pdf.LoadFont(QStringLiteral("Fnt1"), QStringLiteral("Arial"), 0);
    pdf.LoadFont(QStringLiteral("Fnt2"), QStringLiteral("Arial"), 1);
    for (int page = 1; page <= PageCount; ++page) {
        pdf.StartPage();
        QString title = QStringLiteral("Listino articoli");
        float x = Left;
        pdf.DrawText(x, Top + 1, title, QStringLiteral("Fnt2"), 12, 0, 0);
        pdf.SetLineWidth(0.01f);
        // One rule more than there are rows, 41 for 40, so that the last row is closed below.
        for (int line = 0; line <= LinesPerPage; ++line) {
            pdf.MoveTo(Left, Top - line * Row);
            pdf.LineTo(Right, Top - line * Row, 1);
        }
        for (float column : Columns) {
            pdf.MoveTo(column, Top);
            pdf.LineTo(column, Top - LinesPerPage * Row, 1);
        }
        for (int line = 0; line < LinesPerPage; ++line) {
            const float y = Top - (line + 1) * Row + 0.15f;
            QString code = QString::number(page * LinesPerPage + line);
            QString text = lineText(page, line);
            QString amount = amountText(page, line);
            float xCode = Columns[0] + 0.1f;
            float xText = Columns[1] + 0.1f;
            float xAmount = Columns[3] - 0.1f;
            pdf.DrawText(xCode, y, code, QStringLiteral("Fnt1"), 9, 0, 0);
            pdf.DrawText(xText, y, text, QStringLiteral("Fnt1"), 9, 0, 0);
            // The 1 after the size aligns the text to end at xAmount, 19.4 cm. The other two sides
            // measure the amount and subtract its width to reach the same edge.
            pdf.DrawText(xAmount, y, amount, QStringLiteral("Fnt1"), 9, 1, 0);
        }
        QString footer = QStringLiteral("pag. %1").arg(page);
        float xFooter = FooterX;
        pdf.DrawText(xFooter, 1, footer, QStringLiteral("Fnt1"), 9, 0, 0);
        pdf.DrawObject(QStringLiteral("Footers"));
        pdf.EndPage();
    }
    // The name must match the one drawn on the pages, and the object must come before the file is
    // closed.
    pdf.StartObject(QStringLiteral("Footers"), 0);
    QString total = QStringLiteral("di %1").arg(pdf.Pages());
    float xTotal = TotalX;
    pdf.DrawText(xTotal, 1, total, QStringLiteral("Fnt1"), 9, 0, 0);
    pdf.EndObject();
    pdf.ClosePDFFile();
    return QFileInfo(path).size();
}

// libharu takes text as bytes of the font's encoding: the same Windows-1252
// bytes the program's writer puts in its strings.
void haruText(HPDF_Page page, float x, float y, const QString& text)
{
    // Held in a local so that the pointer given to libharu stays valid for the whole call.
    const std::string bytes = pdf::toWinAnsi(text);
    // libharu shows text only between BeginText and EndText, and accepts path operators only
    // outside them, so each text closes its block before a line can follow.
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, x * PointsPerCm, y * PointsPerCm, bytes.c_str());
    HPDF_Page_EndText(page);
}

// Each segment is stroked at once. That ends the path and puts the page back in the mode in which
// text may begin.
void haruLine(HPDF_Page page, float x1, float y1, float x2, float y2)
{
    HPDF_Page_MoveTo(page, x1 * PointsPerCm, y1 * PointsPerCm);
    HPDF_Page_LineTo(page, x2 * PointsPerCm, y2 * PointsPerCm);
    HPDF_Page_Stroke(page);
}

// Nothing clears this flag, so a single libharu error while the outputs are being checked is
// enough to make sameLastPage fail.
bool haruFailed = false;

// Returns normally, so the writer carries on after an error; the flag is what carries the failure
// out.
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void*)
{
    std::fprintf(stderr, "libharu: error 0x%04X, detail %u\n", unsigned(error), unsigned(detail));
    haruFailed = true;
}

qint64 writeWithLibharu(const QString& path)
{
    HPDF_Doc doc = HPDF_New(haruError, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, "Listino articoli");
    // The encoding has to match the bytes toWinAnsi produces, or the dash and the euro sign would
    // come out as other characters. Both fonts belong to the document and go with HPDF_Free.
    HPDF_Font regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    for (int page = 1; page <= PageCount; ++page) {
        HPDF_Page p = HPDF_AddPage(doc);
        // In points: 595.2 by 842 is about 21 by 29.7 cm, the A4 size the QPdfWriter side names.
        HPDF_Page_SetWidth(p, 595.2f);
        HPDF_Page_SetHeight(p, 842);
        // Font and line width are state of the page, so they are set again on each new one.
        HPDF_Page_SetFontAndSize(p, bold, 12);
        haruText(p, Left, Top + 1, QStringLiteral("Listino articoli"));
        HPDF_Page_SetLineWidth(p, 0.01f * PointsPerCm);
        for (int line = 0; line <= LinesPerPage; ++line)
            haruLine(p, Left, Top - line * Row, Right, Top - line * Row);
        for (float column : Columns)
            haruLine(p, column, Top, column, Top - LinesPerPage * Row);
        // Must come before the rows: HPDF_Page_TextWidth measures with the page's current font,
        // and the title's bold 12 would shift the amounts.
        HPDF_Page_SetFontAndSize(p, regular, 9);
        for (int line = 0; line < LinesPerPage; ++line) {
            const float y = Top - (line + 1) * Row + 0.15f;
            haruText(p, Columns[0] + 0.1f, y, QString::number(page * LinesPerPage + line));
            haruText(p, Columns[1] + 0.1f, y, lineText(page, line));
            const std::string amount = pdf::toWinAnsi(amountText(page, line));
            // The width comes back in points. An amount 45 points wide is about 1.59 cm, so its
            // text starts at 19.4 - 1.59 = 17.81 cm.
            const float width = HPDF_Page_TextWidth(p, amount.c_str()) / PointsPerCm;
            HPDF_Page_BeginText(p);
            HPDF_Page_TextOut(p, (Columns[3] - 0.1f - width) * PointsPerCm, y * PointsPerCm, amount.c_str());
            HPDF_Page_EndText(p);
        }
        haruText(p, FooterX, 1, QStringLiteral("pag. %1").arg(page));
        haruText(p, TotalX, 1, QStringLiteral("di %1").arg(PageCount));
    }
    HPDF_SaveToFile(doc, path.toLocal8Bit().constData());
    HPDF_Free(doc);
    return QFileInfo(path).size();
}

qint64 writeWithQPdfWriter(const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Listino articoli"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the corner of the sheet and height() is the full
    // page, which the conversion in at() relies on.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Ten device units to a point. It is set before the painter starts and before height() is
    // read, since both depend on it.
    writer.setResolution(720);
    QPainter painter(&writer);
    const double unit = 720 / 2.54;                          // device units per cm
    const double height = writer.height();
    // Qt's y grows downwards, so the height above the foot is subtracted from the page height: 1
    // cm becomes height - 283.5 units.
    auto at = [&](double x, double y) { return QPointF(x * unit, height - y * unit); };
    QFont regular(QStringLiteral("Arial"));
    regular.setPointSizeF(9);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    painter.setPen(QPen(Qt::black, 0.01 * unit));
    for (int page = 1; page <= PageCount; ++page) {
        // The writer already has its first page open; a call for page 1 would leave a blank sheet
        // and move every page along by one.
        if (page > 1)
            writer.newPage();
        painter.setFont(bold);
        painter.drawText(at(Left, Top + 1), QStringLiteral("Listino articoli"));
        for (int line = 0; line <= LinesPerPage; ++line)
            painter.drawLine(at(Left, Top - line * Row), at(Right, Top - line * Row));
        for (float column : Columns)
            painter.drawLine(at(column, Top), at(column, Top - LinesPerPage * Row));
        painter.setFont(regular);
        // Measured for the writer rather than the screen, so that the widths are in the same
        // device units as the coordinates.
        const QFontMetricsF metrics(regular, &writer);
        for (int line = 0; line < LinesPerPage; ++line) {
            const double y = Top - (line + 1) * Row + 0.15;
            const QString amount = amountText(page, line);
            painter.drawText(at(Columns[0] + 0.1, y), QString::number(page * LinesPerPage + line));
            painter.drawText(at(Columns[1] + 0.1, y), lineText(page, line));
            const QPointF end = at(Columns[3] - 0.1, y);
            painter.drawText(QPointF(end.x() - metrics.horizontalAdvance(amount), end.y()), amount);
        }
        painter.drawText(at(FooterX, 1), QStringLiteral("pag. %1").arg(page));
        painter.drawText(at(TotalX, 1), QStringLiteral("di %1").arg(PageCount));
    }
    // Finishes the document; the size is read only after this.
    painter.end();
    return QFileInfo(path).size();
}

// The name serves as the output's file name and as the label in error messages.
struct Writer {
    const char* name;
    qint64 (*write)(const QString&);
};

// The order matters: sideBySide and the registrations below pick writers by index, with clsPDF at
// 0 as the divisor of the ratios, and the first entry supplies the words the others are compared
// with.
const Writer Writers[] = {
    {"clsPDF", writeWithClsPdf},
    {"libharu", writeWithLibharu},
    {"QPdfWriter", writeWithQPdfWriter},
};

QString outputOf(const Writer& writer)
{
    return folder().filePath(QStringLiteral("%1.pdf").arg(QLatin1String(writer.name)));
}

// The words of the last page, as a reader extracts them.
QString lastPageWords(const QString& path)
{
    QProcess reader;
    const QString page = QString::number(PageCount);
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"), page, path,
                                               QStringLiteral("-")});
    // A reader that cannot start, takes over a minute or exits with an error gives an empty
    // string, which sameLastPage treats as a failure.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    // Runs of spaces and line breaks become single spaces, so only the words and their order
    // count, not the spacing.
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

// Every writer's output must show the same last page, footer included;
// its words are kept for the report.
bool sameLastPage(QString& expected)
{
    for (const Writer& writer : Writers) {
        writer.write(outputOf(writer));
        const QString words = lastPageWords(outputOf(writer));
        const bool footerApart = words.contains(QStringLiteral("pag. %1 di %1").arg(PageCount));
        // The first writer has nothing to be compared with, so it only needs some text and a
        // footer that reads "pag. 1000 di 1000"; a footer run together fails even if all writers
        // agree on it.
        if (words.isEmpty() || !footerApart || (!expected.isEmpty() && words != expected)) {
            std::fprintf(stderr, "%s: page %d reads differently:\n%s\n", writer.name, PageCount,
                         qPrintable(words));
            return false;
        }
        expected = words;
    }
    return !haruFailed;
}

void writeList(benchmark::State& state, const Writer& writer)
{
    const QString path = outputOf(writer);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = writer.write(path);
    // The count is multiplied by the iterations and divided by the time: 10 iterations in 2
    // seconds give 5,000 pages/s.
    state.counters["pages/s"] = benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes/page"] = static_cast<double>(bytes) / PageCount;
}

// All three writers in turn in every round: the ratios of the report.
void sideBySide(benchmark::State& state)
{
    std::vector<std::function<void()>> sides;
    // The captured reference is to an element of the static array, so it stays valid after the
    // loop ends.
    for (const Writer& writer : Writers)
        sides.push_back([&writer] { writer.write(outputOf(writer)); });
    bench::Interleaved rounds(std::move(sides));
    for (auto _ : state)
        rounds.round();
    // ratio(1, 0) sets entry 1 of Writers against entry 0, so a value above 1 means clsPDF took
    // less time.
    const double haru = rounds.ratio(1, 0);
    const double qt = rounds.ratio(2, 0);
    state.counters["libharu/clsPDF"] = haru;
    state.counters["QPdfWriter/clsPDF"] = qt;
    state.counters["clock_libharu/clsPDF"] = rounds.clockRatio(1, 0);
    const auto [haruLow, haruHigh] = rounds.spread(1, 0);
    const auto [qtLow, qtHigh] = rounds.spread(2, 0);
    state.counters["clock_QPdfWriter/clsPDF"] = rounds.clockRatio(2, 0);
    // Only this ratio has a target: 900 ms against 250 ms would be 3.6 and pass. The QPdfWriter
    // one is recorded as passed whatever its value.
    bench::record({"libharu time / clsPDF time, 1,000 pages", haru, ">= 3", haru >= 3, haruLow, haruHigh,
                   rounds.clockRatio(1, 0)});
    bench::record({"QPdfWriter time / clsPDF time, 1,000 pages", qt, "reference", true, qtLow, qtHigh,
                   rounds.clockRatio(2, 0)});
}

BENCHMARK_CAPTURE(writeList, clsPDF, Writers[0])->Name("clsPDF_1000_pages")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeList, libharu, Writers[1])->Name("libharu_1000_pages")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeList, QPdfWriter, Writers[2])->Name("QPdfWriter_1000_pages")->Unit(benchmark::kMillisecond);
// Each iteration writes all three files, so the nine rounds write 27.
BENCHMARK(sideBySide)->Name("side_by_side_1000_pages")->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString words;
    // No benchmark runs unless the outputs agree; timings of differing pages would not be
    // comparable.
    if (!sameLastPage(words))
        return 1;
    std::printf("Page %d reads the same in every output: %s ... %s\n", PageCount, qPrintable(words.left(60)),
                qPrintable(words.right(40)));
    return bench::runAndReport(argc, argv);
}
