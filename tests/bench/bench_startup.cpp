// How long the program takes to start, from the process's start to its main
// window painted whole (the window and every child of it that shows: menu
// bar, toolbar and its buttons, client area), on a shop's database (the
// empty template, and a year of 20,000 outgoing and 5,000 incoming documents
// with the year before), against a small hand-written Qt program of its own
// (startup_handwritten, linked with Qt and SQLite alone) that opens the same
// SQLite database, reads its settings row and shows a main window of the
// same size with the same menus, toolbar, pictures, status bar and client
// area, until every child of its window has painted. Each start is a process
// of its own (this executable started again with the program's side, or the
// hand-written program) drawing on an X server: the one DISPLAY names, or an
// Xvfb that the benchmark starts for itself and ends. The two sides take
// turns; a side's time is the processor time of its whole process, from the
// kernel's accounts of the ended child, and the clock's time from its start
// to its end. Before timing, both windows must have the same outline.
// Built, not run by ctest:
//   build/bench/bench_startup
#include "comparison.h"
#include "paintedwindow.h"
#include "shopyear.h"
#include "mainwindow/MDIForm1.h"
#include "platform/os/folders.h"
#include "platform/os/ini.h"
#include "startup/firstrunpages.h"
#include "startup/start.h"
#include "startup/toolkitsetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The program's start as its main() runs it, ended once its main window has
// painted whole; with LORVO_BENCH_RECORD naming a folder, the window's
// outline and pictures are saved there first.
int runProgram(int argc, char** argv)
{
    startup::prepareProcess();
    QApplication app(argc, argv);
    const startup::ToolkitSetup toolkit;
    const bench::WhenAllPainted painted([](QMainWindow& window) {
        const QString record = qEnvironmentVariable("LORVO_BENCH_RECORD");
        if (!record.isEmpty()) {
            QFile file(QDir(record).filePath(QStringLiteral("window.txt")));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bench::WindowOutline::of(window, record).toUtf8());
        }
        std::fflush(nullptr);
        std::_Exit(0);
    });
    FirstRunPages firstRunPages;
    startup::setFirstRunWindows(&firstRunPages);
    if (!ModGenerale::Main([] { MDIForm1::Load(); }))
        return 3;
    return app.exec();
}

// One start of a side: its processor time and its time on the clock, or a
// negative time when it failed or took more than a minute.
struct Start {
    double processor = -1;
    double clock = -1;
};

// The X server the starts draw on: DISPLAY's when it is set, otherwise an
// Xvfb of the benchmark's own, which tells its display number through a pipe
// once it accepts clients, and is ended with the benchmark. It keeps running
// between clients without resetting, so that a start never finds it in the
// middle of a reset after the previous start's end.
class XServer {
public:
    XServer()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            display_ = qEnvironmentVariable("DISPLAY");
            return;
        }
        int ready[2];
        if (pipe(ready) != 0)
            return;
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        close(ready[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            display_ = QLatin1Char(':') + QString::fromStdString(number);
    }

    ~XServer()
    {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when no server could be had.
    const QString& display() const { return display_; }

private:
    pid_t server_ = -1;
    QString display_;
};

const XServer& xServer()
{
    static const XServer server;
    return server;
}

// The hand-written program, built beside this benchmark.
QString handWritten()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_handwritten");
}

// Starts the program's side ("--program": this executable again) or the
// hand-written program, and waits for its end.
Start start(const char* side, const QStringList& environment)
{
    const bool program = std::strcmp(side, "--program") == 0;
    const std::string path = (program ? QCoreApplication::applicationFilePath() : handWritten()).toStdString();
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const QString& assignment : environment) {
            const QByteArray bytes = assignment.toLocal8Bit();
            const int equals = bytes.indexOf('=');
            setenv(bytes.left(equals).constData(), bytes.mid(equals + 1).constData(), 1);
        }
        if (program)
            execl(path.c_str(), path.c_str(), side, static_cast<char*>(nullptr));
        else
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    Start result;
    if (child < 0)
        return result;
    int status = 0;
    rusage usage{};
    for (int waited = 0;; ++waited) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (waited > 60000) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            return result;
        }
        usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    result.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.clock = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A program folder whose settings name the database, and a runtime folder.
class Sandbox {
public:
    explicit Sandbox(const QString& database) : database_(database)
    {
        QDir().mkpath(path(QStringLiteral("home")));
        QDir().mkpath(path(QStringLiteral("run")));
        QDir().mkpath(path(QStringLiteral("config")));
        QDir().mkpath(path(QStringLiteral("outline")));
        QDir().mkpath(path(QStringLiteral("shown")));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ini = path(QStringLiteral("home/")) + os::exeName() + QStringLiteral(".ini");
        os::writeIniValue(ini, QStringLiteral("Database"), QStringLiteral("pathdb"), database);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // With record, the started side saves its window's outline in "shown".
    QStringList environment(bool record) const
    {
        QStringList env{QStringLiteral("LORVO_HOME=") + path(QStringLiteral("home")),
                        QStringLiteral("XDG_RUNTIME_DIR=") + path(QStringLiteral("run")),
                        QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config")),
                        QStringLiteral("QT_QPA_PLATFORM=xcb"),
                        QStringLiteral("DISPLAY=") + xServer().display(),
                        QStringLiteral("LORVO_BENCH_DATABASE=") + database_,
                        QStringLiteral("LORVO_BENCH_OUTLINE=") + path(QStringLiteral("outline"))};
        if (record)
            env << QStringLiteral("LORVO_BENCH_RECORD=") + path(QStringLiteral("shown"));
        return env;
    }

private:
    QTemporaryDir dir_;
    QString database_;
};

void startUp(benchmark::State& state, const QString& database, const std::string& what)
{
    if (xServer().display().isEmpty()) {
        state.SkipWithError("no X server: DISPLAY is not set and Xvfb did not start");
        return;
    }
    const Sandbox sandbox(database);
    if (!QFile::exists(handWritten())) {
        state.SkipWithError("startup_handwritten is not built beside the benchmark");
        return;
    }
    // The program's window outlined, for the hand-written side to build the same.
    const QString outline = sandbox.path(QStringLiteral("outline/window.txt"));
    const QString shown = sandbox.path(QStringLiteral("shown/window.txt"));
    if (start("--program", sandbox.environment(true)).processor < 0) {
        state.SkipWithError("the program did not reach its main window painted whole");
        return;
    }
    QDir(sandbox.path(QStringLiteral("outline"))).removeRecursively();
    QDir().rename(sandbox.path(QStringLiteral("shown")), sandbox.path(QStringLiteral("outline")));
    QDir().mkpath(sandbox.path(QStringLiteral("shown")));
    if (start("--hand-written", sandbox.environment(true)).processor < 0 || readAll(shown) != readAll(outline)
        || readAll(outline).count(QLatin1Char('\n')) < 10) {
        state.SkipWithError("the hand-written program does not show the program's window");
        return;
    }
    std::vector<double> processor[2], clock[2];
    const char* sides[2] = {"--program", "--hand-written"};
    int first = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const int side = (first + i) % 2;
            const Start s = start(sides[side], sandbox.environment(false));
            if (s.processor < 0) {
                state.SkipWithError("a start failed");
                return;
            }
            processor[side].push_back(s.processor);
            clock[side].push_back(s.clock);
        }
        first = 1 - first;
    }
    const double ratio = bench::median(processor[0]) / bench::median(processor[1]);
    double least = 1e9, greatest = 0;
    for (std::size_t i = 0; i < processor[0].size(); ++i) {
        const double r = processor[0][i] / processor[1][i];
        least = std::min(least, r);
        greatest = std::max(greatest, r);
    }
    state.counters["start/hand"] = ratio;
    state.counters["clock_start/hand"] = bench::median(clock[0]) / bench::median(clock[1]);
    state.counters["program_ms"] = bench::median(processor[0]) * 1000;
    state.counters["hand_ms"] = bench::median(processor[1]) * 1000;
    bench::record({what, ratio, "<= 1.2", ratio <= 1.2, least, greatest,
                   bench::median(clock[0]) / bench::median(clock[1])});
}

void emptyDatabase(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vuoto.mdb"));
    if (!QFile::exists(path)) {
        QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    startUp(state, path, "start to the main window, empty database / hand-written");
}

void shopYear(benchmark::State& state)
{
    static const bench::ShopYear shop(bench::ShopSizes{2000, 20000, 5000, 8});
    startUp(state, shop.path(), "start to the main window, a shop's year / hand-written");
}

BENCHMARK(emptyDatabase)->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(shopYear)->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--program") == 0)
        return runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    return bench::runAndReport(argc, argv);
}
