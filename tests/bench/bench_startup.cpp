// How long the program takes to start, from the process's start to its main
// window painted, on a shop's database (the empty template, and a year of
// 20,000 outgoing and 5,000 incoming documents with the year before),
// against a hand-written Qt program that opens the same SQLite database,
// reads its settings row and paints a main window of the same size with the
// same menus. Each
// start is a process of its own (this executable started again with the
// side to run) drawing on an X server: the one DISPLAY names, or an Xvfb
// that the benchmark starts for itself and ends. The two sides take turns;
// a side's time is the processor time of its whole process, from the
// kernel's accounts of the ended child, and the clock's time from its start
// to its end. Before timing, both sides must show the same menus.
// Built, not run by ctest:
//   build/bench/bench_startup
#include "comparison.h"
#include "shopyear.h"
#include "mainwindow/MDIForm1.h"
#include "platform/os/folders.h"
#include "platform/os/ini.h"
#include "startup/firstrunpages.h"
#include "startup/start.h"
#include "startup/toolkitsetup.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <sqlite3.h>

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

// Ends the process at the first paint of a main window, writing its menus
// (one line per menu title or item, items indented) to the file named by
// LORVO_BENCH_MENUS when it is set.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QMainWindow*>(watched);
        if (event->type() == QEvent::Paint && window && window->isWindow()) {
            writeMenus(*window);
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return false;
    }

private:
    static void writeMenus(const QMainWindow& window)
    {
        const QString path = qEnvironmentVariable("LORVO_BENCH_MENUS");
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QTextStream out(&file);
        for (const QAction* title : window.menuBar()->actions()) {
            out << title->text() << '\n';
            if (title->menu())
                for (const QAction* item : title->menu()->actions())
                    out << "  " << (item->isSeparator() ? QStringLiteral("-") : item->text()) << '\n';
        }
    }
};

// The program's start as its main() runs it.
int runProgram(int argc, char** argv)
{
    startup::prepareProcess();
    QApplication app(argc, argv);
    const startup::ToolkitSetup toolkit;
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    FirstRunPages firstRunPages;
    startup::setFirstRunWindows(&firstRunPages);
    if (!ModGenerale::Main([] { MDIForm1::Load(); }))
        return 3;
    return app.exec();
}

// The hand-written program: the database opened and its settings read, a
// main window with the menus of the file LORVO_BENCH_SAME_MENUS.
int runHandWritten(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qgetenv("LORVO_BENCH_DATABASE").constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 4;
    sqlite3_stmt* settings = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM IMPOSTAZIONI LIMIT 1", -1, &settings, nullptr);
    int columns = 0;
    if (sqlite3_step(settings) == SQLITE_ROW)
        columns = sqlite3_column_count(settings);
    sqlite3_finalize(settings);
    if (columns == 0)
        return 5;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lorvo"));
    QFile menus(qEnvironmentVariable("LORVO_BENCH_SAME_MENUS"));
    if (!menus.open(QIODevice::ReadOnly))
        return 6;
    QMenu* menu = nullptr;
    for (const QString& line : QString::fromUtf8(menus.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("  ")))
            menu = window.menuBar()->addMenu(line);
        else if (menu && line == QLatin1String("  -"))
            menu->addSeparator();
        else if (menu)
            menu->addAction(line.mid(2));
    }
    // The program's main window takes the work area of its screen; a window
    // of the same size paints the same number of pixels.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.show();
    const int result = app.exec();
    sqlite3_close(db);
    return result;
}

// One start of a side: its processor time and its time on the clock, or a
// negative time when it failed or took more than a minute.
struct Start {
    double processor = -1;
    double clock = -1;
};

// The X server the starts draw on: DISPLAY's when it is set, otherwise an
// Xvfb of the benchmark's own, which tells its display number through a pipe
// once it accepts clients, and is ended with the benchmark.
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
                   static_cast<char*>(nullptr));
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

Start start(const char* side, const QStringList& environment)
{
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const QString& assignment : environment) {
            const QByteArray bytes = assignment.toLocal8Bit();
            const int equals = bytes.indexOf('=');
            setenv(bytes.left(equals).constData(), bytes.mid(equals + 1).constData(), 1);
        }
        const std::string self = QCoreApplication::applicationFilePath().toStdString();
        execl(self.c_str(), self.c_str(), side, static_cast<char*>(nullptr));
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
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ini = path(QStringLiteral("home/")) + os::exeName() + QStringLiteral(".ini");
        os::writeIniValue(ini, QStringLiteral("Database"), QStringLiteral("pathdb"), database);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QStringList environment(bool withMenus) const
    {
        QStringList env{QStringLiteral("LORVO_HOME=") + path(QStringLiteral("home")),
                        QStringLiteral("XDG_RUNTIME_DIR=") + path(QStringLiteral("run")),
                        QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config")),
                        QStringLiteral("QT_QPA_PLATFORM=xcb"),
                        QStringLiteral("DISPLAY=") + xServer().display(),
                        QStringLiteral("LORVO_BENCH_DATABASE=") + database_,
                        QStringLiteral("LORVO_BENCH_SAME_MENUS=") + path(QStringLiteral("menus.txt"))};
        if (withMenus)
            env << QStringLiteral("LORVO_BENCH_MENUS=") + path(QStringLiteral("shown.txt"));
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
    // The program's menus, for the hand-written side to build the same.
    if (start("--program", sandbox.environment(true)).processor < 0) {
        state.SkipWithError("the program did not reach its main window");
        return;
    }
    QFile::remove(sandbox.path(QStringLiteral("menus.txt")));
    QFile::rename(sandbox.path(QStringLiteral("shown.txt")), sandbox.path(QStringLiteral("menus.txt")));
    if (start("--hand-written", sandbox.environment(true)).processor < 0
        || readAll(sandbox.path(QStringLiteral("shown.txt"))) != readAll(sandbox.path(QStringLiteral("menus.txt")))
        || readAll(sandbox.path(QStringLiteral("menus.txt"))).count(QLatin1Char('\n')) < 10) {
        state.SkipWithError("the hand-written program does not show the program's menus");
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
    bench::record({what, ratio, "<= 1.2", ratio <= 1.2, least, greatest});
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
    if (argc == 2 && std::strcmp(argv[1], "--hand-written") == 0)
        return runHandWritten(argc, argv);
    QCoreApplication app(argc, argv);
    return bench::runAndReport(argc, argv);
}
