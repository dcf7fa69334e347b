#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// The user help: HTML pages in the folder "Guida" of the resource folder,
// one per help context number ("1004.html"), with the contents page
// "indice.html". The wrapper keeps the owner window and the help file (the
// contents page; a page path may follow "::/") and offers one member per kind
// of help request. Members return a non-zero number when the help window
// shows something, 0 otherwise.
class cHtmlHelp {
public:
    QWidget* hWnd() const { return owner_; }
    void setHWnd(QWidget* owner) { owner_ = owner; }
    const QString& HelpFile() const { return helpFile_; }
    void setHelpFile(const QString& file) { helpFile_ = file; }

    long DisplayContext(long topicNum);
    // The page at topicName, a path inside the help folder; the contents
    // page when empty.
    long DisplayTopic(const QString& topicName = {});
    // Shows text in a small pop-up beside the active window.
    long PopUp(const QString& text);
    long DisplaySearch();
    long DisplayTOC();
    // The contents page, on the first occurrence of sKeyWord when given.
    long DisplayIndex(const QString& sKeyWord = {});
    // The page of the control's help context (its "HelpContextID" property);
    // the control with the focus when none is given. Failures are skipped.
    long HelpContextPop(QWidget* elControl = nullptr);
    // The page of a context number; the name of a help window type may
    // follow. Failures are skipped.
    long HelpContext(long contextNumber, const QString& laVentana = {});

private:
    QString SoloCHM() const;

    QPointer<QWidget> owner_;
    QString helpFile_;
};

namespace ModGuida {

// The program's one help object; the main window sets its owner and help
// file when it loads.
extern cHtmlHelp Guida;

// The help file the main window gives the help object: the contents page in
// the resource folder.
QString HelpFilePath();

} // namespace ModGuida
