/*
 * Turns a window's widget tree into a flat list of controls and answers what each one is and
 * whether it is enabled or locked. controlsOf walks the tree, isComposite decides where the walk
 * goes no deeper, and numberTabs numbers the result.
 */
#include "core/formcontrols.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVariant>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace core {

namespace {

bool isProgramWidget(const QWidget* widget, const char* className)
{
    // An exact match on the class name: unlike qobject_cast, it does not accept a derived class.
    return qstrcmp(widget->metaObject()->className(), className) == 0;
}

void collect(QWidget* container, QList<QWidget*>& controls)
{
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // children() also holds objects that are no widgets, such as layouts.
        if (!widget || widget->isWindow())
            continue;
        // Listed before its contents: a frame with two boxes, followed by a button, gives frame,
        // box, box, button, which numberTabs numbers 0 to 3.
        controls << widget;
        if (!isComposite(widget))
            collect(widget, controls);
    }
}

} // namespace

bool isComposite(const QWidget* widget)
{
    // The prefix covers classes of namespace widgets that declare Q_OBJECT; without it className()
    // gives the nearest base's name.
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget)
        || QByteArray(widget->metaObject()->className()).startsWith("widgets::");
}

Role roleOf(const QWidget* control)
{
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control)
        || qobject_cast<const QPlainTextEdit*>(control))
        return Role::TextBox;
    if (qobject_cast<const QComboBox*>(control))
        return Role::ComboBox;
    if (qobject_cast<const QListWidget*>(control))
        return Role::ListBox;
    if (isProgramWidget(control, "widgets::DatePicker"))
        return Role::DatePicker;
    if (isProgramWidget(control, "widgets::UpDown") || qobject_cast<const QSpinBox*>(control)
        || qobject_cast<const QDoubleSpinBox*>(control))
        return Role::UpDown;
    if (qobject_cast<const QCheckBox*>(control))
        return Role::CheckBox;
    if (qobject_cast<const QRadioButton*>(control))
        return Role::OptionButton;
    if (qobject_cast<const QPushButton*>(control))
        return Role::CommandButton;
    if (qobject_cast<const QGroupBox*>(control))
        return Role::Frame;
    return Role::Other;
}

QList<QWidget*> controlsOf(QWidget* form)
{
    QList<QWidget*> controls;
    if (form)
        collect(form, controls);
    return controls;
}

// The numbers are a snapshot: a control made later has none until the next call, which counts from
// 0 again.
void numberTabs(QWidget* form)
{
    long tabIndex = 0;
    for (QWidget* control : controlsOf(form))
        control->setProperty(TabIndexProperty, QVariant::fromValue(tabIndex++));
}

bool ownEnabled(const QWidget* control)
{
    // setEnabled(false) on the control itself sets this attribute; isEnabled() would also be false
    // for a control inside a disabled frame.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool isLocked(const QWidget* control)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->isReadOnly();
    return false;
}

void setLocked(QWidget* control, bool locked)
{
    // Any other control is left as it is, so isLocked still answers false after setLocked(true) on
    // a combo box.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setReadOnly(locked);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->setReadOnly(locked);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setReadOnly(locked);
}

} // namespace core
