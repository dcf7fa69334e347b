// What is a figure, and the font that shows a figure whole in its room.

#include "platform/widgets/figuretext.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(FigureText, FiguresAreNumbersAmountsAndPercentages)
{
    const struct {
        const char* text;
        bool figure;
    } cases[] = {
        {"1.234.560,00", true}, {"-1.234,56", true}, {"+3", true},        {"0", true},
        {"22%", true},          {"10 %", true},      {"1.000,00 \u20AC", true}, {" 516,94 ", true},
        {"", false},            {"-", false},        {",50", false},      {"FV-2026", false},
        {"Rossi 1.234", false}, {"12/03/2011", false}, {"1.234,56 euro", false}, {"1e5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgets::isFigure(QString::fromUtf8(c.text)), c.figure) << c.text;
}

TEST(FigureText, AFigureWiderThanItsRoomGetsASmallerFontInWhichItFits)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    const QFontMetrics metrics(font);
    for (const char* text : {"1.233.516,94", "-98.765.432,10", "99.999.999.999.999,99", "22%"}) {
        const QString figure = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const int whole = metrics.horizontalAdvance(figure);
        for (const int room : {whole - 1, whole * 2 / 3, whole / 3}) {
            const QFont fitted = widgets::fontToFit(font, figure, room);
            EXPECT_LT(fitted.pointSizeF(), font.pointSizeF()) << room;
            EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(figure), room) << room;
            EXPECT_EQ(fitted.family(), font.family());
        }
        EXPECT_EQ(widgets::fontToFit(font, figure, whole), font) << "a figure that fits keeps its font";
    }
    // A text that is no figure keeps its font: it is ended with an ellipsis
    // or scrolled where it is shown.
    EXPECT_EQ(widgets::fontToFit(font, QStringLiteral("Ditta Rossi Mario"), 10), font);
}

// A font sized in pixels shrinks in pixels.
TEST(FigureText, AFontSizedInPixelsShrinksInPixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    const QString figure = QStringLiteral("1.233.516,94");
    const int room = QFontMetrics(font).horizontalAdvance(figure) / 2;
    const QFont fitted = widgets::fontToFit(font, figure, room);
    EXPECT_LT(fitted.pixelSize(), 14);
    EXPECT_GT(fitted.pixelSize(), 0);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(figure), room);
}

} // namespace
