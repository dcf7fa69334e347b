/*
 * Turns four fixed kinds of box into calls of one function, BoxEx, which asks the current ui for a
 * message or an input and gives the answer back as text. MsgErrore and MsgInfo drop that answer,
 * YesNO turns it into a number and MsgInput returns it as typed.
 */
#include "core/messageboxes.h"

#include "core/errorreport.h"
#include "platform/ui/ui.h"

using core::guarded;

namespace {

constexpr int ErrorStyle = ui::vbCritical | ui::vbOKOnly;                          // 16
constexpr int QuestionStyle = ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton1;  // 36
constexpr int InformationStyle = ui::vbInformation | ui::vbOKOnly;                  // 64

} // namespace

namespace ModBox {

QString BoxEx(bool isMessage, const QString& prompt, int style, const QString& title,
              const QString& defaultText)
{
    QString result;
    guarded(QStringLiteral("ModBox_BoxEx"), [&] {
        if (isMessage)
            result = QString::number(ui::current().message(ui::Message{prompt, style, title, ui::BoxLook::Program}));
        else
            result = ui::current().input(ui::Input{prompt, title, defaultText});
    });
    return result;
}

} // namespace ModBox

namespace ModDocumenti {

void MsgErrore(const QString& text, const QString& title)
{
    guarded(QStringLiteral("ModDocumenti_MsgErrore"),
            [&] { ModBox::BoxEx(true, text, ErrorStyle, title, QString()); });
}

int YesNO(const QString& text, const QString& title)
{
    // 0 is neither Yes (6) nor No (7). It is also what toInt makes of an empty text, so a caller
    // that tests for 6 takes a missing answer as not Yes.
    int answer = 0;
    guarded(QStringLiteral("ModDocumenti_YesNO"),
            [&] { answer = ModBox::BoxEx(true, text, QuestionStyle, title, QString()).toInt(); });
    return answer;
}

void MsgInfo(const QString& text, const QString& title)
{
    guarded(QStringLiteral("ModDocumenti_MsgInfo"),
            [&] { ModBox::BoxEx(true, text, InformationStyle, title, QString()); });
}

QString MsgInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    QString typed;
    // The style 0 is only a filler: with isMessage false BoxEx never reads it.
    guarded(QStringLiteral("ModDocumenti_MsgInput"),
            [&] { typed = ModBox::BoxEx(false, prompt, 0, title, defaultText); });
    return typed;
}

} // namespace ModDocumenti
