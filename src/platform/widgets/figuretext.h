#pragma once

#include <QFont>
#include <QString>

// Figures shown whole. A number, an amount or a percentage that is cut reads
// as another figure (".233.516,94" for 1.233.516,94), so a figure that is
// wider than the room it is shown in is drawn whole in a smaller font rather
// than scrolled, clipped or ended with an ellipsis. Any other text keeps its
// font.
namespace widgets {

// A figure as the program writes one: digits with the thousands points and
// the decimal comma, a sign before, a percent or euro sign after ("1.234,56",
// "-3", "22%", "1.000,00 €").
bool isFigure(const QString& text);

// The font in which text takes at most width pixels: font itself when the
// text fits or is no figure, otherwise the same font made smaller, as much as
// the figure needs.
QFont fontToFit(const QFont& font, const QString& text, int width);

} // namespace widgets
