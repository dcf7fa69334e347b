#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

// Everything that would wait for the user or leave the program goes through
// one interface: boxes, modal windows, file and folder choosers, and opening
// a file or address with the desktop. The program always asks current(); the
// default shows real windows, tests install a ScriptedUi.
namespace ui {

// Message box styles, numbered as the old message box numbered them; a style
// is the sum of one button set, one icon and one default button.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// The answers of a message box: the code of the pressed button.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The answers a style offers, left to right as its buttons stand.
QList<int> answersOf(int style);
int iconOf(int style);           // 0, vbCritical, vbQuestion, vbExclamation or vbInformation
int defaultAnswerOf(int style);  // the answer of the default button

// The program restyles its boxes (colours, font, centred on the screen); two
// places show the platform's plain box instead.
enum class BoxLook { Program, Plain };

struct Message {
    QString text;
    int style = vbOKOnly;
    QString title;
    BoxLook look = BoxLook::Program;
};

struct Input {
    QString prompt;
    QString title;
    QString defaultText;
};

// A file chooser. The filter keeps the old syntax, description and patterns
// separated by "|" ("Database (*.mdb)|*.mdb|Tutti (*.*)|*.*"); filterIndex
// counts its pairs from 1.
struct FileChoice {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString defaultExtension;    // added to a typed name that has none ("mdb")
    QString initialFolder;
    QString fileName;            // the name shown at first
    bool fileMustExist = false;  // otherwise a new name is accepted
    bool overwritePrompt = false;
};

class Ui {
public:
    virtual ~Ui() = default;

    // The pressed button's answer (vbOK ... vbNo).
    virtual int message(const Message& box) = 0;
    // The typed text; an empty text when cancelled.
    virtual QString input(const Input& box) = 0;
    // Shows window modally and returns when it is hidden or closed. The
    // window hands its answer back through its own members (its Text1, or a
    // dialog's result, which is returned; 0 for a plain widget).
    virtual int showModal(QWidget& window) = 0;
    // The chosen path; an empty text when cancelled.
    virtual QString chooseFile(const FileChoice& choice) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // Opens a file, web page or mail address with the desktop's program for
    // it; false when nothing could open it.
    virtual bool openWithDesktop(const QUrl& url) = 0;
};

Ui& current();
// Installs ui as the current one; nullptr brings back the real windows.
void setCurrent(Ui* ui);

} // namespace ui
