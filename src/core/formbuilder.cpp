/*
 * Builds a window's ready-placed controls: the control functions go through make(), which names
 * the control and sets its text, and then place or size it in twips. Labels size themselves to
 * their text, while the one-line controls share two fixed heights.
 */
#include "core/formbuilder.h"

#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace core {

namespace {
// Twips are 1440 to the inch, so at 96 dpi 255 of them make 17 pixels and the 300 of a text box
// 20.
constexpr int LineHeight = 255;
constexpr int TextBoxHeight = 300;
} // namespace

void fixedBorder(QWidget* window, int width, int height)
{
    // The system menu comes with a title bar anyway.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint;
    // Changing the flags of a shown window would hide it; they are set once.
    if (window->windowFlags() != flags)
        window->setWindowFlags(flags);
    // Fixes the minimum and maximum size together, so a later call with another size replaces both
    // limits.
    window->setFixedSize(widgets::twips(width), widgets::twips(height));
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* control = make<QLabel>(parent, name, text);
    control->move(widgets::twips(left), widgets::twips(top));
    control->adjustSize();
    return control;
}

QLabel* heading(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    QLabel* control = label(parent, name, text, left, top);
    control->setFont(ui::programFont(true));
    // label() measured the text in the font it had then; without a second measure the bold text
    // could be cut off.
    control->adjustSize();
    return control;
}

QGroupBox* page(QWidget* parent, const QString& name, int width, int height)
{
    auto* frame = make<QGroupBox>(parent, name);
    frame->setFlat(true);
    frame->resize(widgets::twips(width), widgets::twips(height));
    return frame;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    return make<QCheckBox>(parent, name, text, left, top, width, LineHeight);
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    return make<QRadioButton>(parent, name, text, left, top, width, LineHeight);
}

QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    return make<QLineEdit>(parent, name, {}, left, top, width, TextBoxHeight);
}

QLineEdit* passwordBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    QLineEdit* box = textBox(parent, name, left, top, width);
    box->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*"; without this rule the mask character is the current style's
    // own.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return box;
}

} // namespace core
