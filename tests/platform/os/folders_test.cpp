/*
 * Checks which folders os reports for the program and its resources. LORVO_HOME is overridden
 * through ScopedEnv for the length of one test, and the folder named there must then exist on disk
 * with owner-only access. The resource folder is checked at its default first, then with an
 * override that is finally cleared.
 */
#include "qtprinters.h"
#include "platform/os/folders.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Both old_ and had_ are read in the initialiser list, before the body overwrites the
    // variable.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

TEST(Folders, ProgramFolderFromEnvironmentCreatedOwnerOnly)
{
    QTemporaryDir dir;
    // Neither level exists yet, so programFolder() has to create the parent too.
    const QString home = dir.filePath("casa/lorvo");
    ScopedEnv env("LORVO_HOME", QFile::encodeName(home));
    EXPECT_EQ(os::programFolder(), home);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0700));
}

TEST(Folders, ExeNameAndResourceFolder)
{
    EXPECT_EQ(os::exeName(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_TRUE(os::resourceFolder().endsWith("/share/lorvo"));
    os::setResourceFolder(testpaths::resourceFolder());
    EXPECT_EQ(os::resourceFolder(), testpaths::resourceFolder());
    os::setResourceFolder({});
}

} // namespace
