#pragma once

// Keys sent to a date picker as a user sends them: to the field that has the
// focus, one key at a time.

#include "platform/widgets/datepicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <optional>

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
        {QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Esc"), Qt::Key_Escape},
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

// A picker in a window between two boxes, refreshing its format on every
// change as the program's windows do (blank without a date), with the focus
// brought in by Tab (start) or left in the box before it (open).
class PickerWindow {
public:
    explicit PickerWindow(const QString& format, bool withBox = false) : format_(format)
    {
        auto* layout = new QHBoxLayout(&window);
        before = new QLineEdit;
        picker = new widgets::DatePicker;
        after = new QLineEdit;
        for (QWidget* w : std::initializer_list<QWidget*>{before, picker, after})
            layout->addWidget(w);
        picker->setCheckBox(withBox);
        picker->setCustomFormat(format);
        QObject::connect(picker, &widgets::DatePicker::change, picker, [this] {
            picker->setCustomFormat(picker->value().isNull() ? QStringLiteral(" ") : format_);
        });
    }

    void start(std::optional<vb::Date> shown)
    {
        open(shown);
        QTest::keyClick(before, Qt::Key_Tab);
    }

    // Nothing: the picker holds no date (15/02/2026 kept greyed).
    void open(std::optional<vb::Date> shown)
    {
        if (shown) {
            picker->setValue(vb::Variant(*shown));
        } else {
            picker->setValue(vb::Variant(vb::DateSerial(2026, 2, 15)));
            picker->setValue(vb::Variant::null());
            picker->setCustomFormat(QStringLiteral(" "));
        }
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        before->setFocus();
    }

    QWidget window;
    QLineEdit* before;
    widgets::DatePicker* picker;
    QLineEdit* after;

private:
    QString format_;
};
