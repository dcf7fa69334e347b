/*
 * Compares the icons of ProgramStyle, built over a Fusion style, with those of a second, bare
 * Fusion style, then asks for a picture after the style that gave the icon is destroyed. Icons are
 * compared as rendered images, in normal and disabled mode, because QIcon has no comparison of its
 * own.
 */
#include "platform/widgets/programstyle.h"

#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <memory>

using widgets::ProgramStyle;

namespace {

QImage pictureOf(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), mode).toImage();
}

// The program's style draws what the style under it draws; only when it
// reads the extension button's pictures differs.
TEST(ProgramStyle, GivesTheStandardIconsOfTheStyleUnderIt)
{
    ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    // A separate Fusion instance serves as the reference, so the expected pictures never pass
    // through the style under test.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        option.direction = direction;
        for (const QStyle::StandardPixmap icon :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
              QStyle::SP_DirOpenIcon, QStyle::SP_MessageBoxWarning}) {
            const QIcon ours = style.standardIcon(icon, &option);
            const QIcon theirs = plain->standardIcon(icon, &option);
            ASSERT_FALSE(ours.isNull()) << icon;
            for (const int size : {8, 16, 32}) {
                EXPECT_EQ(pictureOf(ours, size), pictureOf(theirs, size)) << icon << " " << size;
                EXPECT_EQ(pictureOf(ours, size, QIcon::Disabled), pictureOf(theirs, size, QIcon::Disabled))
                    << icon << " " << size;
            }
        }
    }
}

// The icon outlives a style that is gone: it then draws nothing, safely.
TEST(ProgramStyle, AnExtensionIconOutlivingItsStyleDrawsNothing)
{
    // Declared outside the inner block so that it survives the style. No pixmap is requested until
    // the block has ended, so no picture drawn earlier can answer the request.
    QIcon icon;
    {
        ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    }
    EXPECT_TRUE(icon.pixmap(16).isNull());
}

} // namespace
