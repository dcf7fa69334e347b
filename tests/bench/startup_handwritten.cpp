// The anchor of the start-up benchmark: a small hand-written Qt program of
// its own, linked with Qt and SQLite alone. It opens the shop's database and
// reads its settings row, then shows a main window of the work area's size
// with the menus, toolbar, status bar and client area that the program's
// main window showed (read from the outline the benchmark saved, pictures
// included), and ends once every child of its window has painted. With
// LORVO_BENCH_RECORD naming a folder, it writes its own window's outline
// there first, for the benchmark to compare with the program's.
// Started by build/bench/bench_startup, never by hand.
#include "paintedwindow.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVector>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// One line of the outline: its level, its kind and text, and its marks.
struct Line {
    int depth = 0;
    QString kind;
    QString text;
    bool hidden = false;
    bool disabled = false;
    int icon = -1;
};

Line parse(const QString& raw)
{
    Line line;
    int blanks = 0;
    while (blanks < raw.size() && raw.at(blanks) == QLatin1Char(' '))
        ++blanks;
    line.depth = blanks / 2;
    QString text = raw.mid(blanks);
    while (text.endsWith(QLatin1Char(']'))) {
        const qsizetype open = text.lastIndexOf(QLatin1String(" ["));
        if (open < 0)
            break;
        const QString mark = text.mid(open + 2, text.size() - open - 3);
        if (mark == QLatin1String("hidden"))
            line.hidden = true;
        else if (mark == QLatin1String("disabled"))
            line.disabled = true;
        else if (mark.startsWith(QLatin1String("icon ")))
            line.icon = mark.mid(5).toInt();
        else
            break;
        text.truncate(open);
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    line.kind = blank < 0 ? text : text.left(blank);
    line.text = blank < 0 ? QString() : text.mid(blank + 1);
    return line;
}

// Builds the window the outline describes; false when it cannot be read.
bool build(QMainWindow& window, const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("window.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto icon = [&](const Line& line) {
        return line.icon < 0 ? QIcon() : QIcon(QDir(folder).filePath(QStringLiteral("%1.png").arg(line.icon)));
    };
    const auto mark = [](QAction* action, const Line& line) {
        if (line.hidden)
            action->setVisible(false);
        if (line.disabled)
            action->setEnabled(false);
    };
    // The menus open at each level, and the toolbar being filled.
    QVector<QMenu*> menus;
    QToolBar* bar = nullptr;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const Line line = parse(raw);
        if (line.depth == 0)
            bar = nullptr;
        // Deeper lines belong to the menus above them: a line closes every
        // menu at its own level or below.
        const qsizetype level = bar ? std::max(line.depth - 1, 0) : line.depth;
        if (menus.size() > level)
            menus.resize(level);
        QAction* action = nullptr;
        if (line.kind == QLatin1String("toolbar")) {
            bar = window.addToolBar(QString());
            bar->setMovable(false);
            bar->setFloatable(false);
            const QStringList parts = line.text.split(QLatin1Char(' '));
            const QStringList size = parts.value(0).split(QLatin1Char('x'));
            bar->setIconSize(QSize(size.value(0).toInt(), size.value(1).toInt()));
            bar->setToolButtonStyle(Qt::ToolButtonStyle(parts.value(2).toInt()));
        } else if (line.kind == QLatin1String("button") && bar) {
            action = bar->addAction(icon(line), line.text);
            action->setToolTip(line.text);
        } else if (line.kind == QLatin1String("status")) {
            QStatusBar* status = window.statusBar();
            const int widgets = line.text.section(QLatin1Char(' '), 1, 1).toInt();
            for (int i = 0; i < 100 && status->findChildren<QWidget*>().size() < widgets; ++i)
                status->addWidget(new QLabel(status));
        } else if (line.kind == QLatin1String("central")) {
            auto* area = new QMdiArea(&window);
            area->setBackground(QBrush(QColor(0x80, 0x80, 0x80)));
            window.setCentralWidget(area);
        } else if (line.kind == QLatin1String("-")) {
            if (bar && line.depth == 1)
                action = bar->addSeparator();
            else if (!menus.isEmpty())
                action = menus.last()->addSeparator();
        } else if (line.kind == QLatin1String("menu")) {
            QMenu* menu = nullptr;
            if (line.depth == 0)
                menu = window.menuBar()->addMenu(line.text);
            else if (!menus.isEmpty())
                menu = menus.last()->addMenu(line.text);
            if (menu) {
                menu->setIcon(icon(line));
                action = menu->menuAction();
                menus.append(menu);
            }
        } else if (line.kind == QLatin1String("item") && !menus.isEmpty()) {
            action = menus.last()->addAction(icon(line), line.text);
        } else if (line.kind == QLatin1String("item") && bar && !bar->actions().isEmpty()) {
            // The first item under a button: the button drops a menu down.
            QAction* button = bar->actions().last();
            auto* menu = new QMenu(&window);
            button->setMenu(menu);
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
            menus.append(menu);
            action = menu->addAction(icon(line), line.text);
        }
        if (action)
            mark(action, line);
    }
    return true;
}

// The settings row read whole, as the program reads it at its start; the
// number of its columns, 0 when there is none.
int readSettings(sqlite3* db)
{
    sqlite3_stmt* settings = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM IMPOSTAZIONI LIMIT 1", -1, &settings, nullptr) != SQLITE_OK)
        return 0;
    int columns = 0;
    if (sqlite3_step(settings) == SQLITE_ROW) {
        columns = sqlite3_column_count(settings);
        for (int i = 0; i < columns; ++i)
            if (sqlite3_column_type(settings, i) == SQLITE_TEXT)
                sqlite3_column_text(settings, i);
    }
    sqlite3_finalize(settings);
    return columns;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const bench::WhenAllPainted painted([](QMainWindow& window) {
        const QString record = qEnvironmentVariable("LORVO_BENCH_RECORD");
        if (!record.isEmpty()) {
            QFile file(QDir(record).filePath(QStringLiteral("window.txt")));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bench::WindowOutline::of(window).toUtf8());
        }
        std::fflush(nullptr);
        std::_Exit(0);
    });
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qgetenv("LORVO_BENCH_DATABASE").constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 4;
    if (readSettings(db) == 0)
        return 5;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lorvo"));
    if (!build(window, qEnvironmentVariable("LORVO_BENCH_OUTLINE")))
        return 6;
    // The program's main window takes the work area of its screen; a window
    // of the same size paints the same number of pixels.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.show();
    const int result = app.exec();
    sqlite3_close(db);
    return result;
}
