// The program's four kinds of box, shown through the ui seam: their titles,
// styles (icon and buttons) and the answers handed back.

#include "core/messageboxes.h"
#include "platform/ui/scriptedui.h"

#include <gtest/gtest.h>

namespace {

// Each test queues the answers on the scripted ui, calls a box function, then checks the value
// handed back or the record of what was shown. The answers must be queued before the call that
// uses them up. The fixture holds the ui as a member, so each test starts with a new one, with no
// boxes or answers left from another.
class MessageBoxTest : public ::testing::Test {
protected:
    // Checks the count with EXPECT because gtest's ASSERT macros need a function returning void.
    const ui::ScriptedUi::Record& only() const
    {
        EXPECT_EQ(ui_.shown().size(), 1);
        return ui_.shown().front();
    }
    ui::ScriptedUi ui_;
};

struct DefaultTitleCase {
    const char* name;
    // A plain function pointer, so the lambdas given here can't capture; each spells out its own
    // text.
    void (*show)();
    const char* title;
    int style;
};

class DefaultTitleTest : public MessageBoxTest, public ::testing::WithParamInterface<DefaultTitleCase> {};

TEST_P(DefaultTitleTest, BoxWithoutTitleTakesItsDefaultTitleAndStyle)
{
    ui_.answerMessage(ui::defaultAnswerOf(GetParam().style));
    GetParam().show();
    const auto& box = only();
    EXPECT_EQ(box.kind, ui::ScriptedUi::Kind::Message);
    EXPECT_EQ(box.title, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(box.style, GetParam().style);
    EXPECT_EQ(box.text, QStringLiteral("testo"));
}

// The last lambda turns the name into the test's suffix, as in Kinds/DefaultTitleTest.…/Errore, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DefaultTitleTest,
    ::testing::Values(
        DefaultTitleCase{"Errore", [] { ModDocumenti::MsgErrore(QStringLiteral("testo")); }, "Alert", 16},
        DefaultTitleCase{"Domanda", [] { ModDocumenti::YesNO(QStringLiteral("testo")); }, "Richiesta di decisione", 36},
        DefaultTitleCase{"Informazione", [] { ModDocumenti::MsgInfo(QStringLiteral("testo")); }, "Informazione", 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, GivenTitleReplacesTheDefault)
{
    ui_.answerMessage(ui::vbOK);
    ModDocumenti::MsgInfo(QStringLiteral("Operazione effettuata."), QStringLiteral("Cambia database"));
    EXPECT_EQ(only().title, QStringLiteral("Cambia database"));
}

TEST_F(MessageBoxTest, QuestionReturnsThePressedButton)
{
    // Answers are taken in the order queued: the first call gets Yes (6), the second No (7).
    ui_.answerMessage(ui::vbYes);
    ui_.answerMessage(ui::vbNo);
    EXPECT_EQ(ModDocumenti::YesNO(QStringLiteral("Eliminare?")), 6);
    EXPECT_EQ(ModDocumenti::YesNO(QStringLiteral("Eliminare?")), 7);
}

TEST_F(MessageBoxTest, InputReturnsTheTypedTextAndEmptyWhenCancelled)
{
    ui_.answerInput(QStringLiteral("2012"));
    // A null string plays the cancelled box. QString's == treats null and empty as equal, so the
    // check below accepts either.
    ui_.answerInput(QString());
    EXPECT_EQ(ModDocumenti::MsgInput(QStringLiteral("Anno:"), QStringLiteral("Crea nuovo anno"), QStringLiteral("2011")),
              QStringLiteral("2012"));
    EXPECT_EQ(ModDocumenti::MsgInput(QStringLiteral("Anno:"), QStringLiteral("Crea nuovo anno"), QStringLiteral("2011")),
              QString());
    // ASSERT stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(ui_.shown().size(), 2);
    EXPECT_EQ(ui_.shown()[0].kind, ui::ScriptedUi::Kind::Input);
    EXPECT_EQ(ui_.shown()[0].title, QStringLiteral("Crea nuovo anno"));
    EXPECT_EQ(ui_.shown()[0].defaultText, QStringLiteral("2011"));
}

TEST_F(MessageBoxTest, BoxExReturnsTheButtonCodeAsText)
{
    ui_.answerMessage(ui::vbNo);
    EXPECT_EQ(ModBox::BoxEx(true, QStringLiteral("?"), ui::vbYesNo, QStringLiteral("t"), QString()), QStringLiteral("7"));
}

} // namespace
