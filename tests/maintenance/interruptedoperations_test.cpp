// The working database survives the program being killed at any moment of a
// backup copy, a restore or a compaction: the test forks itself, runs the
// operation in the child, kills the child with SIGKILL after a random delay,
// and checks in the parent that the database opens, is intact, is marked as
// a working database and holds every row committed before. Random delays
// seldom hit the instant a finished file is renamed into place, so the child
// is also killed just before and just after each rename it makes, and a
// restored file spoiled once in place drives the restore to put the safety
// copy back.

#include "maintenancesandbox.h"

#include "platform/ado/databasefile.h"
#include "maintenance/backup.h"
#include "maintenance/compaction.h"
#include "maintenance/restore.h"

#include <QElapsedTimer>

#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Runs = 200;

// What the child does at its renames, counted from 1; 0 is never.
struct RenameFault {
    int killBefore = 0;
    int killAfter = 0;
    int spoilAfter = 0;   // the renamed file's header is overwritten: it no longer opens
};

RenameFault renameFault;   // set in the child only
int renamesSoFar = 0;

void spoil(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const QByteArray garbage(100, 'x');
    (void)::pwrite(fd, garbage.constData(), size_t(garbage.size()), 0);
    ::close(fd);
}

} // namespace

// Every rename of this test program passes through here, the atomic
// replacement of a file by its finished copy among them; without a fault set
// it is the C library's own.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int count = ++renamesSoFar;
    if (count == renameFault.killBefore)
        raise(SIGKILL);
    const int result = real(from, to);
    if (result == 0 && count == renameFault.spoilAfter)
        spoil(to);
    if (count == renameFault.killAfter)
        raise(SIGKILL);
    return result;
}

namespace {

class FaultInjection : public MaintenanceSandbox {
public:
    QString deliveries() const { return rowsOf(database, DeliveriesQuery); }

    // Runs operation in a child process with the rename fault, killed after
    // delayUs microseconds (never when delayUs is negative). Returns the
    // microseconds the child lived; killed tells whether it ended by SIGKILL.
    qint64 runChild(const std::function<void()>& operation, qint64 delayUs, const RenameFault& fault = {},
                    bool* killed = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child: the program with its connection open, then the operation.
            renameFault = fault;
            renamesSoFar = 0;
            try {
                core::openProgramConnection();
                operation();
            } catch (...) {
            }
            _exit(0);
        }
        EXPECT_GT(pid, 0);
        if (delayUs >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (killed)
            *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return timer.nsecsElapsed() / 1000;
    }

    // file is a working database that opens, is intact and holds rows.
    ::testing::AssertionResult wholeWorkingDatabase(const QString& file, const QString& rows) const
    {
        if (!ado::databaseIntact(file))
            return ::testing::AssertionFailure() << file.toStdString() << " is not intact";
        if (marker(file) != QStringLiteral("Narb"))
            return ::testing::AssertionFailure() << file.toStdString() << " is marked " << marker(file).toStdString();
        if (rowsOf(file, DeliveriesQuery) != rows)
            return ::testing::AssertionFailure() << file.toStdString() << " lost committed rows";
        return ::testing::AssertionSuccess();
    }

    // The program opens the database again as it would at its next start.
    void expectProgramReopens()
    {
        core::openProgramConnection();
        EXPECT_EQ(ModGlobali::Connessione.execute(QStringLiteral("SELECT COUNT(*) AS N FROM CONSEGNE"))
                      .fields(0).value().toLong(), 300);
        core::closeProgramConnection();
    }

    static inline const QString DeliveriesQuery =
        QStringLiteral("SELECT CONSEGNA_ID, DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID");
};

TEST_F(FaultInjection, WorkingDatabaseSurvivesAKillAtAnyMoment)
{
    for (int i = 1; i <= 300; ++i)
        ModGlobali::Connessione.execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES (\"consegna %1\")").arg(i));
    ASSERT_TRUE(ModApertura::CreaCopia(backupFolder + QStringLiteral("/Ditta-20240315.mdb")));
    core::closeProgramConnection();
    const QString rows = deliveries();
    ASSERT_FALSE(rows.isEmpty());

    const QString copy = backupFolder + QStringLiteral("/copia.mdb");
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"backup copy", [&] {
             ui.answerMessage(6);   // replace the copy of an earlier run
             ModApertura::CreaCopia(copy);
         }},
        {"restore", [&] {
             ui.answerMessage(6);   // the confirmation
             ui.answerMessage(1);   // the success message
             QString path = QStringLiteral("recente");
             maintenance::RecuperaCopia(path, backupFolder, QString());
         }},
        {"compaction", [] { maintenance::CompattaDb(); }},
    };

    // How long each operation takes when left alone, so the kills fall
    // across the whole of it.
    std::vector<qint64> duration;
    for (const auto& [name, operation] : operations) {
        duration.push_back(runChild(operation, -1));
        ASSERT_EQ(deliveries(), rows) << name;
    }

    std::mt19937 random(20240315);
    for (int run = 0; run < Runs; ++run) {
        const size_t which = size_t(run) % operations.size();
        const qint64 delay = std::uniform_int_distribution<qint64>(0, duration[which] * 6 / 5)(random);
        runChild(operations[which].second, delay);

        SCOPED_TRACE(std::string(operations[which].first) + " killed after " + std::to_string(delay) + " us");
        ASSERT_TRUE(wholeWorkingDatabase(database, rows));
        expectProgramReopens();
    }

    // Each operation makes one rename, its finished file put in place; the
    // restore makes a second one when it puts the safety copy back.
    struct Placement {
        const char* name;
        size_t operation;
        RenameFault fault;
        bool killed;
    };
    const Placement placements[] = {
        {"backup copy killed before its copy is put in place", 0, {1, 0, 0}, true},
        {"backup copy killed after its copy is put in place", 0, {0, 1, 0}, true},
        {"restore killed before the restored file is put in place", 1, {1, 0, 0}, true},
        {"restore killed after the restored file is put in place", 1, {0, 1, 0}, true},
        {"compaction killed before the compacted file is put in place", 2, {1, 0, 0}, true},
        {"compaction killed after the compacted file is put in place", 2, {0, 1, 0}, true},
        {"restored file that does not open: the safety copy goes back", 1, {0, 0, 1}, false},
        {"restore killed after the safety copy is put back", 1, {0, 2, 1}, true},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        bool killed = false;
        runChild(operations[placement.operation].second, -1, placement.fault, &killed);
        EXPECT_EQ(killed, placement.killed);
        ASSERT_TRUE(wholeWorkingDatabase(database, rows));
        expectProgramReopens();
    }

    // Killed while the spoiled restored file is in place, before the safety
    // copy is back: the database the program had survives in the safety copy
    // beside it, which a later restore leaves alone until the file in place
    // opens again.
    bool killed = false;
    runChild(operations[1].second, -1, {2, 0, 1}, &killed);
    EXPECT_TRUE(killed);
    const QString safety = database + QStringLiteral(".tmp");
    EXPECT_TRUE(wholeWorkingDatabase(safety, rows));
    operations[1].second();   // a restore tried again in the program
    EXPECT_TRUE(wholeWorkingDatabase(safety, rows));
}

} // namespace
