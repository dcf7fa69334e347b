#pragma once

#include <QString>
#include <QStringList>

class clsPDF;

// The cell machinery of the document register: its sizes, and its own word
// wrap, which breaks a line after the last of the ten characters
// " .,:;?!)]}" that still fits and cuts a word that has none.
namespace reports::registerlist {

constexpr float kBaseSize = 10.0f;     // points
constexpr float kBottomLimit = 1.0f;   // cm: no line begins below it
constexpr float kLineStep = 0.5f;      // cm between the lines of a cell

// One cell of a row: its text, its anchor (left edge, right edge or centre
// by align 0, 1, 2), its wrap width in cm and its font resource.
struct Cell {
    QString text;
    float x = 0;
    float width = 0;
    QString font;
    int align = 0;
};

// text with CR LF inserted so that each line, measured on pdf with font and
// size, fits width; a line break of the text (CR LF, CR or LF, as
// pdf::textLines reads them) also ends a line, and becomes CR LF.
QString AdattaLunghezza(clsPDF& pdf, const QString& text, float width, const QString& font, float size);

// The lines a cell draws: the wrapped text split at its line breaks, without
// any CR or LF left.
QStringList cellLines(clsPDF& pdf, const QString& text, float width, const QString& font, float size);

} // namespace reports::registerlist
