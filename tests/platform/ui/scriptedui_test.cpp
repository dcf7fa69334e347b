/*
 * Exercises a scripted double of the user interface. Constructing a ScriptedUi makes it the object
 * ui::current() returns, and destroying it puts the previous one back. The tests queue answers on
 * the local object, call through ui::current(), then read back the recorded boxes, the opened
 * addresses and the number of unused answers. A box without a fitting answer throws ui::Unscripted
 * unless a handler is set; that handler lives outside the double and must be cleared separately.
 * The last suite decodes a message box's integer style into its buttons, icon and default answer.
 */
#include "platform/ui/scriptedui.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using ui::ScriptedUi;

TEST(ScriptedUi, AnswersBoxesInOrderAndRecordsThem)
{
    ScriptedUi script;
    script.answerMessage(ui::vbNo);
    script.answerInput(QStringLiteral("2024"));

    ui::Message question{QStringLiteral("Eliminare la scheda?"), ui::vbYesNo + ui::vbQuestion,
                         QStringLiteral("Richiesta di decisione")};
    EXPECT_EQ(ui::current().message(question), ui::vbNo);
    EXPECT_EQ(ui::current().input({QStringLiteral("Anno"), QStringLiteral("Crea nuovo anno"), QStringLiteral("2023")}),
              QStringLiteral("2024"));

    // ASSERT ends the test on a wrong count, so the indexing below cannot run past the end of the
    // list.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, ScriptedUi::Kind::Message);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Richiesta di decisione"));
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Eliminare la scheda?"));
    // vbYesNo is 4 and vbQuestion is 32, so the recorded style is their plain sum, 36.
    EXPECT_EQ(script.shown()[0].style, 36);
    EXPECT_EQ(script.shown()[1].kind, ScriptedUi::Kind::Input);
    EXPECT_EQ(script.shown()[1].defaultText, QStringLiteral("2023"));
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(ScriptedUi, MissingAnswerFailsWithTheBoxText)
{
    ScriptedUi script;
    try {
        ui::current().message({QStringLiteral("Selezionare una scadenza."), ui::vbCritical, QStringLiteral("Alert")});
        // Reached only when message() returns instead of throwing; without it the test would pass
        // with the catch block never entered.
        FAIL() << "an unscripted box was answered";
    } catch (const ui::Unscripted& error) {
        EXPECT_TRUE(error.what.contains(QStringLiteral("Selezionare una scadenza.")));
    }
    // The box is recorded even though answering it threw.
    EXPECT_EQ(script.shown().size(), 1);
}

TEST(ScriptedUi, AnswerOfAnotherKindOrButtonFails)
{
    ScriptedUi script;
    script.answerInput(QStringLiteral("x"));
    EXPECT_THROW(ui::current().message({QStringLiteral("Salvato."), ui::vbInformation, QStringLiteral("Informazione")}),
                 ui::Unscripted);

    // The kind is right this time, but a vbOKOnly box has no Yes button, so the answer is still
    // refused.
    script.answerMessage(ui::vbYes);
    EXPECT_THROW(ui::current().message({QStringLiteral("Salvato."), ui::vbOKOnly, QStringLiteral("Informazione")}),
                 ui::Unscripted);
}

// With a handler, a box the script does not answer is told to it and
// answered as a user leaving the box would; an answer of the wrong kind is
// used up. Past the limit the throw comes all the same.
TEST(ScriptedUi, AHandlerTakesTheFailureAndTheBoxIsLeft)
{
    QStringList failures;
    // The lambda holds a reference to failures, so the handler has to be cleared before this
    // function returns.
    ui::setUnscriptedHandler([&](const QString& what) { failures << what; });
    {
        ScriptedUi script;
        const auto ask = [](int style) {
            return ui::current().message({QStringLiteral("Salvare?"), style, QStringLiteral("Richiesta di decisione")});
        };
        EXPECT_EQ(ask(ui::vbYesNoCancel), ui::vbNo);
        EXPECT_EQ(ask(ui::vbOKCancel), ui::vbCancel);
        EXPECT_EQ(ask(ui::vbAbortRetryIgnore), ui::vbAbort);
        EXPECT_EQ(ask(ui::vbOKOnly), ui::vbOK);
        script.answerMessage(ui::vbYes);
        EXPECT_EQ(ask(ui::vbOKOnly), ui::vbOK);
        script.answerMessage(ui::vbOK);
        EXPECT_EQ(ui::current().input({QStringLiteral("Anno"), QStringLiteral("Anno"), QStringLiteral("2023")}), QString());
        EXPECT_EQ(script.unusedAnswers(), 0);
        QDialog dialog;
        EXPECT_EQ(ui::current().showModal(dialog), QDialog::Rejected);
        EXPECT_EQ(ui::current().chooseFolder(QStringLiteral("Cartella"), QStringLiteral("/tmp")), QString());
        // Four boxes had no answer, one got Yes without having that button, the input box met a
        // message answer, and the modal window and folder chooser had nothing queued: 4 + 1 + 1 +
        // 2 = 8.
        EXPECT_EQ(failures.size(), 8);
        EXPECT_TRUE(failures.front().contains(QStringLiteral("Salvare?")));
        // Index 5 is the input box, the sixth failure, which met the queued vbOK meant for a
        // message box.
        EXPECT_TRUE(failures[5].contains(QStringLiteral("the script answers a message box")));

        // Brings the count from 8 to 100 failures, all still passed to the handler; the next one
        // throws.
        for (int i = failures.size(); i < 100; ++i)
            ask(ui::vbOKOnly);
        EXPECT_THROW(ask(ui::vbOKOnly), ui::Unscripted);
    }
    // The handler outlives the ScriptedUi above, so leaving it set would make later tests call a
    // lambda whose failures list is gone.
    ui::setUnscriptedHandler({});
}

TEST(ScriptedUi, ModalWindowIsFilledByTheScriptAndNeverShown)
{
    ScriptedUi script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmCalendario"));
    auto* answerField = new QLineEdit(&dialog);
    script.answerModal([answerField](QWidget& window) {
        answerField->setText(QStringLiteral("15/03/2024"));
        // accept() sets the dialog's result, which showModal then returns. The cast holds because
        // the window passed in is the QDialog declared above.
        static_cast<QDialog&>(window).accept();
    });

    EXPECT_EQ(ui::current().showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(answerField->text(), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, ScriptedUi::Kind::Modal);
    // A modal window is recorded under its object name, so a dialog needs one set to be recognised
    // in the list.
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmCalendario"));
}

TEST(ScriptedUi, ChoosersAndDesktopAreRecorded)
{
    ScriptedUi script;
    script.answerFile(QString());
    script.answerFolder(QStringLiteral("/tmp/backup"));
    // Makes openWithDesktop return false; the address is still recorded in opened(), as the end of
    // this test checks.
    script.setDesktopOpens(false);

    ui::FileChoice choice;
    choice.title = QStringLiteral("Scegli/Crea database");
    choice.filter = QStringLiteral("Database (*.mdb)| *.mdb|Tutti (*.*)|*.*");
    choice.defaultExtension = QStringLiteral("mdb");
    EXPECT_EQ(ui::current().chooseFile(choice), QString());
    EXPECT_EQ(ui::current().chooseFolder(QString(), QStringLiteral("/tmp")), QStringLiteral("/tmp/backup"));
    EXPECT_FALSE(ui::current().openWithDesktop(QUrl(QStringLiteral("https://www.example.it"))));

    // Entries follow the order of the calls, so 0 is the file chooser and 1 the folder chooser,
    // whose starting folder is kept in defaultText.
    EXPECT_EQ(script.shown()[0].file.defaultExtension, QStringLiteral("mdb"));
    EXPECT_EQ(script.shown()[1].defaultText, QStringLiteral("/tmp"));
    ASSERT_EQ(script.opened().size(), 1);
    EXPECT_EQ(script.opened()[0].host(), QStringLiteral("www.example.it"));
}

TEST(ScriptedUi, DestroyingTheDoubleRestoresThePreviousUi)
{
    ui::Ui* before = &ui::current();
    {
        ScriptedUi outer;
        {
            // Nesting shows that each double remembers the one it replaced: leaving this block
            // must bring back outer, not the Ui that was current at the start.
            ScriptedUi inner;
            EXPECT_EQ(&ui::current(), &inner);
        }
        EXPECT_EQ(&ui::current(), &outer);
    }
    EXPECT_EQ(&ui::current(), before);
}

// One style value with what it must decode to: the answers in button order, the icon constant or 0
// for none, and the answer of the default button.
struct StyleCase {
    int style;
    QList<int> answers;
    int icon;
    int defaultAnswer;
};

class MessageStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(MessageStyle, DecodesButtonsIconAndDefault)
{
    const StyleCase& c = GetParam();
    EXPECT_EQ(ui::answersOf(c.style), c.answers);
    EXPECT_EQ(ui::iconOf(c.style), c.icon);
    EXPECT_EQ(ui::defaultAnswerOf(c.style), c.defaultAnswer);
}

// A style is a sum of one constant per group. For example, vbYesNoCancel 3 + vbExclamation 48 +
// vbDefaultButton3 512 is 563, and its third button is Cancel, which becomes the default. The bare
// 16 and 64 add no button constant, because vbOKOnly is 0.
INSTANTIATE_TEST_SUITE_P(
    OldStyles, MessageStyle,
    testing::Values(StyleCase{16, {ui::vbOK}, ui::vbCritical, ui::vbOK},
                    StyleCase{36, {ui::vbYes, ui::vbNo}, ui::vbQuestion, ui::vbYes},
                    StyleCase{64, {ui::vbOK}, ui::vbInformation, ui::vbOK},
                    StyleCase{ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton3,
                              {ui::vbYes, ui::vbNo, ui::vbCancel}, ui::vbExclamation, ui::vbCancel},
                    StyleCase{ui::vbOKCancel + ui::vbDefaultButton2, {ui::vbOK, ui::vbCancel}, 0, ui::vbCancel},
                    StyleCase{ui::vbAbortRetryIgnore, {ui::vbAbort, ui::vbRetry, ui::vbIgnore}, 0, ui::vbAbort},
                    StyleCase{ui::vbRetryCancel, {ui::vbRetry, ui::vbCancel}, 0, ui::vbRetry},
                    // a default button that the style lacks falls back to the first
                    StyleCase{ui::vbOKOnly + ui::vbDefaultButton3, {ui::vbOK}, 0, ui::vbOK}));
