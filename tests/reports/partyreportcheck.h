#pragma once

// What the party report tests look at: a database sandbox whose private
// temporary folder is the test's own, and the PDFs the reports write, read
// back with qpdf and pdftotext as words with their places on the page.

#include "support/databasesandbox.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace partyreports {

// A word of a page, in centimetres from the bottom-left corner: x its left
// end, bottom the lowest edge of its box (a little under the baseline).
struct Word {
    int page = 0;
    QString text;
    double x = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

struct PdfPages {
    std::vector<Word> words;
    int pages = 0;
    // The lines of each page as laid out, blanks run together.
    std::vector<QStringList> lines;

    // The lines of one page joined by blanks, top to bottom.
    QString pageText(int page) const;
    // The first word equal to text (on page, or on any page for 0); nullptr when none.
    const Word* find(const QString& text, int page = 0) const;
    int count(const QString& text) const;
    // Words neither above bottomLimit nor on one of the foot lines (page
    // number, legends) whose baselines are footLines: what a report drew
    // where it must not.
    QStringList misplaced(double bottomLimit, std::initializer_list<double> footLines) const;
};

PdfPages readPdf(const QString& path);
::testing::AssertionResult passesQpdfCheck(const QString& path);

class ReportSandbox : public DatabaseSandbox {
protected:
    void SetUp() override;

    // The files in the private temporary folder, where every report writes.
    QStringList reportFiles() const;

    // A path a report returned: an existing PDF in the private folder that
    // qpdf accepts, read back.
    PdfPages checkedPdf(const QString& path);

    QString tempRoot;
};

} // namespace partyreports
