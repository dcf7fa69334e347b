#include "platform/vb/strings.h"

#include "errorexpect.h"

#include <gtest/gtest.h>

using vb::CompareMethod;

TEST(Strings, SubstringsUseOneBasedPositions)
{
    const QString text = QStringLiteral("Fattura");
    EXPECT_EQ(vb::Mid(text, 2, 3), QStringLiteral("att"));
    EXPECT_EQ(vb::Mid(text, 5), QStringLiteral("ura"));
    EXPECT_EQ(vb::Mid(text, 20, 2), QString());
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
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abcabc"), QStringLiteral("ABC"), -1, CompareMethod::Text), 4);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abcabc"), QStringLiteral("abc"), 5), 1);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
}

TEST(Strings, StrCompAndReplace)
{
    EXPECT_EQ(vb::StrComp(QStringLiteral("abc"), QStringLiteral("ABC")), 1);
    EXPECT_EQ(vb::StrComp(QStringLiteral("abc"), QStringLiteral("ABC"), CompareMethod::Text), 0);
    EXPECT_EQ(vb::StrComp(QStringLiteral("a"), QStringLiteral("b")), -1);

    EXPECT_EQ(vb::Replace(QStringLiteral("1.234,56"), QStringLiteral("."), QString()), QStringLiteral("1234,56"));
    EXPECT_EQ(vb::Replace(QStringLiteral("l'uno"), QStringLiteral("'"), QStringLiteral("''")), QStringLiteral("l''uno"));
    EXPECT_EQ(vb::Replace(QStringLiteral("aAaA"), QStringLiteral("a"), QStringLiteral("x"), 1, -1, CompareMethod::Text),
              QStringLiteral("xxxx"));
    EXPECT_EQ(vb::Replace(QStringLiteral("aaaa"), QStringLiteral("a"), QStringLiteral("b"), 1, 2), QStringLiteral("bbaa"));
    // The old runtime dropped the text before start.
    EXPECT_EQ(vb::Replace(QStringLiteral("abcabc"), QStringLiteral("a"), QStringLiteral("x"), 3), QStringLiteral("cxbc"));
    EXPECT_EQ(vb::Replace(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("a")), QStringLiteral("aa"));
}

TEST(Strings, TrimCaseAndRepeats)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(vb::UCase(QStringLiteral("città è")), QStringLiteral("CITTÀ È"));
    EXPECT_EQ(vb::LCase(QStringLiteral("PERCHÉ")), QStringLiteral("perché"));
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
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
    EXPECT_VB_ERROR(vb::Like(QStringLiteral("zzz"), QStringLiteral("a*[b")), vb::ErrNo::InvalidPatternString);
    EXPECT_VB_ERROR(vb::Like(QStringLiteral("m"), QStringLiteral("[z-a]")), vb::ErrNo::InvalidPatternString);
}
