#pragma once

#include <QList>

class QWidget;

// What the program calls the controls of a window, read off its Qt widgets.
namespace core {

enum class Role {
    Other,
    TextBox,        // QLineEdit, QTextEdit, QPlainTextEdit
    ComboBox,       // QComboBox
    ListBox,        // QListWidget
    DatePicker,     // widgets::DatePicker
    UpDown,         // widgets::UpDown, QSpinBox, QDoubleSpinBox
    CheckBox,       // QCheckBox
    OptionButton,   // QRadioButton
    CommandButton,  // QPushButton
    Frame,          // QGroupBox
};

Role roleOf(const QWidget* control);

// A control made of other widgets: what lies inside belongs to it. The
// program's own controls (grid, date picker, lists...) all are.
bool isComposite(const QWidget* widget);

// The controls of form in creation order, at any depth inside frames and
// plain containers; not the parts inside a composite control, and not the
// controls of other windows parented to it.
QList<QWidget*> controlsOf(QWidget* form);

// A control's place in its window's tab order, as the focus moves of the
// frames read it (ModDocumenti::SpostaFocus).
inline constexpr char TabIndexProperty[] = "TabIndex";
// Gives every control of form its tab place in the order it was made, frames
// before what they hold.
void numberTabs(QWidget* form);

// The control's own Enabled, whatever its containers' state.
bool ownEnabled(const QWidget* control);

// Locked text boxes are read-only; other controls are never locked.
bool isLocked(const QWidget* control);
void setLocked(QWidget* control, bool locked);

} // namespace core
