// The explorer's long run: seeded walks through the running program (see
// tests/explorer/walk/walk.h), outside the test suite.
//
//   explore --seed 12 --steps 400          one walk, its steps printed as taken
//   explore --from 1 --to 200 --steps 300  walks of the seeds from 1 to 200
//   explore --minutes 30 --steps 300       walks of seeds from 1 until the time is up
//   explore --seed 0 --steps 900 --plans   a walk that first takes every plan once, in turn
//
// Each failure prints its seed, its step and every step before it; walking
// the same seed for that many steps repeats it. Each walk's seed is printed
// before it starts, and each step on the error output before it is taken,
// so that a crash or a hang names itself; a step still running after
// --step-limit seconds (180) ends the run as a failure. Writes around the one
// door fail a walk, as in the tests. The offscreen screen is a desktop's,
// 1920 by 1080 (tests/support/desktopscreen.h). The end prints what the walks reached:
// commands, windows, buttons and boxes, of all.

#include "explorer/walk/plans.h"
#include "explorer/walk/walk.h"

#include "core/programapplication.h"
#include "support/desktopscreen.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

long argument(int argc, char** argv, const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

bool flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

void print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QString share(qsizetype part, qsizetype whole, const QString& what)
{
    return QStringLiteral("%1 of %2 %3").arg(part).arg(whole).arg(what);
}

// The platform's notes on what an offscreen window cannot do say nothing
// about the program.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    if (type == QtFatalMsg)
        std::abort();
}

// Where the run is, written without allocating: for a crash.
void tellWhereAndDie(int signal)
{
    char text[160];
    const int length = std::snprintf(text, sizeof text, "\nseed %u, step %d: crashed (signal %d)\nreplay: explore --seed %u --steps %d\n",
                                     explorer::progress().seed.load(), explorer::progress().step.load(), signal,
                                     explorer::progress().seed.load(), explorer::progress().step.load());
    if (length > 0)
        static_cast<void>(::write(STDOUT_FILENO, text, size_t(length)));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The walks see a desktop's screen, as the tests' walks do.
    const DesktopScreen screen;
    qInstallMessageHandler(&quietPlatformNotes);
    core::ProgramApplication app(argc, argv);
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, &tellWhereAndDie);
    // A step that hangs outside any event loop cannot be stopped from
    // inside: the run ends, naming it.
    const long stepLimit = argument(argc, argv, "--step-limit", 180);
    std::thread([stepLimit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const qint64 started = explorer::progress().stepStarted.load();
            if (started > 0 && QDateTime::currentMSecsSinceEpoch() - started > stepLimit * 1000) {
                std::fprintf(stdout, "\nseed %u, step %d: still running after %ld s, the run ends\nreplay: explore --seed %u --steps %d\n",
                             explorer::progress().seed.load(), explorer::progress().step.load(), stepLimit,
                             explorer::progress().seed.load(), explorer::progress().step.load());
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    }).detach();
    explorer::setStepObserver([](unsigned seed, int step) { std::fprintf(stderr, "seed %u step %d\n", seed, step); });
    const long seed = argument(argc, argv, "--seed", -1);
    const long from = seed >= 0 ? seed : argument(argc, argv, "--from", 1);
    const long minutes = argument(argc, argv, "--minutes", 0);
    const long to = seed >= 0 ? seed : argument(argc, argv, "--to", minutes > 0 ? 1000000 : from + 9);
    const int steps = int(argument(argc, argv, "--steps", 300));
    const bool echo = seed >= 0;
    const bool tour = flag(argc, argv, "--plans");

    QElapsedTimer clock;
    clock.start();
    explorer::Reach reach;
    QStringList commands;
    QStringList windows;
    int walks = 0;
    int failures = 0;
    for (long s = from; s <= to; ++s) {
        if (minutes > 0 && clock.elapsed() > minutes * 60000)
            break;
        print(QStringLiteral("walk of seed %1").arg(s));
        explorer::progress().seed = unsigned(s);
        explorer::progress().step = 0;
        explorer::progress().stepStarted = QDateTime::currentMSecsSinceEpoch();
        explorer::Walk walk{static_cast<unsigned>(s)};
        if (commands.isEmpty()) {
            commands = explorer::Walk::allCommands();
            commands.removeDuplicates();
            windows = explorer::Walk::allWindows();
        }
        if (tour)
            walk.tourPlans();
        const QString failure = walk.run(steps, echo);
        explorer::progress().stepStarted = 0;
        reach.add(walk.reach());
        ++walks;
        if (!failure.isEmpty()) {
            ++failures;
            print(failure);
            print(QString());
        }
    }
    print(QStringLiteral("%1 walks of %2 steps (seeds %3 to %4), %5 failed, %6 s")
              .arg(walks)
              .arg(steps)
              .arg(from)
              .arg(from + walks - 1)
              .arg(failures)
              .arg(clock.elapsed() / 1000));
    qsizetype registeredEntered = 0;
    for (const QString& window : windows)
        registeredEntered += reach.windowsEntered.contains(window) ? 1 : 0;
    print(QStringLiteral("reached: ") + share(reach.commandsUsedOf(commands), commands.size(), QStringLiteral("commands of the main window"))
          + QStringLiteral(" (") + QString::number(reach.commandsSeenOf(commands)) + QStringLiteral(" seen enabled); ")
          + share(registeredEntered, windows.size(), QStringLiteral("windows the main window opens by name"))
          + QStringLiteral(" and %1 other windows entered; ").arg(reach.windowsEntered.size() - registeredEntered)
          + share(reach.buttonsUsed.size(), reach.buttonsSeen.size(), QStringLiteral("buttons seen were pressed; "))
          + share(reach.boxesTyped.size(), reach.boxesSeen.size(), QStringLiteral("boxes seen were typed into; "))
          + QString::number(reach.questionsAnswered.size()) + QStringLiteral(" questions answered"));
    QStringList missing;
    for (const QString& command : commands)
        if (!reach.commandsUsed.contains(command))
            missing << command;
    print(QStringLiteral("commands not reached: ") + missing.join(QLatin1Char(' ')));
    QStringList entered = reach.windowsEntered.values();
    entered.sort();
    print(QStringLiteral("windows entered: ") + entered.join(QLatin1Char(' ')));
    QStringList notEntered;
    for (const QString& window : windows)
        if (!reach.windowsEntered.contains(window))
            notEntered << window;
    print(QStringLiteral("windows not entered: ") + notEntered.join(QLatin1Char(' ')));
    QStringList plansLeft;
    for (const QString& plan : explorer::Plans::names())
        if (!reach.plansCompleted.contains(plan))
            plansLeft << plan;
    print(QStringLiteral("plans completed: %1 of %2; not completed: %3")
              .arg(reach.plansCompleted.size())
              .arg(explorer::Plans::names().size())
              .arg(plansLeft.join(QStringLiteral("; "))));
    return failures == 0 ? 0 : 1;
}
