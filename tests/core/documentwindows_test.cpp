// The closing of a document window: who is asked whether to save, what each
// answer does, and a window that closes only once however many close events
// reach it.

#include "core/documentwindows.h"
#include "core/globals.h"
#include "support/programsandbox.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

namespace {

// Stands in for a document window: the counters and flags below play the document, and the
// callbacks built by closing() read and change them.
class DocumentClosingTest : public ProgramSandbox {
protected:
    // The callbacks capture this, so the returned object must not outlive the fixture. Each test
    // keeps it as a local.
    documentwindows::Closing closing()
    {
        return documentwindows::Closing({[this] { return modified; }, [] { return QStringLiteral("Salvare il documento?"); },
                                         [this] {
                                             ++saves;
                                             // The save callback returns nothing, so its outcome
                                             // shows only in modified: a stored save clears it, a
                                             // refused one leaves it true and the window must stay
                                             // open.
                                             modified = !saveStores;
                                         },
                                         [this] { ++unloads; }});
    }

    bool modified = true;
    bool saveStores = true;
    int saves = 0;
    int unloads = 0;
};

TEST_F(DocumentClosingTest, TheQuestionDecidesWhetherTheWindowSavesAndCloses)
{
    struct Case {
        const char* what;
        long level;
        bool modified;
        int answer;   // 0: no question
        bool saveStores;
        bool closes;
        int saves;
    };
    const Case cases[] = {
        {"unchanged document", 3, false, 0, true, true, 0},
        {"view-only user", 1, true, 0, true, true, 0},
        {"no: closes unsaved", 3, true, ui::vbNo, true, true, 0},
        {"yes: saved, then closes", 2, true, ui::vbYes, true, true, 1},
        {"yes, save refused: stays open", 3, true, ui::vbYes, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModGlobali::LivelloUtente = c.level;
        modified = c.modified;
        saveStores = c.saveStores;
        // The fixture lives through the whole loop, so counts left by one case would otherwise be
        // added to the next.
        saves = unloads = 0;
        // A script per case starts with no answers and no boxes shown, so the size checked below
        // belongs to this case alone.
        ui::ScriptedUi script;
        if (c.answer != 0)
            script.answerMessage(c.answer);
        documentwindows::Closing closing = this->closing();
        QCloseEvent event;
        closing.closeEvent(&event);
        EXPECT_EQ(event.isAccepted(), c.closes);
        EXPECT_EQ(unloads, c.closes ? 1 : 0);
        EXPECT_EQ(saves, c.saves);
        // Must be an ASSERT: front() below needs a box to exist.
        ASSERT_EQ(script.shown().size(), c.answer != 0 ? 1 : 0);
        if (c.answer != 0) {
            EXPECT_EQ(script.shown().front().text, QStringLiteral("Salvare il documento?"));
        }
    }
}

// The frame and the window each send a close event: the second neither asks
// nor unloads again.
TEST_F(DocumentClosingTest, AClosedWindowIsNotAskedOrUnloadedAgain)
{
    ModGlobali::LivelloUtente = 3;
    // Answering no leaves modified true. The second event therefore passes quietly because the
    // window has already closed, not because the document looks unchanged.
    ui.answerMessage(ui::vbNo);
    documentwindows::Closing closing = this->closing();
    for (int i = 0; i < 2; ++i) {
        QCloseEvent event;
        closing.closeEvent(&event);
        EXPECT_TRUE(event.isAccepted());
    }
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(unloads, 1);
}

// A window that stayed open asks again at its next closing.
TEST_F(DocumentClosingTest, AWindowThatStayedOpenAsksAgain)
{
    ModGlobali::LivelloUtente = 3;
    saveStores = false;
    ui.answerMessage(ui::vbYes);
    // The second closing is answered no, so it closes without saving and saves stays at 1 from the
    // refused attempt.
    ui.answerMessage(ui::vbNo);
    documentwindows::Closing closing = this->closing();
    QCloseEvent refused;
    closing.closeEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
    QCloseEvent accepted;
    closing.closeEvent(&accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(unloads, 1);
}

} // namespace
