#pragma once

#include "platform/ui/ui.h"

#include <QList>

class QAbstractButton;
class QInputDialog;
class QMessageBox;

namespace ui {

// The width a window needs for its title to show whole in the title bar the
// window system draws: the text in a title bar's (bold) font, with room for
// the window's icon and its buttons.
int titleBarWidth(const QString& title);

// Makes box the program's message box for message: its icon, title, text,
// look and buttons (in the order of their answers, returned), the default and
// the escape button; it is made at least as wide as its title needs.
QList<QAbstractButton*> buildMessageBox(QMessageBox& box, const Message& message);

// Makes box the program's input box for input: its look, title, prompt,
// default text and Italian buttons; it is made at least as wide as its title
// needs, and as its prompt on one line.
void buildInputBox(QInputDialog& box, const Input& input);

// The real windows: Qt boxes in the program's look, centred on the screen,
// and Qt's file and folder choosers.
class DesktopUi : public Ui {
public:
    int message(const Message& box) override;
    QString input(const Input& box) override;
    int showModal(QWidget& window) override;
    QString chooseFile(const FileChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool openWithDesktop(const QUrl& url) override;
};

} // namespace ui
