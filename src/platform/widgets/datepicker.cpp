#include "platform/widgets/datepicker.h"

#include "platform/ui/ui.h"
#include "platform/vb/error.h"
#include "platform/widgets/typingend.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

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

// The parts put together; nothing when they make no date. The day is cut
// to the length of its month only when asked (a month stepped, or a day the
// format does not show).
QDateTime joined(const Parts& p, bool cutDay)
{
    if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1)
        return {};
    const int days = QDate(p.year, p.month, 1).daysInMonth();
    if (p.day > days && !cutDay)
        return {};
    if (!QTime::isValid(p.hour, p.minute, p.second, 0))
        return {};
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

// One section of the display format, as typing sees it.
struct Field {
    Section section = QDateTimeEdit::NoSection;
    Limits limits;
    bool named = false;   // a month shown by its name, which may be typed
};

// What a section's typed text stands for: a value, nothing yet (the text
// may still become one: a year of one or three digits, a month name that
// fits more than one month), or no value at all.
struct SectionValue {
    enum State { Value, Waiting, None };
    State state = None;
    int value = 0;
};

bool hasLetters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

SectionValue monthNamed(const QString& typed, const QStringList& months, bool ended)
{
    int found = 0;
    int matches = 0;
    for (int m = 0; m < months.size(); ++m) {
        if (months[m] == typed)
            return {SectionValue::Value, m + 1};
        if (months[m].startsWith(typed)) {
            found = m + 1;
            ++matches;
        }
    }
    if (matches == 1)
        return {SectionValue::Value, found};
    if (matches > 1 && !ended)
        return {SectionValue::Waiting, 0};
    return {};
}

// The value of a section's text; ended when nothing more will be typed into
// it. A four-digit year is typed whole or with two digits.
SectionValue valueOf(const Field& field, const QString& typed, const QStringList& months, bool ended)
{
    if (hasLetters(typed))
        return monthNamed(typed, months, ended);
    const int value = typed.toInt();
    if (field.section == QDateTimeEdit::YearSection) {
        if (field.limits.digits == 2 || typed.size() == 2)
            return {SectionValue::Value, fullYear(value)};
        if (typed.size() == 4 && value >= field.limits.least)
            return {SectionValue::Value, value};
        return typed.size() == 4 || ended ? SectionValue{} : SectionValue{SectionValue::Waiting, 0};
    }
    if (value > field.limits.most)
        return {};
    if (value < field.limits.least)
        return ended || typed.size() >= field.limits.digits ? SectionValue{} : SectionValue{SectionValue::Waiting, 0};
    return {SectionValue::Value, value};
}

// What a run of typed keys says: the parts of the date shown when the run
// began, with the sections typed in their place.
struct Reading {
    Parts parts;
    int from = 0;            // the section the run was read from
    int next = 0;            // the section the next key goes to
    Section nextSection = QDateTimeEdit::NoSection;   // the section of next
    bool overflow = false;   // more was typed than the sections hold
    bool broken = false;     // a section holds what no date holds
    bool dayTyped = false;
    bool asDate = false;     // read as a whole date, from the first section
    bool fromFirst = false;  // read from all that was typed since the run began
    bool whole() const { return !broken && !overflow && next < 0; }
};

// Reads keys (digits, separators, letters) into the fields from the field
// from on. A section is full when it has its digits or no further digit
// fits ("5" in the day); a separator ends it earlier. leaving: nothing more
// will be typed, the section being typed ends with the run.
Reading readKeys(const QList<Field>& fields, const QStringList& months, const Parts& shown, int from,
                 const QString& keys, bool leaving)
{
    Reading r;
    r.parts = shown;
    r.from = from;
    int index = from;
    QString typed;
    auto settle = [&](bool ended) {
        const Field& field = fields[index];
        const SectionValue v = valueOf(field, typed, months, ended);
        if (v.state == SectionValue::None)
            r.broken = true;
        else if (v.state == SectionValue::Value) {
            *r.parts.of(field.section) = v.value;
            r.dayTyped = r.dayTyped || field.section == QDateTimeEdit::DaySection;
        } else if (ended) {
            r.broken = true;
        }
        if (ended) {
            typed.clear();
            ++index;
        }
    };
    for (const QChar c : keys) {
        if (isSeparator(c)) {
            if (!typed.isEmpty())
                settle(true);
            continue;
        }
        if (c.isDigit() && hasLetters(typed))
            settle(true);   // a number after a month name is the next section
        if (index >= fields.size()) {
            r.overflow = true;
            break;
        }
        const Field& field = fields[index];
        if (c.isDigit() && field.limits.digits > 0) {
            typed += c;
            if (typed.size() >= field.limits.digits || typed.toInt() * 10 > field.limits.most)
                settle(true);
        } else if (c.isLetter() && field.named && !(typed.size() > 0 && typed.front().isDigit())) {
            typed += c.toLower();
        } else {
            r.broken = true;   // nothing else is part of a date
        }
    }
    if (!typed.isEmpty() && index < fields.size())
        settle(leaving);
    r.next = index < fields.size() ? index : -1;
    r.nextSection = r.next < 0 ? QDateTimeEdit::NoSection : fields[r.next].section;
    return r;
}

bool isTimeSection(Section section)
{
    return section == QDateTimeEdit::HourSection || section == QDateTimeEdit::MinuteSection
        || section == QDateTimeEdit::SecondSection;
}

// Six digits run together whose last four are a year from 1900 to 2099:
// in a picker without a day they are a month and a four-digit year
// ("122026" is December 2026). Read as a day, a month and a two-digit year
// they would make a month of 19 or 20, so no six digits are both.
bool monthAndFourDigitYear(const QString& keys)
{
    if (keys.size() != 6 || !std::all_of(keys.begin(), keys.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const int year = keys.mid(2).toInt();
    return year >= 1900 && year <= 2099;
}

// How many parts of a date the keys make. Parted by separators, or by a
// month's name among digits, each group is a part ("5/12/26", "5 dic 2026").
// Run together, digits are parted by their count: eight are a day, a month
// and a year, six a day, a month and a two-digit year, in every picker, so
// that the same digits are the same date in a picker of a day and in one of
// a month ("051226" is December 2026 in both), unless a picker without a
// day reads them as a month and a four-digit year (above); fewer make one
// part at most (four are a month and a two-digit year where the picker
// shows a month).
int datePartsTyped(const QString& keys)
{
    int groups = 0;
    bool digitsOnly = true;
    QChar last;
    for (const QChar c : keys) {
        if (isSeparator(c)) {
            digitsOnly = false;
            last = QChar();
            continue;
        }
        digitsOnly = digitsOnly && c.isDigit();
        if (last.isNull() || last.isDigit() != c.isDigit())
            ++groups;
        last = c;
    }
    if (!digitsOnly)
        return groups;
    if (keys.size() == 8 || keys.size() == 6)
        return 3;
    return std::min<int>(int(keys.size()), 1);
}

} // namespace

// Qt's edit, with the keyboard of the old picker (see the class comment)
// and the blank format.
// Eats what is typed into the dropped-down calendar. Qt's calendar reads
// typed digits as a date in a form of its own and takes it unchecked (a
// year nobody typed); dates are typed into the picker's field, which checks
// them. The arrow keys, Enter and Escape still move about and choose.
class CalendarTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.front().isPrint();
    }
};

class DatePicker::Edit : public QDateTimeEdit {
public:
    // Made with today's date, in the owner's locale: Qt lays the text out
    // and checks it again for each of them set afterwards.
    explicit Edit(DatePicker* owner) : QDateTimeEdit(QDate::currentDate(), owner), owner_(owner)
    {
        // A click in the text ends what was typed before it: typing starts
        // again where the click fell.
        lineEdit()->installEventFilter(this);
        // A command given while the user types a date ends the typing first.
        watchTyping(this, [this] { return finishTyping(); });
        connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
            // A date chosen in the calendar or set by the program ends the run.
            if (!taking_)
                run_.active = false;
        });
    }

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

    // What was being typed no longer counts: the program set another format.
    void dropRun() { run_.active = false; }

    // A mouse press anywhere else in the program (a button or tool button
    // that takes no focus, a grid, a list, a menu, the menu bar) ends the
    // typing first; a text refused stops that press whole: its release, its
    // drag, its double-click and the menu of its right button too.
    class PressGuard;
    static void guardPresses();

    // Whether the user is typing a date here, not yet finished.
    bool typing() const { return run_.active; }

    // The run ends now, the user told of a refusal before anything else runs.
    bool finishTyping()
    {
        if (finishRun(false))
            return true;
        owner_->tellRefused(refused_ == Refusal::OutOfRange);
        return false;
    }

    void stepBy(int steps) override
    {
        if (isReadOnly())
            return;
        if (!finishRun(true))
            return;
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
        take(joined(p, true));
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

    // A shortcut (a button's or a menu's letter with Alt, a key with Ctrl)
    // ends the typing first, unless the field takes the key itself: a text
    // refused keeps the key, so that the shortcut does not run its command
    // on the date held before.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !run_.active)
            return QDateTimeEdit::event(event);
        const bool handled = QDateTimeEdit::event(event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->isAccepted() || !isShortcut(*key))
            return handled;
        if (finishRun(true))
            return handled;
        keptKey_ = true;
        event->accept();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
            finishRun(true);
        return QDateTimeEdit::eventFilter(watched, event);
    }

    // The calendar drops down on a click on the arrow, and only so.
    void mousePressEvent(QMouseEvent* event) override
    {
        QDateTimeEdit::mousePressEvent(event);
        guardCalendar();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers held =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (std::exchange(keptKey_, false))
            return;   // the shortcut kept from its command
        if (isReadOnly() || held) {
            QDateTimeEdit::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (finishRun(true))
                moveTo(sectionIndex() + (event->key() == Qt::Key_Left ? -1 : 1));
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (finishRun(true))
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
            // A text refused keeps the key: the window's default button would
            // run its command on the date held before.
            if (!finishRun(true))
                return;
            break;
        default:
            break;
        }
        const QString text = event->text();
        if (text.size() == 1) {
            const QChar c = text.front();
            if (c == QLatin1Char(' ') && !run_.active) {
                if (owner_->checkBox()) {
                    owner_->tickByUser(!owner_->tick_->isChecked());
                    moveTo(sectionIndex());
                }
                return;
            }
            if (c.isDigit() || c.isLetter() || isSeparator(c)) {
                type(c);
                return;
            }
            if (c.isPrint())
                return;   // nothing else is typed into a date
        }
        QDateTimeEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // Back from the calendar, a menu or another program, the typing goes on.
        if (!keepsRun(event->reason())) {
            run_.active = false;
            place_ = event->reason() == Qt::BacktabFocusReason ? std::max(0, sectionCount() - 1) : 0;
        }
        QDateTimeEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        if (keepsRun(event->reason())) {
            QDateTimeEdit::focusOutEvent(event);
            return;
        }
        // What no date is gives way to the date held before at once; the
        // user is told, back in the picker, once the focus has moved, and
        // the press that moved it does nothing.
        const bool taken = finishRun(false);
        QDateTimeEdit::focusOutEvent(event);
        if (taken || !leftByUser(event->reason()))
            return;
        if (event->reason() == Qt::MouseFocusReason)
            stopPressUnderway(this);
        tellLater(refused_);
    }

private:
    enum class Refusal { NoDate, OutOfRange };

    // What the picker held when a run began.
    struct Held {
        QDateTime shown;
        bool ticked = true;     // whether the picker held a date
    };

    // What the user typed since the picker took the focus, or since a
    // click or an arrow key; after a whole date typed in it, what is typed
    // next goes on from the date's last section.
    struct Run {
        bool active = false;
        int from = 0;           // the section it began in, or went on from
        QString keys;           // digits, separators and letters typed since
        Held before;            // what the picker held then
        QString typed;          // all that was typed since it began
        Held first;             // what the picker held when it began
    };

    static void stopPressUnderway(Edit* refused);

    // The calendar, made by Qt when it first drops down, takes no typed
    // date, and moving about it leaves the picker's date alone until a day
    // is chosen (Enter, a click): Escape, or a click outside it, closes it
    // with the date held before.
    void guardCalendar()
    {
        if (guarded_ || !calendarPopup())
            return;
        auto* calendar = findChild<QCalendarWidget*>();
        auto* days = calendar ? calendar->findChild<QTableView*>() : nullptr;
        if (!days)
            return;
        guarded_ = calendar;
        calendar->setDateEditEnabled(false);
        auto* eater = new CalendarTyping(calendar);
        calendar->installEventFilter(eater);
        days->installEventFilter(eater);
        QObject::disconnect(calendar->window(), SIGNAL(newDateSelected(QDate)), this, SLOT(setDate(QDate)));
    }

    static bool keepsRun(Qt::FocusReason reason)
    {
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
            || reason == Qt::MenuBarFocusReason;
    }

    // A key held with Ctrl, Alt or the system key, which is not one of them.
    static bool isShortcut(const QKeyEvent& key)
    {
        switch (key.key()) {
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Shift:
            return false;
        default:
            return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        }
    }

    static bool leftByUser(Qt::FocusReason reason)
    {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason;
    }

    QList<Field> fields() const
    {
        const bool fourDigitYear = displayFormat().contains(QLatin1String("yyyy"));
        const bool named = displayFormat().contains(QLatin1String("MMM"));
        QList<Field> list;
        for (int i = 0; i < sectionCount(); ++i) {
            const Section section = sectionAt(i);
            list.append({section, limitsOf(section, fourDigitYear), named && section == MonthSection});
        }
        return list;
    }

    QStringList monthNames() const
    {
        QStringList names;
        for (int m = 1; m <= 12; ++m)
            names.append(locale().monthName(m, QLocale::LongFormat).toLower());
        return names;
    }

    // The fields a date typed in parts is read into when the picker does
    // not show them all: a day, a month and a year, or a month and a year.
    // Nothing when the picker's own sections hold them. A month is typed by
    // its name where the format names it.
    QList<Field> hiddenDateFields(int parts) const
    {
        const bool hasDay = displayFormat().contains(QLatin1Char('d'));
        const bool hasMonth = displayFormat().contains(QLatin1Char('M'));
        if (hasDay || (parts < 3 && hasMonth))
            return {};
        const bool fourDigitYear = displayFormat().contains(QLatin1String("yyyy"));
        const bool named = displayFormat().contains(QLatin1String("MMM"));
        QList<Field> list;
        if (parts >= 3)
            list.append({DaySection, limitsOf(DaySection, fourDigitYear), false});
        list.append({MonthSection, limitsOf(MonthSection, fourDigitYear), named});
        list.append({YearSection, limitsOf(YearSection, fourDigitYear), false});
        return list;
    }

    // The run read from where it began. Typing that makes a whole date (a
    // day, a month and a year) is read from the first section wherever it
    // began, the time shown kept when none is typed; in a picker that shows
    // only the month or the year, it is that date's month or year, the
    // date typed existing. After a click on the time, only a date's own
    // separator ("/", "-") makes the typing a date ("10:30:05" is a time).
    // Anything else is read from where it began, and from the first section
    // when it holds more than the sections from there.
    //
    // Typing that went on after a whole date is still read whole when all
    // of it makes one date: in a picker of a month, "2" and "5122" of
    // "25122026" are a month and a year before the day 25 is seen.
    Reading read(bool leaving) const
    {
        if (run_.typed.size() > run_.keys.size()) {
            Reading r = readFrom(run_.typed, run_.first.shown, 0, leaving);
            if (r.asDate && !r.overflow) {
                r.fromFirst = true;
                return r;
            }
        }
        return readFrom(run_.keys, run_.before.shown, run_.from, leaving);
    }

    Reading readFrom(const QString& keys, const QDateTime& before, int from, bool leaving) const
    {
        const QList<Field> list = fields();
        const QStringList months = monthNames();
        const Parts shown = partsOf(before);
        if (!displayFormat().contains(QLatin1Char('d')) && monthAndFourDigitYear(keys)) {
            const QList<Field> monthAndYear{{MonthSection, limitsOf(MonthSection, true), false},
                                            {YearSection, limitsOf(YearSection, true), false}};
            Reading r = readKeys(monthAndYear, months, shown, 0, keys, leaving);
            keepHidden(r, shown);
            r.asDate = true;
            return r;
        }
        const int parts = datePartsTyped(keys);
        const bool inTime = isTimeSection(list.value(from).section);
        const bool dateSeparated = keys.contains(QLatin1Char('/')) || keys.contains(QLatin1Char('-'));
        if (parts >= 2 && (!inTime || dateSeparated)) {
            const QList<Field> hidden = hiddenDateFields(parts);
            if (!hidden.isEmpty() || parts >= 3) {
                Reading r = readKeys(hidden.isEmpty() ? list : hidden, months, shown, 0, keys, leaving);
                if (!hidden.isEmpty())
                    keepHidden(r, shown);
                r.asDate = true;
                return r;
            }
        }
        Reading r = readKeys(list, months, shown, from, keys, leaving);
        if (r.overflow && from > 0)
            r = readKeys(list, months, shown, 0, keys, leaving);
        return r;
    }

    // The date the picker goes back to when a reading makes none.
    const Held& heldBefore(const Reading& r) const { return r.fromFirst ? run_.first : run_.before; }

    // A date typed whole into a picker that does not show its day (or its
    // month) must exist; the picker keeps the day and month it does not show.
    void keepHidden(Reading& r, const Parts& shown) const
    {
        if (r.dayTyped && !QDate::isValid(r.parts.year, r.parts.month, r.parts.day))
            r.broken = true;
        if (!displayFormat().contains(QLatin1Char('d')))
            r.parts.day = shown.day;
        if (!displayFormat().contains(QLatin1Char('M')))
            r.parts.month = shown.month;
    }

    // The date a reading makes, in the picker's range; nothing when it
    // makes none. A day the format does not show is cut to its month.
    QDateTime dateOf(const Reading& r) const
    {
        if (r.broken || r.overflow)
            return {};
        return joined(r.parts, !displayFormat().contains(QLatin1Char('d')));
    }

    bool inRange(const QDateTime& when) const
    {
        return when >= minimumDateTime() && when <= maximumDateTime();
    }

    // The run so far is a whole date, and the picker took it.
    bool takenWhole() const
    {
        const Reading r = read(false);
        const QDateTime when = dateOf(r);
        return r.whole() && when.isValid() && inRange(when);
    }

    // The index of a section shown; the last for one the picker does not
    // show, or none.
    int placeOf(Section section) const
    {
        for (int i = 0; i < sectionCount(); ++i)
            if (sectionAt(i) == section)
                return i;
        return sectionCount() - 1;
    }

    // A month's name typed first goes to the month, wherever the user is
    // (a picker entered backwards stands on its year).
    int namedFrom(int index)
    {
        const QList<Field> list = fields();
        for (int i = 0; i < list.size(); ++i)
            if (list[i].named && i != index) {
                select(i);
                return i;
            }
        return index;
    }

    void beginRun(int from)
    {
        const Held held{dateTime(), owner_->tick_->isChecked()};
        run_ = Run{true, from, QString(), held, QString(), held};
    }

    // The run goes on after a whole date, from the section given.
    void goOn(int from)
    {
        run_.from = from;
        run_.keys.clear();
        run_.before = Held{dateTime(), owner_->tick_->isChecked()};
    }

    // A key typed into the date. Digits and a month's name tick a picker
    // without a date; what can be shown is shown at once, a date that does
    // not exist is not: the date held before stays shown.
    void type(QChar c)
    {
        if (!run_.active) {
            beginRun(c.isLetter() ? namedFrom(sectionIndex()) : sectionIndex());
        } else if (!isSeparator(c) && run_.from == 0 && takenWhole()) {
            // More typed after a whole date goes into its last section again.
            goOn(sectionCount() - 1);
        }
        if (c.isDigit() || (c.isLetter() && fields().value(sectionIndex()).named))
            tickFirst();
        run_.keys += c;
        run_.typed += c;
        const Reading r = read(false);
        if (r.from == 0 && run_.from > 0 && !r.fromFirst)
            run_.from = 0;
        const QDateTime when = dateOf(r);
        if (when.isValid()) {
            if (inRange(when))
                take(when);
        } else {
            take(heldBefore(r).shown);
        }
        select(placeOf(r.nextSection));
    }

    // Ends the run: the date typed is taken, or, when it is no date or
    // lies outside the range, the picker holds the date it held before it
    // (and holds none again if it held none). tell: the user hears of it now.
    // False when the typed text was refused.
    bool finishRun(bool tell)
    {
        if (!run_.active)
            return true;
        const Reading r = read(true);
        const Held before = heldBefore(r);
        run_.active = false;
        const QDateTime when = dateOf(r);
        if (when.isValid() && inRange(when)) {
            take(when);
            return true;
        }
        refused_ = when.isValid() ? Refusal::OutOfRange : Refusal::NoDate;
        const int index = sectionIndex();
        take(before.shown);
        if (!before.ticked && owner_->tick_->isChecked())
            owner_->tickByUser(false);
        moveTo(index);
        if (tell)
            tellLater(refused_);
        return false;
    }

    // The message waits for the key or click that ended the run to be done
    // with; the focus is brought back to the picker first.
    void tellLater(Refusal refusal)
    {
        QTimer::singleShot(0, this, [this, refusal] {
            if (!isVisible())
                return;
            if (!hasFocus())
                setFocus(Qt::OtherFocusReason);
            owner_->tellRefused(refusal == Refusal::OutOfRange);
        });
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

    void select(int index)
    {
        place_ = index;
        if (blank_)
            return;
        setCurrentSectionIndex(index);
        setSelectedSection(sectionAt(index));
    }

    // A date outside the range is never shown: the picker keeps its date.
    void take(const QDateTime& when)
    {
        if (!when.isValid() || !inRange(when))
            return;
        const int index = sectionIndex();
        taking_ = true;
        setDateTime(when);
        taking_ = false;
        if (blank_)
            return;
        setCurrentSectionIndex(index);
        setSelectedSection(sectionAt(index));
    }

    DatePicker* owner_;
    bool blank_ = false;
    bool taking_ = false;
    bool keptKey_ = false;
    int place_ = 0;
    Run run_;
    Refusal refused_ = Refusal::NoDate;
    QPointer<QCalendarWidget> guarded_;
};

// The mechanism that ends the typing before a press acts elsewhere, one for
// the whole program: a filter of every event, made with the first picker. It
// sees a press first at the window it falls in, before the focus moves, and
// ends the typing there. A press handed to a widget straight away moves the
// focus before the filter sees it: a picker whose text is refused as it
// loses the focus then tells the filter, which stops that press. Only the
// press that ended the typing is stopped, with what belongs to it (its
// release, its drag, its double-click, its right button's menu): the next
// press starts afresh, after the message closed by key or by mouse.
class DatePicker::Edit::PressGuard : public QObject {
public:
    static PressGuard& instance()
    {
        static QPointer<PressGuard> guard;
        if (!guard) {
            guard = new PressGuard(qApp);
            qApp->installEventFilter(guard);
        }
        return *guard;
    }

    // The press being delivered took the focus out of a picker whose text
    // was refused: it is stopped when it arrives, right after the focus.
    // It is owed to that picker only while the picker lives, so that a
    // press that never came stops nothing in a window made after it.
    void stopPressUnderway(Edit* refused)
    {
        underway_ = refused;
        QTimer::singleShot(0, this, [this] { underway_ = nullptr; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return press(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (!(held_ & button))
                return false;
            held_ &= ~button;
            return true;
        }
        case QEvent::MouseMove:
            return bool(held_ & static_cast<QMouseEvent*>(event)->buttons());
        case QEvent::ContextMenu:
            return menu_ && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    bool press(QObject* watched, QMouseEvent* mouse)
    {
        if (!watched->isWidgetType() && !watched->isWindowType())
            return false;
        const Qt::MouseButton button = mouse->button();
        // The second press of a double-click whose first was stopped.
        // Only within the double-click time of it: a double-click of its own
        // on that button, later, is a new one.
        const bool again = button == last_
            && mouse->timestamp() - lastAt_ <= quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval())
            && (mouse->type() == QEvent::MouseButtonDblClick
                || mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick));
        if (!again && !std::exchange(underway_, nullptr) && !refuses(watched, *mouse)) {
            if (mouse->type() == QEvent::MouseButtonPress) {
                held_ = {};
                last_ = Qt::NoButton;
                menu_ = false;
                if (watched->isWindowType())
                    moveTo(static_cast<QWindow*>(watched), *mouse);
            }
            return false;
        }
        held_ |= button;
        last_ = button;
        lastAt_ = mouse->timestamp();
        menu_ = menu_ || button == Qt::RightButton;
        return true;
    }

    // The mouse brought where the press falls, before it: a control that
    // learns which of its parts is pressed from the moves before a press
    // (the buttons of a window's title bar) knows it also when the mouse
    // has not moved since a message box or a window closed under it, and
    // the press is not lost.
    static void moveTo(QWindow* window, const QMouseEvent& press)
    {
        QMouseEvent move(QEvent::MouseMove, press.position(), press.scenePosition(), press.globalPosition(),
                         Qt::NoButton, press.buttons() & ~press.button(), press.modifiers(), press.pointingDevice());
        QCoreApplication::sendEvent(window, &move);
    }

    // A press outside the picker being typed into ends its typing; true when
    // the text was refused (the user is told, back in the picker).
    static bool refuses(QObject* watched, const QMouseEvent& mouse)
    {
        Edit* edit = nullptr;
        for (QWidget* w = QApplication::focusWidget(); w && !edit; w = w->isWindow() ? nullptr : w->parentWidget())
            edit = dynamic_cast<Edit*>(w);
        if (!edit || !edit->typing())
            return false;
        const QWidget* target = watched->isWidgetType() ? static_cast<QWidget*>(watched)
                                                        : QApplication::widgetAt(mouse.globalPosition().toPoint());
        const QWidget* picker = edit->parentWidget();
        if (target && (target == picker || picker->isAncestorOf(target)))
            return false;
        return !edit->finishRun(true);   // told once the press is done with
    }

    Qt::MouseButtons held_;               // of a press stopped, not released yet
    Qt::MouseButton last_ = Qt::NoButton; // of the last press stopped, for its double-click
    quint64 lastAt_ = 0;                  // when it came
    bool menu_ = false;                   // a right press stopped: its menu does not open
    QPointer<Edit> underway_;            // the picker owed the press underway
};

void DatePicker::Edit::stopPressUnderway(Edit* refused)
{
    PressGuard::instance().stopPressUnderway(refused);
}

void DatePicker::Edit::guardPresses()
{
    PressGuard::instance();
}

DatePicker::DatePicker(QWidget* parent) : QWidget(parent), tick_(new QCheckBox(this))
{
    Edit::guardPresses();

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
    if (!blank && edit_->displayFormat() != format_) {
        edit_->dropRun();
        edit_->setDisplayFormat(format_);
    }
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

void DatePicker::tellRefused(bool outOfRange)
{
    const QString shown = QStringLiteral("dd/MM/yyyy");
    const QString text =
        outOfRange ? QStringLiteral("La data digitata non è compresa tra il %1 e il %2: resta la data precedente.")
                         .arg(edit_->minimumDate().toString(shown), edit_->maximumDate().toString(shown))
                   : QStringLiteral("La data digitata non è valida: resta la data precedente.");
    ui::current().message(
        ui::Message{text, ui::vbExclamation | ui::vbOKOnly, QCoreApplication::applicationName(), ui::BoxLook::Program});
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
