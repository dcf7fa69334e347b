#include "platform/ui/scriptedui.h"
#include "platform/widgets/typingend.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// A command given while the user is still in a box whose leaving does more
// than take the text: a leaving that asks the user a question has its answer
// before the command goes on, and the command works on what the answer made
// of the box; a leaving that opens another window for the user to work in
// stops the command, which runs when the user gives it again.

namespace {

class LeavingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit;
        next = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        delete other;
        EXPECT_EQ(scripted.unusedAnswers(), 0);
    }

    // The user clicks into the box and types text; the cursor stays there.
    void typeIn(const QString& text)
    {
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Another window of the program, brought in front for the user to work
    // in: the focus goes there.
    void openOther()
    {
        if (!other)
            other = new QLineEdit;
        other->show();
        QApplication::setActiveWindow(other);
        other->activateWindow();
        other->setFocus(Qt::ActiveWindowFocusReason);
    }

    // The user comes back to the window with the box: its focus goes back
    // to the box it was in.
    void comeBack()
    {
        other->hide();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::ActiveWindowFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
    }

    ui::ScriptedUi scripted;
    QWidget window;
    QLineEdit* box = nullptr;
    QLineEdit* next = nullptr;
    QPointer<QLineEdit> other;
    int leavings = 0;
};

TEST_F(LeavingTest, AQuestionTheLeavingAsksIsAnsweredAndTheCommandGoesOnWithTheAnswer)
{
    widgets::watchLeaving(box, [this](widgets::Ending) {
        ++leavings;
        const int answer = ui::current().message({QStringLiteral("Completare?"), ui::vbYesNo, QStringLiteral("Prova")});
        if (answer == ui::vbYes)
            box->setText(box->text() + QStringLiteral(" COMPLETO"));
        return true;
    });
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer);
        typeIn(QStringLiteral("ROMA"));
        scripted.answerMessage(answer);
        ASSERT_TRUE(widgets::finishTypingInFocus()) << "the answered question stopped the command";
        EXPECT_EQ(box->text(), answer == ui::vbYes ? QStringLiteral("ROMA COMPLETO") : QStringLiteral("ROMA"));
    }
    EXPECT_EQ(scripted.shown().size(), 2);
    EXPECT_EQ(leavings, 2);
}

TEST_F(LeavingTest, ALeavingThatOpensAWindowStopsTheCommandWhichRunsWhenGivenAgain)
{
    widgets::watchLeaving(box, [this](widgets::Ending) {
        ++leavings;
        if (box->text() == QLatin1String("ROMA"))
            return widgets::Outcome::Taken;
        openOther();
        return widgets::Outcome::HandedOn;
    });
    typeIn(QStringLiteral("XYZ"));
    EXPECT_FALSE(widgets::finishTypingInFocus()) << "the command went on with the window opened";
    EXPECT_EQ(leavings, 1);
    ASSERT_TRUE(other && other->isVisible());

    // Back in the box with nothing chosen, the command runs; the window
    // does not open again.
    comeBack();
    EXPECT_TRUE(widgets::finishTypingInFocus());
    EXPECT_EQ(leavings, 1);

    // Entered again, the box leaves as before; a choice brought back into
    // the box is left once more before the command, which then goes on.
    next->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(widgets::finishTypingInFocus());
    EXPECT_EQ(leavings, 2);
    comeBack();
    box->setText(QStringLiteral("ROMA"));
    EXPECT_TRUE(widgets::finishTypingInFocus());
    EXPECT_EQ(leavings, 3);
    EXPECT_TRUE(scripted.shown().isEmpty());
}

TEST_F(LeavingTest, LeftByTheFocusTheWindowOpensAndComingBackIsAnEntry)
{
    widgets::watchLeaving(box, [this](widgets::Ending how) {
        ++leavings;
        EXPECT_EQ(how, widgets::Ending::Left);
        return widgets::Outcome::HandedOn;
    });
    typeIn(QStringLiteral("XYZ"));
    // The window's own focus handling tells the box was left (Tab).
    next->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(widgets::typingLeft(box)) << "a window opened is no refusal";
    EXPECT_EQ(leavings, 1);
    // Entered again and left, it runs again.
    box->setFocus(Qt::BacktabFocusReason);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(widgets::typingLeft(box));
    EXPECT_EQ(leavings, 2);
}

// A press on the title bar of the box's window gives the focus to the
// window's frame for a moment: no leaving, the typing goes on.
TEST_F(LeavingTest, TheFocusTakenByTheFrameAroundTheBoxIsNoLeaving)
{
    widgets::watchLeaving(box, [this](widgets::Ending) {
        ++leavings;
        return true;
    });
    window.setFocusPolicy(Qt::StrongFocus);
    typeIn(QStringLiteral("XYZ"));
    window.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(widgets::typingLeft(box));
    EXPECT_EQ(leavings, 0);
    box->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(widgets::finishTypingInFocus());
    EXPECT_EQ(leavings, 1) << "the command found the typing ended";
}

} // namespace
