// Enter and Escape in a window built as a dialog: Enter presses a button,
// Escape closes the window as its close box does.

#include "core/childwindows.h"
#include "core/dialogkeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// A window whose closing may refuse, as a window with unsaved changes does
// when its question is answered so; it counts the closings it was asked.
class Window : public QWidget {
public:
    bool refuse = false;
    int closings = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closings;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

struct Dialog {
    explicit Dialog(core::EscapeKey escape = core::EscapeKey::Closes)
    {
        window.resize(300, 200);
        box = new QLineEdit(&window);
        check = new QCheckBox(QStringLiteral("Opzione"), &window);
        other = new QPushButton(QStringLiteral("Sfoglia"), &window);
        ok = new QPushButton(QStringLiteral("Ok"), &window);
        cancel = new QPushButton(QStringLiteral("Annulla"), &window);
        core::setDialogButtons(&window, ok, escape);
        window.show();
    }
    Window window;
    QLineEdit* box;
    QCheckBox* check;
    QPushButton* other;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST(DialogKeys, EnterPressesTheFocusedButtonOrTheDefaultOneAndEscapeClosesTheWindow)
{
    struct Case {
        const char* name;
        QWidget* (*focus)(Dialog&);
        Qt::Key key;
        QPushButton* (*pressed)(Dialog&);   // nullptr: no button
        bool closes;
    };
    const auto none = [](Dialog&) -> QPushButton* { return nullptr; };
    const Case cases[] = {
        {"Enter in a text box", [](Dialog& d) -> QWidget* { return d.box; }, Qt::Key_Return, [](Dialog& d) { return d.ok; }, false},
        {"keypad Enter on a check box", [](Dialog& d) -> QWidget* { return d.check; }, Qt::Key_Enter, [](Dialog& d) { return d.ok; }, false},
        {"Enter on another button", [](Dialog& d) -> QWidget* { return d.other; }, Qt::Key_Return, [](Dialog& d) { return d.other; }, false},
        {"Escape in a text box", [](Dialog& d) -> QWidget* { return d.box; }, Qt::Key_Escape, none, true},
        {"Escape on the default button", [](Dialog& d) -> QWidget* { return d.ok; }, Qt::Key_Escape, none, true},
        {"Escape on a check box", [](Dialog& d) -> QWidget* { return d.check; }, Qt::Key_Escape, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        QSignalSpy ok(d.ok, &QPushButton::clicked), cancel(d.cancel, &QPushButton::clicked), other(d.other, &QPushButton::clicked);
        QWidget* focused = c.focus(d);
        focused->setFocus();
        QTest::keyClick(focused, c.key);
        QPushButton* expected = c.pressed(d);
        EXPECT_EQ(ok.count(), expected == d.ok ? 1 : 0);
        EXPECT_EQ(cancel.count(), 0);
        EXPECT_EQ(other.count(), expected == d.other ? 1 : 0);
        EXPECT_EQ(d.window.closings, c.closes ? 1 : 0);
        EXPECT_EQ(d.window.isVisible(), !c.closes);
        EXPECT_EQ(d.box->text(), QString());
    }
}

TEST(DialogKeys, ADisabledDefaultButtonIsNotPressed)
{
    Dialog d;
    QSignalSpy ok(d.ok, &QPushButton::clicked);
    d.ok->setEnabled(false);
    d.box->setFocus();
    QTest::keyClick(d.box, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 0);
}

// Escape goes through the window's own closing: a closing that refuses
// (a question answered to stay) keeps the window open, as its close box would.
TEST(DialogKeys, AWindowWhoseClosingRefusesStaysOpen)
{
    Dialog d;
    d.window.refuse = true;
    d.box->setText(QStringLiteral("da tenere"));
    d.box->setFocus();
    QTest::keyClick(d.box, Qt::Key_Escape);
    EXPECT_EQ(d.window.closings, 1);
    EXPECT_TRUE(d.window.isVisible());
    EXPECT_EQ(d.box->text(), QStringLiteral("da tenere"));
}

TEST(DialogKeys, EscapeWithModifiersOrInAWindowThatIgnoresItDoesNothing)
{
    {
        Dialog d(core::EscapeKey::Ignored);
        d.box->setFocus();
        QTest::keyClick(d.box, Qt::Key_Escape);
        EXPECT_EQ(d.window.closings, 0);
        EXPECT_TRUE(d.window.isVisible());
        // Enter still presses the default button.
        QSignalSpy ok(d.ok, &QPushButton::clicked);
        QTest::keyClick(d.box, Qt::Key_Return);
        EXPECT_EQ(ok.count(), 1);
    }
    Dialog d;
    d.box->setFocus();
    QTest::keyClick(d.box, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(d.window.closings, 0);
    EXPECT_TRUE(d.window.isVisible());
}

// A control that takes Escape for itself keeps it: Escape on an open list
// closes the list, not the window.
TEST(DialogKeys, AnOpenListKeepsItsEscape)
{
    Window window;
    window.resize(300, 200);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Fattura"), QStringLiteral("Ricevuta")});
    core::closeOnEscape(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    combo->setFocus();
    combo->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(window.closings, 0);
    EXPECT_TRUE(window.isVisible());

    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(window.closings, 1);
    EXPECT_FALSE(window.isVisible());
}

// A child window of the client area closes through its frame, as its close
// box does: a kept one hides with its frame, any other goes with it.
TEST(DialogKeys, AChildWindowClosesWithItsFrame)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    for (const auto closing : {childwindows::Closing::Hides, childwindows::Closing::Destroys}) {
        SCOPED_TRACE(closing == childwindows::Closing::Hides ? "kept" : "destroyed");
        auto* window = new Window;
        window->resize(300, 200);
        auto* box = new QLineEdit(window);
        core::closeOnEscape(window);
        childwindows::show(area, window, closing);
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (closing == childwindows::Closing::Hides) {
            ASSERT_FALSE(frame.isNull());
            EXPECT_FALSE(frame->isVisible());
            EXPECT_EQ(window->closings, 1);
            delete frame.data();
        } else {
            EXPECT_TRUE(frame.isNull());
        }
    }
}

} // namespace
