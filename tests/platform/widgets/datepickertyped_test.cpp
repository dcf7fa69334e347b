/*
 * Types text into date pickers with simulated keys and clicks and checks what they hold, what they
 * show, where the focus ends and which message came up. Most checks are tables of rows: a row
 * names a format, a way into the picker, the keys to type and the result wanted. A test prepares
 * the answer to a message, builds a window around a picker with a start date, enters the picker,
 * types, and leaves with Tab or a button. That order is needed: keys go to whatever widget has the
 * focus, and a refusal can ask for its answer while the leaving key is still being handled.
 */
#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

// What is typed into a picker is held exactly, or refused with a message
// and the date held before kept; a whole date typed after a click replaces
// the whole date, wherever the click fell. Typed with real keys and clicks,
// then left with Tab.

namespace {

// The date and the time of day are added as serial numbers, whole days plus a fraction of a day,
// so noon would add 0.5. Left at their defaults, the time arguments give midnight.
vb::Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return vb::Date(vb::DateSerial(year, month, day).serial + vb::TimeSerial(hour, minute, second).serial);
}

// Compared whole with the text of the message, so accents and punctuation count. The comparisons
// read it with QString::fromUtf8 because the accented letter takes more than one byte.
const char* const NoDate = "La data digitata non è valida: resta la data precedente.";

// The formats the program's windows give their pickers.
const char* const Day = "dd/MM/yyyy";
// The three spaces count: the hour starts at index 13, and insideSection reads that index from
// this string to find the hour in the text shown.
const char* const DayAndTime = "dd/MM/yyyy   HH:mm:ss";
// The one format here whose text varies in length with the date, so positions in it can't be read
// off the format string.
const char* const MonthName = "MMMM yyyy";
const char* const MonthNumber = "MM/yyyy";
const char* const Year = "yyyy";

// None: the picker entered with Tab; Back: entered backwards, with Shift+Tab
// from the box after it.
enum class Click { None, Back, Start, Middle, End };
// None builds a picker without a tick box. Ticked starts on the date of shown(), Unticked starts
// with no date at all, and that is what a refusal must then leave.
enum class Box { None, Ticked, Unticked };

// One row of the Refused and Taken tables. The fields held and told are independent: a refused
// text can still leave a date, and an unticked picker that refuses a text leaves none.
struct TypedCase {
    const char* name;
    const char* format;
    Box box;
    Click click;
    const char* text;
    std::optional<vb::Date> held;   // nothing: no date
    bool told;                      // the text was refused with a message
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name when a
// test fails, instead of the raw bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

// The start: 15/02/2026 at midnight, ticked or not (worked out when the
// tests run, after the date functions are set up).
vb::Date shown()
{
    return at(2026, 2, 15);
}

// Clicks the picker's text where a user would put the cursor: before its
// first character, inside its second section, after its last character.
void clickInto(widgets::DatePicker* picker, Click where)
{
    // QDateTimeEdit keeps its inner line edit out of its public interface, so it is looked up as a
    // child. The pixel search below needs it, because cursorPositionAt belongs to QLineEdit.
    auto* line = picker->edit()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QString text = line->text();
    // Position 4 suits the day format, the one the Middle rows use: in 15/02/2026 it falls between
    // the two digits of the month. A Middle row with another format would need its own position.
    const int wanted = where == Click::Start ? 0 : where == Click::End ? int(text.size()) : 4;
    // Font and style decide where the characters lie, so the columns are probed one by one and
    // those that put the cursor at the wanted position are collected.
    std::vector<int> xs;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == wanted)
            xs.push_back(x);
    ASSERT_FALSE(xs.empty()) << "no point of the text puts the cursor at " << wanted;
    // Inside the text, the middle one of the matching columns keeps clear of the neighbouring
    // positions. At the end, the empty space right of the text matches too, so the middle could
    // lie far from the last character; two pixels past the first match stays next to it.
    const int x = where == Click::End ? xs.front() + 2 : xs[xs.size() / 2];
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
}

class PickerTypedText : public testing::TestWithParam<TypedCase> {};

} // namespace

// Runs once for each row of Refused and Taken. The date is checked before the message, in both
// outcomes, because a refusal has to leave a definite date or none.
TEST_P(PickerTypedText, HoldsTheDateTypedOrSaysItIsNone)
{
    const TypedCase& c = GetParam();
    ui::ScriptedUi scripted;
    // Prepared for rows that expect no message too. Whether one came is judged afterwards from
    // scripted.shown(), not from this answer being used.
    scripted.answerMessage(ui::vbOK);
    const QString format = QString::fromUtf8(c.format);
    // The second argument asks for the tick box; the starting date then tells a ticked box from an
    // unticked one.
    PickerWindow w(format, c.box != Box::None);
    if (c.click == Click::None) {
        w.start(c.box == Box::Unticked ? std::nullopt : std::optional<vb::Date>(shown()));
    } else if (c.click == Click::Back) {
        w.open(c.box == Box::Unticked ? std::nullopt : std::optional<vb::Date>(shown()));
        // The focus is first put on the widget after the picker, so that one step backwards lands
        // in the picker. Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
        w.after->setFocus();
        QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        w.open(c.box == Box::Unticked ? std::nullopt : std::optional<vb::Date>(shown()));
        clickInto(w.picker, c.click);
    }
    // Checked before typing because the keys below are sent to the focused widget: with the focus
    // elsewhere the picker would get nothing, and a row that expects its start date kept could
    // look half right.
    ASSERT_EQ(QApplication::focusWidget(), w.picker->edit());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Lets events still waiting in the queue be handled before the results are read.
    QCoreApplication::processEvents();

    if (c.held) {
        // An ASSERT, not an EXPECT, because the next line reads the value as a date and makes
        // sense only once the value is known to be one.
        ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
        EXPECT_EQ(QDateTime(w.picker->value().dateValue().toQDateTime()), c.held->toQDateTime());
        // The text has to be the full form of the date held, not what was typed: 5/12/26 must read
        // 05/12/2026 afterwards, and dic 2027 must read dicembre 2027. The locale is fixed to
        // Italian so that month names don't depend on the machine.
        EXPECT_EQ(w.picker->edit()->text(), QLocale(QLocale::Italian).toString(c.held->toQDateTime(), format));
    } else {
        // No date has to show in three places at once: a null value, a clear tick box and an empty
        // text. Only rows with a tick box get here, so tick() is used in this branch alone.
        EXPECT_TRUE(w.picker->value().isNull());
        EXPECT_FALSE(w.picker->tick()->isChecked());
        EXPECT_EQ(w.picker->edit()->text(), QString());
    }
    if (!c.told) {
        // The part after << is evaluated only when the check fails, that is when the list has an
        // entry, so front() isn't called on an empty list.
        EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().front().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.after) << "Tab leaves the picker";
        return;
    }
    // The count is asserted first because front() below needs an entry. Exactly one also rules out
    // a second message for the same Tab.
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text, QString::fromUtf8(NoDate));
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit()) << "the picker keeps the focus";
    // Told once: Tab now leaves it, holding the same date.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.after);
    EXPECT_EQ(scripted.shown().size(), 1);
}

// Two rows expect a date other than the start although they are refused. In 051220261 the first
// eight digits already make 05/12/2026, and in 20271 the first four make 2027; the digit too many
// is refused and the date made before it stays. The text ma fails because marzo and maggio both
// begin with it, and 29/02/2027 because 2027 is no leap year. Rows with an unticked box expect to
// have no date still.
INSTANTIATE_TEST_SUITE_P(
    Refused, PickerTypedText,
    testing::Values(
        TypedCase{"day_beyond_february", Day, Box::None, Click::None, "31/02/2026", shown(), true},
        TypedCase{"leap_day_of_a_common_year", Day, Box::None, Click::None, "29/02/2027", shown(), true},
        TypedCase{"day_beyond_april", Day, Box::None, Click::None, "31/04/2026", shown(), true},
        TypedCase{"day_zero", Day, Box::None, Click::None, "00122026", shown(), true},
        TypedCase{"month_thirteen", Day, Box::None, Click::None, "05132026", shown(), true},
        TypedCase{"month_and_year_only", Day, Box::None, Click::None, "12/2026", shown(), true},
        TypedCase{"day_too_big", Day, Box::None, Click::None, "34", shown(), true},
        TypedCase{"letters", Day, Box::None, Click::None, "ab", shown(), true},
        TypedCase{"year_of_three_digits", Day, Box::None, Click::None, "5/12/202", shown(), true},
        TypedCase{"one_digit_more_than_a_whole_date", Day, Box::None, Click::None, "051220261", at(2026, 12, 5), true},
        TypedCase{"ticked_box_day_beyond_february", Day, Box::Ticked, Click::None, "31/02/2026", shown(), true},
        TypedCase{"unticked_box_day_beyond_february", Day, Box::Unticked, Click::None, "31022026", std::nullopt,
                  true},
        TypedCase{"unticked_box_letters", Day, Box::Unticked, Click::None, "x", std::nullopt, true},
        TypedCase{"clicked_day_beyond_april", Day, Box::Ticked, Click::Middle, "31042026", shown(), true},
        TypedCase{"hour_and_minute_out_of_bounds", DayAndTime, Box::None, Click::None, "15/02/2026 25:61", shown(),
                  true},
        TypedCase{"month_name_unknown", MonthName, Box::None, Click::None, "dicembra 2026", shown(), true},
        TypedCase{"month_name_of_two_months", MonthName, Box::None, Click::None, "ma 2026", shown(), true},
        TypedCase{"month_number_thirteen", MonthNumber, Box::None, Click::None, "13/2026", shown(), true},
        TypedCase{"year_of_five_digits", Year, Box::None, Click::None, "20271", at(2027, 2, 15), true}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Parts that aren't typed keep their value from 15/02/2026: 12 typed in the month gives
// 15/12/2026, and a month picker holds dicembre 2026 as 15/12/2026. In 20122026 after a click in
// the year, the first four digits alone would read as the year 2012, yet the whole must come out
// as 20/12/2026. Typing a date into an unticked picker gives it that date.
INSTANTIATE_TEST_SUITE_P(
    Taken, PickerTypedText,
    testing::Values(
        TypedCase{"digits", Day, Box::None, Click::None, "05122026", at(2026, 12, 5), false},
        TypedCase{"one_digit_day", Day, Box::None, Click::None, "7/12/2026", at(2026, 12, 7), false},
        TypedCase{"leap_day", Day, Box::None, Click::None, "29/02/2028", at(2028, 2, 29), false},
        TypedCase{"last_of_april", Day, Box::None, Click::None, "30/04/2026", at(2026, 4, 30), false},
        TypedCase{"two_digit_year", Day, Box::None, Click::None, "5/12/26", at(2026, 12, 5), false},
        TypedCase{"unticked_box_ticks", Day, Box::Unticked, Click::None, "05122026", at(2026, 12, 5), false},
        TypedCase{"click_at_the_start", Day, Box::None, Click::Start, "05122026", at(2026, 12, 5), false},
        TypedCase{"click_in_the_middle", Day, Box::None, Click::Middle, "05122026", at(2026, 12, 5), false},
        TypedCase{"click_at_the_end", Day, Box::None, Click::End, "05122026", at(2026, 12, 5), false},
        TypedCase{"click_at_the_end_day_over_twelve", Day, Box::Ticked, Click::End, "20122026", at(2026, 12, 20),
                  false},
        TypedCase{"ticked_box_click_in_the_middle", Day, Box::Ticked, Click::Middle, "05/12/2026", at(2026, 12, 5),
                  false},
        TypedCase{"click_in_the_middle_types_the_month", Day, Box::None, Click::Middle, "12", at(2026, 12, 15),
                  false},
        TypedCase{"click_at_the_end_types_the_year", Day, Box::None, Click::End, "2027", at(2027, 2, 15), false},
        TypedCase{"date_and_time", DayAndTime, Box::None, Click::None, "05/12/2026 23:59:58",
                  at(2026, 12, 5, 23, 59, 58), false},
        TypedCase{"month_name", MonthName, Box::None, Click::None, "dicembre 2026", at(2026, 12, 15), false},
        TypedCase{"month_name_begun", MonthName, Box::None, Click::None, "dic 2027", at(2027, 12, 15), false},
        TypedCase{"month_name_in_digits", MonthName, Box::None, Click::None, "12/2026", at(2026, 12, 15), false},
        TypedCase{"month_name_clicked_at_the_start", MonthName, Box::Ticked, Click::Start, "dicembre 2026",
                  at(2026, 12, 15), false},
        TypedCase{"month_name_entered_backwards", MonthName, Box::None, Click::Back, "dicembre 2026",
                  at(2026, 12, 15), false},
        TypedCase{"month_name_in_digits_entered_backwards", MonthName, Box::None, Click::Back, "12/2026",
                  at(2026, 12, 15), false},
        TypedCase{"whole_date_entered_backwards", Day, Box::Ticked, Click::Back, "05122026", at(2026, 12, 5), false},
        TypedCase{"month_number", MonthNumber, Box::None, Click::None, "12/2026", at(2026, 12, 15), false},
        TypedCase{"year", Year, Box::None, Click::None, "2027", at(2027, 2, 15), false}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Every format the program's windows give their pickers, typed into after a
// click on one of its sections (or entered with Tab): a text that makes a
// whole date is that date wherever the click fell, its time kept in a picker
// that shows one; in a picker of a month or a year it is that date's month or
// year; one or two digits change the section clicked only.
namespace {

// The section clicked, or Tab for entry by keyboard. A row may name only a section its format has:
// Hour goes with the format that shows a time, and a year picker takes just Tab or Year. The enum
// is scoped, so its Day and Year don't clash with the format constants.
enum class On { Tab, Day, Month, Year, Hour };

// Unlike TypedCase, a row brings its own start date, so that kept parts such as a time or a 31st
// can be tested. Rows with a message expect held to equal start.
struct SectionCase {
    const char* name;
    const char* format;
    vb::Date start;
    On click;
    const char* text;
    vb::Date held;
    const char* message;   // nothing: none
};

void PrintTo(const SectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cursor position inside a section of the text shown: the numeric
// formats lay their text out as the format reads; a month's name starts
// the text, its year ends it.
int insideSection(const QString& format, const QString& text, On on)
{
    // The length of a month's name varies, so positions are counted from the two ends. In novembre
    // 2026, 13 characters long, position 1 is in the name and 11 is between the digits of the
    // year. Anything but Month is taken as the year.
    if (format.contains(QLatin1String("MMMM")))
        return on == On::Month ? 1 : int(text.size()) - 2;
    const QString token = on == On::Day     ? QStringLiteral("dd")
                          : on == On::Month ? QStringLiteral("MM")
                          : on == On::Year  ? QStringLiteral("yyyy")
                                            : QStringLiteral("HH");
    // One past the first letter of the token, so the cursor is inside the section and not on its
    // border: in the format with a time, 1 for the day, 4 for the month, 7 for the year and 14 for
    // the hour. The search minds case, so MM doesn't match the minutes. A token missing from the
    // format would give position 0.
    return int(format.indexOf(token)) + 1;
}

QDateTimeEdit::Section sectionOf(On on)
{
    switch (on) {
    case On::Day:
        return QDateTimeEdit::DaySection;
    case On::Month:
        return QDateTimeEdit::MonthSection;
    case On::Year:
        return QDateTimeEdit::YearSection;
    case On::Hour:
        return QDateTimeEdit::HourSection;
    default:
        return QDateTimeEdit::NoSection;
    }
}

// Turns a section into a real mouse click: section to cursor position, position to pixel, pixel to
// click. The picker must already show its date, because the position is searched in the text on
// screen.
void clickSection(widgets::DatePicker* picker, const QString& format, On on)
{
    auto* line = picker->edit()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const int wanted = insideSection(format, line->text(), on);
    // Stays -1 until a column matches, which also ends the loop; a value still negative means that
    // no column puts the cursor there.
    int x = -1;
    for (int probe = 0; probe < line->width() && x < 0; ++probe)
        if (line->cursorPositionAt(QPoint(probe, line->height() / 2)) == wanted)
            x = probe;
    ASSERT_GE(x, 0) << "no point of the text puts the cursor at " << wanted;
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    // The cursor position comes from the format, the current section from the picker itself.
    // Comparing them here makes a click on the wrong section fail at once, not later as a wrong
    // date.
    ASSERT_EQ(picker->edit()->currentSection(), sectionOf(on)) << "the click fell on the section meant";
}

class PickerSectionTyped : public testing::TestWithParam<SectionCase> {};

} // namespace

// Runs once for each row of the five tables below, one table per format. A row with a null message
// must leave the picker; any other must keep the focus in it and show exactly that message.
TEST_P(PickerSectionTyped, HoldsTheDateTypedWhereverTheClickFell)
{
    const SectionCase& c = GetParam();
    ui::ScriptedUi scripted;
    scripted.answerMessage(ui::vbOK);
    const QString format = QString::fromUtf8(c.format);
    PickerWindow w(format);
    // The rows that type 1899, or 0512 into a year, expect a message naming 01/01/1900, so the
    // lower limit is set here and not left to the picker's default.
    w.picker->setMinDate(at(1900, 1, 1));
    if (c.click == On::Tab) {
        w.start(c.start);
    } else {
        w.open(c.start);
        clickSection(w.picker, format, c.click);
    }
    ASSERT_EQ(QApplication::focusWidget(), w.picker->edit());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();

    ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
    // Compared as ISO text, which stops at whole seconds and is easy to read when the two differ.
    EXPECT_EQ(w.picker->value().dateValue().toQDateTime().toString(Qt::ISODate).toStdString(),
              c.held.toQDateTime().toString(Qt::ISODate).toStdString());
    if (!c.message) {
        EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().front().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.after) << "Tab leaves the picker";
        return;
    }
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text, QString::fromUtf8(c.message));
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit()) << "the picker keeps the focus";
}

namespace {

// Names both limits, though the test sets only the lower one: the upper, 31/12/9999, is the one
// expected of a picker whose maximum was not set.
const char* const Before1900 =
    "La data digitata non è compresa tra il 01/01/1900 e il 31/12/9999: resta la data precedente.";

} // namespace

// The macro turns its first argument into part of the test names, so Day here is a label and not
// the format constant. Six digits are day, month and two-digit year: 051226 is 05/12/2026 from any
// section. One or two digits stay in the section clicked, so 7 in the month gives 15/07/2026. A
// whole date that doesn't exist leaves the start untouched, even where some of its parts would be
// valid.
INSTANTIATE_TEST_SUITE_P(
    Day, PickerSectionTyped,
    testing::Values(
        SectionCase{"tab_slashes", Day, at(2026, 2, 15), On::Tab, "05/12/2026", at(2026, 12, 5), nullptr},
        SectionCase{"day_slashes", Day, at(2026, 2, 15), On::Day, "05/12/2026", at(2026, 12, 5), nullptr},
        SectionCase{"month_slashes", Day, at(2026, 2, 15), On::Month, "05/12/2026", at(2026, 12, 5), nullptr},
        SectionCase{"month_eight_digits", Day, at(2026, 2, 15), On::Month, "05122026", at(2026, 12, 5), nullptr},
        SectionCase{"month_six_digits", Day, at(2026, 2, 15), On::Month, "051226", at(2026, 12, 5), nullptr},
        SectionCase{"year_two_digit_year", Day, at(2026, 2, 15), On::Year, "05/12/26", at(2026, 12, 5), nullptr},
        SectionCase{"year_six_digits", Day, at(2026, 2, 15), On::Year, "051226", at(2026, 12, 5), nullptr},
        SectionCase{"month_one_digit", Day, at(2026, 2, 15), On::Month, "7", at(2026, 7, 15), nullptr},
        SectionCase{"month_two_digits", Day, at(2026, 2, 15), On::Month, "12", at(2026, 12, 15), nullptr},
        SectionCase{"year_two_digits", Day, at(2026, 2, 15), On::Year, "27", at(2027, 2, 15), nullptr},
        SectionCase{"year_four_digits", Day, at(2026, 2, 15), On::Year, "2027", at(2027, 2, 15), nullptr},
        SectionCase{"month_thirteen_in_a_whole_date", Day, at(2026, 2, 15), On::Month, "05/13/2026",
                    at(2026, 2, 15), NoDate},
        SectionCase{"year_thirty_first_of_february", Day, at(2026, 2, 15), On::Year, "31/02/2026", at(2026, 2, 15),
                    NoDate}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The start time 10:20:30 has three different parts, so a lost or swapped one shows. A date alone
// keeps all three, even typed in the hour. With 05/12/2026 08:15 the hour and minute change and
// the seconds stay, giving 08:15:30. The rows from midnight check that no time is made up from the
// digits of the date. The year 1899 is a real year before the lower limit, so its message is the
// one about the range.
INSTANTIATE_TEST_SUITE_P(
    DayAndTime, PickerSectionTyped,
    testing::Values(
        SectionCase{"midnight_month_slashes", DayAndTime, at(2026, 2, 15), On::Month, "05/12/2026", at(2026, 12, 5),
                    nullptr},
        SectionCase{"midnight_year_slashes", DayAndTime, at(2026, 2, 15), On::Year, "05/12/2026", at(2026, 12, 5),
                    nullptr},
        SectionCase{"midnight_month_digits", DayAndTime, at(2026, 2, 15), On::Month, "05122026", at(2026, 12, 5),
                    nullptr},
        SectionCase{"midnight_year_digits", DayAndTime, at(2026, 2, 15), On::Year, "05122026", at(2026, 12, 5),
                    nullptr},
        SectionCase{"tab_keeps_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Tab, "05/12/2026",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"day_keeps_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Day, "05/12/26",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"month_keeps_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Month, "05/12/2026",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"year_keeps_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Year, "05/12/2026",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"month_six_digits_keep_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Month, "051226",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"hour_keeps_the_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Hour, "05/12/2026",
                    at(2026, 12, 5, 10, 20, 30), nullptr},
        SectionCase{"month_date_and_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Month, "05/12/2026 08:15",
                    at(2026, 12, 5, 8, 15, 30), nullptr},
        SectionCase{"month_one_digit", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Month, "3",
                    at(2026, 3, 15, 10, 20, 30), nullptr},
        SectionCase{"year_four_digits", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Year, "2027",
                    at(2027, 2, 15, 10, 20, 30), nullptr},
        SectionCase{"hour_one_digit", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Hour, "8",
                    at(2026, 2, 15, 8, 20, 30), nullptr},
        SectionCase{"hour_a_whole_time", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Hour, "08:15:05",
                    at(2026, 2, 15, 8, 15, 5), nullptr},
        SectionCase{"month_thirteen_in_a_whole_date", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Month,
                    "05/13/2026", at(2026, 2, 15, 10, 20, 30), NoDate},
        SectionCase{"year_digits_before_the_range", DayAndTime, at(2026, 2, 15, 10, 20, 30), On::Year, "1899",
                    at(2026, 2, 15, 10, 20, 30), Before1900}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The day typed must make a real date but isn't held: 05/12/2026 gives 01/12/2026, the 1 coming
// from the start, while 31/02/2026 is refused. Four digits depend on the section: 0512 by Tab or
// in the month is May 2012, but 2027 in the year is that year. 290226 is refused because 2026 has
// no 29 February.
INSTANTIATE_TEST_SUITE_P(
    MonthName, PickerSectionTyped,
    testing::Values(
        SectionCase{"tab_whole_date", MonthName, at(2026, 11, 1), On::Tab, "05/12/2026", at(2026, 12, 1), nullptr},
        SectionCase{"tab_two_digit_year", MonthName, at(2026, 11, 1), On::Tab, "05/12/26", at(2026, 12, 1), nullptr},
        SectionCase{"tab_eight_digits", MonthName, at(2026, 11, 1), On::Tab, "05122026", at(2026, 12, 1), nullptr},
        SectionCase{"month_eight_digits", MonthName, at(2026, 11, 1), On::Month, "05122026", at(2026, 12, 1), nullptr},
        SectionCase{"year_eight_digits", MonthName, at(2026, 11, 1), On::Year, "05122026", at(2026, 12, 1), nullptr},
        SectionCase{"tab_six_digits", MonthName, at(2026, 11, 1), On::Tab, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"month_six_digits", MonthName, at(2026, 11, 1), On::Month, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"year_six_digits", MonthName, at(2026, 11, 1), On::Year, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"tab_four_digits_month_and_two_digit_year", MonthName, at(2026, 11, 1), On::Tab, "0512",
                    at(2012, 5, 1), nullptr},
        SectionCase{"month_four_digits_month_and_two_digit_year", MonthName, at(2026, 11, 1), On::Month, "0512",
                    at(2012, 5, 1), nullptr},
        SectionCase{"year_whole_date", MonthName, at(2026, 11, 1), On::Year, "05/12/2026", at(2026, 12, 1), nullptr},
        SectionCase{"tab_day_and_month_name", MonthName, at(2026, 11, 1), On::Tab, "5 dicembre 2026",
                    at(2026, 12, 1), nullptr},
        SectionCase{"tab_month_name", MonthName, at(2026, 11, 1), On::Tab, "dicembre 2026", at(2026, 12, 1), nullptr},
        SectionCase{"month_two_digits", MonthName, at(2026, 11, 1), On::Month, "12", at(2026, 12, 1), nullptr},
        SectionCase{"year_four_digits", MonthName, at(2026, 11, 1), On::Year, "2027", at(2027, 11, 1), nullptr},
        SectionCase{"tab_day_beyond_february", MonthName, at(2026, 11, 1), On::Tab, "31/02/2026", at(2026, 11, 1),
                    NoDate},
        SectionCase{"tab_month_thirteen", MonthName, at(2026, 11, 1), On::Tab, "05/13/2026", at(2026, 11, 1),
                    NoDate},
        SectionCase{"tab_eight_digits_day_beyond_february", MonthName, at(2026, 11, 1), On::Tab, "29022026",
                    at(2026, 11, 1), NoDate},
        SectionCase{"month_six_digits_day_beyond_february", MonthName, at(2026, 11, 1), On::Month, "290226",
                    at(2026, 11, 1), NoDate}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The same rules as for the month's name, with two additions. Starting from 31/10/2026, a typed
// November can't keep day 31, so the day held becomes 30. And 202612 is not read as a year
// followed by a month: it counts as day 20 of month 26 and is refused.
INSTANTIATE_TEST_SUITE_P(
    MonthNumber, PickerSectionTyped,
    testing::Values(
        SectionCase{"tab_whole_date", MonthNumber, at(2026, 11, 1), On::Tab, "05/12/2026", at(2026, 12, 1), nullptr},
        SectionCase{"tab_two_digit_year", MonthNumber, at(2026, 11, 1), On::Tab, "05/12/26", at(2026, 12, 1),
                    nullptr},
        SectionCase{"tab_eight_digits", MonthNumber, at(2026, 11, 1), On::Tab, "05122026", at(2026, 12, 1), nullptr},
        SectionCase{"year_whole_date", MonthNumber, at(2026, 11, 1), On::Year, "05/12/2026", at(2026, 12, 1), nullptr},
        SectionCase{"tab_month_and_year", MonthNumber, at(2026, 11, 1), On::Tab, "12/2026", at(2026, 12, 1), nullptr},
        SectionCase{"month_eight_digits", MonthNumber, at(2026, 11, 1), On::Month, "05122026", at(2026, 12, 1),
                    nullptr},
        SectionCase{"year_eight_digits", MonthNumber, at(2026, 11, 1), On::Year, "05122026", at(2026, 12, 1),
                    nullptr},
        SectionCase{"tab_six_digits", MonthNumber, at(2026, 11, 1), On::Tab, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"month_six_digits", MonthNumber, at(2026, 11, 1), On::Month, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"year_six_digits", MonthNumber, at(2026, 11, 1), On::Year, "051226", at(2026, 12, 1), nullptr},
        SectionCase{"tab_four_digits_month_and_two_digit_year", MonthNumber, at(2026, 11, 1), On::Tab, "0512",
                    at(2012, 5, 1), nullptr},
        SectionCase{"month_four_digits_month_and_two_digit_year", MonthNumber, at(2026, 11, 1), On::Month, "0512",
                    at(2012, 5, 1), nullptr},
        SectionCase{"tab_six_digits_a_day_and_a_month_of_twenty_six", MonthNumber, at(2026, 11, 1), On::Tab,
                    "202612", at(2026, 11, 1), NoDate},
        SectionCase{"month_one_digit", MonthNumber, at(2026, 11, 1), On::Month, "3", at(2026, 3, 1), nullptr},
        SectionCase{"year_four_digits", MonthNumber, at(2026, 11, 1), On::Year, "2027", at(2027, 11, 1), nullptr},
        SectionCase{"held_day_cut_to_the_month", MonthNumber, at(2026, 10, 31), On::Tab, "05/11/2026",
                    at(2026, 11, 30), nullptr},
        SectionCase{"tab_eight_digits_day_over_twenty", MonthNumber, at(2026, 11, 1), On::Tab, "25122026",
                    at(2026, 12, 1), nullptr},
        SectionCase{"tab_day_beyond_april", MonthNumber, at(2026, 11, 1), On::Tab, "31/04/2026", at(2026, 11, 1),
                    NoDate},
        SectionCase{"tab_eight_digits_day_beyond_february", MonthNumber, at(2026, 11, 1), On::Tab, "29022026",
                    at(2026, 11, 1), NoDate}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// Only the year is taken and the day and month stay: 05/12/2026 gives 15/02/2026. A date typed
// whole must still exist, so 31/02/2026 is refused although its year is fine. Here 0512 is the
// year 512, before the lower limit, and not May 2012. A start on 29/02/2028 moved to 2027 is cut
// to 28 February.
INSTANTIATE_TEST_SUITE_P(
    Year, PickerSectionTyped,
    testing::Values(
        SectionCase{"tab_four_digits", Year, at(2025, 2, 15), On::Tab, "2027", at(2027, 2, 15), nullptr},
        SectionCase{"tab_whole_date", Year, at(2025, 2, 15), On::Tab, "05/12/2026", at(2026, 2, 15), nullptr},
        SectionCase{"tab_two_digit_year", Year, at(2025, 2, 15), On::Tab, "05/12/26", at(2026, 2, 15), nullptr},
        SectionCase{"tab_eight_digits", Year, at(2025, 2, 15), On::Tab, "05122026", at(2026, 2, 15), nullptr},
        SectionCase{"year_eight_digits", Year, at(2025, 2, 15), On::Year, "05122026", at(2026, 2, 15), nullptr},
        SectionCase{"tab_six_digits", Year, at(2025, 2, 15), On::Tab, "051226", at(2026, 2, 15), nullptr},
        SectionCase{"year_six_digits", Year, at(2025, 2, 15), On::Year, "051226", at(2026, 2, 15), nullptr},
        SectionCase{"tab_four_digits_are_the_year", Year, at(2025, 2, 15), On::Tab, "0512", at(2025, 2, 15),
                    Before1900},
        SectionCase{"tab_month_and_year", Year, at(2025, 2, 15), On::Tab, "12/2026", at(2026, 2, 15), nullptr},
        SectionCase{"held_leap_day_cut", Year, at(2028, 2, 29), On::Tab, "05/12/2027", at(2027, 2, 28), nullptr},
        SectionCase{"tab_day_beyond_february", Year, at(2025, 2, 15), On::Tab, "31/02/2026", at(2025, 2, 15),
                    NoDate},
        SectionCase{"tab_eight_digits_day_beyond_february", Year, at(2025, 2, 15), On::Tab, "31022026",
                    at(2025, 2, 15), NoDate},
        SectionCase{"tab_six_digits_day_beyond_february", Year, at(2025, 2, 15), On::Tab, "290226", at(2025, 2, 15),
                    NoDate}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// Six digits run together in a picker of a month or a year: a month and a
// four-digit year when their last four are a year from 1900 to 2099,
// otherwise a day, a month and a two-digit year; four digits are a month and
// a two-digit year. Worked out by hand; 0 for a text that is no date. The
// same digits give the same month wherever the picker was entered.
namespace {

// One text and its reading, without format or way in; monthPickerCases combines it with those.
struct DigitsCase {
    const char* name;
    const char* digits;
    int year;    // 0: refused
    // Read only when the year isn't 0, and not for a picker of a year, which keeps the month it
    // had.
    int month;
};

// The rows sit on both sides of the limits: 1900 and 2099 still count as years, 1899 and 2100
// don't. When the last four digits are a year, the first two must be a month, with no second try
// as a day: 191999 is refused for month 19. Otherwise the text must be a real day, so 311226 is
// December 2026 but 310426 is refused.
const DigitsCase digitsCases[] = {
    {"month_and_four_digit_year", "122026", 2026, 12},
    {"day_month_and_two_digit_year", "051226", 2026, 12},
    {"last_day_month_and_two_digit_year", "311226", 2026, 12},
    {"month_and_year_of_the_last_century", "121999", 1999, 12},
    {"first_month_of_1900", "011900", 1900, 1},
    {"last_month_of_2099", "122099", 2099, 12},
    {"month_and_two_digit_year", "0512", 2012, 5},
    // 2612 is no year of the range: day 20, month 26.
    {"day_and_month_twenty_six", "202612", 0, 0},
    // 1999 is a year: month 19.
    {"month_nineteen_and_a_year", "191999", 0, 0},
    // 2100 is past the range: day 01, month 21.
    {"year_2100_is_a_month_twenty_one", "012100", 0, 0},
    // 1899 is before the range: day 10, month 18.
    {"year_1899_is_a_month_eighteen", "101899", 0, 0},
    {"day_beyond_april", "310426", 0, 0},
};

struct MonthPickerCase {
    const char* format;
    On click;
    DigitsCase digits;
};

// Joins format, way in and digits, as in month_name_tab_day_beyond_april. GoogleTest needs names
// that are unique within a table and made of letters, digits and underscores, so all three parts
// are needed.
std::string nameOf(const MonthPickerCase& c)
{
    // These comparisons are of pointers, not of text. They work because the cases are built from
    // the same constants; a case made with its own literal "MM/yyyy" could be named as a year.
    const std::string format = c.format == MonthName ? "month_name" : c.format == MonthNumber ? "month_number" : "year";
    const std::string click = c.click == On::Tab ? "tab" : c.click == On::Month ? "month" : "year";
    return format + "_" + click + "_" + c.digits.name;
}

void PrintTo(const MonthPickerCase& c, std::ostream* os)
{
    *os << nameOf(c);
}

// Six digits give eight cases: two month formats with three ways in, and the year format with two.
// The four-digit text gives four, because it is left out for a click in the year and for the year
// format, where it would mean something else.
std::vector<MonthPickerCase> monthPickerCases()
{
    std::vector<MonthPickerCase> cases;
    for (const DigitsCase& d : digitsCases) {
        // Four digits typed into a year are that year.
        const bool six = std::string(d.digits).size() == 6;
        for (const char* format : {MonthName, MonthNumber})
            for (On click : {On::Tab, On::Month, On::Year})
                if (six || click != On::Year)
                    cases.push_back({format, click, d});
        // A picker of a year has no month section to click, so Month is missing from this list.
        if (six)
            for (On click : {On::Tab, On::Year})
                cases.push_back({Year, click, d});
    }
    return cases;
}

class MonthPickerDigits : public testing::TestWithParam<MonthPickerCase> {};

} // namespace

// The same digits must give the same result from each way in, so the expected date is worked out
// from the digits and the format alone, and c.click only decides how the picker is entered.
TEST_P(MonthPickerDigits, SixDigitsAreAMonthAndAYearOrADate)
{
    const MonthPickerCase& c = GetParam();
    ui::ScriptedUi scripted;
    scripted.answerMessage(ui::vbOK);
    const QString format = QString::fromUtf8(c.format);
    // No row expects the year 2024, so a date that was taken can't be mistaken for one that was
    // kept. Day 1 exists in all months, so no day has to be cut.
    const vb::Date start = at(2024, 11, 1);
    PickerWindow w(format);
    // The text 011900 gives 01/01/1900, exactly this limit, so a later minimum would put that row
    // out of range.
    w.picker->setMinDate(at(1900, 1, 1));
    if (c.click == On::Tab) {
        w.start(start);
    } else {
        w.open(start);
        clickSection(w.picker, format, c.click);
    }
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.digits.digits));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();

    // A picker of a year keeps the month it held.
    const vb::Date held = c.digits.year == 0 ? start
                          : c.format == Year ? at(c.digits.year, 11, 1)
                                             : at(c.digits.year, c.digits.month, 1);
    EXPECT_EQ(w.picker->value().dateValue().toQDateTime().toString(Qt::ISODate).toStdString(),
              held.toQDateTime().toString(Qt::ISODate).toStdString());
    // A year of 0 marks a refused text, so what follows this block is the path with a message.
    if (c.digits.year != 0) {
        EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().front().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.after) << "Tab leaves the picker";
        return;
    }
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text, QString::fromUtf8(NoDate));
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit()) << "the picker keeps the focus";
}

// The cases come from a function because they are combinations; a new row in digitsCases gets its
// formats and ways in by itself.
INSTANTIATE_TEST_SUITE_P(Digits, MonthPickerDigits, testing::ValuesIn(monthPickerCases()),
                         [](const testing::TestParamInfo<MonthPickerCase>& info) { return nameOf(info.param); });

// In a picker of a day, six digits are always a day, a month and a
// two-digit year: a month and a four-digit year there is no date.
TEST(PickerSixDigits, InAPickerOfADayTheyAreAlwaysADate)
{
    struct Case {
        const char* digits;
        vb::Date held;
        bool told;
    };
    // In 122026 the digits are day 12, month 20, year 26, so it is refused here, while a picker of
    // a month takes it as December 2026.
    const Case cases[] = {
        {"051226", at(2026, 12, 5), false},
        {"122026", at(2024, 11, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        // A new script and a new window for each text, so that the count of messages starts from
        // none and the second text doesn't begin on the date left by the first.
        ui::ScriptedUi scripted;
        scripted.answerMessage(ui::vbOK);
        PickerWindow w(QString::fromUtf8(Day));
        w.start(at(2024, 11, 1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.digits));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.picker->value().dateValue(), c.held);
        EXPECT_EQ(scripted.shown().size(), c.told ? 1 : 0);
    }
}

// A date typed outside the picker's range is refused the same way, naming
// the range.
TEST(PickerTypedRange, ADateOutsideTheRangeIsRefused)
{
    ui::ScriptedUi scripted;
    scripted.answerMessage(ui::vbOK);
    PickerWindow w(QString::fromUtf8(Day));
    // Both limits are set before the start date goes in, and that date lies between them, so only
    // the typed text can be out of range.
    w.picker->setMinDate(at(2026, 1, 1));
    w.picker->setMaxDate(at(2026, 12, 31));
    w.start(shown());
    // A real date, 15/02/2027, that differs from the start only in its year: the refusal can come
    // only from the upper limit, and its message must name the range and not say the date is
    // invalid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15022027"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.picker->value().dateValue(), shown());
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text,
              QStringLiteral("La data digitata non è compresa tra il 01/01/2026 e il 31/12/2026: resta la data precedente."));
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit());
}

// A window's own button pressed while a date is being typed, by a click on
// it, by Enter on the window's default button or by its letter with Alt: a date typed is taken
// before the button's command runs; a text that is no date is refused and
// the button's command does not run, the user back in the picker.
namespace {

enum class Press { Click, Enter, Letter };

// The field seen does two jobs: it tells whether the button's command must run and with which
// date. Without a value the test expects a refusal instead.
struct ButtonCase {
    const char* name;
    Press press;
    const char* text;
    std::optional<vb::Date> seen;   // the date the button's command saw; nothing: it did not run
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickerThenButton : public testing::TestWithParam<ButtonCase> {};

} // namespace

// Pressing a button can reach its command before the typed text has been turned into a date, so
// the date is recorded inside the command itself. Reading the picker afterwards would not show
// what the command saw.
TEST_P(PickerThenButton, RunsOnTheDateTypedOrNotAtAll)
{
    const ButtonCase& c = GetParam();
    ui::ScriptedUi scripted;
    // Only rows that expect a refusal get an answer prepared; in the others no message is due.
    if (!c.seen)
        scripted.answerMessage(ui::vbOK);
    QDialog window;
    auto* layout = new QHBoxLayout(&window);
    auto* picker = new widgets::DatePicker;
    auto* ok = new QPushButton(QStringLiteral("&Salva"));
    // Adding the widgets to the dialog's layout makes them its children, so they are deleted with
    // it and need no delete here.
    layout->addWidget(picker);
    layout->addWidget(ok);
    // QDialog clicks its default button when Enter reaches it, and the Enter rows rely on that.
    // The letter rows rely on the & in the label, which makes Alt+S the button's shortcut.
    ok->setDefault(true);
    picker->setValue(vb::Variant(shown()));
    // A list and not a single date, so that a command run twice shows up as well as one not run.
    QList<vb::Date> seen;
    QObject::connect(ok, &QPushButton::clicked, ok, [&] { seen << picker->value().dateValue(); });

    // Typing leaves the text unfinished in the picker: no Tab follows, so the button press is what
    // has to settle it. The Enter and Alt+S keys below go to the focused widget, so the focus must
    // still be there.
    typeIntoPicker(picker, c.text);
    if (c.press == Press::Click)
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (c.press == Press::Enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(c.press == Press::Letter ? 200 : 0);   // a button's letter clicks it after a moment

    if (c.seen) {
        // Exactly one entry with the typed date: the command ran once, and the picker already held
        // the new date by then.
        EXPECT_EQ(seen, QList<vb::Date>{*c.seen});
        EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().front().text.toStdString();
        return;
    }
    EXPECT_TRUE(seen.isEmpty()) << "the command ran on " << seen.front().toQDateTime().toString().toStdString();
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text, QString::fromUtf8(NoDate));
    // The text refused must not have changed the date either: the picker still holds 15/02/2026.
    EXPECT_EQ(picker->value().dateValue(), shown());
    EXPECT_EQ(QApplication::focusWidget(), picker->edit()) << "the picker keeps the focus";
}

// Each way of pressing gets the same two texts. 3102 begins a 31 February, which no year has, so
// it is refused and the command must not run; 05122026 is a whole date that the command must see
// as 05/12/2026.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PickerThenButton,
    testing::Values(ButtonCase{"click_no_date", Press::Click, "3102", std::nullopt},
                    ButtonCase{"click_whole_date", Press::Click, "05122026", at(2026, 12, 5)},
                    ButtonCase{"enter_no_date", Press::Enter, "3102", std::nullopt},
                    ButtonCase{"enter_whole_date", Press::Enter, "05122026", at(2026, 12, 5)},
                    ButtonCase{"letter_no_date", Press::Letter, "3102", std::nullopt},
                    ButtonCase{"letter_whole_date", Press::Letter, "05122026", at(2026, 12, 5)}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });
