// A window's Alt keys: they act on release, wherever the focus is, and never
// type their letter into the box that has the focus.

#include "core/altkeys.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        layout->addWidget(box);
        keys.add(Qt::Key_D, [this] { ++runs; });
        keys.watch(&window);
        window.show();
        box->setFocus();
    }
    QWidget window;
    QLineEdit* box;
    core::AltKeys keys;
    int runs = 0;
};

TEST(AltKeys, ActOnReleaseAndTypeNothing)
{
    const struct {
        const char* name;
        Qt::KeyboardModifiers pressed;
        Qt::KeyboardModifiers released;
        int runs;
        const char* text;
    } cases[] = {
        {"Alt held to the end", Qt::AltModifier, Qt::AltModifier, 1, ""},
        {"Alt let go before the letter", Qt::AltModifier, Qt::NoModifier, 1, ""},
        {"the letter alone", Qt::NoModifier, Qt::NoModifier, 0, "d"},
        {"Ctrl with Alt", Qt::AltModifier | Qt::ControlModifier, Qt::AltModifier | Qt::ControlModifier, 0, nullptr},
    };
    for (const auto& c : cases) {
        Window w;
        QTest::keyPress(w.box, Qt::Key_D, c.pressed);
        EXPECT_EQ(w.runs, 0) << c.name << ": only the release acts";
        QTest::keyRelease(w.box, Qt::Key_D, c.released);
        EXPECT_EQ(w.runs, c.runs) << c.name;
        if (c.text) {
            EXPECT_EQ(w.box->text(), QString::fromLatin1(c.text)) << c.name;
        }
    }
}

// A shortcut of the window around (as a menu's letter of the main window)
// does not take the key from the window that has it as its own.
TEST(AltKeys, WinOverAShortcutOfTheWindowAround)
{
    Window w;
    int taken = 0;
    QShortcut menuLetter(QKeySequence(Qt::ALT | Qt::Key_D), &w.window);
    QObject::connect(&menuLetter, &QShortcut::activated, [&taken] { ++taken; });
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(w.box, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(w.runs, 1);
    EXPECT_EQ(w.box->text(), QString());
}

// A letter typed after a shortcut whose release went elsewhere is only typed.
TEST(AltKeys, ALostReleaseLeavesTheNextLetterAlone)
{
    Window w;
    QTest::keyPress(w.box, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(w.box, Qt::Key_D);
    EXPECT_EQ(w.runs, 0);
    EXPECT_EQ(w.box->text(), QStringLiteral("d"));
}

} // namespace
