/*
 * Checks the private temporary folder from os::tempDir() and the files that os::tempFileName()
 * creates there or in a folder the caller names. Tests that touch the private folder first
 * construct OwnSystemTempFolder, which points TMPDIR at a fresh folder and restores it at the end
 * of the scope. Names, sizes and permission bits are read from the disk, and a missing or too open
 * folder must be reported as an error.
 */
#include "qtprinters.h"
#include "platform/os/tempfiles.h"
#include "support/errorexpect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    // lstat() looks at the path itself, so a symbolic link would not pass with the mode of its
    // target.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

// The private folder is one per program and user: while a test changes it,
// every other run of this test program would see the change. Each test that
// looks at it or changes it works under a system temporary folder of its own.
class OwnSystemTempFolder {
public:
    // Runs after the member initialisers, so wasSet_ and previous_ already hold the old state of
    // TMPDIR.
    OwnSystemTempFolder() { qputenv("TMPDIR", QFile::encodeName(root_.path())); }
    ~OwnSystemTempFolder()
    {
        if (wasSet_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    OwnSystemTempFolder(const OwnSystemTempFolder&) = delete;
    OwnSystemTempFolder& operator=(const OwnSystemTempFolder&) = delete;

private:
    QTemporaryDir root_;
    bool wasSet_ = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray previous_ = qgetenv("TMPDIR");
};

TEST(TempFiles, PrivateFolderAndUniqueOwnerOnlyFiles)
{
    const OwnSystemTempFolder own;
    const QString folder = os::tempDir();
    EXPECT_EQ(modeOf(folder), mode_t(0700));

    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString path = os::tempFileName("LRP");
        EXPECT_EQ(QFileInfo(path).path(), folder);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("LRP"));
        EXPECT_TRUE(path.endsWith(".TMP"));
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_EQ(modeOf(path), mode_t(0600));
        names.insert(path);
    }
    // The set drops duplicates, so 50 entries mean 50 different names.
    EXPECT_EQ(names.size(), 50);
    for (const QString& path : names)
        QFile::remove(path);
}

TEST(TempFiles, PrefixCutToThreeAndOwnExtension)
{
    QTemporaryDir dir;
    const QString path = os::tempFileName("Stampa", dir.path(), "pdf");
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Sta"));
    EXPECT_TRUE(path.endsWith(".pdf"));
    EXPECT_EQ(QFileInfo(path).path(), dir.path());
}

TEST(TempFiles, MissingFolderIsAnError)
{
    QTemporaryDir dir;
    EXPECT_VB_ERROR(os::tempFileName("LRP", dir.filePath("none")), vb::ErrNo::PathNotFound);
}

TEST(TempFiles, FolderOpenToOthersIsRefused)
{
    const OwnSystemTempFolder own;
    const QString folder = os::tempDir();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_THROW(os::tempDir(), vb::Error);
    // Back at 0700 the same folder must be accepted again, so a refusal depends on the current
    // mode and isn't remembered.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_EQ(os::tempDir(), folder);
}

} // namespace
