/*
 * Checks an icon that is made by a function the first time something needs its pictures. A plain
 * icon of a red and a blue size serves as the model: the late one must give the same pictures,
 * sizes and painting, and the function must run once.
 */
#include "platform/widgets/iconfirstuse.h"

#include "testpictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using widgets::iconOnFirstUse;

namespace {

// An icon of two sizes, told apart by colour.
QIcon twoSizes()
{
    QIcon icon;
    icon.addPixmap(square(Qt::red, 16));
    icon.addPixmap(square(Qt::blue, 32));
    return icon;
}

TEST(IconOnFirstUse, MakesItsIconOnceWhenFirstAskedForAPicture)
{
    int made = 0;
    const QIcon icon = iconOnFirstUse([&] {
        ++made;
        return twoSizes();
    });
    // Copied before the first use. Neither copying nor asking isNull may run the function; the
    // three questions that follow share a single run.
    const QIcon copy = icon;
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(32).toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_EQ(made, 1);
}

TEST(IconOnFirstUse, AnswersAsTheIconItMakesInEveryMode)
{
    const QIcon made = twoSizes();
    const QIcon icon = iconOnFirstUse([made] { return made; });
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        EXPECT_EQ(icon.pixmap(QSize(16, 16), mode).toImage(), made.pixmap(QSize(16, 16), mode).toImage()) << mode;
        EXPECT_EQ(icon.actualSize(QSize(64, 64), mode), made.actualSize(QSize(64, 64), mode)) << mode;
    }
    QImage drawn(20, 20, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Copied while still blank, so both paintings start from the same ground.
    QImage expected = drawn;
    {
        // The block ends the painter before the images are compared.
        QPainter painter(&drawn);
        icon.paint(&painter, QRect(2, 2, 16, 16));
    }
    {
        QPainter painter(&expected);
        made.paint(&painter, QRect(2, 2, 16, 16));
    }
    EXPECT_EQ(drawn, expected);
}

TEST(IconOnFirstUse, AnIconThatCannotBeMadeDrawsNothing)
{
    // Making an empty icon is no error: the questions below get empty answers.
    const QIcon icon = iconOnFirstUse([] { return QIcon(); });
    EXPECT_TRUE(icon.pixmap(16).isNull());
    EXPECT_TRUE(icon.availableSizes().isEmpty());
}

} // namespace
