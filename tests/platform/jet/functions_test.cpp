/*
 * Runs expressions of the old dialect inside SQLite and compares the printed result with the value
 * written beside them. The table-driven part puts an expression behind SELECT, and JetDb
 * translates, runs and prints it. A second fixture swaps the runtime clock for a fixed one, so
 * that results for the current date and time can be written down. The last test prepares and steps
 * its statements itself, because it expects a runtime error to show up when the statement is
 * stepped, after it has been prepared without one.
 */
#include "jetdb.h"

#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

namespace {

struct FunctionCase {
    const char* name;
    const char* jet;        // an expression of the old dialect
    QString expected;       // its value as JetDb prints it
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.name; }

// The registered functions give what the runtime's own functions give; the
// expected values come from vb where the runtime has the function.
std::vector<FunctionCase> functionCases()
{
    return {
        {"FormatAmount", R"(FORMAT(1234.5, "#,##0.00"))", vb::Format(vb::Variant(1234.5), "#,##0.00")},
        {"FormatDateColumnValue", R"(FORMAT(#12/25/2011#, "dd/mm/yyyy"))", "25/12/2011"},
        {"MidLeftRight", R"(MID("abcdef", 2, 3) & MID("abcdef", 5) & LEFT("abc", 2) & RIGHT("abc", 2))",
         vb::Mid("abcdef", 2, 3) + vb::Mid("abcdef", 5) + "ab" + "bc"},
        {"InStrIgnoresCase", R"(INSTR("Città", "TÀ"))", QString::number(vb::InStr("Città", "TÀ", vb::CompareMethod::Text))},
        {"InStrWithStartAndBinaryCompare", R"(INSTR(2, "aXax", "x", 0))", "4"},
        {"UCaseLCaseLen", R"(UCASE("città") & LCASE("ÀB") & LEN("abc"))", vb::UCase("città") + vb::LCase("ÀB") + "3"},
        {"TrimFamily", R"("[" & TRIM("  a  ") & LTRIM("  b ") & RTRIM(" c  ") & "]")", "[ab  c]"},
        {"RoundHalfToEven", "ROUND(2.5) & ';' & ROUND(3.5) & ';' & ROUND(2.345, 2)",
         QString("2;4;") + vb::CStr(vb::Variant(vb::Round(2.345, 2)))},
        {"IntFixSgnAbs", "INT(-2.5) & FIX(-2.5) & SGN(-3) & ABS(-2)", "-3-2-12"},
        {"ConversionsRoundLikeTheRuntime", "CLNG(2.5) & ';' & CLNG(3.5) & ';' & CINT(-1.5)", "2;4;-2"},
        {"CDblOfItalianText", R"(CDBL("1.234,5"))", "1234.5"},
        {"CCurKeepsFourDecimals", "CCUR(1.23456)", "1.2346"},
        {"CBoolIsMinusOne", "CBOOL(5)", "-1"},
        {"ValReadsTheLeadingNumber", R"(VAL("12.5abc"))", "12.5"},
        {"DateSerialCarriesOver", "DATESERIAL(2011, 13, 1)", "2012-01-01"},
        {"DateAddMonth", R"(DATEADD("m", 1, #1/31/2011#))", "2011-02-28"},
        {"DateDiffDays", R"(DATEDIFF("d", #1/1/2011#, #3/1/2011#))", "59"},
        {"DatePartQuarter", R"(DATEPART("q", #8/15/2011#))", "3"},
        {"WeekdayFromSunday", "WEEKDAY(#3/7/2011#)", "2"},
        {"YearMonthDay", "YEAR(#3/7/2011#) & MONTH(#3/7/2011#) & DAY(#3/7/2011#)", "201137"},
        {"HourMinuteSecond", "HOUR(#3/7/2011 10:20:30#) & MINUTE(#3/7/2011 10:20:30#) & SECOND(#3/7/2011 10:20:30#)",
         "102030"},
        {"DateValueOfItalianText", R"(DATEVALUE("25/12/2011 10:30"))", "2011-12-25"},
        {"CDateKeepsTheTime", R"(CDATE("25/12/2011 10:30"))", "2011-12-25 10:30:00"},
        {"IifEvaluatesOnlyTheChosenBranch", R"(IIF(1 > 2, 1 \ 0, "b"))", "b"},
        {"NzOfNull", "NZ(Null, 5)", "5"},
        {"NullGivesNull", R"(YEAR(Null) & UCASE(Null) & MID(Null, 1))", "NULL"},
        {"PowerOperator", "2 ^ 10", "1024"},
    };
}

class JetFunctions : public ::testing::TestWithParam<FunctionCase> {
protected:
    // gtest builds a new fixture for each parameter, so no case sees data left by another.
    JetDb db;
};

TEST_P(JetFunctions, AgreeWithTheRuntime)
{
    const FunctionCase& c = GetParam();
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ") + QString::fromUtf8(c.jet)).toStdString(), c.expected.toStdString())
        << c.jet;
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, which
// limits what FunctionCase::name may hold.
INSTANTIATE_TEST_SUITE_P(Registered, JetFunctions, ::testing::ValuesIn(functionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class JetClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::setClock([] { return QDateTime(QDate(2012, 5, 6), QTime(10, 20, 30)); });
    }
    // The clock is set through a free function and outlives the fixture, so an empty function is
    // passed here to keep 6 May 2012 from staying in force for later tests.
    void TearDown() override { vb::setClock({}); }
    JetDb db;
};

TEST_F(JetClock, NowAndDateReadTheRuntimeClock)
{
    // Both words must also work without parentheses, where they could be taken for column names.
    EXPECT_EQ(db.rows("SELECT NOW(), DATE(), Now, Date").toStdString(),
              "2012-05-06 10:20:30|2012-05-06|2012-05-06 10:20:30|2012-05-06");
}

TEST_F(JetClock, DueDatesBeforeTodayComparedAsDates)
{
    // With the clock at 2012-05-06 all three payments are past due, but only payment 2, of invoice
    // 1, has PAGATO = 0, so only invoice 1 is returned.
    EXPECT_EQ(db.rows("SELECT F.FATT_ID FROM FATTURE F WHERE EXISTS(SELECT * FROM PAGAMENTI "
                      "WHERE DateValue(DATA_SCAD) < DateValue(Now) AND NOT PAGATO AND MOV_CASSA=\"E\" "
                      "AND FATT_ID=F.FATT_ID)")
                  .toStdString(),
              "1");
}

// The message a statement fails with, or "" when it runs.
QString failureOf(JetDb& db, const char* jetSql)
{
    const QByteArray sql = jet::translate(db.handle(), jetSql).sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // Finalizing a statement whose step failed reports that same error again, so the connection's
    // message can still be read here. A step that yields a row gives a null string, which compares
    // equal to the empty one.
    return rc == SQLITE_ERROR ? QString::fromUtf8(sqlite3_errmsg(db.handle())) : QString();
}

TEST(JetFunctionErrors, ARuntimeErrorFailsTheStatement)
{
    struct Case {
        const char* jet;
        long error;   // 0: runs
    };
    // Operands are rounded to whole numbers first, so Mod 0.4 divides by zero. The 64-bit range
    // ends near 9.22E18: -9.2E18 still fits and -1E19 does not.
    const Case cases[] = {
        {"SELECT 1 \\ 0", vb::ErrNo::DivisionByZero},
        {"SELECT 1 Mod 0.4", vb::ErrNo::DivisionByZero},
        {"SELECT 1E300 \\ 7", vb::ErrNo::Overflow},
        {"SELECT -1E19 \\ 1", vb::ErrNo::Overflow},
        {"SELECT 9223372036854775807 \\ 1", vb::ErrNo::Overflow},   // 2^63 once a double
        {"SELECT 1E20 Mod 3E19", vb::ErrNo::Overflow},
        {"SELECT 7.6 \\ 999999999992", 0},
        {"SELECT 1E300 Mod 7", 0},
        {"SELECT -9.2E18 \\ 1", 0},
    };
    JetDb db;
    for (const Case& c : cases)
        EXPECT_EQ(failureOf(db, c.jet), c.error ? vb::errorText(c.error) : QString()) << c.jet;
}

} // namespace
