/*
 * Round-trips created, accessed and written times through os::setFileTimes and os::fileTimes on a
 * one-byte file that the fixture makes afresh for each test in its own temporary folder. The first
 * test probes for extended attribute support and skips itself where there is none. The remaining
 * tests cover partial updates, a newly made file, and paths that are missing or name a folder.
 */
#include "qtprinters.h"
#include "platform/os/filetimes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

class FileTimesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Writes and removes a one-byte attribute, because support depends on the file system and
    // can't be told from the path.
    bool folderKeepsUserAttributes() const
    {
        const QByteArray native = QFile::encodeName(path);
        if (::setxattr(native.constData(), "user.probe", "1", 1, 0) != 0)
            return false;
        ::removexattr(native.constData(), "user.probe");
        return true;
    }

    QTemporaryDir dir;
    // Declared after dir because its initialiser calls dir.filePath().
    QString path = dir.filePath(QStringLiteral("copy.mdb"));
};

TEST_F(FileTimesTest, SetTimesReadBack)
{
    if (!folderKeepsUserAttributes())
        GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
    const os::FileTimes set{QDateTime(QDate(2011, 1, 1), QTime(10, 0), Qt::UTC),
                            QDateTime(QDate(2012, 2, 2), QTime(11, 30, 15, 250), Qt::UTC),
                            QDateTime(QDate(2013, 3, 3), QTime(12, 0), Qt::UTC)};
    ASSERT_TRUE(os::setFileTimes(path, set));
    const auto got = os::fileTimes(path);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->created, set.created);
    EXPECT_EQ(got->accessed, set.accessed);
    EXPECT_EQ(got->written, set.written);
}

TEST_F(FileTimesTest, InvalidTimeLeavesThatTimeAlone)
{
    const auto before = os::fileTimes(path);
    ASSERT_TRUE(before);
    const QDateTime written(QDate(2020, 5, 5), QTime(8, 0), Qt::UTC);
    // A default QDateTime is invalid, so this call asks for the written time alone to change.
    ASSERT_TRUE(os::setFileTimes(path, {{}, {}, written}));
    const auto after = os::fileTimes(path);
    EXPECT_EQ(after->written, written);
    EXPECT_EQ(after->accessed, before->accessed);
    EXPECT_EQ(after->created, before->created);
}

TEST_F(FileTimesTest, NewFileWithoutAttributeReadsCreatedNow)
{
    const auto times = os::fileTimes(path);
    ASSERT_TRUE(times);
    EXPECT_LE(qAbs(times->created.secsTo(QDateTime::currentDateTimeUtc())), 60);
}

TEST_F(FileTimesTest, MissingFileOrFolderHasNoTimes)
{
    EXPECT_FALSE(os::fileTimes(dir.filePath("none")));
    EXPECT_FALSE(os::fileTimes(dir.path()));
    EXPECT_FALSE(os::setFileTimes(dir.filePath("none"), {{}, {}, QDateTime::currentDateTimeUtc()}));
}

} // namespace
