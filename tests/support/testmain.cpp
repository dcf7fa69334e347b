#include <QApplication>
#include <gtest/gtest.h>

#ifdef LORVO_PROGRAM_TESTS
#include "core/programapplication.h"
#include "core/programstate.h"

// Every test of the program starts from the program's state as at its start,
// and leaves none of its own behind, so that tests pass in any order.
class ProgramStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { core::resetProgramState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { core::resetProgramState(); }
};
#endif

// Every test executable runs headless: widgets are created on the offscreen
// platform so that no test ever needs a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#ifdef LORVO_PROGRAM_TESTS
    // The program's own application object: a failure escaping an event
    // handler is told as the program tells it.
    core::ProgramApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
#ifdef LORVO_PROGRAM_TESTS
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
#endif
    return RUN_ALL_TESTS();
}
