#pragma once

#include "pdf/clsPDF.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pdftest {

struct ReportedError {
    long number;
    QString routine;
};

// A writer with a fixed clock (4 March 2024, 15:30:12), random digit 7, a
// temporary folder of the test's own and its error reports recorded.
class PdfTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<clsPDF> makeWriter();
    QString path(const QString& fileName) const;

    // Opens a file of that name with a fresh writer in centimetres.
    clsPDF& openWriter(const QString& fileName, int scaleMode = 3);

    QTemporaryDir folder;
    std::vector<ReportedError> errors;
    std::unique_ptr<clsPDF> writer;
    QString writerPath;
};

QByteArray readBytes(const QString& path);
QByteArray goldenBytes(const QString& name);

// The lines of a PDF content as written: split at CR LF only.
QList<QByteArray> crlfLines(const QByteArray& bytes);

// The content lines between "stream" and "endstream" of the first stream
// whose dictionary line contains `marker`.
QList<QByteArray> streamLines(const QByteArray& pdf, const QByteArray& marker = "/Length 7 0 R");

struct ToolResult {
    int exitCode = -1;
    QString output;
};
// Runs one of the PDF checkers the project relies on, with a time limit.
ToolResult runTool(const QString& program, const QStringList& arguments);

// "qpdf --check" passes without warnings.
::testing::AssertionResult passesQpdfCheck(const QString& path);
QString pdfText(const QString& path);

} // namespace pdftest
