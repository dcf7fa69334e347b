#pragma once

#include "platform/vb/date.h"

#include <QList>

class QAbstractButton;
class QComboBox;
class QWidget;
namespace widgets { class DatePicker; }

// The pages of the print dialog stack their frames from the top of the page
// area, each 50 twips below the one above; a page that shares a frame with
// another places it anew each time it is shown. Figures in twips.
namespace printing {

// frame at top and left, with height when it is given (else as it stands).
void placeFrame(QWidget* frame, int top, int left, int height = -1);
// frame 50 twips below above, at left, with height when it is given.
void placeBelow(QWidget* frame, const QWidget* above, int left, int height = -1);
// The left edge of frame, in twips.
int leftOf(const QWidget* frame);
// Tab visits the controls in the order given.
void chainTabOrder(const QList<QWidget*>& order);

// What a print-option record takes from a control: the day of a date picker
// (none: the zero date), whatever the picker shows; a box ticked (a greyed
// box is not).
vb::Date pickedDay(const widgets::DatePicker* picker);
bool ticked(const QAbstractButton* box);

// The display of both pickers of a period for the position of its "Per
// Anno", "Per Mese", "Per Data" list; the dates stay as they are.
void showPeriodKind(const QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to);
// The period list and its pickers on their defaults: both today, by year.
void resetPeriod(QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to);

} // namespace printing
