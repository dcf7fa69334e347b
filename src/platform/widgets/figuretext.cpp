#include "platform/widgets/figuretext.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace widgets {

bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9.,]*( ?[%\u20AC])?$"));
    return figure.match(text.trimmed()).hasMatch();
}

QFont fontToFit(const QFont& font, const QString& text, int width)
{
    const auto advance = [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text); };
    if (width <= 0 || advance(font) <= width || !isFigure(text))
        return font;
    // Sizes do not scale glyph widths exactly (hinting rounds them): the
    // size the proportion gives is made smaller still until the figure fits.
    const bool inPoints = font.pointSizeF() > 0;
    const qreal size = inPoints ? font.pointSizeF() : qreal(font.pixelSize());
    const auto sized = [&](qreal to) {
        QFont smaller = font;
        if (inPoints)
            smaller.setPointSizeF(to);
        else
            smaller.setPixelSize(std::max(1, int(std::floor(to))));
        return smaller;
    };
    qreal to = size * width / std::max(1, advance(font));
    QFont smaller = sized(to);
    while (advance(smaller) > width && to > 1) {
        to = std::max<qreal>(1, to - (inPoints ? 0.25 : 1));
        smaller = sized(to);
    }
    return smaller;
}

} // namespace widgets
