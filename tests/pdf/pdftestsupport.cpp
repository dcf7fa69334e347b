/*
 * Gives the PDF tests a writer whose output can be repeated, and the means to look into the file
 * it makes. The fixture builds the writer on fixed services, opens a file in its temporary folder
 * and keeps the path; a test then draws, closes the file and reads it back as bytes or as the
 * lines of one stream. The external tools judge the finished file, so they are of use only after
 * the writer has closed it.
 */
#include "pdftestsupport.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace pdftest {

void PdfTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
}

std::unique_ptr<clsPDF> PdfTest::makeWriter()
{
    PdfServices services;
    // The callbacks hold this fixture, so a writer must not outlive it. The member writer is
    // declared after folder and errors and is therefore destroyed before them.
    services.reportError = [this](const vb::Error& error, const QString& routine) {
        errors.push_back({error.number, routine});
    };
    services.now = [] { return QDateTime(QDate(2024, 3, 4), QTime(15, 30, 12)); };
    services.randomDigit = [] { return 7; };
    services.tempFolder = [this] { return folder.path(); };
    return std::make_unique<clsPDF>(services);
}

QString PdfTest::path(const QString& fileName) const
{
    return QDir(folder.path()).filePath(fileName);
}

// A second call replaces the writer, which leaves references returned earlier dangling.
clsPDF& PdfTest::openWriter(const QString& fileName, int scaleMode)
{
    writer = makeWriter();
    writer->ScaleMode(scaleMode);
    writerPath = path(fileName);
    // InitPDFFile gets a copy, so writerPath keeps the path the tests read back.
    QString name = writerPath;
    writer->InitPDFFile(name);
    return *writer;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison fails instead of the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray goldenBytes(const QString& name)
{
    return readBytes(testpaths::dataFolder(QStringLiteral("pdf")) + QStringLiteral("/") + name);
}

QList<QByteArray> crlfLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Text after the last CR LF is dropped: "a\r\nb" gives the one line "a". A lone CR or LF stays
    // inside its line.
    for (qsizetype end = bytes.indexOf("\r\n"); end >= 0; end = bytes.indexOf("\r\n", start)) {
        lines.append(bytes.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

QList<QByteArray> streamLines(const QByteArray& pdf, const QByteArray& marker)
{
    const qsizetype at = pdf.indexOf(marker);
    if (at < 0)
        return {};
    // The 8 skips "stream\r\n" itself. Starting at the marker passes over the streams of earlier
    // objects.
    const qsizetype begin = pdf.indexOf("stream\r\n", at) + 8;
    const qsizetype end = pdf.indexOf("endstream", begin);
    return crlfLines(pdf.mid(begin, end - begin));
}

ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Errors and normal output arrive in one text, so a failed check can show both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolResult result;
    // On this path exitCode keeps its initial -1, which no caller can take for success.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        result.output = QStringLiteral("timeout");
        return result;
    }
    // A crashed tool counts as -1, whatever exit code the system left.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

::testing::AssertionResult passesQpdfCheck(const QString& path)
{
    const ToolResult result = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // Both conditions are needed: the exit code alone does not prove that the tool wrote its
    // all-clear sentence.
    if (result.exitCode == 0 && result.output.contains(QLatin1String("No syntax or stream encoding errors")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << " exit " << result.exitCode
                                         << ":\n" << result.output.toStdString();
}

QString pdfText(const QString& path)
{
    // The last argument "-" sends the text to standard output, where runTool collects it.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).output;
}

} // namespace pdftest
