#pragma once

// Killing an operation in a child process: the child opens the program's
// connection, prepares, tells the parent it is ready, then runs the
// operation telling its transaction steps (transactionkills.h); the parent
// kills it with SIGKILL after a delay and reads what it told. The aimed kill
// loop runs such children again and again, most kills aimed at the time the
// operation's transaction took when left alone, and counts where each fell.

#include "support/rawsqlite.h"
#include "support/transactionkills.h"

#include "core/programconnection.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace childkills {

inline int faultKills()
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("LORVO_FAULT_KILLS", &ok);
    return ok && kills >= 0 ? kills : 200;
}

// What the parent saw of a child that ran an operation: how long it lived,
// the transaction steps it told and when the first transaction began and the
// last commit ended, in microseconds on the parent's timer (-1 when it told
// none). The times are those of a child left alone; a killed child's bytes
// are read after its end.
struct ChildRun {
    qint64 livedUs = 0;
    QByteArray steps;
    qint64 begunUs = -1;
    qint64 committedUs = -1;
};

// Reads the child's steps until its end closes the pipe.
inline ChildRun readSteps(int fd, const QElapsedTimer& timer)
{
    ChildRun run;
    char byte = 0;
    while (::read(fd, &byte, 1) == 1) {
        const qint64 now = timer.nsecsElapsed() / 1000;
        if (byte == 'b' && run.begunUs < 0)
            run.begunUs = now;
        if (byte == 'C')
            run.committedUs = now;
        run.steps += byte;
    }
    ::close(fd);
    return run;
}

// Waits us microseconds on a steady clock. A sleep of the system overshoots
// a short wait by tens of microseconds, longer than the shortest
// transactions, so the last stretch is spun.
inline void waitMicroseconds(qint64 us)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(us);
    constexpr auto spun = std::chrono::milliseconds(2);
    if (end - Clock::now() > spun)
        std::this_thread::sleep_until(end - spun);
    while (Clock::now() < end) {
    }
}

// Runs prepare, then operation, in a child process with its own connection;
// the child is killed delayUs microseconds after prepare has ended (never
// when delayUs is negative).
inline ChildRun runPreparedChild(const std::function<void()>& prepare, const std::function<void()>& operation,
                                 qint64 delayUs)
{
    int ready[2];
    int steps[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(steps), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(steps[0]);
        try {
            core::openProgramConnection();
            prepare();
            transactionkills::tellStepsTo(steps[1]);
            (void)::write(ready[1], "r", 1);
            operation();
            transactionkills::tellFinished();
        } catch (...) {
        }
        _exit(0);
    }
    EXPECT_GT(pid, 0);
    ::close(ready[1]);
    ::close(steps[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the child never got ready";
    ::close(ready[0]);
    QElapsedTimer timer;
    timer.start();
    if (delayUs >= 0) {
        waitMicroseconds(delayUs);
        kill(pid, SIGKILL);
    }
    ChildRun run = readSteps(steps[0], timer);
    int status = 0;
    waitpid(pid, &status, 0);
    run.livedUs = timer.nsecsElapsed() / 1000;
    return run;
}

// Runs prepare, then operation, in a child process that waits as its first
// transaction begins until the parent lets it go on; the parent kills it
// afterUs microseconds after that. However loaded the machine, such a kill
// falls inside the transaction while afterUs stays within its length.
inline ChildRun runHeldChild(const std::function<void()>& prepare, const std::function<void()>& operation,
                             qint64 afterUs)
{
    int steps[2];
    int go[2];
    EXPECT_EQ(pipe(steps), 0);
    EXPECT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(steps[0]);
        ::close(go[1]);
        try {
            core::openProgramConnection();
            prepare();
            transactionkills::tellStepsTo(steps[1]);
            transactionkills::holdAtBeginOn(go[0]);
            operation();
            transactionkills::tellFinished();
        } catch (...) {
        }
        _exit(0);
    }
    EXPECT_GT(pid, 0);
    ::close(steps[1]);
    ::close(go[0]);
    QElapsedTimer timer;
    timer.start();
    QByteArray told;
    char byte = 0;
    while (!told.endsWith('b') && ::read(steps[0], &byte, 1) == 1)
        told += byte;
    if (told.endsWith('b')) {
        (void)::write(go[1], "g", 1);
        waitMicroseconds(afterUs);
        kill(pid, SIGKILL);
    }
    ::close(go[1]);
    ChildRun run = readSteps(steps[0], timer);
    run.steps.prepend(told);
    int status = 0;
    waitpid(pid, &status, 0);
    run.livedUs = timer.nsecsElapsed() / 1000;
    return run;
}

// The rows of file that queries give, one block per query, for comparing a
// database before and after an operation.
inline QString rowsOfTables(const QString& file, const QStringList& queries)
{
    QStringList all;
    rawsql::Database db(file, SQLITE_OPEN_READONLY);
    for (const QString& query : queries)
        all << db.rows(query).join(u';');
    return all.join(u'\n');
}

// One operation of an aimed kill loop: prepare runs in the child before the
// clock starts, run is the operation killed.
struct Aimed {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> run;
};

// The aimed kill loop over operations, each left alone before as alone tells:
// three kills in four are aimed at the operation's transaction, the rest
// anywhere in it. Before each kill reset puts the database back; after it
// check(which) says whether the database is whole. At least insideWanted
// kills must fall inside the transaction or in its commit: a loaded machine,
// whose timing drifts from the run left alone, gets more kills, up to four
// times as many, each aimed from the transaction's start in a child held
// there, to get there; each of those that still lands past the commit halves
// the longest delay of the next, down to a kill as the child is let go.
// Stops at the first failed check.
inline void killAimed(const std::vector<Aimed>& operations, const std::vector<ChildRun>& alone, int kills,
                      int insideWanted, unsigned seed, const std::function<void()>& reset,
                      const std::function<::testing::AssertionResult(size_t which)>& check,
                      transactionkills::Tally& tally)
{
    std::mt19937 random(seed);
    std::vector<qint64> heldLongest;
    for (const ChildRun& calm : alone)
        heldLongest.push_back(std::max<qint64>(0, calm.committedUs - calm.begunUs));
    for (int run = 0; run < kills || (tally.inside() < insideWanted && run < 4 * kills); ++run) {
        const size_t which = size_t(run) % operations.size();
        const ChildRun& calm = alone[which];
        reset();
        // Past the planned kills, the child waits at its transaction's start
        // and is killed within the transaction's length from there.
        const bool held = run >= kills;
        const qint64 delay = held ? std::uniform_int_distribution<qint64>(0, heldLongest[which])(random)
                             : run % 4 == 3 ? std::uniform_int_distribution<qint64>(0, calm.livedUs * 6 / 5)(random)
                                            : std::uniform_int_distribution<qint64>(calm.begunUs, calm.committedUs)(random);
        const ChildRun killed = held ? runHeldChild(operations[which].prepare, operations[which].run, delay)
                                     : runPreparedChild(operations[which].prepare, operations[which].run, delay);
        const transactionkills::Point point = transactionkills::pointOf(killed.steps);
        tally.add(point);
        // A kill past the commit shows the aim was too long: a planned kill
        // timed a whole transaction, shorter than the one left alone when that
        // one was slowed down; a held one halves the longest delay.
        if (point == transactionkills::Point::AfterCommit && held)
            heldLongest[which] /= 2;
        else if (point == transactionkills::Point::AfterCommit && killed.begunUs >= 0)
            heldLongest[which] = std::min(heldLongest[which], killed.committedUs - killed.begunUs);
        SCOPED_TRACE(operations[which].name + " killed after " + std::to_string(delay) + " us");
        ASSERT_TRUE(check(which));
    }
}

} // namespace childkills
