#pragma once

#include "platform/ui/ui.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

namespace ui {

// Thrown when the program shows something the test did not script, or the
// scripted answer does not fit what was shown. It is deliberately not a
// std::exception, so that the program's own error handling cannot swallow
// it; the message is also written to the log, since a test framework may
// report a foreign exception without its text.
struct Unscripted {
    QString what;
};

// What a test executable does with a box its script does not answer, in
// place of the throw. A throw that crosses the toolkit's event handling (a
// box shown from a click, a key or a window's closing) leaves the toolkit
// half-way through that event, and the executable may end there, taking the
// tests after it along; a test executable that sets this records the
// failure instead, and the box is answered as a user leaving it would: No,
// else Cancel, else its first button; an empty text; a modal window closed
// at once. The program goes on and the test fails alone. Past
// MaxUnscripted such boxes in one script the throw comes all the same, so
// that a program that asks again at every answer ends. Empty: throw.
using UnscriptedHandler = std::function<void(const QString& what)>;
void setUnscriptedHandler(UnscriptedHandler handler);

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

    static constexpr int MaxUnscripted = 100;

    // The next answer, of the record's kind; none when the script has none
    // for it, the failure told (unscripted).
    std::optional<Answer> take(const Record& record);
    // Throws Unscripted, or tells the handler and returns.
    void unscripted(const QString& what);

    Ui* previous_ = nullptr;
    std::deque<Answer> script_;
    QList<Record> shown_;
    QList<QUrl> opened_;
    bool desktopOpens_ = true;
    int unscripted_ = 0;
};

} // namespace ui
