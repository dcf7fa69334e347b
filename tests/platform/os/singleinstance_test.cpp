/*
 * Checks that one os::SingleInstance at a time holds the lock for a program name in a folder, and
 * that destroying the holder frees it. The tests use separate objects in one process, then a
 * forked child that ends while holding the lock. A lock file left on disk must therefore not by
 * itself count as a held lock.
 */
#include "qtprinters.h"
#include "platform/os/singleinstance.h"
#include "support/umask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstEnds)
{
    // Held by pointer so that reset() can destroy the holder in the middle of the test.
    auto first = std::make_unique<os::SingleInstance>("lorvo", dir.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()) << "asking again keeps the lock";

    os::SingleInstance second("lorvo", dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isHeld());

    os::SingleInstance otherProgram("altro", dir.path());
    EXPECT_TRUE(otherProgram.acquire());

    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST_F(SingleInstanceTest, LockFileIsOwnerOnlyWhateverTheUmask)
{
    ScopedUmask umask(022);
    os::SingleInstance instance("lorvo", dir.path());
    ASSERT_TRUE(instance.acquire());
    EXPECT_EQ(permissionBits(instance.lockFilePath()), 0600u);
}

TEST_F(SingleInstanceTest, LockOfACrashedProcessIsTakenOver)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child takes the lock and dies without releasing it.
        os::SingleInstance crashed("lorvo", dir.path());
        ::_exit(crashed.acquire() ? 0 : 1);
    }
    int status = 0;
    // _exit() in the child runs no destructors, so nothing is released there; waiting here makes
    // sure the owner is dead before next asks.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    os::SingleInstance next("lorvo", dir.path());
    ASSERT_TRUE(QFile::exists(next.lockFilePath())) << "the dead process left its lock file";
    EXPECT_TRUE(next.acquire());
}

} // namespace
