#pragma once

#include "platform/widgets/twips.h"

#include <QString>
#include <QWidget>

// Building a window's controls from its design: each control carries the
// program's name for it as its objectName (the members of a control array
// share one name and are told apart by their creation order), and positions
// and sizes are in twips.
namespace formbuilder {

inline void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(widgets::twips(left), widgets::twips(top), widgets::twips(width), widgets::twips(height));
}

// A new control named name inside parent, with its caption when it has one.
template <class Control>
Control* make(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (requires { control->setText(text); })
        if (!text.isEmpty())
            control->setText(text);
    return control;
}

// A label as wide as its text, at left and top.
template <class Label>
Label* label(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    Label* control = make<Label>(parent, name, text);
    control->move(widgets::twips(left), widgets::twips(top));
    control->adjustSize();
    return control;
}

} // namespace formbuilder
