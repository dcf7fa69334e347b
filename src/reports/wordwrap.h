#pragma once

#include <QString>
#include <QStringList>

class clsPDF;

namespace ModStampe {

// text with CR LF inserted so that each line, measured with pdf's widths of
// font at size, fits width (in pdf's user unit). A line breaks after the last
// of the characters " .,:;?!" that still fits, or inside a word that has
// none; the character that made a line too wide stays on it when it is one of
// them, or when the word is forced. A line break already in the text (CR LF,
// CR or LF, as pdf::textLines reads them) ends its line, and each line is
// measured without it. Nothing is removed or moved: only CR LF pairs are
// added. The font must be loaded on pdf. A failure is reported and gives an
// empty text.
QString SendNewRow(clsPDF& pdf, const QString& text, float width, const QString& font, float size);

} // namespace ModStampe

namespace reports {

// The line breaks of a text, whichever it holds (CR LF, CR or LF, as the
// writer draws them): the lines of a wrapped text less one.
int extraLines(const QString& wrapped);

// The mark that ends a text cut to the lines a page holds.
inline const QString kCutMark = QString(QChar(0x2026));

// lines cut to the first `most` of them when there are more: the last one
// kept ends with kCutMark, shortened until it fits width with it (measured
// on pdf with font at size), to tell that the rest is left out.
QStringList cutLines(clsPDF& pdf, QStringList lines, int most, float width, const QString& font, float size);

// The same for a wrapped text: its lines cut, joined by CR LF.
QString cutToLines(clsPDF& pdf, const QString& wrapped, int most, float width, const QString& font, float size);

} // namespace reports
