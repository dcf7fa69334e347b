#pragma once

// Reading the PDF files the program prints with the real readers the project
// relies on: "qpdf --check" for the structure, pdftotext for the text and,
// with -bbox, the place of every word.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pdfcheck {

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Runs a PDF checker with a time limit.
inline ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        result.output = QStringLiteral("timeout");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

inline ::testing::AssertionResult passesQpdfCheck(const QString& path)
{
    const ToolResult result = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (result.exitCode == 0 && result.output.contains(QLatin1String("No syntax or stream encoding errors")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << " exit " << result.exitCode
                                         << ":\n" << result.output.toStdString();
}

// The text of one page (1 = first), or of the whole file for page 0, laid out.
inline QString pageText(const QString& path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), arguments).output;
}

// One word as pdftotext places it, in centimetres from the page's bottom-left
// corner as the program draws.
struct Word {
    int page = 0;
    QString text;
    double left = 0;
    double right = 0;
    double bottom = 0;   // the lower edge of the word's box (below the baseline)
    double top = 0;
};

inline std::vector<Word> words(const QString& path)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}).output;
    static const QRegularExpression pageTag(QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(
        QString::fromLatin1(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double cm = 72.0 / 2.54;
    std::vector<Word> result;
    int page = 0;
    double height = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto match = pageTag.match(line); match.hasMatch()) {
            ++page;
            height = match.captured(2).toDouble();
        } else if (const auto word = wordTag.match(line); word.hasMatch()) {
            QString text = word.captured(5);
            text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
            result.push_back({page, text, word.captured(1).toDouble() / cm, word.captured(3).toDouble() / cm,
                              (height - word.captured(4).toDouble()) / cm, (height - word.captured(2).toDouble()) / cm});
        }
    }
    return result;
}

// The words of one page whose text is text.
inline std::vector<Word> find(const std::vector<Word>& all, const QString& text, int page = 0)
{
    std::vector<Word> found;
    for (const Word& word : all)
        if (word.text == text && (page == 0 || word.page == page))
            found.push_back(word);
    return found;
}

// The words on the line of the first word anchor of page, left to right,
// joined by blanks.
inline QString lineOf(const std::vector<Word>& all, const QString& anchor, int page = 1)
{
    const auto found = find(all, anchor, page);
    if (found.empty())
        return QStringLiteral("<%1 not found>").arg(anchor);
    std::vector<Word> line;
    for (const Word& word : all)
        if (word.page == page && std::abs(word.bottom - found.front().bottom) < 0.08)
            line.push_back(word);
    std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
    QStringList texts;
    for (const Word& word : line)
        texts << word.text;
    return texts.join(QLatin1Char(' '));
}

// A printed figure: an amount, a quantity or a rate, digits with a decimal
// comma ("1.234,56", "-0,07", "22,00%").
inline bool isFigure(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d+%?$"));
    return shape.match(text).hasMatch();
}

// Figures that touch: two figures of one line closer than gap, a figure that
// touches another word of its line (closer than a thin blank: a label before
// it, a footnote mark after it stand a blank apart), and a word of digits,
// points and two decimal commas, two figures read as one
// ("1,001.067.500.000,00"). One line each, naming the words and the page.
inline QStringList crowdedFigures(const std::vector<Word>& all, double gap)
{
    // Digits, points and commas with two decimal commas or more.
    static const QRegularExpression digits(QStringLiteral("^[-\\d.%]*\\d,[-\\d.%]*,[-\\d.,%]*$"));
    QStringList found;
    for (const Word& word : all)
        if (!isFigure(word.text) && digits.match(word.text).hasMatch())
            found << QStringLiteral("'%1' on page %2 runs figures together").arg(word.text).arg(word.page);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Word& a = all[i];
            const Word& b = all[j];
            if (a.page != b.page || (!isFigure(a.text) && !isFigure(b.text)))
                continue;
            const double down = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
            const double apart = std::max(a.left - b.right, b.left - a.right);
            const double least = isFigure(a.text) && isFigure(b.text) ? gap : 0.05;
            if (down > 0.1 && apart < least)
                found << QStringLiteral("'%1' and '%2' on page %3 are %4 cm apart")
                             .arg(a.text, b.text)
                             .arg(a.page)
                             .arg(apart, 0, 'f', 2);
        }
    return found;
}

// The information dictionary's title, as pdfinfo reads it.
inline QString title(const QString& path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path}).output;
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// The number of pages of the file, as qpdf counts them.
inline int pageCount(const QString& path)
{
    return runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), path}).output.trimmed().toInt();
}

} // namespace pdfcheck
