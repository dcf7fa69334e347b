#pragma once

// Writing the controls of the kept dialogs (the two filters and the print
// dialog) that the main window presets, found by their names.

#include "core/windowmembers.h"
#include "platform/vb/date.h"

#include <QString>

class QComboBox;
class QWidget;
namespace widgets {
class DatePicker;
}

namespace presets {

// Element index of the option-button array name: checked.
void scegliOpzione(QWidget* dialog, const QString& name, int index);
// The check box name ticked (1) or cleared (0); element index of a
// check-box array.
void spunta(QWidget* dialog, const QString& name, int value, int index = 0);
// The item of the combo name whose text is text, none when there is none.
void scegliVoce(QWidget* dialog, const QString& name, const QString& text);
void scegliIndice(QWidget* dialog, const QString& name, int index);
QComboBox* combo(QWidget* dialog, const QString& name);
void testo(QWidget* dialog, const QString& name, const QString& text);
void data(QWidget* dialog, const QString& name, vb::Date value);

// What the controls hold: the checked element of an option-button array (-1
// when none is), whether a check box is ticked, a text box's text, a date
// picker's date (the zero date when it shows none).
int opzioneScelta(QWidget* dialog, const QString& name);
bool spuntato(QWidget* dialog, const QString& name);
QString testoDi(QWidget* dialog, const QString& name);
vb::Date dataDi(QWidget* dialog, const QString& name);
widgets::DatePicker* picker(QWidget* dialog, const QString& name);

} // namespace presets
