#pragma once

#include "platform/vb/date.h"

#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QWidget;

namespace widgets {
class DatePicker;
class FlexGrid;
}

// The small helpers every window calls from its event handlers so that all
// windows look and behave alike. The controls of a window are its widgets
// with these roles: text boxes (QLineEdit, QTextEdit, QPlainTextEdit; Locked
// is read-only), combo boxes (QComboBox), list boxes (QListWidget), date
// pickers (widgets::DatePicker), up-downs (widgets::UpDown, QSpinBox), check
// boxes, option buttons (QRadioButton), command buttons (QPushButton) and
// frames (QGroupBox). The parts inside a composite control (the line edit of
// a combo, the tick box of a date picker) are not controls of the window.
// A field's BackColor is its palette's base colour. Every helper reports its
// failures with the standard error tail and returns its neutral value.
namespace ModGenerale {

// The colours the helpers give fields.
long WindowColour();   // the system's background of an editable field
long BackColor(const QWidget* control);
void SetBackColor(QWidget* control, long colour);

// Text boxes and key filters.
void SelectText(QLineEdit* textBox);
void AttivaTextBox(QWidget* form, const QString& controlName, bool active);
// The focus colour on control alone, as AttivaTextBox colours it: the focus
// hooks use it, so that of boxes sharing a name only the focused one lights.
void AttivaCampo(QWidget* control, bool active);
void CtrlEnabledText(QWidget* form);
void EnabledLockedControls(QWidget* form, bool enable);
int OnlyNumber(int keyAscii);
int ActivateCapsLock(int keyAscii);
// keyAscii is changed too; the caller lets Backspace through itself.
int CtrlCodiceFiscale(int& keyAscii, const QLineEdit* textBox);

// Lists, combos and grids. list is a QComboBox or a QListWidget.
int ItemExist(const QString& value, const QWidget* list);
int TrovaItem(const QString& value, const QComboBox* combo, const QString& openDelimiter,
              const QString& closeDelimiter, bool noneIsMinusOne);
bool CheckSelezionato(const QListWidget* listBox);
long faIndex(int row, int col, const widgets::FlexGrid* grid);
void ColorGrid(widgets::FlexGrid* grid, long oddColour, long evenColour);

// Date pickers; the zero date (30/12/1899) means no date.
void SetDTPicker(widgets::DatePicker* picker, bool flag, bool blank, bool withTime);
void ImpostaDTPicker(widgets::DatePicker* picker, vb::Date value);

// Menus, drawing and pauses. x and y are in twips from the form's corner.
// The popup belongs to form: an item chosen from it is a command for form
// (popupOwner), whatever window comes in front meanwhile.
void ApriPopUpMenu(QWidget* form, QMenu* menu, long x, long y, QAction* defaultMenu);
// The window that opened the popup an item was just chosen from, or nullptr
// when item was not chosen from a popup a window opened (the main window's
// own menus). An item is chosen as its popup closes: the owner is kept
// until the events of that choice have run.
QWidget* popupOwner(const QAction* item);
void DrawFrameOn(const QWidget* first, const QWidget* second, int margin, QWidget* form);
// Erases what DrawFrameOn drew on the form.
void Cls(QWidget* form);
void Pausa(long n);

} // namespace ModGenerale

namespace ModComuni {

// The text boxes and check boxes of every frame follow the frame's Enabled.
void CtrlEnabledFrame(QWidget* form);

} // namespace ModComuni

namespace ModCombo {

// The average character width, in pixels, of the form's font.
long GetFontDialogUnits(QWidget* form);
// Widens the combo's drop-down list to its longest item.
void SetWidthComboList(QWidget* form, QComboBox* combo);

} // namespace ModCombo
