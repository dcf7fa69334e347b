#pragma once

#include <QList>
#include <QStringView>

// The lines of a text, as the writer draws them and as every layout measures
// them: a text breaks at CR LF, at a lone CR and at a lone LF (the line
// editor stores LF, older rows and the word wrap CR LF). A CR that ends the
// text breaks nothing: the writer shows it as a character of its line.
namespace pdf {

// The length of the line break that begins at position i of text: 2 for
// CR LF, 1 for a lone CR or LF, 0 for anything else.
inline qsizetype lineBreakAt(const QChar* units, qsizetype size, qsizetype i)
{
    const char16_t unit = units[i].unicode();
    if (unit == u'\n')
        return 1;
    if (unit != u'\r' || i + 1 == size)
        return 0;
    return units[i + 1].unicode() == u'\n' ? 2 : 1;
}

inline qsizetype lineBreakAt(QStringView text, qsizetype i)
{
    return lineBreakAt(text.data(), text.size(), i);
}

// The text's lines without their breaks, in order; an empty text is one
// empty line, and a break at the end leaves an empty last line.
QList<QStringView> textLines(QStringView text);
// The lines would outlive a text made for the call.
QList<QStringView> textLines(QString&& text) = delete;

// The number of lines of text: its line breaks plus one.
qsizetype lineCount(QStringView text);

} // namespace pdf
