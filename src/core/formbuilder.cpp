#include "core/formbuilder.h"

#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace core {

namespace {
constexpr int LineHeight = 255;
constexpr int TextBoxHeight = 300;
} // namespace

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

} // namespace core
