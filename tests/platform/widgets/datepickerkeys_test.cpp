/*
 * Drives the date picker with simulated keys and mouse clicks and checks that the date it holds,
 * the text it shows, its tick box and its change signal agree. Each parameterised test takes a
 * case from a table, opens a PickerWindow in the format wanted, gives it a starting date, sends
 * the keys and compares the result. Limits are set before the starting date, and the focus must be
 * in the right widget before keys are sent. Once a click on the arrow has dropped the calendar
 * down, the keys go to that popup instead of the edit.
 */
#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/style.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace widgets;

namespace {

// A serial is a count of days plus a fraction of a day, so date and time are simply added: 10:30
// adds 0.4375. The year comes first here, unlike in the texts typed.
vb::Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return vb::Date(vb::DateSerial(year, month, day).serial + vb::TimeSerial(hour, minute, second).serial);
}

const char* const DateOnly = "dd/MM/yyyy";
// Three spaces stand between date and time, and the shown text is compared exactly, though
// date_and_time types only one.
const char* const WithTime = "dd/MM/yyyy   HH:mm:ss";

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores.
struct KeyCase {
    const char* name;
    const char* format;
    vb::Date shown;
    const char* keys;
    vb::Date meant;
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickerKeys : public testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(PickerKeys, GivesTheDateTheUserMeans)
{
    const KeyCase& c = GetParam();
    PickerWindow w(QString::fromUtf8(c.format));
    w.start(c.shown);
    ASSERT_EQ(QApplication::focusWidget(), w.picker->edit());
    QSignalSpy changed(w.picker, &DatePicker::change);
    pressKeys(c.keys);
    ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
    EXPECT_EQ(QDateTime(w.picker->value().dateValue().toQDateTime()), c.meant.toQDateTime());
    EXPECT_EQ(w.picker->edit()->text(), c.meant.toQDateTime().toString(QString::fromUtf8(c.format)));
    // The signal must come at least once if the final date differs from the one shown, and not at
    // all if it is the same. Only the two ends are compared, so a case that moves away and comes
    // back does not suit these tables.
    EXPECT_EQ(changed.isEmpty(), c.meant.serial == c.shown.serial) << "a change by the user is told";
}

// Digits alone are split by the format: 05122026 is 05, 12 and 2026, while a separator ends a
// short part early. A part that does not fit yet is held back: 31 typed while February is shown
// waits for month 12, and 29/02 waits for 2028. A two-digit year is completed on leaving, 27 to
// 2027 and 95 to 1995. Four more digits after a whole date replace only the year.
INSTANTIATE_TEST_SUITE_P(
    Typing, PickerKeys,
    testing::Values(
        KeyCase{"digits_only", DateOnly, at(2026, 2, 15), "05122026", at(2026, 12, 5)},
        KeyCase{"with_slashes", DateOnly, at(2026, 2, 15), "5/12/2026", at(2026, 12, 5)},
        KeyCase{"with_points", DateOnly, at(2026, 2, 15), "1.3.2027", at(2027, 3, 1)},
        KeyCase{"two_digit_year_on_leaving", DateOnly, at(2026, 2, 15), "5/12/27<Tab>", at(2027, 12, 5)},
        KeyCase{"two_digit_year_last_century", DateOnly, at(2026, 2, 15), "5/12/95<Tab>", at(1995, 12, 5)},
        KeyCase{"day_beyond_the_shown_month", DateOnly, at(2026, 2, 15), "31122026", at(2026, 12, 31)},
        KeyCase{"leap_day_before_its_year", DateOnly, at(2026, 2, 15), "29022028", at(2028, 2, 29)},
        KeyCase{"day_and_month_keep_the_year", DateOnly, at(2026, 2, 15), "3112", at(2026, 12, 31)},
        KeyCase{"one_digit_day_then_month", DateOnly, at(2026, 2, 15), "1/3", at(2026, 3, 1)},
        KeyCase{"typing_again_after_a_whole_date", DateOnly, at(2026, 2, 15), "051220262027", at(2027, 12, 5)},
        KeyCase{"backspace_keeps_the_date", DateOnly, at(2026, 2, 15), "<Backspace>", at(2026, 2, 15)},
        KeyCase{"letters_are_ignored", DateOnly, at(2026, 2, 15), "ab", at(2026, 2, 15)},
        KeyCase{"date_and_time", WithTime, at(2026, 2, 15), "05/12/2026 10:30", at(2026, 12, 5, 10, 30)},
        KeyCase{"time_digits_only", WithTime, at(2026, 2, 15), "05122026093005", at(2026, 12, 5, 9, 30, 5)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Stepping starts on the day. Day, month, hour and second turn round without carrying: 28/02 goes
// up to 01/02, December to January of the same year, and 59 seconds to 0 with the minute
// untouched. When the new month is shorter the day is cut, so 31/01 becomes 28/02. In
// typing_after_stepping the month goes from 2 to 3, then 7 replaces it and gives July.
INSTANTIATE_TEST_SUITE_P(
    Arrows, PickerKeys,
    testing::Values(
        KeyCase{"up_steps_the_day", DateOnly, at(2026, 2, 15), "<Up><Up>", at(2026, 2, 17)},
        KeyCase{"up_on_the_month_keeps_to_the_month", DateOnly, at(2026, 2, 15), "<Right><Up><Up><Up>",
                at(2026, 5, 15)},
        KeyCase{"down_on_the_year", DateOnly, at(2026, 2, 15), "<Right><Right><Down>", at(2025, 2, 15)},
        KeyCase{"left_comes_back_to_the_month", DateOnly, at(2026, 2, 15), "<Right><Right><Left><Up>",
                at(2026, 3, 15)},
        KeyCase{"right_stops_at_the_year", DateOnly, at(2026, 2, 15), "<Right><Right><Right><Up>", at(2027, 2, 15)},
        KeyCase{"left_stops_at_the_day", DateOnly, at(2026, 2, 15), "<Left><Up>", at(2026, 2, 16)},
        KeyCase{"home_and_end", DateOnly, at(2026, 2, 15), "<End><Up><Home><Down>", at(2027, 2, 14)},
        KeyCase{"day_turns_round_in_its_month", DateOnly, at(2026, 2, 28), "<Up>", at(2026, 2, 1)},
        KeyCase{"day_turns_round_backwards", DateOnly, at(2026, 3, 1), "<Down>", at(2026, 3, 31)},
        KeyCase{"month_turns_round_in_its_year", DateOnly, at(2026, 12, 10), "<Right><Up>", at(2026, 1, 10)},
        KeyCase{"month_cuts_the_day", DateOnly, at(2026, 1, 31), "<Right><Up>", at(2026, 2, 28)},
        KeyCase{"page_up_steps_ten", DateOnly, at(2026, 2, 15), "<PgUp>", at(2026, 2, 25)},
        KeyCase{"typing_after_moving", DateOnly, at(2026, 2, 15), "<Right>12", at(2026, 12, 15)},
        KeyCase{"typing_after_stepping", DateOnly, at(2026, 2, 15), "<Right><Up>7", at(2026, 7, 15)},
        KeyCase{"hour_turns_round", WithTime, at(2026, 2, 15, 0, 0, 0), "<Right><Right><Right><Down>",
                at(2026, 2, 15, 23)},
        KeyCase{"second_at_the_end", WithTime, at(2026, 2, 15, 8, 0, 59), "<End><Up>", at(2026, 2, 15, 8, 0, 0)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

namespace {

struct RangeCase {
    const char* name;
    vb::Date least;
    vb::Date most;
    vb::Date shown;
    const char* keys;
    vb::Date kept;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickerRange : public testing::TestWithParam<RangeCase> {};

} // namespace

// Whatever is typed or stepped, the picker holds a date of its range; a part
// outside it is refused and the date stays, a part that only fits with the
// parts still to come waits for them.
TEST_P(PickerRange, KeepsTheDateWithinTheRange)
{
    const RangeCase& c = GetParam();
    PickerWindow w(QString::fromUtf8(DateOnly));
    w.picker->setMinDate(c.least);
    w.picker->setMaxDate(c.most);
    w.start(c.shown);
    pressKeys(c.keys);
    EXPECT_EQ(w.picker->value().dateValue(), c.kept);
    EXPECT_EQ(w.picker->edit()->text(), c.kept.toQDateTime().toString(QString::fromUtf8(DateOnly)));
}

// Parts are judged as they are typed. From 10102025 the day and month are taken and 2025 is
// refused, which leaves 10/10/2026. Day 25 is too late for December, which ends on the 20th, but
// fits November, so it waits for the month. Day 1 fits December and is taken at once; November is
// then refused, because 01/11 lies before 10/11. Both limits are themselves allowed dates.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickerRange,
    testing::Values(
        RangeCase{"typed_year_after_the_last", at(2026, 1, 1), at(2026, 12, 31), at(2026, 2, 15), "15022027",
                  at(2026, 2, 15)},
        RangeCase{"typed_year_before_the_first", at(2026, 1, 1), at(2026, 12, 31), at(2026, 2, 15), "10102025",
                  at(2026, 10, 10)},
        RangeCase{"up_on_the_year_at_the_end", at(2026, 1, 1), at(2026, 12, 31), at(2026, 2, 15),
                  "<Right><Right><Up>", at(2026, 2, 15)},
        RangeCase{"down_on_the_day_at_the_start", at(2026, 3, 10), at(2026, 12, 31), at(2026, 3, 10), "<Down>",
                  at(2026, 3, 10)},
        RangeCase{"day_turns_round_inside", at(2026, 1, 1), at(2026, 12, 31), at(2026, 12, 31), "<Up>",
                  at(2026, 12, 1)},
        RangeCase{"day_waits_for_its_month", at(2026, 11, 10), at(2026, 12, 20), at(2026, 12, 15), "25/11/2026",
                  at(2026, 11, 25)},
        RangeCase{"month_out_of_range_is_refused", at(2026, 11, 10), at(2026, 12, 20), at(2026, 12, 15),
                  "01/11/2026", at(2026, 12, 1)}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

namespace {

struct TickCase {
    const char* name;
    bool ticked;   // at the start; the date shown or kept is 15/02/2026
    const char* keys;
    std::optional<vb::Date> value;   // nothing: no date
};

void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickerTick : public testing::TestWithParam<TickCase> {};

} // namespace

TEST_P(PickerTick, SpaceAndTypingTickTheBox)
{
    const TickCase& c = GetParam();
    PickerWindow w(QString::fromUtf8(DateOnly), true);
    // A case that starts unticked passes no date at all; the 15/02/2026 it falls back on is not
    // set in this test.
    w.start(c.ticked ? std::optional<vb::Date>(at(2026, 2, 15)) : std::nullopt);
    ASSERT_EQ(QApplication::focusWidget(), w.picker->edit()) << "a picker without a date takes the focus";
    pressKeys(c.keys);
    if (!c.value) {
        EXPECT_TRUE(w.picker->value().isNull());
        EXPECT_FALSE(w.picker->tick()->isChecked());
        EXPECT_EQ(w.picker->edit()->text(), QString());
    } else {
        ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
        EXPECT_EQ(w.picker->value().dateValue(), *c.value);
        EXPECT_TRUE(w.picker->tick()->isChecked());
        EXPECT_EQ(w.picker->edit()->text(), c.value->toQDateTime().toString(QString::fromUtf8(DateOnly)));
    }
}

// Space toggles the box, except after typed digits, where it ends a part: the last space of 5 12
// 2026 must not clear the date just entered. Typing and stepping tick the box and work from the
// kept date, so Right and 07 change only its month and give 15/07/2026, and Up gives 16/02/2026.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickerTick,
    testing::Values(TickCase{"space_ticks", false, "<Space>", at(2026, 2, 15)},
                    TickCase{"space_clears", true, "<Space>", std::nullopt},
                    TickCase{"space_twice", true, "<Space><Space>", at(2026, 2, 15)},
                    TickCase{"typing_ticks", false, "05122026", at(2026, 12, 5)},
                    TickCase{"typing_from_the_month_ticks", false, "<Right>07", at(2026, 7, 15)},
                    TickCase{"stepping_ticks", false, "<Up>", at(2026, 2, 16)},
                    TickCase{"space_after_digits_separates", true, "5 12 2026 ", at(2026, 12, 5)},
                    TickCase{"leaving_without_a_date", false, "<Tab>", std::nullopt},
                    TickCase{"letters_leave_no_date", false, "x", std::nullopt}),
    [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

// Space in the edit already works the box, so Tab goes from the edit straight to the next field,
// and back again, without halting on the box.
TEST(PickerTickBox, IsNoStopOfItsOwnForTab)
{
    PickerWindow w(QString::fromUtf8(DateOnly), true);
    w.start(at(2026, 2, 15));
    ASSERT_EQ(QApplication::focusWidget(), w.picker->edit());
    QTest::keyClick(w.picker->edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.after);
    // Shift+Tab reaches a widget as Key_Backtab with Shift held, so it is sent in that form.
    QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit());
}

// A day chosen in the calendar of a picker without a date ticks it.
TEST(PickerCalendar, ADayChosenTicksThePicker)
{
    PickerWindow w(QString::fromUtf8(DateOnly), true);
    w.start(std::nullopt);
    QDateTimeEdit* edit = w.picker->edit();
    QSignalSpy changed(w.picker, &DatePicker::change);
    // Five pixels from the right edge, at half height, falls on the arrow; a click further left
    // would land in the text and drop nothing down.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->window()->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 2, 15)) << "the calendar opens on the kept date";
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // The 20th: the days of the months around February 2026 shown in its
    // grid are all below 10 or above 25.
    QModelIndex twentieth;
    // The day is looked up by its text, because its row and column depend on which weekday starts
    // the week.
    for (int r = 0; r < days->model()->rowCount() && !twentieth.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == QLatin1String("20"))
                twentieth = days->model()->index(r, c);
    ASSERT_TRUE(twentieth.isValid());
    // An item view takes mouse events through its viewport, and visualRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(twentieth).center());
    ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
    EXPECT_EQ(w.picker->value().dateValue(), at(2026, 2, 20));
    EXPECT_TRUE(w.picker->tick()->isChecked());
    EXPECT_EQ(edit->text(), QStringLiteral("20/02/2026"));
    EXPECT_FALSE(changed.isEmpty());
}

// The calendar drops down over other fields: every point of it is painted,
// none left for what lies behind, in the look of the program's windows.
TEST(PickerCalendar, IsOpaque)
{
    PickerWindow w(QString::fromUtf8(DateOnly));
    Look::apply(&w.window);
    w.start(at(2026, 2, 15));
    QDateTimeEdit* edit = w.picker->edit();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    QWidget* popup = calendar->window();
    ASSERT_TRUE(popup->isVisible()) << "the arrow drops the calendar down";
    // The popup is painted into an image, where pixels that nothing covered keep an alpha below
    // 255. They are all counted, so a failure tells how much shows through against the image size.
    const QImage shot = popup->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    int seeThrough = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qAlpha(shot.pixel(x, y)) != 255)
                ++seeThrough;
    EXPECT_EQ(seeThrough, 0) << shot.width() << "x" << shot.height();
    popup->hide();
}

namespace {

// Keys pressed in the calendar dropped down from a picker showing
// 15/02/2026 10:30:00, and the date it holds after them.
struct CalendarCase {
    const char* name;
    const char* format;
    // Must end in Enter or Escape, as the test expects the popup to be closed afterwards.
    const char* keys;
    vb::Date meant;
};

void PrintTo(const CalendarCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickerCalendarKeys : public testing::TestWithParam<CalendarCase> {};

// Neither format shows the day, so a day changed by mistake would not be seen in the text; the
// test compares the held date and time instead.
const char* const MonthOnly = "MMMM yyyy";
const char* const YearOnly = "yyyy";

} // namespace

// Digits typed into the calendar are no date: they change nothing, and Enter
// chooses the day the calendar stands on, Escape leaves the date held. The
// arrow keys still move the calendar to another day.
TEST_P(PickerCalendarKeys, TakesNoDigitsAsADate)
{
    const CalendarCase& c = GetParam();
    // Collects the messages shown to the user. None is expected, so no answer is prepared and the
    // list must still be empty at the end.
    ui::ScriptedUi scripted;
    const vb::Date shown = at(2026, 2, 15, 10, 30, 0);
    PickerWindow w(QString::fromUtf8(c.format));
    w.start(shown);
    QDateTimeEdit* edit = w.picker->edit();
    QSignalSpy changed(w.picker, &DatePicker::change);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    QWidget* popup = calendar->window();
    ASSERT_TRUE(popup->isVisible()) << "the arrow drops the calendar down";
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->window(), popup) << "the keys go to the calendar";
    pressKeys(c.keys);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->isVisible()) << "Enter and Escape close the calendar";
    ASSERT_EQ(w.picker->value().type(), vb::VarType::Date);
    EXPECT_EQ(QDateTime(w.picker->value().dateValue().toQDateTime()), c.meant.toQDateTime());
    EXPECT_EQ(changed.isEmpty(), c.meant.serial == shown.serial) << "a change by the user is told";
    EXPECT_TRUE(scripted.shown().isEmpty()) << "nothing typed was refused";
    // A failed EXPECT does not stop the test, so this also closes a popup that stayed open and
    // would go on taking input.
    popup->hide();
}

// The time 10:30 must outlast a choice in the calendar, which knows only days. Right and Left move
// by a day and Down by a week: from 15 to 16, 14 and 22. In digits_then_arrow the 16th comes from
// the Right key, not from the digits before it, and the 27 typed after it changes nothing. Escape
// drops a move already made, so arrow_escape ends on the 15th.
INSTANTIATE_TEST_SUITE_P(
    Calendar, PickerCalendarKeys,
    testing::Values(CalendarCase{"digits_enter", DateOnly, "1627<Enter>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_escape", DateOnly, "1627<Esc>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_enter_with_time", WithTime, "1627<Enter>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_escape_with_time", WithTime, "1627<Esc>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_enter_month", MonthOnly, "1627<Enter>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_escape_month", MonthOnly, "1627<Esc>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_enter_year", YearOnly, "05122026<Enter>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_escape_year", YearOnly, "1627<Esc>", at(2026, 2, 15, 10, 30, 0)},
                    CalendarCase{"digits_then_arrow", DateOnly, "16<Right>27<Enter>", at(2026, 2, 16, 10, 30, 0)},
                    CalendarCase{"right_enter", DateOnly, "<Right><Enter>", at(2026, 2, 16, 10, 30, 0)},
                    CalendarCase{"down_enter_with_time", WithTime, "<Down><Enter>", at(2026, 2, 22, 10, 30, 0)},
                    CalendarCase{"left_enter_month", MonthOnly, "<Left><Enter>", at(2026, 2, 14, 10, 30, 0)},
                    CalendarCase{"arrow_escape", DateOnly, "<Right><Esc>", at(2026, 2, 15, 10, 30, 0)}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });
