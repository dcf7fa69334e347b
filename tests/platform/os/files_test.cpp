#include "qtprinters.h"
#include "platform/os/appendfile.h"
#include "platform/os/files.h"
#include "platform/os/filetimes.h"
#include "platform/vb/error.h"
#include "support/umask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include "support/errorexpect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Files : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray read(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

long errorOf(const std::function<void()>& action)
{
    const std::optional<vb::Error> error = vbErrorOf(action);
    if (!error)
        return 0;
    EXPECT_FALSE(error->description.isEmpty());
    return error->number;
}

TEST_F(Files, FailuresGiveTheOldNumbers)
{
    const QString file = write("a.mdb", "x");
    QDir(dir.path()).mkdir("sub");
    struct Case {
        const char* what;
        std::function<void()> action;
        long expected;
    } cases[] = {
        {"copy of a missing file", [&] { os::fileCopy(path("none.mdb"), path("b.mdb")); }, 53},
        {"copy into a missing folder", [&] { os::fileCopy(file, path("nodir/b.mdb")); }, 76},
        {"copy onto a folder", [&] { os::fileCopy(file, path("sub")); }, 75},
        {"kill of a missing file", [&] { os::kill(path("none.mdb")); }, 53},
        {"kill in a missing folder", [&] { os::kill(path("nodir/none.mdb")); }, 76},
        {"kill of a folder", [&] { os::kill(path("sub")); }, 53},
        {"kill of a file the system keeps", [] { os::kill("/proc/self/status"); }, 70},
        {"mkDir two levels deep", [&] { os::mkDir(path("nodir/sub")); }, 76},
        {"mkDir of an existing folder", [&] { os::mkDir(path("sub")); }, 75},
        {"rmDir of a missing folder", [&] { os::rmDir(path("none")); }, 76},
        {"rmDir in a missing folder", [&] { os::rmDir(path("nodir/none")); }, 76},
        {"rmDir of a file", [&] { os::rmDir(file); }, 76},
        {"rmDir of a folder that holds a file", [&] { os::rmDir(dir.path()); }, 75},
        {"length of a missing file", [&] { os::fileLen(path("none.mdb")); }, 53},
        {"rename onto an existing file", [&] { os::renameFile(file, file); }, 58},
        {"rename of a missing file", [&] { os::renameFile(path("none"), path("other")); }, 53},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.action), c.expected) << c.what;
}

TEST_F(Files, AppendWritesOnlyThroughAPlainFile)
{
    const QString target = write("elsewhere.txt", "kept");
    const QString link = path("lorvo.log");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(errorOf([&] { os::appendToFile(link, "entry"); }), 75) << "a link is refused";
    EXPECT_EQ(read(target), "kept");

    const QString fifo = path("fifo.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_NE(errorOf([&] { os::appendToFile(fifo, "entry"); }), 0) << "a pipe is refused without waiting";

    const QString log = path("new.log");
    os::appendToFile(log, "one");
    os::appendToFile(log, "two");
    EXPECT_EQ(read(log), "onetwo");
}

TEST_F(Files, PermissionDeniedForOrdinaryUsers)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not stop root";
    const QString locked = path("locked");
    QDir(dir.path()).mkdir("locked");
    const QString file = write("locked/a", "x");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(errorOf([&] { os::kill(file); }), 70);
    EXPECT_EQ(errorOf([&] { os::fileCopy(file, locked + "/b"); }), 70);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Files, CopyReplacesTargetAndKeepsWriteTime)
{
    const QString source = write("db.mdb", QByteArray(200000, 'd'));
    const QString target = write("copy.mdb", "old content that is longer than nothing");
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1293840000, Qt::UTC);
    ASSERT_TRUE(os::setFileTimes(source, {{}, {}, written}));

    os::fileCopy(source, target);

    EXPECT_EQ(read(target), read(source));
    EXPECT_EQ(os::fileTimes(target)->written, written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no work file left";
}

// The copies are the program's databases: only their owner reads them, and
// a folder the program makes (the backups') is its owner's alone.
TEST_F(Files, CopiesAndFoldersArePrivateWhateverTheUmask)
{
    const QString source = write("db.mdb", "rows");
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0755), 0);
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mask);
        ScopedUmask umask(mask);
        const QString copy = path("copy.mdb");
        const QString folder = path("backup");
        os::fileCopy(source, copy);
        os::mkDir(folder);
        EXPECT_EQ(permissionBits(copy), 0600u);
        EXPECT_EQ(permissionBits(folder), 0700u);
        os::kill(copy);
        os::rmDir(folder);
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST_F(Files, FailedCopyLeavesTargetUntouched)
{
    const QString target = write("copy.mdb", "keep me");
    EXPECT_EQ(errorOf([&] { os::fileCopy(path("none.mdb"), target); }), 53);
    // This source opens but fails at the first read, half way through a copy.
    EXPECT_NE(errorOf([&] { os::fileCopy("/proc/self/mem", target); }), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("copy.mdb"));
    EXPECT_EQ(read(target), QByteArray("keep me"));
}

// The work file of a copy is "." + target + "." + six letters or digits;
// names one character off that shape are other files and stay.
TEST_F(Files, PendingCopiesAreTheWorkFilesOfCopiesOnly)
{
    struct Case {
        const char* name;
        const char* target;   // nullptr: not the work file of a copy
    } cases[] = {
        {".a.b1C2d3", "a"},
        {".Ditta.mdb.Zz9Yy8", "Ditta.mdb"},
        {".x..abcdef", "x."},
        {".Ditta.mdb.corto", nullptr},
        {".Ditta.mdb.abcdefg", nullptr},
        {".Ditta.mdb.abc-ef", nullptr},
        {"..abcdef", nullptr},
        {"Ditta.mdb.abcdef", nullptr},
        {".abcdefgh", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(c.name, "x");
        QStringList targets;
        const auto seen = [&](const QString& target) {
            targets << target;
            return true;
        };
        EXPECT_EQ(os::hasPendingCopies(dir.path(), seen), c.target != nullptr);
        EXPECT_EQ(targets, c.target ? QStringList{QString::fromUtf8(c.target)} : QStringList());
        EXPECT_EQ(os::removePendingCopies(dir.path(), [](const QString&) { return true; }), c.target ? 1 : 0);
        EXPECT_EQ(QFile::exists(file), c.target == nullptr);
        QFile::remove(file);
    }
}

TEST_F(Files, MakeRenameMeasureAndDelete)
{
    os::mkDir(path("backup/"));
    EXPECT_TRUE(QFileInfo(path("backup")).isDir());
    const QString file = write("backup/a.mdb", "12345");
    EXPECT_EQ(os::fileLen(file), 5);
    os::renameFile(file, path("backup/b.mdb"));
    EXPECT_FALSE(QFile::exists(file));
    os::kill(path("backup/b.mdb"));
    EXPECT_FALSE(QFile::exists(path("backup/b.mdb")));
}

TEST_F(Files, ExistsMeansANormalFile)
{
    write("db.mdb", "x");
    write(".hidden", "x");
    QDir(dir.path()).mkdir("folder.mdb");
    struct Case {
        QString path;
        bool expected;
    } cases[] = {
        {path("db.mdb"), true},
        {path("none.mdb"), false},
        {path("folder.mdb"), false},
        {path(".hidden"), false},
        {path("*.MDB"), true},
        {path("d?.mdb"), true},
        {path("*.txt"), false},
        {path("nodir/*.mdb"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::fileExists(c.path), c.expected) << qPrintable(c.path);
}

} // namespace
