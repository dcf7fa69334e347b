#pragma once

#include "core/onelinebox.h"
#include "core/textfit.h"
#include "platform/widgets/twips.h"

#include <QString>
#include <QWidget>
#include <type_traits>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Building a window's controls from its design: each control carries the
// program's name for it as its objectName (the members of a control array
// share one name and are told apart by their creation order), and positions
// and sizes are in twips. Every window of the program is built with these,
// and each time a window is shown its controls are fitted to their texts
// (core/textfit.h).
namespace core {

inline void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(widgets::twips(left), widgets::twips(top), widgets::twips(width), widgets::twips(height));
}

// A dialog window with a fixed border: it keeps width by height twips of
// client area, which the user cannot change, and its title bar offers the
// close box only, never minimise or maximise. A window whose size changes
// later (to fit its texts) calls it again with the new size.
void fixedBorder(QWidget* window, int width, int height);

// A new control named name inside parent, with its caption when it has one
// (a frame's caption is its title); a multi-line text box passes Tab on, a
// one-line box takes every text as one line.
template <class Control>
Control* make(QWidget* parent, const QString& name, const QString& text = {})
{
    fitWindowsWhenShown();
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (requires { control->setText(text); }) {
        if (!text.isEmpty())
            control->setText(text);
    } else if constexpr (requires { control->setTitle(text); }) {
        if (!text.isEmpty())
            control->setTitle(text);
    }
    // Tab moves the focus out of a multi-line text box as out of every other
    // box: a TAB typed into a description would be stored and print as a blank.
    if constexpr (requires { control->setTabChangesFocus(true); })
        control->setTabChangesFocus(true);
    // A text pasted with its line breaks would be stored with them.
    if constexpr (std::is_base_of_v<QLineEdit, Control>)
        takeOneLine(control);
    return control;
}

// A new control named name, placed at left, top with width and height.
template <class Control>
Control* make(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    Control* control = make<Control>(parent, name, text);
    place(control, left, top, width, height);
    return control;
}

// A label as wide as its text, at left and top.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top);
// The same in the program's bold font: the heading of a group of controls.
QLabel* heading(QWidget* parent, const QString& name, const QString& text, int left, int top);

// A borderless panel of width by height that holds one page of a window;
// the page tabs place it and show one at a time.
QGroupBox* page(QWidget* parent, const QString& name, int width, int height);

// The controls of one line: a check box or an option button 255 twips high,
// a text box 300 twips high.
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width);
QRadioButton* option(QWidget* parent, const QString& name, const QString& text, int left, int top, int width);
QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width);
// A text box for a password: a "*" for each character typed, in any window.
QLineEdit* passwordBox(QWidget* parent, const QString& name, int left, int top, int width);

} // namespace core
