// The SQL literal builders and the text helpers around them.

#include "core/sqlliterals.h"
#include "platform/ui/scriptedui.h"

#include <gtest/gtest.h>

using namespace ModGenerale;

namespace {

// Checks the text functions with tables of input and expected output, from SQL literals to
// replacing, counting and recognising amounts. Several functions change the caller's QString and
// also return it, so their loops compare both results. No database is needed. EstraiStringa can
// show a box, so its tests create a scripted ui before calling it.
struct TextCase {
    const char* input;
    const char* expected;
};

// The literal is delimited by double quotes, so only these are doubled and an apostrophe stays as
// it is. A text of one quote becomes four: the outer pair and the doubled one inside.
TEST(InQuotes, QuotesTheTextAndDoublesInnerQuotes)
{
    const TextCase cases[] = {
        {"", "\"\""},
        {"Rossi", "\"Rossi\""},
        {"L'Aquila", "\"L'Aquila\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InQuotes(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

// The month comes first, as Access expects between # signs whatever the local date format: 7 March
// 2011 gives #3/7/2011#.
TEST(DateToSqlString, MonthDayYearWithoutLeadingZerosAndWithoutTime)
{
    EXPECT_EQ(DateToSqlString(vb::DateSerial(2011, 3, 7)), QStringLiteral("#3/7/2011#"));
    EXPECT_EQ(DateToSqlString(vb::DateSerial(2011, 12, 25)), QStringLiteral("#12/25/2011#"));
    EXPECT_EQ(DateToSqlString(vb::DateSerial(2012, 1, 1)), QStringLiteral("#1/1/2012#"));
    // A serial counts days and its fraction is the time, so 0.75 is 18:00. The time is dropped and
    // the literal means midnight.
    EXPECT_EQ(DateToSqlString(vb::Date(vb::DateSerial(2012, 1, 1).serial + 0.75)), QStringLiteral("#1/1/2012#"));
}

// The words match in any case and come out as True and False. Other text, such as -1, passes
// unchanged.
TEST(ItaToIngl, TranslatesTheBooleanWordsInPlace)
{
    const TextCase cases[] = {
        {"Vero", "True"}, {"VERO", "True"}, {"falso", "False"}, {"Verissimo", "Verissimo"}, {"-1", "-1"}, {"", ""},
    };
    for (const auto& c : cases) {
        // The function changes its argument, so each case needs a variable of its own.
        QString text = QString::fromUtf8(c.input);
        EXPECT_EQ(ItaToIngl(text), QString::fromUtf8(c.expected)) << c.input;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << "caller's text " << c.input;
    }
}

// Both separators must change places without mixing: turning commas into dots and then all dots
// into commas would make 1.234,56 into 1,234,56. A # in the text comes out as a dot, so it does
// not survive the call.
TEST(SwitchCommaDot, SwapsSeparatorsInPlace)
{
    const TextCase cases[] = {
        {"1.234,56", "1,234.56"}, {"12,5", "12.5"}, {"a#b", "a.b"}, {"abc", "abc"}, {"", ""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.input);
        EXPECT_EQ(SwitchCommaDot(text), QString::fromUtf8(c.expected)) << c.input;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.input;
    }
}

// Shared by the tests of SwitchString, which overwrites single characters, and SwitchString2,
// which replaces whole strings. The same input can therefore have different results in the two
// tables.
struct SwitchCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

// One character takes the place of one, so the text keeps its length in each case.
TEST(SwitchString, OverwritesSingleCharactersOnly)
{
    const SwitchCase cases[] = {
        {"L'Aquila", "'", "?", "L?Aquila"},
        {"a\"b\"", "\"", "'", "a'b'"},
        {"aAa", "a", "xy", "xAx"},       // case-sensitive; first character of the replacement
        {"abab", "ab", "x", "abab"},     // a longer find never matches
        {"abc", "b", "", "abc"},         // an empty replacement changes nothing
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SwitchString(text, QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

// The search goes on after the inserted text. Looking at it again would find the & just written in
// x&& and never end. An empty find leaves the text alone, and an empty replacement deletes: abcabc
// without bc is aa.
TEST(SwitchString2, ReplacesLeftToRightWithoutRescanning)
{
    const SwitchCase cases[] = {
        {"x&", "&", "&&", "x&&"},
        {"a&b&", "&", "&&", "a&&b&&"},
        {"A&&B", "&", "&&", "A&&&&B"},
        {"aXbxc", "x", "yy", "aXbyyc"},
        {"abcabc", "bc", "", "aa"},
        {"abc", "", "z", "abc"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ModDocumenti::SwitchString2(text, QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

// A VB check box also has the value 2, for greyed. It counts as false, and converting back gives
// 0, so that state is lost.
TEST(CheckBoxes, OnlyCheckedIsTrue)
{
    EXPECT_FALSE(CheckBoxToBoolean(0));
    EXPECT_TRUE(CheckBoxToBoolean(1));
    EXPECT_FALSE(CheckBoxToBoolean(2));
    EXPECT_EQ(BooleanToCheckBox(true), 1);
    EXPECT_EQ(BooleanToCheckBox(false), 0);
}

// Neighbouring matches go too: %a%%b% leaves ab. An empty pattern removes nothing.
TEST(StripString, RemovesEveryOccurrenceInPlace)
{
    QString rate = QStringLiteral("20%");
    EXPECT_EQ(StripString(rate, QStringLiteral("%")), QStringLiteral("20"));
    EXPECT_EQ(rate, QStringLiteral("20"));
    QString many = QStringLiteral("%a%%b%");
    EXPECT_EQ(StripString(many, QStringLiteral("%")), QStringLiteral("ab"));
    QString untouched = QStringLiteral("abc");
    EXPECT_EQ(StripString(untouched, QString()), QStringLiteral("abc"));
}

// Accented letters change case as well, and an empty text stays empty.
TEST(StringaComeNome, CapitalFirstLetterRestLower)
{
    EXPECT_EQ(StringaComeNome(QStringLiteral("comune")), QStringLiteral("Comune"));
    EXPECT_EQ(StringaComeNome(QStringLiteral("PROVINCIA")), QStringLiteral("Provincia"));
    EXPECT_EQ(StringaComeNome(QStringLiteral("èRA")), QStringLiteral("Èra"));
    EXPECT_EQ(StringaComeNome(QString()), QString());
}

// The search moves on by one character after a match, not by the length of the part: aaa holds aa
// at the first and the second position, which makes 2. An empty part gives 0.
TEST(ContaString, CountsOverlappingOccurrencesIgnoringCase)
{
    struct { const char* text; const char* part; long expected; } cases[] = {
        {"", "a", 0},
        {"\r\nuno\r\ndue", "\r\n", 2},
        {"aaa", "aa", 2},
        {"Abc aBC", "abc", 2},
        {"abc", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContaString(QString::fromUtf8(c.text), QString::fromUtf8(c.part)), c.expected) << c.text;
}

// The closing mark is looked for after the opening one, so a)b(c) gives c. Without an opening mark
// the text is taken from the start, so RM) Roma gives RM. With neither mark the result is empty.
TEST(EstraiStringa, TakesTheTextBetweenTheDelimiters)
{
    ui::ScriptedUi ui;
    const TextCase cases[] = {
        {"Roma (RM)", "RM"}, {"Italia", ""}, {"", ""}, {"RM) Roma", "RM"}, {"a)b(c)", "c"}, {"()", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstraiStringa(QString::fromUtf8(c.input), QStringLiteral("("), QStringLiteral(")")),
                  QString::fromUtf8(c.expected)) << c.input;
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Only this combination shows a box. The empty result alone would look the same as that of a text
// without marks.
TEST(EstraiStringa, OpeningWithoutClosingIsReportedAndGivesEmpty)
{
    ui::ScriptedUi ui;
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(EstraiStringa(QStringLiteral("Roma (RM"), QStringLiteral("("), QStringLiteral(")")), QString());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Routine: ModGenerale_EstraiStringa ")));
}

// Zero and false are values and not blank, whatever their type. Blanks around other text do not
// make it blank.
TEST(IsBlank, NullEmptyAndBlanksAreBlank)
{
    EXPECT_TRUE(IsBlank(vb::Variant()));
    EXPECT_TRUE(IsBlank(vb::Variant::null()));
    EXPECT_TRUE(IsBlank(vb::Variant(QStringLiteral("   "))));
    EXPECT_TRUE(IsBlank(vb::Variant(QString())));
    EXPECT_FALSE(IsBlank(vb::Variant(0)));
    EXPECT_FALSE(IsBlank(vb::Variant(0.0)));
    EXPECT_FALSE(IsBlank(vb::Variant(QStringLiteral(" x "))));
    EXPECT_FALSE(IsBlank(vb::Variant(false)));
}

// The dot groups thousands, the comma starts the decimals, and one decimal is enough. A double
// could hold 1e300, but a Currency ends near 922 trillion.
TEST(IsCurrency, ItalianAmountsOnly)
{
    EXPECT_TRUE(IsCurrency(QStringLiteral("12,50")));
    EXPECT_TRUE(IsCurrency(QStringLiteral("-1.234,5")));
    EXPECT_FALSE(IsCurrency(QStringLiteral("abc")));
    EXPECT_FALSE(IsCurrency(QString()));
    EXPECT_FALSE(IsCurrency(QStringLiteral("1e300")));
}

} // namespace
