// The one kind of number box: its text read the Italian way and held to its
// rule (whole or decimal, range, decimals, blank or not), refused with a
// message naming the box and kept as typed; the rules of the stored
// settings that are numbers, read back as they were saved.

#include "core/numberboxes.h"
#include "core/settingrules.h"
#include "platform/vb/date.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using core::NumberRule;

// The clock on 1 January 2024 for the life of the object: the schedule's
// period reaches the last day a date can have, 31/12/9999, 2.913.174 days
// from that day, both included.
struct On1January2024 {
    On1January2024() { vb::setClock([] { return QDateTime(QDate(2024, 1, 1), QTime(10, 0)); }); }
    ~On1January2024() { vb::setClock({}); }
};

// What a text gives under a rule: a figure, blank, or the message.
QString outcome(const NumberRule& rule, const QString& text)
{
    const core::NumberReading reading = core::readNumber(rule, text);
    if (reading.refused())
        return reading.refusal;
    if (reading.blank)
        return QStringLiteral("blank");
    return QString::number(*reading.value, 'f', 4);
}

TEST(NumberBoxes, EachRuleReadsTheTableOfInputs)
{
    const NumberRule code = NumberRule::code(QStringLiteral("Pagamento"));
    const NumberRule percent = NumberRule::percent(QStringLiteral("Sconto personale"));
    const On1January2024 today;
    const NumberRule days = core::schedulePeriodRule();
    const QString codeWhole = QStringLiteral("Il valore di \"Pagamento\" deve essere un numero intero.");
    const QString codeNaN = QStringLiteral("Il valore di \"Pagamento\" non è un numero valido.");
    const QString codeRange = QStringLiteral("Il valore di \"Pagamento\" deve essere compreso tra 0 e 2.147.483.647.");
    const QString pctNaN = QStringLiteral("Il valore di \"Sconto personale\" non è un numero valido.");
    const QString pctRange = QStringLiteral("Il valore di \"Sconto personale\" deve essere compreso tra 0 e 100.");
    const QString pctCents = QStringLiteral("Il valore di \"Sconto personale\" può avere al massimo 2 decimali.");
    const QString daysName = QStringLiteral("\"Periodo di default dello scadenzario\"");
    const QString daysWhole = QStringLiteral("Il valore di ") + daysName + QStringLiteral(" deve essere un numero intero.");
    const QString daysNaN = QStringLiteral("Il valore di ") + daysName + QStringLiteral(" non è un numero valido.");
    const QString daysRange = QStringLiteral("Il valore di ") + daysName + QStringLiteral(" deve essere compreso tra 1 e 2.913.174.");
    struct Case {
        const char* typed;
        QString asCode, asPercent, asDays;
    } cases[] = {
        {"1.000", "1000.0000", pctRange, "1000.0000"},
        {"2.913.174", "2913174.0000", pctRange, "2913174.0000"},
        {"2913175", "2913175.0000", pctRange, daysRange},
        {"1.234,56", codeWhole, pctRange, daysWhole},
        {"1,5", codeWhole, "1.5000", daysWhole},
        {"1.5", codeWhole, "1.5000", daysWhole},   // the keypad's decimal point
        {"12,345", codeWhole, pctCents, daysWhole},
        {"-3", codeRange, pctRange, daysRange},
        {"1e5", codeNaN, pctNaN, daysNaN},
        {"99999999999999", codeRange, pctRange, daysRange},
        {"", "blank", "blank", QStringLiteral("Inserire un valore in ") + daysName + QLatin1Char('.')},
        {"   ", "blank", "blank", QStringLiteral("Inserire un valore in ") + daysName + QLatin1Char('.')},
        {"abc", codeNaN, pctNaN, daysNaN},
        {" 12 ", "12.0000", "12.0000", "12.0000"},
        {"1 000", codeNaN, pctNaN, daysNaN},
        {"0", "0.0000", "0.0000", daysRange},
        {"100,00", "100.0000", "100.0000", "100.0000"},   // trailing zeros are no decimals
        {"100,01", codeWhole, pctRange, daysWhole},
        {"-0", "0.0000", "0.0000", daysRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(outcome(code, typed), c.asCode);
        EXPECT_EQ(outcome(percent, typed), c.asPercent);
        EXPECT_EQ(outcome(days, typed), c.asDays);
    }
}

// A money box reads every cent of an amount past the fifteen digits a
// double holds, says its refusals in the window's words where it has them
// and the rule's otherwise; a free-text box reads no number and refuses
// nothing.
TEST(NumberBoxes, MoneyIsReadToTheCentInItsOwnWords)
{
    core::NumberWords words;
    words.notANumber = QStringLiteral("Inserire un prezzo corretto.");
    const NumberRule price = NumberRule::money(QStringLiteral("Prezzo")).saying(words);
    const QString cents =
        QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.");
    const struct {
        const char* typed;
        std::optional<std::int64_t> exactRaw;   // in ten-thousandths
        QString refusal;
    } cases[] = {
        {"99.999.999.999.999,99", 999999999999999900LL, {}},
        {"-12.345.678.901.234,56", -123456789012345600LL, {}},
        {"0,05", 500, {}},
        {"1,005", std::nullopt, cents},
        {"abc", std::nullopt, QStringLiteral("Inserire un prezzo corretto.")},
        {"900.000.000.000.000,01", std::nullopt,
         QStringLiteral("Il valore di \"Prezzo\" deve essere compreso tra -900.000.000.000.000 e 900.000.000.000.000.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const core::NumberReading reading = core::readNumber(price, QString::fromUtf8(c.typed));
        EXPECT_EQ(reading.refusal.toStdString(), c.refusal.toStdString());
        ASSERT_EQ(reading.exact.has_value(), c.exactRaw.has_value());
        if (c.exactRaw) {
            EXPECT_EQ(reading.exact->raw(), *c.exactRaw);
        }
    }

    const NumberRule supplierNumber = NumberRule::anyText(QStringLiteral("Numero documento"));
    for (const char* typed : {"1.000", "abc", "A/12-bis"}) {
        const core::NumberReading reading = core::readNumber(supplierNumber, QString::fromUtf8(typed));
        EXPECT_FALSE(reading.refused()) << typed;
        EXPECT_FALSE(reading.value) << typed;
    }
}

// A box that shows a unit after its number ("21%") reads the number with
// or without it; the unit alone, or anywhere else, is no number.
TEST(NumberBoxes, AUnitShownAfterTheNumberIsNoPartOfIt)
{
    const NumberRule rate = NumberRule::percent(QStringLiteral("Aliquota")).showing(QStringLiteral("%"));
    const QString notANumber = QStringLiteral("Il valore di \"Aliquota\" non è un numero valido.");
    const QString range = QStringLiteral("Il valore di \"Aliquota\" deve essere compreso tra 0 e 100.");
    const QString decimals = QStringLiteral("Il valore di \"Aliquota\" può avere al massimo 2 decimali.");
    const struct {
        const char* typed;
        QString outcome;
    } cases[] = {
        {"21%", "21.0000"},
        {"21", "21.0000"},
        {" 4,5% \r\n", "4.5000"},
        {"1.000%", range},
        {"-3%", range},
        {"12,345%", decimals},
        {"%", notANumber},
        {"21%%", notANumber},
        {"2%1", notANumber},
        {"%21", notANumber},
        {"", "blank"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(rate, QString::fromUtf8(c.typed)), c.outcome) << c.typed;
    // Without a unit, the sign is no number.
    EXPECT_EQ(outcome(NumberRule::percent(QStringLiteral("Aliquota")), QStringLiteral("21%")), notANumber);
}

// The box takes a paste as one line, filters the keys as every number box
// does, and refuses a text with the message naming it, keeping the text.
TEST(NumberBoxes, TheBoxKeepsWhatIsTypedAndRefusesItByName)
{
    QWidget window;
    core::NumberBox* box = core::numberBox(&window, QStringLiteral("txtSconto"),
                                           NumberRule::percent(QStringLiteral("Sconto personale")), 0, 0, 1000);
    EXPECT_EQ(box->objectName(), QStringLiteral("txtSconto"));
    EXPECT_EQ(core::asNumberBox(box), box);
    EXPECT_EQ(box->rule(), NumberRule::percent(QStringLiteral("Sconto personale")));

    QTest::keyClicks(box, QStringLiteral("1a2,x5%"));
    EXPECT_EQ(box->text(), QStringLiteral("12,5"));
    EXPECT_EQ(box->value(), 12.5);

    // A two-line paste is one line: its blanks around the figure are no part of it.
    box->setText(QStringLiteral(" 1.5\r\n"));
    EXPECT_EQ(box->value(), 1.5);
    box->setText(QStringLiteral("1\n5"));
    EXPECT_EQ(box->text(), QStringLiteral("1 5"));
    EXPECT_FALSE(box->value());
    EXPECT_TRUE(box->reading().refused());
}

TEST(SettingRules, StoredSchedulePeriodsReadAsSaved)
{
    const On1January2024 today;
    using Kind = core::SchedulePeriod::Kind;
    struct Case {
        const char* stored;
        std::optional<Kind> kind;   // none: unreadable
        long days;
    } cases[] = {
        {"m", Kind::Month, 0},
        {"s", Kind::Week, 0},
        {"30", Kind::Days, 30},
        {"1", Kind::Days, 1},
        {"366", Kind::Days, 366},
        {"367", Kind::Days, 367},
        {"2913174", Kind::Days, 2913174},
        {"2913175", std::nullopt, 0},
        {"0", std::nullopt, 0},
        {"-3", std::nullopt, 0},
        {"1,5", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"99999999999999", std::nullopt, 0},
        {"M", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<core::SchedulePeriod> period = core::readSchedulePeriod(QString::fromUtf8(c.stored));
        ASSERT_EQ(period.has_value(), c.kind.has_value());
        if (period) {
            EXPECT_EQ(period->kind, *c.kind);
            EXPECT_EQ(period->days, c.days);
        }
    }
    // A period typed the Italian way is stored as the start reads it back.
    EXPECT_EQ(core::storedSchedulePeriod(QStringLiteral(" 030 ")), QStringLiteral("30"));
    EXPECT_EQ(core::storedSchedulePeriod(QStringLiteral("1,5")), std::nullopt);
    EXPECT_EQ(core::storedSchedulePeriod(QString()), std::nullopt);

    EXPECT_EQ(core::readKeptCopies(QStringLiteral("10")), 10);
    for (const char* unreadable : {"0", "-1", "", "abc", "1,5", "99999999999999"})
        EXPECT_EQ(core::readKeptCopies(QString::fromUtf8(unreadable)), std::nullopt) << unreadable;
}

} // namespace
