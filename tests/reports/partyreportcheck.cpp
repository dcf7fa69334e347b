/*
 * Runs pdftotext and qpdf as child processes and turns what they print into values the report
 * tests can assert on. A PDF is read twice, once as word boxes and once as laid-out text split
 * into lines per page, and the lookups then search those two results without opening the file
 * again. The sandbox redirects TMPDIR before it asks for the temporary path, and a report's path
 * is later checked against that folder.
 */
#include "partyreportcheck.h"

#include "platform/os/tempfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace partyreports {

namespace {

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// A tool that cannot start or runs past 30 seconds gives exit code -1 and no output, so a
// comparison with 0 fails. Standard error is appended so that a failed check can show the tool's
// own message.
ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())
                                    + QString::fromUtf8(process.readAllStandardError())};
}

constexpr double PointsToCm = 2.54 / 72.0;

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // Last, so that "&amp;lt;" ends as the literal "&lt;" and is not decoded twice into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

QString PdfPages::pageText(int page) const
{
    if (page < 1 || page > static_cast<int>(lines.size()))
        return {};
    return lines[static_cast<size_t>(page - 1)].join(QLatin1Char(' '));
}

// The pointer leads into words: keep the PdfPages alive and unchanged while using it.
const Word* PdfPages::find(const QString& text, int page) const
{
    for (const Word& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            return &word;
    return nullptr;
}

int PdfPages::count(const QString& text) const
{
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; }));
}

QStringList PdfPages::misplaced(double bottomLimit, std::initializer_list<double> footLines) const
{
    QStringList found;
    for (const Word& word : words) {
        if (word.bottom > bottomLimit - 0.2)   // a box's bottom lies a little under its baseline
            continue;
        // Adding 0.07 estimates the baseline from the box: a foot line at 1.4 accepts bottoms
        // between 1.23 and 1.43.
        const bool onFoot = std::any_of(footLines.begin(), footLines.end(),
                                        [&](double line) { return std::abs(word.bottom + 0.07 - line) < 0.1; });
        if (!onFoot)
            found << QStringLiteral("%1 at %2 on page %3").arg(word.text).arg(word.bottom).arg(word.page);
    }
    return found;
}

PdfPages readPdf(const QString& path)
{
    PdfPages result;
    const ToolResult tool = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_EQ(tool.exitCode, 0) << tool.output.toStdString();
    static const QRegularExpression pageLine(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    static const QRegularExpression wordLine(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>"));
    double height = 0.0;
    for (const QString& line : tool.output.split(QLatin1Char('\n'))) {
        if (const auto page = pageLine.match(line); page.hasMatch()) {
            ++result.pages;
            height = page.captured(2).toDouble();
        } else if (const auto word = wordLine.match(line); word.hasMatch()) {
            // The tool measures y downwards from the page's top, so yMax gives the bottom edge: on
            // a page 842 points high, yMax 785.3 leaves 56.7 points, or 2.0 cm. The values follow
            // the order of Word's fields.
            result.words.push_back({result.pages, unescape(word.captured(5)), word.captured(1).toDouble() * PointsToCm,
                                    word.captured(3).toDouble() * PointsToCm,
                                    (height - word.captured(4).toDouble()) * PointsToCm,
                                    (height - word.captured(2).toDouble()) * PointsToCm});
        }
    }
    const ToolResult layout = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString& pageText : layout.output.split(QLatin1Char('\f'))) {
        QStringList pageLines;
        for (const QString& line : pageText.split(QLatin1Char('\n')))
            if (!line.simplified().isEmpty())
                pageLines << line.simplified();
        // A form feed ends each page, so two pages split into three pieces; the limit drops the
        // empty last one but keeps a blank page in its place.
        if (static_cast<int>(result.lines.size()) < result.pages)
            result.lines.push_back(pageLines);
    }
    return result;
}

::testing::AssertionResult passesQpdfCheck(const QString& path)
{
    const ToolResult result = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (result.exitCode == 0 && !result.output.contains(QStringLiteral("WARNING")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << ": " << result.output.toStdString();
}

void ReportSandbox::SetUp()
{
    DatabaseSandbox::SetUp();
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    tempRoot = os::tempDir();
    openNewDatabase();
}

QStringList ReportSandbox::reportFiles() const
{
    return QDir(tempRoot).entryList(QDir::Files);
}

PdfPages ReportSandbox::checkedPdf(const QString& path)
{
    // These expectations do not stop the test, so a bad path is still read and may return no
    // pages.
    EXPECT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), tempRoot);
    // Any read or write right for group or others fails; the owner's rights are not looked at.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(passesQpdfCheck(path));
    return readPdf(path);
}

} // namespace partyreports
