/*
 * Converts between colour numbers and QColor by byte position, and builds the shared font from a
 * list of families tried in order.
 */
#include "platform/ui/colors.h"

#include <QStringList>

namespace ui {

QColor toQColor(long colour)
{
    // TextColour, 8388736, gives 128, 0 and 128; bits above the lowest 24 are dropped.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

long fromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

QFont programFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

} // namespace ui
