// Enter and Escape in a window built as a dialog.

#include "core/dialogkeys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

struct Dialog {
    Dialog()
    {
        window.resize(300, 200);
        box = new QLineEdit(&window);
        check = new QCheckBox(QStringLiteral("Opzione"), &window);
        other = new QPushButton(QStringLiteral("Sfoglia"), &window);
        ok = new QPushButton(QStringLiteral("Ok"), &window);
        cancel = new QPushButton(QStringLiteral("Annulla"), &window);
        core::setDialogButtons(&window, ok, cancel);
        window.show();
    }
    QWidget window;
    QLineEdit* box;
    QCheckBox* check;
    QPushButton* other;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST(DialogKeys, EnterPressesTheFocusedButtonOrTheDefaultOneAndEscapeTheCancelOne)
{
    struct Case {
        const char* name;
        QWidget* (*focus)(Dialog&);
        Qt::Key key;
        QPushButton* (*pressed)(Dialog&);
    };
    const Case cases[] = {
        {"Enter in a text box", [](Dialog& d) -> QWidget* { return d.box; }, Qt::Key_Return, [](Dialog& d) { return d.ok; }},
        {"keypad Enter on a check box", [](Dialog& d) -> QWidget* { return d.check; }, Qt::Key_Enter, [](Dialog& d) { return d.ok; }},
        {"Enter on another button", [](Dialog& d) -> QWidget* { return d.other; }, Qt::Key_Return, [](Dialog& d) { return d.other; }},
        {"Escape in a text box", [](Dialog& d) -> QWidget* { return d.box; }, Qt::Key_Escape, [](Dialog& d) { return d.cancel; }},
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
        EXPECT_EQ(cancel.count(), expected == d.cancel ? 1 : 0);
        EXPECT_EQ(other.count(), expected == d.other ? 1 : 0);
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

} // namespace
