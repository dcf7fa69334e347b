// Word wrap of printed cells, measured with the writer's own widths.
#include "reports/wordwrap.h"

#include "pdf/clsPDF.h"
#include "support/programsandbox.h"

namespace {

// Courier New at 10 points in points: every character is 6 wide, so a cell of
// 24 holds four of them.
class WordWrap : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        pdf.ScaleMode(0);
        QString name = path(QStringLiteral("misure.pdf"));
        pdf.InitPDFFile(name);
        pdf.LoadFont(QStringLiteral("Mono"), QStringLiteral("Courier New"), 0);
    }

    QString wrap(const QString& text, int characters)
    {
        return ModStampe::SendNewRow(pdf, text, 6.0f * characters, QStringLiteral("Mono"), 10);
    }

    clsPDF pdf;
};

TEST_F(WordWrap, BreaksAfterTheLastBreakCharacterOrInsideAWord)
{
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"", 4, ""},
        {"abc", 4, "abc"},
        {"abcd", 4, "abcd"},                                   // equal width fits
        {"abcd efgh", 4, "abcd \r\nefgh"},                     // the blank that overflows closes the line
        {"abc, def", 4, "abc, \r\ndef"},
        {"abcd   efgh", 5, "abcd  \r\n efgh"},                 // blanks beyond the overflow begin the next line
        {"abcdefghij", 4, "abcde\r\nfghij\r\n"},               // a forced break keeps the overflowing letter
        {"abcdefghijk", 4, "abcde\r\nfghij\r\nk"},
        {"ab\r\ncd", 4, "ab\r\ncd"},                           // a line break of the text stays, unmeasured
        {"ab cdef", 4, "ab \r\ncdef"},                         // cut at an earlier break: the rest read again
        {"a.b!c?d;e:f", 4, "a.b!\r\nc?d;\r\ne:f"},
        {"abc", 0, "a\r\nb\r\nc\r\n"},                         // narrower than any character
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected)) << c.text << " / " << c.width;
}

// A text that fits whole comes back as it is only while no part of it can
// be wider than the whole: a blank made narrower than nothing by the word
// spacing lets "abcde     " fit whole, yet its first five letters still
// overflow four places.
TEST_F(WordWrap, NegativeSpacingStillMeasuresEveryLine)
{
    pdf.StartPage();
    pdf.SetWordSpacing(-20);
    EXPECT_EQ(wrap(QStringLiteral("abcde     "), 4), QStringLiteral("abcde\r\n     "));
    pdf.SetWordSpacing(0);
    EXPECT_EQ(wrap(QStringLiteral("abcd    "), 4), QStringLiteral("abcd \r\n   "));
}

// A text typed on several lines (the line editor stores LF) wraps each of
// its lines on its own, measured without its break, and keeps its breaks as
// they are; every break counts as a line of the row, whichever it is.
TEST_F(WordWrap, EachTypedLineWrapsOnItsOwnAndEveryBreakCounts)
{
    struct Case {
        const char* text;
        const char* expected;
        int extra;
    };
    const Case cases[] = {
        {"ab\ncd", "ab\ncd", 1},
        {"ab\r\ncd", "ab\r\ncd", 1},
        {"ab\rcd", "ab\rcd", 1},
        {"abcd\nefgh", "abcd\nefgh", 1},                     // four to a line: the LF takes no room
        {"abcdefg\nhi", "abcde\r\nfg\nhi", 2},
        {"ab cdef\rgh ijkl", "ab \r\ncdef\rgh \r\nijkl", 3},
        {"uno due\ntre", "uno \r\ndue\ntre", 2},
        {"a\n\nb\n", "a\n\nb\n", 3},
        {"fine\r", "fine\r", 0},                              // a CR that ends the text breaks nothing
    };
    for (const Case& c : cases) {
        const QString wrapped = wrap(QString::fromUtf8(c.text), 4);
        EXPECT_EQ(wrapped, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(reports::extraLines(wrapped), c.extra) << c.text;
    }
    // The same lines, whichever break separates them.
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        const QString text = QStringLiteral("uno%1due%1tre").arg(QLatin1String(lineBreak));
        EXPECT_EQ(reports::extraLines(wrap(text, 20)), 2) << lineBreak;
    }
}

TEST_F(WordWrap, OnlyAddsLineBreaks)
{
    const QString text = QStringLiteral("Fornitura di materiale elettrico, posa in opera e collaudo: "
                                        "ventiquattro ore su ventiquattro! Compreso?");
    const QString wrapped = wrap(text, 11);
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), text);
    // A line is wider than the cell by its last character at most: the break
    // character or the letter that overflowed it.
    for (const QString& line : wrapped.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 12) << line.toStdString();
    EXPECT_EQ(reports::extraLines(wrapped), wrapped.count(QStringLiteral("\r\n")));
    EXPECT_EQ(reports::extraLines(QStringLiteral("una riga")), 0);
}

} // namespace
