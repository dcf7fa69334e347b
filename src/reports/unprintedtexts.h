#pragma once

#include "pdf/clsPDF.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

// The texts that print jobs wrote with "?" in place of characters the
// printed fonts cannot show. The fonts are not embedded, so the viewer draws
// only what their code page holds: the user is told which characters of
// which texts came out as "?", before the file opens, and can write those
// texts in letters that print.
namespace reports {

// What the jobs run while it lives replaced: made by the caller around a
// job, it gathers what the writers of every file finished meanwhile hand in.
// The innermost one gathers.
class UnprintedTexts {
public:
    UnprintedTexts();
    ~UnprintedTexts();
    UnprintedTexts(const UnprintedTexts&) = delete;
    UnprintedTexts& operator=(const UnprintedTexts&) = delete;

    const std::vector<ReplacedText>& texts() const { return texts_; }

    // Hands what writer replaced in its file to the gathering one, if any;
    // called by a job once its file is complete.
    static void collect(const clsPDF& writer);

private:
    std::vector<ReplacedText> texts_;
    QSet<QString> seen_;   // the texts of texts_
    UnprintedTexts* outer_ = nullptr;
};

// The message that names the texts and their characters; empty for none.
QString unprintedMessage(const std::vector<ReplacedText>& texts);

// Runs a print job and returns the path it gives. When the job wrote a file
// in which characters came out as "?", the user is told which, in the
// program's message box, before the caller opens the file.
QString printTellingUnprinted(const std::function<QString()>& job);

} // namespace reports
