#pragma once

// Keys sent to a date picker as a user sends them: to the field that has the
// focus, one key at a time.

#include "platform/widgets/datepicker.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

// Presses keys on the field that has the focus: characters are typed as they
// stand, names in angle brackets are the keys of that name ("5/12<Tab>").
inline void pressKeys(const char* keys)
{
    static const std::map<QString, Qt::Key> named = {
        {QStringLiteral("Up"), Qt::Key_Up},       {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},   {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Home"), Qt::Key_Home},   {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Tab"), Qt::Key_Tab},     {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("PgUp"), Qt::Key_PageUp}, {QStringLiteral("Backspace"), Qt::Key_Backspace},
    };
    const QString text = QString::fromUtf8(keys);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no field has the focus at key " << i;
        if (text[i] == QLatin1Char('<')) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i);
            const QString name = text.mid(i + 1, end - i - 1);
            ASSERT_TRUE(named.count(name)) << name.toStdString();
            QTest::keyClick(target, named.at(name));
            i = end;
        } else {
            QTest::keyClick(target, text[i].toLatin1());
        }
    }
}

// Brings the picker's window forward, enters the picker afresh as Tab does
// (on its first section, leaving it first when the focus is in it) and
// presses the keys.
inline void typeIntoPicker(widgets::DatePicker* picker, const char* keys)
{
    QWidget* window = picker->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (picker->edit()->hasFocus())
        picker->edit()->clearFocus();
    picker->edit()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), picker->edit()) << "the picker takes the focus";
    pressKeys(keys);
}
