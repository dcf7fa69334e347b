#include "platform/widgets/datepicker.h"

#include "platform/vb/error.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace widgets {

namespace {

// The earliest and latest dates the old picker accepted.
const QDate earliest(1601, 1, 1);
const QDate latest(9999, 12, 31);

using Section = QDateTimeEdit::Section;

// A date and time in its parts, each free of the others: a day typed before
// its month may not exist in the month still shown (the 31st in February).
struct Parts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    int* of(Section section)
    {
        switch (section) {
        case QDateTimeEdit::YearSection:
            return &year;
        case QDateTimeEdit::MonthSection:
            return &month;
        case QDateTimeEdit::DaySection:
            return &day;
        case QDateTimeEdit::HourSection:
            return &hour;
        case QDateTimeEdit::MinuteSection:
            return &minute;
        case QDateTimeEdit::SecondSection:
            return &second;
        default:
            return nullptr;
        }
    }
};

Parts partsOf(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The parts put together, the day cut to the length of its month; nothing
// when a part is out of its bounds.
QDateTime joined(const Parts& p)
{
    if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1)
        return {};
    const int days = QDate(p.year, p.month, 1).daysInMonth();
    return QDateTime(QDate(p.year, p.month, std::min(p.day, days)), QTime(p.hour, p.minute, p.second));
}

// What may be typed into a section: its least and greatest value and the
// number of digits that fill it. Sections without digits have none.
struct Limits {
    int least = 0;
    int most = 0;
    int digits = 0;
};

Limits limitsOf(Section section, bool fourDigitYear)
{
    switch (section) {
    case QDateTimeEdit::YearSection:
        return fourDigitYear ? Limits{1, 9999, 4} : Limits{0, 99, 2};
    case QDateTimeEdit::MonthSection:
        return {1, 12, 2};
    case QDateTimeEdit::DaySection:
        return {1, 31, 2};
    case QDateTimeEdit::HourSection:
        return {0, 23, 2};
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection:
        return {0, 59, 2};
    default:
        return {};
    }
}

// A year typed with two digits lies between 1930 and 2029.
int fullYear(int twoDigits)
{
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

// A value stepped round within least..least + count - 1.
int turned(int value, int least, int count, int steps)
{
    int offset = (value - least + steps) % count;
    if (offset < 0)
        offset += count;
    return least + offset;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':')
        || c == QLatin1Char(',') || c == QLatin1Char(' ');
}

} // namespace

// Qt's edit, with the keyboard of the old picker (see the class comment)
// and the blank format.
class DatePicker::Edit : public QDateTimeEdit {
public:
    // Made with today's date, in the owner's locale: Qt lays the text out
    // and checks it again for each of them set afterwards.
    explicit Edit(DatePicker* owner) : QDateTimeEdit(QDate::currentDate(), owner), owner_(owner) {}

    // Qt's edit needs at least one date or time field in its format, so the
    // blank format is a state of its own that shows no text.
    void setBlank(bool blank)
    {
        blank_ = blank;
        lineEdit()->setText(textFromDateTime(dateTime()));
    }

    // The room for the whole text of the display format, worked out afresh
    // each time: Qt's edit keeps the size it first worked out, for the format
    // it had then (or for no text at all, while blank). A blank picker asks
    // for the room of its date shown again. The longest month name counts
    // for a format that names the month.
    QSize sizeHint() const override
    {
        ensurePolished();
        const QFontMetrics metrics(fontMetrics());
        const QDate date = dateTime().date().isValid() ? dateTime().date() : QDate(2000, 1, 1);
        int widest = 0;
        for (int month = 1; month <= 12; ++month) {
            const QDateTime sample(QDate(date.year(), month, 28), QTime(23, 58, 58));
            widest = std::max(widest, metrics.horizontalAdvance(QDateTimeEdit::textFromDateTime(sample) + u' '));
        }
        const QSize content(widest + 2, lineEdit()->sizeHint().height());   // and the cursor
        if (calendarPopup()) {
            QStyleOptionComboBox option;
            option.initFrom(this);
            option.editable = true;
            return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
        }
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
    }

    // A picker narrower than its text (a date with its time) shows the
    // date, where the text set from code would show its end; a picker the
    // user is in keeps its place.
    void showStart()
    {
        if (!hasFocus())
            lineEdit()->setCursorPosition(0);
    }

    // Makes the section at index the current one, shown selected.
    void moveTo(int index)
    {
        forgetTyped();
        const int last = sectionCount() - 1;
        if (last < 0)
            return;
        place_ = std::clamp(index, 0, last);
        if (blank_)
            return;
        setCurrentSectionIndex(place_);
        setSelectedSection(sectionAt(place_));
    }

    // The section the user is in. A blank picker shows no sections to Qt, so
    // it keeps its place itself, for the date typed or ticked into it.
    int sectionIndex() const { return blank_ ? place_ : std::max(0, currentSectionIndex()); }

    void stepBy(int steps) override
    {
        if (isReadOnly())
            return;
        finishSection();
        typing_ = false;
        tickFirst();
        if (blank_)
            return;
        const int index = sectionIndex();
        const Section section = sectionAt(index);
        Parts p = partsOf(dateTime());
        switch (section) {
        case DaySection:
            p.day = turned(p.day, 1, QDate(p.year, p.month, 1).daysInMonth(), steps);
            break;
        case MonthSection:
            p.month = turned(p.month, 1, 12, steps);
            break;
        case YearSection:
            p.year += steps;
            break;
        case HourSection:
            p.hour = turned(p.hour, 0, 24, steps);
            break;
        case MinuteSection:
            p.minute = turned(p.minute, 0, 60, steps);
            break;
        case SecondSection:
            p.second = turned(p.second, 0, 60, steps);
            break;
        default:
            return;
        }
        take(joined(p));
        wantedFrom_ = QDateTime();
        moveTo(index);
    }

protected:
    QString textFromDateTime(const QDateTime& value) const override
    {
        return blank_ ? QString() : QDateTimeEdit::textFromDateTime(value);
    }

    // Tab leaves the picker as it leaves every other box; the arrow keys
    // move between its day, month and year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    StepEnabled stepEnabled() const override
    {
        if (isReadOnly() || blank_)
            return StepNone;
        return StepUpEnabled | StepDownEnabled;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers held =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (isReadOnly() || held) {
            QDateTimeEdit::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            finishSection();
            typing_ = false;
            moveTo(sectionIndex() + (event->key() == Qt::Key_Left ? -1 : 1));
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
            finishSection();
            typing_ = false;
            moveTo(event->key() == Qt::Key_Home ? 0 : sectionCount() - 1);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            stepBy(event->key() == Qt::Key_PageUp ? 10 : -10);
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // A section is never emptied: a picker always holds a whole date.
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finishSection();
            break;
        default:
            break;
        }
        const QString text = event->text();
        if (text.size() == 1) {
            const QChar c = text.front();
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                typeDigit(c.unicode() - '0');
                return;
            }
            if (c == QLatin1Char(' ') && !typing_) {
                if (owner_->checkBox()) {
                    owner_->tickByUser(!owner_->tick_->isChecked());
                    moveTo(sectionIndex());
                }
                return;
            }
            if (isSeparator(c)) {
                typeSeparator();
                return;
            }
            if (c.isPrint())
                return;   // nothing else is typed into a date
        }
        QDateTimeEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        forgetTyped();
        typing_ = false;
        place_ = event->reason() == Qt::BacktabFocusReason ? std::max(0, sectionCount() - 1) : 0;
        QDateTimeEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        finishSection();
        typing_ = false;
        wantedFrom_ = QDateTime();
        QDateTimeEdit::focusOutEvent(event);
    }

private:
    bool fourDigitYear() const { return displayFormat().contains(QLatin1String("yyyy")); }

    void forgetTyped()
    {
        typed_.clear();
        typedIndex_ = -1;
    }

    // A picker without a date takes one as soon as the user types or steps.
    void tickFirst()
    {
        if (!owner_->checkBox() || owner_->tick_->isChecked())
            return;
        const int index = sectionIndex();
        owner_->tickByUser(true);
        moveTo(index);
    }

    void typeDigit(int digit)
    {
        tickFirst();
        typing_ = true;
        const int index = sectionIndex();
        const Section section = sectionAt(index);
        const Limits limits = limitsOf(section, fourDigitYear());
        if (limits.digits == 0)
            return;
        if (index != typedIndex_) {
            typed_.clear();
            typedIndex_ = index;
        }
        const QChar typed(QLatin1Char(char('0' + digit)));
        typed_ += typed;
        if (typed_.toInt() > limits.most)
            typed_ = QString(typed);   // "34" in the day starts again from the 4
        const int value = typed_.toInt();
        const bool full = typed_.size() >= limits.digits || value * 10 > limits.most;
        if (section == YearSection) {
            // One or two digits are read as 19xx or 20xx at once, so that a
            // picker left after "5/12/26" holds 2026; a third digit waits
            // for the fourth.
            if (limits.digits == 2 || typed_.size() <= 2)
                put(section, fullYear(value));
            else if (full)
                put(section, value);
        } else if (value >= limits.least) {
            put(section, value);
        }
        if (full)
            moveTo(index + 1);
        else
            place_ = index;
    }

    // A separator ends the section being typed; one typed after a section
    // that filled up and moved on by itself ("5/12") does nothing more.
    void typeSeparator()
    {
        if (typed_.isEmpty() || typedIndex_ != sectionIndex())
            return;
        const int index = sectionIndex();
        finishSection();
        moveTo(index + 1);
    }

    void finishSection() { forgetTyped(); }

    // The parts the user means: those of the date shown, with what was typed
    // since and could not be shown yet.
    Parts& wanted()
    {
        if (dateTime() != wantedFrom_) {
            wanted_ = partsOf(dateTime());
            wantedFrom_ = dateTime();
        }
        return wanted_;
    }

    void put(Section section, int value)
    {
        Parts& p = wanted();
        if (int* part = p.of(section))
            *part = value;
        take(joined(p));
    }

    // A date outside the range is never shown: the picker keeps its date,
    // and the typed part waits for the others (a day that only exists in
    // the month still to be typed).
    void take(const QDateTime& when)
    {
        if (!when.isValid() || when < minimumDateTime() || when > maximumDateTime())
            return;
        const int index = sectionIndex();
        setDateTime(when);
        wantedFrom_ = dateTime();
        if (blank_)
            return;
        setCurrentSectionIndex(index);
        setSelectedSection(sectionAt(index));
    }

    DatePicker* owner_;
    bool blank_ = false;
    // Digits typed since the picker took the focus or an arrow was pressed:
    // Space then separates, as in "05/12/2026 10:30".
    bool typing_ = false;
    int place_ = 0;
    QString typed_;
    int typedIndex_ = -1;
    Parts wanted_;
    QDateTime wantedFrom_;
};

DatePicker::DatePicker(QWidget* parent) : QWidget(parent), tick_(new QCheckBox(this))
{
    // The edit takes the picker's locale when it is made.
    setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    edit_ = new Edit(this);
    edit_->setDisplayFormat(format_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tick_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    // The picker is one stop for Tab: Space in the field ticks the box.
    tick_->setFocusPolicy(Qt::NoFocus);

    // The drop-down calendar is made when it first drops down and takes the
    // edit's locale, range and date then: making it here would cost a window
    // with pickers most of its building time.
    edit_->setCalendarPopup(true);
    edit_->setDateRange(earliest, latest);
    tick_->setChecked(true);
    tick_->hide();
    showFormat();

    connect(tick_, &QCheckBox::clicked, this, [this] {
        followTick();
        emit change();
    });
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (settingByCode_)
            return;
        // A date chosen in the calendar of a picker without one ticks it.
        if (!tick_->isChecked()) {
            tick_->setChecked(true);
            followTick();
        }
        emit change();
    });
}

QDateTimeEdit* DatePicker::edit() const
{
    return edit_;
}

bool DatePicker::checkBox() const
{
    return !tick_->isHidden();
}

void DatePicker::setCheckBox(bool shown)
{
    tick_->setVisible(shown);
    if (!shown)
        tick_->setChecked(true);
    followTick();
}

vb::Variant DatePicker::value() const
{
    if (!tick_->isChecked())
        return vb::Variant::null();
    return vb::Variant(vb::Date::fromQDateTime(edit_->dateTime()));
}

void DatePicker::setValue(const vb::Variant& value)
{
    if (value.isNull()) {
        if (!checkBox())
            throw vb::Error(380, QStringLiteral("Valore della proprietà non valido"), QStringLiteral("DTPicker"));
        tick_->setChecked(false);
        followTick();
        return;
    }
    const QDateTime when = value.toDate().toQDateTime();
    if (when.date() < edit_->minimumDate() || when.date() > edit_->maximumDate())
        throw vb::Error(35775, QStringLiteral("La data non è compresa tra MinDate e MaxDate"),
                        QStringLiteral("DTPicker"));
    settingByCode_ = true;
    edit_->setDateTime(when);
    settingByCode_ = false;
    edit_->showStart();
    tick_->setChecked(true);
    followTick();
}

void DatePicker::setCustomFormat(const QString& format)
{
    // The windows set the format again on every change of the picker: the
    // same format leaves the section the user is typing into alone.
    if (format == format_)
        return;
    format_ = format;
    showFormat();
}

void DatePicker::showFormat()
{
    settingByCode_ = true;
    const int index = edit_->sectionIndex();
    const bool blank = format_.trimmed().isEmpty();
    // The same format set again would only lay the text out again.
    if (!blank && edit_->displayFormat() != format_)
        edit_->setDisplayFormat(format_);
    edit_->setBlank(blank);
    edit_->updateGeometry();   // its size follows the new format
    if (edit_->hasFocus() && !blank)
        edit_->moveTo(index);
    else
        edit_->showStart();
    settingByCode_ = false;
}

void DatePicker::tickByUser(bool ticked)
{
    tick_->setChecked(ticked);
    followTick();
    emit change();
}

void DatePicker::followTick()
{
    // A picker without a date keeps the last one, greyed, for when the box is
    // ticked again; it still takes the focus, so that typing a date or Space
    // ticks it.
    const QPalette standard = QApplication::palette(edit_);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Active, QPalette::Text,
                     standard.color(tick_->isChecked() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    palette.setColor(QPalette::Inactive, QPalette::Text,
                     standard.color(tick_->isChecked() ? QPalette::Inactive : QPalette::Disabled, QPalette::Text));
    edit_->setPalette(palette);
}

vb::Date DatePicker::minDate() const
{
    return vb::Date::fromQDate(edit_->minimumDate());
}

void DatePicker::setMinDate(vb::Date date)
{
    settingByCode_ = true;
    edit_->setMinimumDate(date.toQDate());
    settingByCode_ = false;
}

vb::Date DatePicker::maxDate() const
{
    return vb::Date::fromQDate(edit_->maximumDate());
}

void DatePicker::setMaxDate(vb::Date date)
{
    settingByCode_ = true;
    edit_->setMaximumDate(date.toQDate());
    settingByCode_ = false;
}

} // namespace widgets
