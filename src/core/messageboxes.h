#pragma once

#include <QString>

// The program's message, question and input boxes. They are shown through
// the ui seam (platform/ui), whose real boxes carry the program's look:
// centred on the screen, the program's background and text colours and font.

namespace ModBox {

// Shows a message box (isMessage true) with prompt, style (the old message
// box style numbers of ui.h) and title, and returns the pressed button's code
// in decimal ("1" OK, "6" Yes, "7" No); or an input box (isMessage false)
// with prompt, title and defaultText, and returns the typed text, an empty
// text when cancelled.
QString BoxEx(bool isMessage, const QString& prompt, int style, const QString& title,
              const QString& defaultText);

} // namespace ModBox

namespace ModDocumenti {

// Errors and warnings: critical icon, OK button.
void MsgErrore(const QString& text, const QString& title = QStringLiteral("Alert"));
// Yes/No question, Yes the default button: 6 (Yes) or 7 (No).
int YesNO(const QString& text, const QString& title = QStringLiteral("Richiesta di decisione"));
// Information: information icon, OK button.
void MsgInfo(const QString& text, const QString& title = QStringLiteral("Informazione"));
// One line of text; an empty text when cancelled.
QString MsgInput(const QString& prompt, const QString& title, const QString& defaultText);

} // namespace ModDocumenti
