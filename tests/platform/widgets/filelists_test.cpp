/*
 * Checks the file, folder and drive lists against a real temporary folder that is built anew for
 * each test. A test sets a path, pattern or drive, reads the entries back by index, and compares
 * them with names known from the fixture or with what Qt reports for the same path. Refused paths
 * must raise their error and leave the list where it was. Spies count the change signals, which
 * come once for a real change and not for the same folder given again.
 */
#include "platform/widgets/filelists.h"

#include "support/errorexpect.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A backup folder: two databases, other files, a hidden one and sub-folders.
class FileListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        root = temp.path();
        // The names mix upper and lower case to test the order, LEGGIMI has no dot to test "*.*",
        // and the hidden file matches "*.mdb" so that its absence from the lists means something.
        for (const char* name : {"ditta-20110312.mdb", "Archivio.MDB", "note.txt", "LEGGIMI", ".nascosto.mdb"}) {
            QFile file(root + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Makes backup as well as vecchi inside it, which gives the folder list a second level to
        // open.
        ASSERT_TRUE(QDir(root).mkpath("backup/vecchi"));
        ASSERT_TRUE(QDir(root).mkpath("Allegati"));
    }

    static QStringList listed(const FileListBox& files)
    {
        QStringList names;
        for (int i = 0; i < files.listCount(); ++i)
            names << files.list(i);
        return names;
    }

    // Deletes the folder with the fixture, so a file added by one test is not seen by the next.
    QTemporaryDir temp;
    QString root;
};

struct PatternCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* pattern;
    QStringList files;
};

class FilePatternTest : public FileListsTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FilePatternTest, ListsTheMatchingFilesInNameOrder)
{
    FileListBox files;
    files.setPath(root);
    // Set after the path, so the list already filled must be filtered again.
    files.setPattern(GetParam().pattern);
    EXPECT_EQ(listed(files), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FilePatternTest,
    ::testing::Values(
        // case does not matter, in the pattern or in the order; hidden files never show
        PatternCase{"Databases", "*.mdb", {"Archivio.MDB", "ditta-20110312.mdb"}},
        PatternCase{"Everything", "*.*", {"Archivio.MDB", "ditta-20110312.mdb", "LEGGIMI", "note.txt"}},
        PatternCase{"Several", "*.txt;*.MDB", {"Archivio.MDB", "ditta-20110312.mdb", "note.txt"}},
        PatternCase{"Prefix", "ditta*", {"ditta-20110312.mdb"}},
        PatternCase{"Nothing", "*.pdf", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileListsTest, FileListReportsPathChangesAndRefusesAMissingFolder)
{
    FileListBox files;
    QSignalSpy changes(&files, &FileListBox::PathChange);
    files.setPath(root);
    files.setPath(root + "/");   // the same folder: no change
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(files.path(), QDir::cleanPath(root));

    EXPECT_EQ(errorNumberOf([&] { files.setPath(root + "/manca"); }), vb::ErrNo::PathNotFound);
    EXPECT_EQ(files.path(), QDir::cleanPath(root));

    files.setPath("backup");   // taken from the current folder
    EXPECT_EQ(files.path(), QDir::cleanPath(root + "/backup"));
    EXPECT_EQ(files.listCount(), 0);
}

TEST_F(FileListsTest, FileListSeesNewFilesOnlyAfterARefresh)
{
    FileListBox files;
    files.setPath(root);
    files.setPattern("*.mdb");
    // The unnamed QFile creates an empty file and closes it at the end of this statement. The list
    // still holds its two databases until it is refreshed.
    QFile(root + "/nuovo.mdb").open(QIODevice::WriteOnly);
    EXPECT_EQ(files.listCount(), 2);
    files.refresh();
    EXPECT_EQ(files.listCount(), 3);
    files.setListIndex(2);
    EXPECT_EQ(files.fileName(), "nuovo.mdb");
}

TEST_F(FileListsTest, FolderListShowsTheWayDownAndTheFoldersInside)
{
    DirListBox folders;
    folders.setPath(root);
    // Indexes count from the current folder: -1 is that folder, -2 its parent, and 0 upwards the
    // folders inside it.
    EXPECT_EQ(folders.list(-1), QDir::cleanPath(root));
    EXPECT_EQ(folders.list(-2), QFileInfo(root).absolutePath());
    ASSERT_EQ(folders.listCount(), 2);
    EXPECT_EQ(folders.list(0), root + "/Allegati");
    EXPECT_EQ(folders.list(1), root + "/backup");
    EXPECT_EQ(folders.listIndex(), -1);   // the current folder is highlighted
}

TEST_F(FileListsTest, DoubleClickOpensAFolderAndReportsTheChange)
{
    DirListBox folders;
    folders.setPath(root);
    QSignalSpy changes(&folders, &DirListBox::Change);
    folders.show();
    // Rows of the widget include the folders on the way down, so they differ from the indexes of
    // list(); only the last row is sure to be the last folder inside.
    const int row = folders.count() - 1;   // "backup", the last folder inside
    const QRect rect = folders.visualItemRect(folders.item(row));
    // A single click selects without opening, so the click and double click together must raise
    // one change.
    QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(folders.path(), QDir::cleanPath(root + "/backup"));
    EXPECT_EQ(folders.list(0), root + "/backup/vecchi");
}

TEST_F(FileListsTest, FolderListRefusesAMissingFolderAndKeepsItsPath)
{
    DirListBox folders;
    folders.setPath(root);
    EXPECT_EQ(errorNumberOf([&] { folders.setPath(root + "/manca"); }), vb::ErrNo::PathNotFound);
    // A path that exists but is a file is refused like a missing one.
    EXPECT_EQ(errorNumberOf([&] { folders.setPath(root + "/note.txt"); }), vb::ErrNo::PathNotFound);
    EXPECT_EQ(folders.path(), QDir::cleanPath(root));
}

TEST_F(FileListsTest, DriveListChoosesTheVolumeThatHoldsAPath)
{
    DriveListBox drives;
    ASSERT_GT(drives.listCount(), 0);
    // The path lies somewhere inside a volume; the list must find the volume's root, not look for
    // an entry equal to the path.
    drives.setDrive(root);
    EXPECT_EQ(drives.drive(), QStorageInfo(root).rootPath());
    EXPECT_TRUE(drives.list(drives.listIndex()).startsWith(drives.drive()));

    // The folder list takes the chosen drive, as the folder chooser does.
    DirListBox folders;
    folders.setPath(drives.drive());
    EXPECT_EQ(folders.list(-1), QDir::cleanPath(drives.drive()));

    // A path that does not exist must not be taken as part of the root volume.
    EXPECT_EQ(errorNumberOf([&] { drives.setDrive("/nessuna/unita"); }), vb::ErrNo::DeviceUnavailable);
}

TEST_F(FileListsTest, DriveListReportsEveryChangeOfDrive)
{
    DriveListBox drives;
    if (drives.listCount() < 2)
        GTEST_SKIP() << "one mounted volume only";
    QSignalSpy changes(&drives, &DriveListBox::Change);
    // Picks an entry other than the current one, 1 if it is 0 and otherwise 0, so the drive really
    // changes.
    drives.setListIndex(drives.listIndex() == 0 ? 1 : 0);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
