#pragma once

// Text typed into a box as the user types it: the box gets the focus, its
// text is replaced key by key, and it loses the focus, so that what the
// window does on leaving a box runs as in use.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace boxtyping {

inline void enter(QWidget* box)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
}

inline void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

inline void type(QWidget* box, const QString& text)
{
    enter(box);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    QTest::keyClicks(box, text);
    leave(box);
}

// An editable combo box: its text replaced, as typed into its own box.
inline void typeInCombo(QComboBox* box, const QString& text)
{
    enter(box);
    box->lineEdit()->clear();
    QTest::keyClicks(box, text);
    leave(box);
}

} // namespace boxtyping
