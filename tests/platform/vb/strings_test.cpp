/*
 * Checks string functions that count positions from 1, compare either exactly or without regard to
 * case, and raise a vb::Error on arguments out of range. Plain calls and tables cover cutting,
 * searching, replacing and trimming. Like is tested in three ways: a table of wildcards, a time
 * limit on patterns full of stars, and a comparison with likeBySplits, a slow recursive matcher
 * that serves as the reference. A change to the matching has to pass both of the last two, since
 * one guards its speed and the other its results.
 */
#include "platform/vb/strings.h"

#include "support/errorexpect.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using vb::CompareMethod;

TEST(Strings, SubstringsUseOneBasedPositions)
{
    const QString text = QStringLiteral("Fattura");
    EXPECT_EQ(vb::Mid(text, 2, 3), QStringLiteral("att"));
    EXPECT_EQ(vb::Mid(text, 5), QStringLiteral("ura"));
    EXPECT_EQ(vb::Mid(text, 20, 2), QString());
    // A length that runs past the end is cut to what is left, and a start past the end gives an
    // empty text; only a start below 1 or a negative length is an error.
    EXPECT_EQ(vb::Mid(text, 6, 100), QStringLiteral("ra"));
    EXPECT_EQ(vb::Left(text, 100), text);
    EXPECT_EQ(vb::Right(text, 3), QStringLiteral("ura"));
    EXPECT_EQ(vb::Left(text, 0), QString());
    EXPECT_VB_ERROR(vb::Mid(text, 0, 1), vb::ErrNo::InvalidProcedureCall);
    EXPECT_VB_ERROR(vb::Mid(text, 1, -1), vb::ErrNo::InvalidProcedureCall);
    EXPECT_VB_ERROR(vb::Left(text, -1), vb::ErrNo::InvalidProcedureCall);
}

TEST(Strings, InStrWithBinaryAndTextCompare)
{
    // The result is a position in the whole text, not counted from start: searching "abcabc" from
    // 2 finds "abc" at 4. An empty search text is found at start itself, but only while start lies
    // within the text, so 4 in "abc" gives 0.
    const struct {
        int start;
        const char* text;
        const char* what;
        CompareMethod method;
        int expected;
    } cases[] = {
        {1, "Nota di credito", "di", CompareMethod::Binary, 6},
        {1, "Nota di credito", "DI", CompareMethod::Binary, 0},
        {1, "Nota di credito", "DI", CompareMethod::Text, 6},
        {1, "PERCHÉ no", "perché", CompareMethod::Text, 1},
        {7, "abcabc", "abc", CompareMethod::Binary, 0},
        {2, "abcabc", "abc", CompareMethod::Binary, 4},
        {3, "abc", "", CompareMethod::Binary, 3},
        {4, "abc", "", CompareMethod::Binary, 0},
        {1, "", "a", CompareMethod::Binary, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::InStr(c.start, QString::fromUtf8(c.text), QString::fromUtf8(c.what), c.method), c.expected)
            << c.text << " / " << c.what;
    EXPECT_VB_ERROR(vb::InStr(0, QStringLiteral("a"), QStringLiteral("a")), vb::ErrNo::InvalidProcedureCall);

    EXPECT_EQ(vb::InStrRev(QStringLiteral("C:\\dati\\ditta.mdb"), QStringLiteral("\\")), 8);
    // A start of -1 means from the end of the text.
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abcabc"), QStringLiteral("ABC"), -1, CompareMethod::Text), 4);
    // The match must end at or before position 5. The second "abc" covers 4 to 6, so the first one
    // is returned.
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abcabc"), QStringLiteral("abc"), 5), 1);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
}

TEST(Strings, StrCompAndReplace)
{
    // The exact comparison goes by character code, and "a" (97) comes after "A" (65).
    EXPECT_EQ(vb::StrComp(QStringLiteral("abc"), QStringLiteral("ABC")), 1);
    EXPECT_EQ(vb::StrComp(QStringLiteral("abc"), QStringLiteral("ABC"), CompareMethod::Text), 0);
    EXPECT_EQ(vb::StrComp(QStringLiteral("a"), QStringLiteral("b")), -1);

    EXPECT_EQ(vb::Replace(QStringLiteral("1.234,56"), QStringLiteral("."), QString()), QStringLiteral("1234,56"));
    EXPECT_EQ(vb::Replace(QStringLiteral("l'uno"), QStringLiteral("'"), QStringLiteral("''")), QStringLiteral("l''uno"));
    // The 1 and -1 are the defaults for start and count, spelled out to reach the compare
    // argument; a count of -1 replaces all matches.
    EXPECT_EQ(vb::Replace(QStringLiteral("aAaA"), QStringLiteral("a"), QStringLiteral("x"), 1, -1, CompareMethod::Text),
              QStringLiteral("xxxx"));
    EXPECT_EQ(vb::Replace(QStringLiteral("aaaa"), QStringLiteral("a"), QStringLiteral("b"), 1, 2), QStringLiteral("bbaa"));
    // The old runtime dropped the text before start.
    EXPECT_EQ(vb::Replace(QStringLiteral("abcabc"), QStringLiteral("a"), QStringLiteral("x"), 3), QStringLiteral("cxbc"));
    // Replaced text is not searched again: the first two letters become "a", the third stays, and
    // the result is "aa". A second pass would shrink it to "a".
    EXPECT_EQ(vb::Replace(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("a")), QStringLiteral("aa"));
}

TEST(Strings, TrimCaseAndRepeats)
{
    // Only spaces are trimmed, so the tab stays and protects the space before it.
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(vb::UCase(QStringLiteral("città è")), QStringLiteral("CITTÀ È"));
    EXPECT_EQ(vb::LCase(QStringLiteral("PERCHÉ")), QStringLiteral("perché"));
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
    // Only the first character of the text is repeated.
    EXPECT_EQ(vb::String(4, QStringLiteral("-=")), QStringLiteral("----"));
    EXPECT_VB_ERROR(vb::Space(-1), vb::ErrNo::InvalidProcedureCall);
}

TEST(Strings, LikeMatchesTheOldWildcards)
{
    const struct {
        const char* text;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"FT-2024-001", "FT-*", true},
        {"FT-2024-001", "ft-*", false},
        {"FT-2024-001", "?\?-####-###", true},
        {"FT-2024-0A1", "?\?-####-###", false},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abd", "a*c", false},
        {"abc", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"b", "[abc]", true},
        {"d", "[abc]", false},
        {"d", "[!abc]", true},
        {"m", "[a-z]", true},
        {"M", "[a-z]", false},
        {"-", "[a-]", true},
        {"*", "[*]", true},
        {"x*y", "x[*]y", true},
        {"xzy", "x[*]y", false},
        {"|5|", "|#|", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected)
            << c.text << " Like " << c.pattern;
    EXPECT_VB_ERROR(vb::Like(QStringLiteral("a"), QStringLiteral("[abc")), vb::ErrNo::InvalidPatternString);
    // "zzz" already fails at the first letter, yet the unclosed bracket still raises, so the whole
    // pattern is validated whatever the text.
    EXPECT_VB_ERROR(vb::Like(QStringLiteral("zzz"), QStringLiteral("a*[b")), vb::ErrNo::InvalidPatternString);
    EXPECT_VB_ERROR(vb::Like(QStringLiteral("m"), QStringLiteral("[z-a]")), vb::ErrNo::InvalidPatternString);
}

// Many "*" groups over a long text that almost matches: the text typed into
// a list's search reaches Like, so the match must not try every way the
// stars could split the text.
TEST(Strings, LikeTakesTimeInProportionToTextAndPattern)
{
    const QString text = QString(4000, u'a');
    QString pattern;
    for (int i = 0; i < 60; ++i)
        pattern += QStringLiteral("*a");
    QElapsedTimer clock;
    clock.start();
    // The text has no "b", so the match can only fail at the very end, after all 60 stars have
    // been placed. Trying each placement would never finish in practice.
    EXPECT_FALSE(vb::Like(text, pattern + u'b'));
    EXPECT_TRUE(vb::Like(text, pattern + u'*'));
    // Here the text does hold a "b", but as its last character, so the "a" the pattern wants after
    // it is missing.
    EXPECT_FALSE(vb::Like(text + u'b', QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*ba")));
    EXPECT_LT(clock.elapsed(), 2000);
}

// Whether pattern matches text, by trying every split of the text: slow,
// but plainly right, to check the fast match against.
bool likeBySplits(QStringView text, QStringView pattern)
{
    // Has to come first, because the lines below read pattern[0].
    if (pattern.isEmpty())
        return text.isEmpty();
    // The star takes the first k characters, from none up to the whole text, and the rest must
    // match what follows it.
    if (pattern[0] == u'*')
        for (qsizetype k = 0; k <= text.size(); ++k)
            if (likeBySplits(text.mid(k), pattern.mid(1)))
                return true;
    // Either no split worked for the star, or an element that needs a character has none left.
    // This also keeps text[0] below within bounds.
    if (pattern[0] == u'*' || text.isEmpty())
        return false;
    // This is the only bracket list understood here, skipped as four characters. Another list in
    // the test's elements would be compared letter by letter, so it would need its own case.
    if (pattern.startsWith(u"[ab]"))
        return (text[0] == u'a' || text[0] == u'b') && likeBySplits(text.mid(1), pattern.mid(4));
    const bool one = pattern[0] == u'?' || (pattern[0] == u'#' && text[0].isDigit()) || pattern[0] == text[0];
    return one && likeBySplits(text.mid(1), pattern.mid(1));
}

TEST(Strings, LikeAgreesWithTryingEverySplit)
{
    // Every text of up to 5 characters of "ab1" against patterns built from
    // the elements that take one character and stars.
    const QStringList elements = {"a", "b", "?", "#", "[ab]", "*", "**"};
    // Each round appends one more element to every pattern so far, giving up to four elements and
    // at most 7 characters. Shorter patterns are extended again in later rounds, so some occur
    // more than once, which only costs time.
    QStringList patterns = {QString()};
    for (int length = 0; length < 4; ++length) {
        // The copy is needed because the loop appends to patterns while walking through it.
        const QStringList shorter = patterns;
        for (const QString& p : shorter)
            for (const QString& e : elements)
                if (p.size() + e.size() <= 7)
                    patterns.append(p + e);
    }
    QStringList texts = {QString()};
    // Only texts of the current length are extended, so each occurs once: 1 + 3 + 9 + 27 + 81 +
    // 243 = 364 texts.
    for (int length = 0; length < 5; ++length)
        for (const QString& t : QStringList(texts))
            if (t.size() == length)
                for (QChar c : QStringLiteral("ab1"))
                    texts.append(t + c);
    // ASSERT stops at the first disagreement, which names the text and pattern to look at instead
    // of flooding the output.
    for (const QString& p : patterns)
        for (const QString& t : texts)
            ASSERT_EQ(vb::Like(t, p), likeBySplits(t, p)) << t.toStdString() << " Like " << p.toStdString();
}
