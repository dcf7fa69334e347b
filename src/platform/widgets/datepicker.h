#pragma once

#include "platform/vb/date.h"
#include "platform/vb/variant.h"

#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

namespace widgets {

// A date field with a calendar that drops down, and optionally a tick box:
// with the box cleared the picker holds no date (Value is Null). The shown
// text follows the custom format ("dd/MM/yyyy", "dd/MM/yyyy   HH:mm:ss");
// the format " " shows nothing, which is how the program blanks a picker
// without a date.
//
// From the keyboard the picker is one field made of sections (day, month,
// year, and hour, minute, second when shown): digits are typed into the
// current section, which moves on by itself once it is full ("05122026"),
// or with a separator ("5/12/2026"); Left and Right move between sections;
// Up and Down step the current section, turning round within it (the day
// within its month). A month shown by its name takes its name typed
// ("dicembre 2026", "dic"). What is typed is taken as typed, never cut or
// turned into another date: a text that is no date (31/02/2026, a month 13,
// a year of three digits) or lies outside MinDate..MaxDate leaves the picker
// with the date it held before, and the user is told so in a message box,
// back in the picker, when the typing ends (Tab, Enter, a click, an arrow
// key, a shortcut). What ended a refused typing does nothing more: Enter
// presses no default button, a click elsewhere lands nowhere, a shortcut
// runs no command. A whole date typed after a click (a day, a month and a
// year, with separators or as six or eight digits) replaces the whole date,
// wherever the click fell, and keeps the time shown when none is typed; one
// or two digits change the section clicked only. In a picker of a month or a
// year, a whole date typed is that date's month or year ("05/12/2026" and
// "051226" are dicembre 2026), or refused when it is no date; six digits
// whose last four are a year from 1900 to 2099 are there a month and a
// four-digit year ("122026" is dicembre 2026 too); four digits there are a
// month and a two-digit year ("0512" is maggio 2012), or the year in a
// picker of a year. With a tick box, Space
// ticks or clears it, and typing or stepping into a picker without a date
// ticks it. In the calendar dropped down from the arrow, the arrow keys move
// about its days and leave the date alone until Enter or a click chooses a
// day; Escape closes it with the date held. Keys typed there are no date.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    bool checkBox() const;
    void setCheckBox(bool shown);

    // Null when the tick box is cleared, else the date and time shown.
    vb::Variant value() const;
    // Null clears the tick box (raises 380 without one); a date outside
    // MinDate..MaxDate raises 35775.
    void setValue(const vb::Variant& value);

    QString customFormat() const { return format_; }
    void setCustomFormat(const QString& format);

    vb::Date minDate() const;
    void setMinDate(vb::Date date);
    vb::Date maxDate() const;
    void setMaxDate(vb::Date date);

    QDateTimeEdit* edit() const;

    QCheckBox* tick() const { return tick_; }

signals:
    // The user changed the date or the tick box; setting Value by code is silent.
    void change();

private:
    class Edit;
    friend class Edit;

    void showFormat();
    // The user ticks or clears the box: Change is raised.
    void tickByUser(bool ticked);
    void followTick();
    // Tells the user that the date typed was not taken.
    void tellRefused(bool outOfRange);

    QCheckBox* tick_;
    Edit* edit_;
    QString format_ = QStringLiteral("dd/MM/yyyy");
    bool settingByCode_ = false;
};

} // namespace widgets
