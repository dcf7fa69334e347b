/*
 * Drives a date picker, a month calendar and a pair of up-down arrows, and checks what they hold,
 * show and raise. Values are set by code or by simulated mouse and key events, then read back
 * through getters and the Qt widgets inside. Signal spies tell the two ways apart: the picker's
 * change signal comes from clicks on its tick box, not from calls by code. Refused values are
 * checked by error number, with 0 for no error. Tests that depend on focus activate their window
 * first, and the room test delivers pending layout requests before it measures.
 */
#include "support/errorexpect.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/monthview.h"
#include "platform/widgets/updown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A picker that may hold no date, as the document and filter windows use it.
class OptionalDate : public testing::Test {
protected:
    void SetUp() override
    {
        // The box has to be there before a test sets null by code: a picker without it refuses
        // null with error 380.
        picker.setCheckBox(true);
        picker.show();
    }
    DatePicker picker;
};

} // namespace

TEST_F(OptionalDate, NullClearsTheBoxAndADateTicksIt)
{
    picker.setValue(vb::Variant::null());
    EXPECT_TRUE(picker.value().isNull());
    EXPECT_FALSE(picker.tick()->isChecked());

    // Starts from the unticked state left by the null above, so the tick seen next can only come
    // from setting the date.
    picker.setValue(vb::Variant(vb::DateSerial(2024, 3, 15)));
    EXPECT_TRUE(picker.tick()->isChecked());
    ASSERT_EQ(picker.value().type(), vb::VarType::Date);
    EXPECT_EQ(picker.value().dateValue(), vb::DateSerial(2024, 3, 15));
    EXPECT_EQ(picker.edit()->text(), QStringLiteral("15/03/2024"));
}

TEST_F(OptionalDate, UntickingByTheUserGivesNullAndRaisesChange)
{
    picker.setValue(vb::Variant(vb::DateSerial(2024, 3, 15)));
    QSignalSpy changed(&picker, &DatePicker::change);
    QTest::mouseClick(picker.tick(), Qt::LeftButton, {}, picker.tick()->rect().center());
    EXPECT_TRUE(picker.value().isNull());
    EXPECT_EQ(changed.count(), 1);

    // The second click ticks the box again. The picker must keep its last date while its value is
    // null, or there would be nothing to give back here; each click raises one change, so the
    // count goes from 1 to 2.
    QTest::mouseClick(picker.tick(), Qt::LeftButton, {}, picker.tick()->rect().center());
    EXPECT_EQ(picker.value().dateValue(), vb::DateSerial(2024, 3, 15)) << "the date comes back";
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(OptionalDate, SettingByCodeIsSilent)
{
    QSignalSpy changed(&picker, &DatePicker::change);
    // These three calls tick the box, untick it and blank the text, so each kind of change made by
    // code is covered by the single count of 0.
    picker.setValue(vb::Variant(vb::DateSerial(2023, 1, 1)));
    picker.setValue(vb::Variant::null());
    picker.setCustomFormat(QStringLiteral(" "));
    EXPECT_EQ(changed.count(), 0);
}

struct FormatCase {
    const char* format;
    // Compared after trimming, which is why the blank format " " is paired with an empty text.
    const char* shown;
};

class PickerFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PickerFormat, ShowsTheValueInTheCustomFormat)
{
    DatePicker picker;
    // A moment is the sum of two serials: whole days from the date and a fraction of a day from
    // the time. 09:07:30 is 32850 seconds of 86400, about 0.38.
    picker.setValue(vb::Variant(vb::Date(vb::DateSerial(2024, 3, 5).serial + vb::TimeSerial(9, 7, 30).serial)));
    picker.setCustomFormat(QString::fromUtf8(GetParam().format));
    // Trimming takes spaces off the ends only, so the three spaces between date and time must
    // still be there.
    EXPECT_EQ(picker.edit()->text().trimmed(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Formats, PickerFormat,
                         testing::Values(FormatCase{"dd/MM/yyyy", "05/03/2024"},
                                         FormatCase{"dd/MM/yyyy   HH:mm:ss", "05/03/2024   09:07:30"},
                                         FormatCase{" ", ""}));

// Qt's date-time edit uses Tab to step through its own sections. The day is the first of them, so
// without special handling Tab would go on to the month instead of the next widget.
TEST(DatePickerKeys, TabLeavesThePickerWhateverItsSection)
{
    QWidget window;
    // The layout hands the three widgets to the window, which deletes them when it goes out of
    // scope. They join it in the order before, picker, after, and Tab follows that order.
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* picker = new DatePicker;
    auto* after = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{before, picker, after})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    // Qt reports a focus widget only within the active window, so this has to come before the
    // setFocus calls.
    QApplication::setActiveWindow(&window);
    picker->edit()->setFocus();
    picker->edit()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker->edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    picker->edit()->setFocus();
    QTest::keyClick(picker->edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(DatePickerText, ANarrowPickerShowsItsDateNotTheEndOfItsTime)
{
    const vb::Variant when(vb::Date(vb::DateSerial(2024, 3, 5).serial + vb::TimeSerial(9, 7, 30).serial));
    // Format and value may arrive in either order, and both must leave the text at its start. A
    // new picker each time keeps one order from hiding a fault in the other.
    for (const bool formatFirst : {true, false}) {
        DatePicker picker;
        picker.setCheckBox(true);
        // 90 pixels, shared with the tick box, are too few for the 21 characters of "05/03/2024
        // 09:07:30".
        picker.resize(90, 20);
        if (formatFirst)
            picker.setCustomFormat(QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
        picker.setValue(when);
        if (!formatFirst)
            picker.setCustomFormat(QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
        const auto* text = picker.edit()->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        // A line edit scrolls to keep its cursor in view, so a cursor at 0 means the date is what
        // shows; a cursor at the end would show the time.
        EXPECT_EQ(text->cursorPosition(), 0) << formatFirst;
    }
}

// A picker at the size it asks for shows its whole text: the date (and
// time) in its format, with its tick box and drop-down button beside it.
// The size is asked for what the picker shows once it holds its date, also
// while it shows nothing: a blank picker asks for the room of its date
// shown again, and a new format asks for its own room, not the old one's.
struct RoomCase {
    const char* format;
    bool blankFirst;    // the picker is blanked (" ") before it is measured
    bool checkBox;
    const char* whole;  // the text it shows once its date is set again
};

class PickerRoom : public testing::TestWithParam<RoomCase> {};

TEST_P(PickerRoom, AtItsSizeHintItShowsItsWholeText)
{
    const RoomCase& c = GetParam();
    const vb::Variant when(vb::Date(vb::DateSerial(2026, 12, 28).serial + vb::TimeSerial(23, 58, 58).serial));
    DatePicker picker;
    picker.setCheckBox(c.checkBox);
    picker.setValue(when);
    picker.show();
    // Measuring with a short format first catches a size that is kept too long: room for the 10
    // characters of the date would not hold the 21 of date and time.
    picker.setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    (void)picker.sizeHint();   // asked once for the short format
    picker.setCustomFormat(QString::fromUtf8(c.format));
    // Blanks and measures, shows the real format again, then blanks once more. The size taken
    // below is thus asked for while the picker shows nothing, after an earlier blank size that
    // must not be reused.
    if (c.blankFirst) {
        picker.setCustomFormat(QStringLiteral(" "));
        (void)picker.sizeHint();
        picker.setCustomFormat(QString::fromUtf8(c.format));
        picker.setCustomFormat(QStringLiteral(" "));
    }
    // Layout changes are posted, not applied at once. Delivering them here, for all widgets, lets
    // the size hint and the resize work on the current layout without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    picker.resize(picker.sizeHint());
    // Brings the date back in the blanked cases. The picker is not resized again, so the room
    // asked for while blank is what gets tested.
    picker.setCustomFormat(QString::fromUtf8(c.format));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto* text = picker.edit()->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const QString whole = QString::fromUtf8(c.whole);
    ASSERT_EQ(text->text().trimmed(), whole);
    // What the text can really use: the line edit's inside, less the margins set around its text.
    const QRect room = text->contentsRect().marginsRemoved(text->textMargins());
    EXPECT_GE(room.width(), text->fontMetrics().horizontalAdvance(whole))
        << c.format << (c.blankFirst ? ", blank first" : "") << ": the picker asks for " << picker.sizeHint().width()
        << " px";
}

// "MMMM yyyy" needs the Italian month name, and its 13 characters are wider than the date measured
// first.
INSTANTIATE_TEST_SUITE_P(Formats, PickerRoom,
                         testing::Values(RoomCase{"dd/MM/yyyy", false, false, "28/12/2026"},
                                         RoomCase{"dd/MM/yyyy", true, true, "28/12/2026"},
                                         RoomCase{"dd/MM/yyyy   HH:mm:ss", false, true, "28/12/2026   23:58:58"},
                                         RoomCase{"dd/MM/yyyy   HH:mm:ss", true, true, "28/12/2026   23:58:58"},
                                         RoomCase{"MMMM yyyy", false, false, "dicembre 2026"}));

TEST(DatePickerRules, NullNeedsTheBoxAndDatesMustFitTheRange)
{
    DatePicker picker;
    EXPECT_EQ(errorNumberOf([&] { picker.setValue(vb::Variant::null()); }), 380);

    picker.setMinDate(vb::DateSerial(2024, 1, 1));
    picker.setMaxDate(vb::DateSerial(2024, 12, 31));
    // One day before the minimum is refused, while the maximum itself, on the next line, is
    // accepted: the bounds belong to the range.
    EXPECT_EQ(errorNumberOf([&] { picker.setValue(vb::Variant(vb::DateSerial(2023, 12, 31))); }), 35775);
    EXPECT_EQ(errorNumberOf([&] { picker.setValue(vb::Variant(vb::DateSerial(2024, 12, 31))); }), 0);
    EXPECT_EQ(picker.minDate(), vb::DateSerial(2024, 1, 1));
    EXPECT_EQ(picker.maxDate(), vb::DateSerial(2024, 12, 31));
}

TEST(DatePickerCalendar, DropsDownInItalianFromMondayOnTheDateAndWithinTheRange)
{
    DatePicker picker;
    picker.setMinDate(vb::DateSerial(2024, 1, 1));
    picker.setValue(vb::Variant(vb::DateSerial(2024, 3, 5)));
    QCalendarWidget* calendar = picker.edit()->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Italian);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    // Only the minimum was set, so the calendar keeps the picker's widest upper limit.
    EXPECT_EQ(calendar->maximumDate(), QDate(9999, 12, 31));
}

TEST(MonthViewPick, DoubleClickOnADayRaisesDblClickWithTheDayChosen)
{
    MonthView calendar;
    // The added 0.5 is noon; the month view holds whole days, so the value read back has lost it.
    calendar.setValue(vb::Date(vb::DateSerial(2024, 2, 10).serial + 0.5));
    calendar.show();
    EXPECT_EQ(calendar.value(), vb::DateSerial(2024, 2, 10));

    QSignalSpy picked(&calendar, &MonthView::dblClick);
    auto* days = calendar.findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // The current cell is the day that was set, so the double click lands on the 10th wherever the
    // month's grid puts it.
    const QModelIndex current = days->currentIndex();
    QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(current).center());
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(calendar.value(), vb::DateSerial(2024, 2, 10));
}

TEST(UpDownSteps, StaysWithinItsBoundsAndWritesTheBuddy)
{
    QLineEdit packages;
    UpDown arrows;
    arrows.setMin(0);
    arrows.setMax(10);
    arrows.setBuddy(&packages);
    QSignalSpy changed(&arrows, &UpDown::change);

    // Two clicks more than the range allows: the first ten go from 0 to 10, the last two are
    // stopped at the bound and raise no change.
    for (int i = 0; i < 12; ++i)
        arrows.upButton()->click();
    EXPECT_EQ(arrows.value(), 10);
    EXPECT_EQ(packages.text(), QStringLiteral("10"));
    EXPECT_EQ(changed.count(), 10);

    // The arrows still hold 10 here. The step must start from the typed 3 and give 2, not 9.
    packages.setText(QStringLiteral("3"));
    arrows.downButton()->click();
    EXPECT_EQ(packages.text(), QStringLiteral("2")) << "a typed number is where the step starts";
    // From 2, two clicks reach 0 and the other three stay there. A click at a bound is ignored,
    // but a value set by code outside it raises 380.
    for (int i = 0; i < 5; ++i)
        arrows.downButton()->click();
    EXPECT_EQ(arrows.value(), 0);
    EXPECT_EQ(errorNumberOf([&] { arrows.setValue(11); }), 380);
}

TEST(UpDownSteps, WithoutSynchronisingTheBuddyIsLeftToTyping)
{
    QLineEdit weight;
    weight.setText(QStringLiteral("4,5"));
    UpDown arrows;
    // With false the arrows count on their own, from 0 to 1, and never write over "4,5".
    arrows.setBuddy(&weight, false);
    QSignalSpy clicked(&arrows, &UpDown::upClick);
    arrows.upButton()->click();
    EXPECT_EQ(weight.text(), QStringLiteral("4,5"));
    EXPECT_EQ(arrows.value(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

// The month view takes no typed date: digits typed on its days neither
// choose a day nor turn into another date (a day 31 in February).
TEST(MonthViewPick, TypedDigitsChooseNoOtherDay)
{
    struct Typed {
        const char* keys;
    };
    // A day February lacks, a whole impossible date, and a day that does exist: even the last must
    // not be chosen.
    for (const Typed t : {Typed{"31"}, Typed{"31022024"}, Typed{"5"}}) {
        MonthView calendar;
        calendar.setValue(vb::DateSerial(2024, 2, 10));
        calendar.show();
        QApplication::setActiveWindow(&calendar);
        auto* days = calendar.findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        days->setFocus();
        QTest::keyClicks(days, QString::fromLatin1(t.keys));
        // Return would confirm a typed date. It goes to whichever widget has the focus, since
        // typing could have moved it away from the days.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : days, Qt::Key_Return);
        EXPECT_EQ(calendar.value(), vb::DateSerial(2024, 2, 10)) << t.keys;
    }
}
