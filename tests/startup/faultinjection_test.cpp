// The working database survives the program being killed at any moment of a
// backup copy, a restore or a compaction: the test forks itself, runs the
// operation in the child, kills the child with SIGKILL after a random delay,
// and checks in the parent that the database opens, is intact, is marked as
// a working database and holds every row committed before.

#include "maintenancesandbox.h"

#include "platform/ado/databasefile.h"
#include "startup/backup.h"
#include "startup/compaction.h"
#include "startup/restore.h"

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Runs = 200;

class FaultInjection : public MaintenanceSandbox {
public:
    QString deliveries() const
    {
        return rowsOf(database, QStringLiteral("SELECT CONSEGNA_ID, DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID"));
    }

    // Runs operation in a child process, killed after delayUs microseconds
    // (never when delayUs is negative). Returns the microseconds the child lived.
    qint64 runChild(const std::function<void()>& operation, qint64 delayUs)
    {
        QElapsedTimer timer;
        timer.start();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child: the program with its connection open, then the operation.
            try {
                startup::openProgramConnection();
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
        return timer.nsecsElapsed() / 1000;
    }
};

TEST_F(FaultInjection, WorkingDatabaseSurvivesAKillAtAnyMoment)
{
    for (int i = 1; i <= 300; ++i)
        ModGlobali::Connessione.execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES (\"consegna %1\")").arg(i));
    ASSERT_TRUE(ModApertura::CreaCopia(backupFolder + QStringLiteral("/Ditta-20240315.mdb")));
    startup::closeProgramConnection();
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
        ASSERT_TRUE(ado::databaseIntact(database));
        ASSERT_EQ(marker(database), QStringLiteral("Narb"));
        ASSERT_EQ(deliveries(), rows);
        // The program opens it again as it would at its next start.
        startup::openProgramConnection();
        EXPECT_EQ(ModGlobali::Connessione.execute(QStringLiteral("SELECT COUNT(*) AS N FROM CONSEGNE"))
                      .fields(0).value().toLong(), 300);
        startup::closeProgramConnection();
    }
}

} // namespace
