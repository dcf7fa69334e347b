#pragma once

// What a dialog with a fixed border shows the user: a window of its own that
// keeps its size, with the close box and neither minimise nor maximise.

#include <QWidget>
#include <gtest/gtest.h>

inline void expectFixedBorder(QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(window.isWindow());
    // Without the customize hint the window system adds buttons of its own.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.size(), window.minimumSize());
}
