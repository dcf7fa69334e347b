/*
 * Gives a SQLite connection the collation, the LIKE and the JET_ functions that translated
 * statements call. A constant table pairs each scalar name with a C++ function over variants, and
 * one callback serves all of its rows: it converts the arguments, applies the Null rule, runs the
 * function and hands the result back. Such a function reports bad input by throwing vb::Error,
 * which the callback turns into a failure of the SQL statement. The two aggregates bypass the
 * table and keep their value in memory that SQLite holds for each group. registerFunctions has to
 * run on a connection before a statement that uses these names is prepared there.
 */
#include "platform/jet/functions.h"

#include "platform/jet/dialect.h"
#include "platform/jet/textcompare.h"
#include "platform/jet/values.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

#include <sqlite3.h>

#include <QList>
#include <cmath>

namespace jet {

namespace {

using Args = QList<vb::Variant>;
using Function = vb::Variant (*)(const Args&);

// One row of the table below. SQLite is given the address of the row itself, so rows must stay in
// place for as long as a connection can call them.
struct Definition {
    const char* name;
    // Each count from minArgs to maxArgs is registered on its own; SQLite refuses other counts
    // when it prepares the statement.
    int minArgs;
    int maxArgs;
    bool nullGivesNull;   // a Null argument makes the result Null, as in the old engine
    // True lets SQLite compute a call with constant arguments once and reuse the result, so it
    // must stay false for a function whose result changes between calls, such as the clock.
    bool deterministic;
    Function function;
};

// For an argument list whose length is within the registered range but does not fit the kinds of
// its arguments.
[[noreturn]] void wrongArguments()
{
    throw vb::Error(vb::ErrNo::InvalidProcedureCall, vb::errorText(vb::ErrNo::InvalidProcedureCall));
}

// ---- argument helpers

QString text(const vb::Variant& v) { return vb::CStr(v); }
int whole(const vb::Variant& v) { return vb::CLng(v); }
vb::Date date(const vb::Variant& v) { return vb::CDate(v); }

// index is where the optional first day of the week stands in the call; when the call is shorter,
// weeks start on Sunday.
vb::DayOfWeek firstDay(const Args& a, int index)
{
    return a.size() > index ? static_cast<vb::DayOfWeek>(whole(a[index])) : vb::DayOfWeek::Sunday;
}

// A number keeps its own kind; a text is read as an Italian number.
vb::Variant number(const vb::Variant& v)
{
    // Tested before the numeric kinds so that True counts as -1: Sgn of True is -1 and Abs of True
    // is 1.
    if (v.type() == vb::VarType::Boolean)
        return vb::Variant(v.boolValue() ? -1 : 0);
    if (v.isNumericType())
        return v;
    return vb::Variant(vb::CDbl(v));
}

// Operands of \ and Mod are rounded to whole numbers first, as the old runtime did.
double roundedOperand(const vb::Variant& v)
{
    return std::nearbyint(vb::CDbl(v));   // the default rounding mode is half-to-even
}

// ---- the functions

vb::Variant fnCStr(const Args& a) { return vb::Variant(text(a[0])); }
vb::Variant fnCLng(const Args& a) { return vb::Variant(vb::CLng(a[0])); }
vb::Variant fnCInt(const Args& a) { return vb::Variant::integer(vb::CInt(a[0])); }
vb::Variant fnCDbl(const Args& a) { return vb::Variant(vb::CDbl(a[0])); }
// The trip through float drops the digits a Single cannot hold: 0.1 comes back as about
// 0.100000001.
vb::Variant fnCSng(const Args& a) { return vb::Variant(double(float(vb::CDbl(a[0])))); }
vb::Variant fnCCur(const Args& a) { return vb::Variant(vb::CCur(a[0])); }
vb::Variant fnCDate(const Args& a) { return vb::Variant(vb::CDate(a[0])); }
vb::Variant fnCBool(const Args& a) { return vb::Variant(vb::CBool(a[0])); }

vb::Variant fnVal(const Args& a)
{
    // A number is returned directly, without a detour through its text form.
    if (a[0].isNumericType())
        return vb::Variant(a[0].toDouble());
    return vb::Variant(vb::Val(text(a[0])));
}

vb::Variant fnFormat(const Args& a)
{
    // The table lets Null through to this function, so a Null first argument is left to
    // vb::Format, and a Null pattern counts as a missing one.
    return vb::Variant(vb::Format(a[0], a.size() > 1 && !a[1].isNull() ? text(a[1]) : QString()));
}

vb::Variant fnDateValue(const Args& a) { return vb::Variant(vb::DateValue(date(a[0]))); }
vb::Variant fnTimeValue(const Args& a) { return vb::Variant(vb::TimeValue(date(a[0]))); }
vb::Variant fnDateSerial(const Args& a) { return vb::Variant(vb::DateSerial(whole(a[0]), whole(a[1]), whole(a[2]))); }
vb::Variant fnDateAdd(const Args& a) { return vb::Variant(vb::DateAdd(text(a[0]), vb::CDbl(a[1]), date(a[2]))); }

vb::Variant fnDateDiff(const Args& a)
{
    return vb::Variant(static_cast<long long>(vb::DateDiff(text(a[0]), date(a[1]), date(a[2]), firstDay(a, 3))));
}

vb::Variant fnDatePart(const Args& a) { return vb::Variant(vb::DatePart(text(a[0]), date(a[1]), firstDay(a, 2))); }
vb::Variant fnYear(const Args& a) { return vb::Variant(vb::Year(date(a[0]))); }
vb::Variant fnMonth(const Args& a) { return vb::Variant(vb::Month(date(a[0]))); }
vb::Variant fnDay(const Args& a) { return vb::Variant(vb::Day(date(a[0]))); }
vb::Variant fnHour(const Args& a) { return vb::Variant(vb::Hour(date(a[0]))); }
vb::Variant fnMinute(const Args& a) { return vb::Variant(vb::Minute(date(a[0]))); }
vb::Variant fnSecond(const Args& a) { return vb::Variant(vb::Second(date(a[0]))); }
vb::Variant fnWeekday(const Args& a) { return vb::Variant(vb::Weekday(date(a[0]), firstDay(a, 1))); }
vb::Variant fnNow(const Args&) { return vb::Variant(vb::Now()); }
vb::Variant fnDate(const Args&) { return vb::Variant(vb::Today()); }
vb::Variant fnTime(const Args&) { return vb::Variant(vb::TimeValue(vb::Now())); }

vb::Variant fnUCase(const Args& a) { return vb::Variant(vb::UCase(text(a[0]))); }
vb::Variant fnLCase(const Args& a) { return vb::Variant(vb::LCase(text(a[0]))); }

vb::Variant fnMid(const Args& a)
{
    return vb::Variant(a.size() > 2 ? vb::Mid(text(a[0]), whole(a[1]), whole(a[2])) : vb::Mid(text(a[0]), whole(a[1])));
}

vb::Variant fnLeft(const Args& a) { return vb::Variant(vb::Left(text(a[0]), whole(a[1]))); }
vb::Variant fnRight(const Args& a) { return vb::Variant(vb::Right(text(a[0]), whole(a[1]))); }
vb::Variant fnLen(const Args& a) { return vb::Variant(vb::Len(text(a[0]))); }
vb::Variant fnTrim(const Args& a) { return vb::Variant(vb::Trim(text(a[0]))); }
vb::Variant fnLTrim(const Args& a) { return vb::Variant(vb::LTrim(text(a[0]))); }
vb::Variant fnRTrim(const Args& a) { return vb::Variant(vb::RTrim(text(a[0]))); }
vb::Variant fnSpace(const Args& a) { return vb::Variant(vb::Space(whole(a[0]))); }

// InStr([start,] text, what[, compare]); a query compares without regard to
// case unless told otherwise, as the old engine's text order did.
vb::Variant fnInStr(const Args& a)
{
    // Three arguments can mean two things, and the kind of the first decides. (2, 'abcb', 'B') has
    // a start, so the texts are at 1 and 2 and the result is 4; ('abc', 'B', 0) has none, so the
    // texts are at 0 and 1 and the 0 is the compare argument.
    const bool hasStart = a.size() >= 3 && a[0].isNumericType();
    const int start = hasStart ? whole(a[0]) : 1;
    const int first = hasStart ? 1 : 0;
    if (a.size() < first + 2)
        wrongArguments();
    // Only an explicit 0 asks for an exact comparison; a missing argument or another number
    // compares as text.
    const auto method = a.size() > first + 2 && whole(a[first + 2]) == 0 ? vb::CompareMethod::Binary
                                                                          : vb::CompareMethod::Text;
    return vb::Variant(vb::InStr(start, text(a[first]), text(a[first + 1]), method));
}

// The result keeps the kind of the argument: Currency stays Currency, Double stays Double, and the
// remaining kinds become whole numbers.
vb::Variant fnAbs(const Args& a)
{
    const vb::Variant n = number(a[0]);
    if (n.type() == vb::VarType::Currency)
        return n.currencyValue() < vb::Currency() ? vb::Variant(-n.currencyValue()) : n;
    if (n.type() == vb::VarType::Double)
        return vb::Variant(std::fabs(n.doubleValue()));
    // llabs works on 64 bits, so -2147483648 gives 2147483648, which a 32-bit int could not hold.
    return vb::Variant(static_cast<long long>(std::llabs(n.longValue())));
}

// Int goes down and Fix goes towards zero: for -2.5 the first gives -3 and the second -2.
vb::Variant fnInt(const Args& a) { return vb::Variant(std::floor(vb::CDbl(number(a[0])))); }
vb::Variant fnFix(const Args& a) { return vb::Variant(std::trunc(vb::CDbl(number(a[0])))); }

vb::Variant fnRound(const Args& a)
{
    return vb::Variant(vb::Round(vb::CDbl(number(a[0])), a.size() > 1 ? whole(a[1]) : 0));
}

vb::Variant fnSgn(const Args& a)
{
    const double d = vb::CDbl(number(a[0]));
    return vb::Variant(d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// The whole result of \ and Mod; one that no 64-bit integer holds overflows.
vb::Variant wholeResult(double result)
{
    // 2^63 is exactly representable; anything at or past it does not fit (NaN neither).
    if (!(result >= -9223372036854775808.0 && result < 9223372036854775808.0))
        vb::raise(vb::ErrNo::Overflow);
    // The range check has to come first, because converting a double that does not fit into an
    // integer is undefined in C++.
    return vb::Variant(static_cast<long long>(result));
}

vb::Variant fnIntegerDivision(const Args& a)
{
    const double divisor = roundedOperand(a[1]);
    if (divisor == 0)
        vb::raise(vb::ErrNo::DivisionByZero);
    return wholeResult(std::trunc(roundedOperand(a[0]) / divisor));
}

vb::Variant fnMod(const Args& a)
{
    const double divisor = roundedOperand(a[1]);
    if (divisor == 0)
        vb::raise(vb::ErrNo::DivisionByZero);
    // fmod gives the remainder the sign of the left operand: -7 Mod 3 is -1.
    return wholeResult(std::fmod(roundedOperand(a[0]), divisor));
}

vb::Variant fnPow(const Args& a) { return vb::Variant(std::pow(vb::CDbl(a[0]), vb::CDbl(a[1]))); }

// a & b: Null counts as "", and only two Nulls give Null.
vb::Variant fnConcat(const Args& a) { return vb::concat(a[0], a[1]); }

// The conversions the old engine made when a value was stored in a column.
vb::Variant fnToNumber(const Args& a) { return number(a[0]); }
vb::Variant fnToBool(const Args& a) { return vb::Variant(vb::CBool(a[0])); }
vb::Variant fnToDate(const Args& a) { return vb::Variant(vb::CDate(a[0])); }

// The columns after the name are minArgs, maxArgs, nullGivesNull and deterministic. JET_FORMAT and
// JET_CONCAT see Null arguments because they have their own rule for them. A new function needs
// only a row here.
constexpr Definition definitions[] = {
    {"JET_CSTR", 1, 1, true, true, fnCStr},
    {"JET_CLNG", 1, 1, true, true, fnCLng},
    {"JET_CINT", 1, 1, true, true, fnCInt},
    {"JET_CDBL", 1, 1, true, true, fnCDbl},
    {"JET_CSNG", 1, 1, true, true, fnCSng},
    {"JET_CCUR", 1, 1, true, true, fnCCur},
    {"JET_CDATE", 1, 1, true, true, fnCDate},
    {"JET_CVDATE", 1, 1, true, true, fnCDate},
    {"JET_CBOOL", 1, 1, true, true, fnCBool},
    {"JET_VAL", 1, 1, true, true, fnVal},
    {"JET_FORMAT", 1, 2, false, true, fnFormat},
    {"JET_DATEVALUE", 1, 1, true, true, fnDateValue},
    {"JET_TIMEVALUE", 1, 1, true, true, fnTimeValue},
    {"JET_DATESERIAL", 3, 3, true, true, fnDateSerial},
    {"JET_DATEADD", 3, 3, true, true, fnDateAdd},
    {"JET_DATEDIFF", 3, 4, true, true, fnDateDiff},
    {"JET_DATEPART", 2, 3, true, true, fnDatePart},
    {"JET_YEAR", 1, 1, true, true, fnYear},
    {"JET_MONTH", 1, 1, true, true, fnMonth},
    {"JET_DAY", 1, 1, true, true, fnDay},
    {"JET_HOUR", 1, 1, true, true, fnHour},
    {"JET_MINUTE", 1, 1, true, true, fnMinute},
    {"JET_SECOND", 1, 1, true, true, fnSecond},
    {"JET_WEEKDAY", 1, 2, true, true, fnWeekday},
    {"JET_NOW", 0, 0, false, false, fnNow},
    {"JET_DATE", 0, 0, false, false, fnDate},
    {"JET_TIME", 0, 0, false, false, fnTime},
    {"JET_UCASE", 1, 1, true, true, fnUCase},
    {"JET_LCASE", 1, 1, true, true, fnLCase},
    {"JET_MID", 2, 3, true, true, fnMid},
    {"JET_LEFT", 2, 2, true, true, fnLeft},
    {"JET_RIGHT", 2, 2, true, true, fnRight},
    {"JET_LEN", 1, 1, true, true, fnLen},
    {"JET_TRIM", 1, 1, true, true, fnTrim},
    {"JET_LTRIM", 1, 1, true, true, fnLTrim},
    {"JET_RTRIM", 1, 1, true, true, fnRTrim},
    {"JET_SPACE", 1, 1, true, true, fnSpace},
    {"JET_INSTR", 2, 4, true, true, fnInStr},
    {"JET_ABS", 1, 1, true, true, fnAbs},
    {"JET_INT", 1, 1, true, true, fnInt},
    {"JET_FIX", 1, 1, true, true, fnFix},
    {"JET_ROUND", 1, 2, true, true, fnRound},
    {"JET_SGN", 1, 1, true, true, fnSgn},
    {"JET_IDIV", 2, 2, true, true, fnIntegerDivision},
    {"JET_MOD", 2, 2, true, true, fnMod},
    {"JET_POW", 2, 2, true, true, fnPow},
    {"JET_CONCAT", 2, 2, false, true, fnConcat},
    {"JET_TONUMBER", 1, 1, true, true, fnToNumber},
    {"JET_TOBOOL", 1, 1, true, true, fnToBool},
    {"JET_TODATE", 1, 1, true, true, fnToDate},
};

// The row registered with the name arrives as user data and tells which function to run.
void callScalar(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto* def = static_cast<const Definition*>(sqlite3_user_data(context));
    Args args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        args.append(variantFromSqlite(argv[i]));
        // The first Null ends the call, so the function need not test for it: JET_LEFT(NULL, 2) is
        // Null without fnLeft running.
        if (def->nullGivesNull && args.last().isNull()) {
            sqlite3_result_null(context);
            return;
        }
    }
    // SQLite is C code, and an exception must not travel through its frames; the error has to
    // become a result here.
    try {
        resultFromVariant(context, def->function(args));
    } catch (const vb::Error& error) {
        // SQLite copies the message, so this buffer may go away when the callback returns.
        const QByteArray message = error.description.toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    }
}

// The lengths are in bytes and the texts need not end in a zero byte. Indexes on columns with this
// collation are stored in its order, so a change to the order makes existing ones wrong until they
// are rebuilt.
int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    return compareUtf8(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// The text must be asked for before its length: the first call may convert the value to UTF-8, and
// the second then counts the bytes of that form.
QString valueText(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// SQLite calls like(pattern, text [, escape]) for "text LIKE pattern".
void like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A Null operand makes the result Null rather than 0, so NOT LIKE on a Null field does not
    // select the row either.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const QString escape = argc > 2 ? valueText(argv[2]) : QString();
    // likeMatch takes the text first, the reverse of SQLite's order. Just the first character of
    // the escape text counts, and a null QChar stands for no escape.
    sqlite3_result_int(context,
                       likeMatch(valueText(argv[1]), valueText(argv[0]), escape.isEmpty() ? QChar() : escape[0]) ? 1 : 0);
}

// First and Last: the value of the first or last row of the group.
struct Picked {
    // A copy owned by the group; pickStep replaces it and pickFinal frees it.
    sqlite3_value* value;
    // Tells a group that has picked a row from a new one; SQLite hands out the memory zeroed, so
    // it starts as false.
    bool set;
};

// Null values are picked like others: the result is that of the first or last row SQLite steps
// through, not the first or last filled one.
template <bool last>
void pickStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* picked = static_cast<Picked*>(sqlite3_aggregate_context(context, sizeof(Picked)));
    // The pointer is null when SQLite has no memory for the group.
    if (!picked || (picked->set && !last))
        return;
    // On the first row the pointer is still null, and freeing null does nothing.
    sqlite3_value_free(picked->value);
    // SQLite's argument is valid only during this call, so it has to be duplicated to outlive the
    // row.
    picked->value = sqlite3_value_dup(argv[0]);
    picked->set = true;
}

// Size 0 asks for the existing memory without allocating: a group with no rows gets a null pointer
// and the result Null.
void pickFinal(sqlite3_context* context)
{
    auto* picked = static_cast<Picked*>(sqlite3_aggregate_context(context, 0));
    if (picked && picked->set) {
        // sqlite3_result_value makes its own copy, so the picked one can be freed right after.
        sqlite3_result_value(context, picked->value);
        sqlite3_value_free(picked->value);
    } else {
        sqlite3_result_null(context);
    }
}

} // namespace

// Replacing the function named like, with two arguments and with three for ESCAPE, changes what
// the LIKE operator itself does on this connection.
void registerFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, CollationName, SQLITE_UTF8, nullptr, collate, nullptr);
    for (int args : {2, 3})
        sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, like,
                                   nullptr, nullptr, nullptr);
    // JET_INSTR, for example, is registered three times, for 2, 3 and 4 arguments, with the same
    // row as user data. The const_cast only suits the C signature; callScalar reads the row as
    // const.
    for (const Definition& def : definitions) {
        const int flags = SQLITE_UTF8 | (def.deterministic ? SQLITE_DETERMINISTIC : 0);
        for (int n = def.minArgs; n <= def.maxArgs; ++n)
            sqlite3_create_function_v2(db, def.name, n, flags, const_cast<Definition*>(&def), callScalar,
                                       nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "JET_FIRST", 1, SQLITE_UTF8, nullptr, nullptr, pickStep<false>, pickFinal, nullptr);
    sqlite3_create_function_v2(db, "JET_LAST", 1, SQLITE_UTF8, nullptr, nullptr, pickStep<true>, pickFinal, nullptr);
}

} // namespace jet
