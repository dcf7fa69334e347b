#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#ifdef LORVO_DESKTOP_SCREEN
#include "support/desktopscreen.h"
#endif

#ifdef LORVO_PROGRAM_TESTS
#include "core/programapplication.h"
#include "core/programstate.h"
#include "core/writecheck.h"
#include "platform/ui/scriptedui.h"
#include "support/seeding.h"

#include <QFile>
#include <QSet>

namespace {

// The violations already failed in the running test: a statement run in a
// loop fails it once.
QSet<QString> failedWrites;

// Every write on the program's connection that goes around the door fails
// the running test, naming the statement and the change; a fixture's seeding
// alone is let through.
void failTest(const core::writecheck::Violation& violation)
{
    if (testwrites::seedingDepth > 0 || testwrites::ownTables.contains(violation.table))
        return;
    const QString text = violation.text();
    if (failedWrites.contains(text))
        return;
    failedWrites.insert(text);
    ADD_FAILURE() << text.toStdString();
}

// With LORVO_WRITES_RECORD naming a file, each operation and table written
// under it is appended there once per test executable, as
// "operation<TAB>table" ("-" for a write outside any operation).
void recordWritesInto(const QString& path)
{
    static QSet<QString> recorded;
    core::writecheck::setWriteRecorder([path](const QString& operazione, const QString& table) {
        const QString line = (operazione.isEmpty() ? QStringLiteral("-") : operazione) + QLatin1Char('\t') + table
                             + QLatin1Char('\n');
        if (testwrites::seedingDepth > 0 || testwrites::ownTables.contains(table) || recorded.contains(line))
            return;
        recorded.insert(line);
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8());
    });
}

} // namespace

// Every test of the program starts from the program's state as at its start,
// and leaves none of its own behind, so that tests pass in any order.
class ProgramStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        core::resetProgramState();
        failedWrites.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { core::resetProgramState(); }
};
#endif

// Every test starts with the mouse's buttons up. QTest keeps its own record
// of the buttons held, and its double click sent straight to a widget leaves
// that button down in it: the next test's clicks through the window system
// would carry a button no one pressed.
class MouseButtonsUp : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { QTestPrivate::qtestMouseButtons = Qt::NoButton; }
};

// Every test executable runs headless: widgets are created on the offscreen
// platform so that no test ever needs a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LORVO_DESKTOP_SCREEN
    // The tests that walk through the program as a user see a desktop's screen.
    const DesktopScreen screen;
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef LORVO_PROGRAM_TESTS
    // The program's own application object: a failure escaping an event
    // handler is told as the program tells it.
    core::ProgramApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new MouseButtonsUp);
#ifdef LORVO_PROGRAM_TESTS
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    core::writecheck::setViolationHandler(&failTest);
    // A box the test did not script fails the running test; the program
    // goes on as after a user's No or Cancel, and the next tests run.
    ui::setUnscriptedHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    if (const QString record = qEnvironmentVariable("LORVO_WRITES_RECORD"); !record.isEmpty())
        recordWritesInto(record);
#endif
    return RUN_ALL_TESTS();
}
