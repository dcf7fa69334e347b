// The PDF writer against Qt's own PDF output on the same document: a
// 1,000-page list of 40 lines per page on a ruled grid, with the page-count
// footer "pag. N di M". Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pdf
#include "pdf/clsPDF.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int PageCount = 1000;
constexpr int LinesPerPage = 40;
constexpr float Top = 26.5f;     // cm
constexpr float Row = 0.55f;     // cm
constexpr float Left = 1.5f;
constexpr float Right = 19.5f;
const float Columns[] = {1.5f, 4.5f, 15.5f, 19.5f};

QString lineText(int page, int line)
{
    return QStringLiteral("Articolo %1 — descrizione della riga").arg(page * LinesPerPage + line);
}

QString amountText(int page, int line)
{
    return QStringLiteral("%1,%2 €").arg((page * 37 + line * 11) % 9000).arg(line % 100, 2, 10, QLatin1Char('0'));
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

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
            pdf.DrawText(xAmount, y, amount, QStringLiteral("Fnt1"), 9, 1, 0);
        }
        QString footer = QStringLiteral("pag. %1").arg(page);
        float xFooter = 17;
        pdf.DrawText(xFooter, 1, footer, QStringLiteral("Fnt1"), 9, 0, 0);
        pdf.DrawObject(QStringLiteral("Footers"));
        pdf.EndPage();
    }
    pdf.StartObject(QStringLiteral("Footers"), 0);
    QString total = QStringLiteral("di %1").arg(pdf.Pages());
    float xTotal = 18.4f;
    pdf.DrawText(xTotal, 1, total, QStringLiteral("Fnt1"), 9, 0, 0);
    pdf.EndObject();
    pdf.ClosePDFFile();
    return QFileInfo(path).size();
}

qint64 writeWithQPdfWriter(const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Listino articoli"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(720);
    QPainter painter(&writer);
    const double unit = 720 / 2.54;                          // device units per cm
    const double height = writer.height();
    auto at = [&](double x, double y) { return QPointF(x * unit, height - y * unit); };
    QFont regular(QStringLiteral("Arial"));
    regular.setPointSizeF(9);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    painter.setPen(QPen(Qt::black, 0.01 * unit));
    for (int page = 1; page <= PageCount; ++page) {
        if (page > 1)
            writer.newPage();
        painter.setFont(bold);
        painter.drawText(at(Left, Top + 1), QStringLiteral("Listino articoli"));
        for (int line = 0; line <= LinesPerPage; ++line)
            painter.drawLine(at(Left, Top - line * Row), at(Right, Top - line * Row));
        for (float column : Columns)
            painter.drawLine(at(column, Top), at(column, Top - LinesPerPage * Row));
        painter.setFont(regular);
        const QFontMetricsF metrics(regular, &writer);
        for (int line = 0; line < LinesPerPage; ++line) {
            const double y = Top - (line + 1) * Row + 0.15;
            const QString amount = amountText(page, line);
            painter.drawText(at(Columns[0] + 0.1, y), QString::number(page * LinesPerPage + line));
            painter.drawText(at(Columns[1] + 0.1, y), lineText(page, line));
            const QPointF end = at(Columns[3] - 0.1, y);
            painter.drawText(QPointF(end.x() - metrics.horizontalAdvance(amount), end.y()), amount);
        }
        painter.drawText(at(17, 1), QStringLiteral("pag. %1 di %2").arg(page).arg(PageCount));
    }
    painter.end();
    return QFileInfo(path).size();
}

template <qint64 (*Write)(const QString&)>
void listOfPages(benchmark::State& state)
{
    const QString path = folder().filePath(QStringLiteral("list.pdf"));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = Write(path);
    state.counters["pages/s"] = benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes/page"] = static_cast<double>(bytes) / PageCount;
}

BENCHMARK_TEMPLATE(listOfPages, writeWithClsPdf)->Name("clsPDF_1000_pages")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(listOfPages, writeWithQPdfWriter)->Name("QPdfWriter_1000_pages")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
