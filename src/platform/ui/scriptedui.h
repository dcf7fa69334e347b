#pragma once

#include "platform/ui/ui.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>

namespace ui {

// Thrown when the program shows something the test did not script, or the
// scripted answer does not fit what was shown. It is deliberately not a
// std::exception, so that the program's own error handling cannot swallow
// it; the message is also written to the log, since a test framework may
// report a foreign exception without its text.
struct Unscripted {
    QString what;
};

// The test double: it records every box, window, chooser and desktop
// request, answers them in order from a script, and never shows a window or
// starts a program. Constructing one makes it current; destroying it brings
// back the previous one.
class ScriptedUi : public Ui {
public:
    enum class Kind { Message, Input, Modal, File, Folder };

    struct Record {
        Kind kind = Kind::Message;
        QString title;
        QString text;         // message text, input prompt, or the window's objectName
        int style = 0;        // message style
        QString defaultText;  // input default, or the folder chooser's start folder
        QString className;    // the modal window's class
        FileChoice file;      // the file chooser's request
    };

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // The script, consumed in order by whatever is shown next.
    void answerMessage(int answer);
    void answerInput(const QString& text);                      // empty: cancelled
    void answerModal(std::function<void(QWidget&)> fill = {});  // fill the window's answer
    void answerFile(const QString& path);                       // empty: cancelled
    void answerFolder(const QString& path);                     // empty: cancelled
    void setDesktopOpens(bool opens) { desktopOpens_ = opens; }

    const QList<Record>& shown() const { return shown_; }
    const QList<QUrl>& opened() const { return opened_; }
    qsizetype unusedAnswers() const { return qsizetype(script_.size()); }

    int message(const Message& box) override;
    QString input(const Input& box) override;
    int showModal(QWidget& window) override;
    QString chooseFile(const FileChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool openWithDesktop(const QUrl& url) override;

private:
    struct Answer {
        Kind kind;
        int code = 0;
        QString text;
        std::function<void(QWidget&)> fill;
    };

    Answer take(const Record& record);

    Ui* previous_ = nullptr;
    std::deque<Answer> script_;
    QList<Record> shown_;
    QList<QUrl> opened_;
    bool desktopOpens_ = true;
};

} // namespace ui
