/*
 * Pins down the INI format shared by os::readIniValue and os::writeIniValue, comparing exact file
 * bytes as well as values read back. The fixture gives every test a fresh folder in which
 * lorvo.ini doesn't exist until writeBytes() or a first write creates it. writeBytes() plants
 * existing content for the code to read or edit, and bytes() shows what a write left behind.
 */
#include "qtprinters.h"
#include "platform/os/ini.h"
#include "support/umask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lorvo.ini"));

    void writeBytes(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(IniFile, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(os::readIniValue(path, "Database", "pathdb"), QString());
    writeBytes("[Database]\r\npathdb=C:\\dati\\ditta.mdb\r\n");
    EXPECT_EQ(os::readIniValue(path, "Altro", "pathdb"), QString());
    EXPECT_EQ(os::readIniValue(path, "Database", "pathBck"), QString());
}

TEST_F(IniFile, FirstWriteCreatesFileWithCrLf)
{
    ASSERT_TRUE(os::writeIniValue(path, "Database", "pathdb", "/home/a/ditta.mdb"));
    EXPECT_EQ(bytes(), QByteArray("[Database]\r\npathdb=/home/a/ditta.mdb\r\n"));
    EXPECT_EQ(os::readIniValue(path, "Database", "pathdb"), "/home/a/ditta.mdb");
}

TEST_F(IniFile, ReadsLikeTheOldProfileReader)
{
    // pathdb occurs twice in the first section and the first one must win; pathBck stands only in
    // a later section whose name differs just in case, and must not be found.
    writeBytes("; comment\r\n"
               "[ Database ]\r\n"
               "  PATHDB  =  C:\\dati\\ditta 2.mdb  \r\n"
               "pathdb=second wins never\r\n"
               "url=http://x/?a=1&b=2\r\n"
               "[File allegati]\r\n"
               "dir=\\\\server\\share\\allegati\r\n"
               "[database]\r\n"
               "pathBck=in a repeated section\r\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"database", "pathdb", "C:\\dati\\ditta 2.mdb"},     // case, blanks, backslashes
        {"Database", "url", "http://x/?a=1&b=2"},            // "=" inside the value
        {"file allegati", "DIR", "\\\\server\\share\\allegati"}, // blank inside a section name
        {"Database", "pathBck", ""},                          // only the first section counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::readIniValue(path, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFile, LongValueCutToOldBuffer)
{
    const QString value(2000, QLatin1Char('x'));
    ASSERT_TRUE(os::writeIniValue(path, "S", "k", value));
    // 1023 characters are what a 1024-character buffer holds beside its terminator. The test fixes
    // the result read back, not whether the write or the read makes the cut.
    EXPECT_EQ(os::readIniValue(path, "S", "k"), QString(1023, QLatin1Char('x')));
}

TEST_F(IniFile, WriteKeepsOtherLinesAndLineEnds)
{
    const QByteArray crlf = "; tenuto\r\n[Database]\r\npathdb=old\r\n\r\n[File allegati]\r\ndir=/a\r\n";
    writeBytes(crlf);
    ASSERT_TRUE(os::writeIniValue(path, "DATABASE", "PathDb", "new"));
    ASSERT_TRUE(os::writeIniValue(path, "Database", "pathBck", "/bck"));
    ASSERT_TRUE(os::writeIniValue(path, "Nuova", "k", "v"));
    // The changed key keeps its spelling pathdb, pathBck goes in after the section's last key and
    // before the blank line, and the unknown section Nuova is added at the end.
    EXPECT_EQ(bytes(), QByteArray("; tenuto\r\n[Database]\r\npathdb=new\r\npathBck=/bck\r\n\r\n"
                                  "[File allegati]\r\ndir=/a\r\n[Nuova]\r\nk=v\r\n"));

    writeBytes("[Database]\npathdb=old\nx = y \n");
    ASSERT_TRUE(os::writeIniValue(path, "Database", "pathdb", "new"));
    EXPECT_EQ(bytes(), QByteArray("[Database]\npathdb=new\nx = y \n"));
}

TEST_F(IniFile, KeysDifferingOnlyInCaseAreOneKey)
{
    ASSERT_TRUE(os::writeIniValue(path, "S", "Key", "1"));
    ASSERT_TRUE(os::writeIniValue(path, "s", "KEY", "2"));
    // The second write finds the first entry, so the value becomes 2 while the spelling from the
    // first write stays.
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nKey=2\r\n"));
}

TEST_F(IniFile, ValuesRoundTripByteForByte)
{
    const QString values[] = {"a=b=c", "C:\\Programmi\\Lorvo\\", "perché è così", "\"quoted\"", "%PATH%;$HOME"};
    for (const QString& value : values) {
        ASSERT_TRUE(os::writeIniValue(path, "S", "k", value));
        EXPECT_EQ(os::readIniValue(path, "S", "k"), value);
    }
}

TEST_F(IniFile, OldEightBitFileReadsAsLatin1)
{
    // The byte 0xE0 followed by a backslash is not valid UTF-8, so the reader has to take it as
    // Latin-1, where 0xE0 is à.
    writeBytes("[S]\r\nk=C:\\Societ\xe0\\db.mdb\r\n");
    EXPECT_EQ(os::readIniValue(path, "S", "k"), QString::fromUtf8("C:\\Società\\db.mdb"));
}

TEST_F(IniFile, RefusesTextThatWouldAddLines)
{
    writeBytes("[S]\r\nk=v\r\n");
    // Line breaks would start new lines, = in a key would move the split between key and value, ]
    // would end a section name early, and a key starting with [ would look like a section header,
    // even after leading blanks. Names made of blanks and tabs alone count as empty.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "v\r\n[Database]\r\npathdb=/evil"},
        {"S\n[X]", "k", "v"},
        {"S", "k\nz", "v"},
        {"S", "a=b", "v"},
        {"S]x", "k", "v"},
        {"", "k", "v"},
        {"S", "", "v"},
        {" \t", "k", "v"},
        {"S", "\t ", "v"},
        {"S", "[X]", "v"},
        {"S", " \t[X", "v"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(os::writeIniValue(path, c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nk=v\r\n"));
}

// Only blanks and tabs around a name are dropped: a name with other spacing
// characters is another name, written and read back as such.
TEST_F(IniFile, NamesAreTrimmedOfBlanksAndTabsOnly)
{
    struct Case {
        QString section;
        QString key;
        QString plainKey;   // the same key without its other spacing
    };
    // QString::trimmed() would strip \v, \f, U+00A0 and U+2003 as well, so these names catch code
    // that trims with it.
    const Case cases[] = {
        {" \tS\t ", QStringLiteral("\vK"), QStringLiteral("K")},
        {"S", QStringLiteral("K\u00A0"), QStringLiteral("K")},
        {"S", QStringLiteral("\fK\f"), QStringLiteral("K")},
        {QStringLiteral("S\u2003"), QStringLiteral("K"), QStringLiteral("K")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Starts each case without a file, so a key K written by another case can't answer for
        // plainKey.
        QFile::remove(path);
        ASSERT_TRUE(os::writeIniValue(path, c.section, c.key, "1"));
        EXPECT_EQ(os::readIniValue(path, c.section, c.key), "1");
        EXPECT_EQ(os::readIniValue(path, c.section, " " + c.key + "\t"), "1");
        // In the last case the odd space is in the section name and the key equals plainKey; the
        // check after the loop covers it, using the file that case leaves.
        if (c.key != c.plainKey) {
            EXPECT_EQ(os::readIniValue(path, c.section, c.plainKey), "");
        }
    }
    EXPECT_EQ(os::readIniValue(path, "S", "K"), "") << "the section keeps its Unicode space";
}

// The file names the databases and the folders of their copies: only its
// owner reads it, also when an older file was open to every user.
TEST_F(IniFile, TheFileWrittenIsPrivateWhateverTheUmask)
{
    // With umask 0 nothing is masked off, so 0600 has to come from the writer itself.
    ScopedUmask umask(0);
    ASSERT_TRUE(os::writeIniValue(path, "Database", "pathdb", "/dati/Ditta.mdb"));
    EXPECT_EQ(permissionBits(path), 0600u);
    // Opens the existing file to 0604, so the next write has to tighten its mode rather than keep
    // it.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(os::writeIniValue(path, "Database", "pathBck", "/dati/bck"));
    EXPECT_EQ(permissionBits(path), 0600u);
}

TEST_F(IniFile, UnwritableFolderReportsFailure)
{
    EXPECT_FALSE(os::writeIniValue(dir.filePath("missing/lorvo.ini"), "S", "k", "v"));
}

} // namespace
