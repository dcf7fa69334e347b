// A dialog's fixed border: the size it keeps and the buttons of its title bar.

#include "core/formbuilder.h"
#include "support/fixedborder.h"

#include <QTest>

namespace {

TEST(FixedBorder, KeepsTheGivenSizeAndOffersTheCloseBoxOnly)
{
    // Asked with every button, as a window might be built.
    QWidget window(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    core::fixedBorder(&window, 4995, 2625);
    window.show();
    expectFixedBorder(window);
    EXPECT_EQ(window.size(), QSize(333, 175));
}

TEST(FixedBorder, ANewSizeLeavesAShownWindowShown)
{
    QWidget window(nullptr, Qt::Dialog);
    core::fixedBorder(&window, 3000, 1500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    core::fixedBorder(&window, 4500, 1500);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 100));
    expectFixedBorder(window);
}

} // namespace
