#pragma once

#include <QColor>
#include <QFont>

namespace ui {

// The old colour number: red in the low byte, then green, then blue. The
// program writes its colours this way everywhere, so they are kept as numbers
// and turned into QColor only where something is painted.
constexpr long RGB(int red, int green, int blue)
{
    return (red & 0xFF) + 256L * (green & 0xFF) + 65536L * (blue & 0xFF);
}

QColor toQColor(long colour);
long fromQColor(const QColor& colour);

// The program's look, shared by every window and box.
constexpr long BackColour = RGB(210, 201, 224);
constexpr long TextColour = RGB(128, 0, 128);
constexpr long ButtonColour = RGB(179, 162, 202);
constexpr long FocusColour = RGB(255, 255, 214);   // the field that has the focus
constexpr long LockedColour = RGB(224, 224, 224);  // read-only or disabled fields

// The program's text font, "MS Sans Serif" 8 points; where that face is
// missing, a metric-compatible sans-serif stands in.
QFont programFont(bool bold = false);

} // namespace ui
