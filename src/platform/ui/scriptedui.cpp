/*
 * Plays the user from a queue of prepared answers. Each box, window or chooser fills a Record and
 * passes it to take, which logs it and hands back the front answer if its kind fits. A misfit goes
 * to unscripted, which either throws or tells the installed handler; in the second case the caller
 * falls back on the reply of a user who leaves. Desktop requests bypass the queue and are only
 * logged.
 */
#include "platform/ui/scriptedui.h"

#include <QDialog>
#include <QWidget>
#include <QtGlobal>

namespace ui {

namespace {

QString nameOf(ScriptedUi::Kind kind)
{
    switch (kind) {
    case ScriptedUi::Kind::Message: return QStringLiteral("message box");
    case ScriptedUi::Kind::Input: return QStringLiteral("input box");
    case ScriptedUi::Kind::Modal: return QStringLiteral("modal window");
    case ScriptedUi::Kind::File: return QStringLiteral("file chooser");
    default: return QStringLiteral("folder chooser");
    }
}

// One handler for the whole process, shared by every ScriptedUi; it starts empty, which means
// throw.
UnscriptedHandler& handler()
{
    static UnscriptedHandler installed;
    return installed;
}

// The answer of a user who leaves the box: No, else Cancel, else its first
// button.
int leavingAnswer(int style)
{
    // A box with Yes, No and Cancel gives No, one with OK and Cancel gives Cancel, and one with OK
    // alone gives OK.
    const QList<int> answers = answersOf(style);
    for (int answer : {vbNo, vbCancel})
        if (answers.contains(answer))
            return answer;
    return answers.value(0, vbOK);
}

} // namespace

void setUnscriptedHandler(UnscriptedHandler installed)
{
    handler() = std::move(installed);
}

void ScriptedUi::unscripted(const QString& what)
{
    qCritical("ScriptedUi: %s", qPrintable(what));
    // The count is kept per object and rises only while a handler is set, since the first test
    // cuts the second short. Calls 1 to 100 reach the handler and the 101st throws.
    if (!handler() || ++unscripted_ > MaxUnscripted)
        throw Unscripted{what};
    handler()(what);
}

// The previous Ui is read here, before setCurrent in the body replaces it; the other order would
// store this object as its own predecessor.
ScriptedUi::ScriptedUi() : previous_(&current())
{
    setCurrent(this);
}

ScriptedUi::~ScriptedUi()
{
    // If another Ui has become current since, it is left in place.
    if (&current() == this)
        setCurrent(previous_);
}

void ScriptedUi::answerMessage(int answer)
{
    script_.push_back({Kind::Message, answer, {}, {}});
}

void ScriptedUi::answerInput(const QString& text)
{
    script_.push_back({Kind::Input, 0, text, {}});
}

void ScriptedUi::answerModal(std::function<void(QWidget&)> fill)
{
    script_.push_back({Kind::Modal, 0, {}, std::move(fill)});
}

void ScriptedUi::answerFile(const QString& path)
{
    script_.push_back({Kind::File, 0, path, {}});
}

void ScriptedUi::answerFolder(const QString& path)
{
    script_.push_back({Kind::Folder, 0, path, {}});
}

std::optional<ScriptedUi::Answer> ScriptedUi::take(const Record& record)
{
    // Logged before the script is consulted, so a box that finds no fitting answer still appears
    // in shown().
    shown_ << record;
    const QString shownText = QStringLiteral("%1 \"%2\": \"%3\"").arg(nameOf(record.kind), record.title, record.text);
    if (script_.empty()) {
        unscripted(QStringLiteral("no answer scripted for the %1").arg(shownText));
        return std::nullopt;
    }
    Answer answer = std::move(script_.front());
    // The answer leaves the queue before its kind is compared, so a mismatched one is used up and
    // the next box meets the one after it.
    script_.pop_front();
    if (answer.kind != record.kind) {
        unscripted(QStringLiteral("the script answers a %1, but the program showed the %2")
                       .arg(nameOf(answer.kind), shownText));
        return std::nullopt;
    }
    return answer;
}

int ScriptedUi::message(const Message& box)
{
    Record record;
    record.kind = Kind::Message;
    record.title = box.title;
    record.text = box.text;
    record.style = box.style;
    const std::optional<Answer> answer = take(record);
    if (!answer)
        return leavingAnswer(box.style);
    // take compares only the kind; whether the box really has that button depends on its style, so
    // it is tested here.
    if (!answersOf(box.style).contains(answer->code)) {
        unscripted(QStringLiteral("the scripted answer %1 is not a button of the message box \"%2\" (style %3)")
                       .arg(answer->code)
                       .arg(box.text)
                       .arg(box.style));
        return leavingAnswer(box.style);
    }
    return answer->code;
}

QString ScriptedUi::input(const Input& box)
{
    Record record;
    record.kind = Kind::Input;
    record.title = box.title;
    record.text = box.prompt;
    record.defaultText = box.defaultText;
    const std::optional<Answer> answer = take(record);
    return answer ? answer->text : QString();
}

int ScriptedUi::showModal(QWidget& window)
{
    Record record;
    record.kind = Kind::Modal;
    record.title = window.windowTitle();
    record.text = window.objectName();
    record.className = QString::fromLatin1(window.metaObject()->className());
    const std::optional<Answer> answer = take(record);
    // answerModal may be given no function, and calling an empty std::function would throw.
    if (answer && answer->fill)
        answer->fill(window);
    // Whatever the script did, the modal display is over now.
    window.hide();
    // The result is whatever fill left, such as Accepted after accept(); a fresh dialog that
    // nobody touched reports 0, Rejected.
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        return dialog->result();
    return 0;
}

QString ScriptedUi::chooseFile(const FileChoice& choice)
{
    Record record;
    record.kind = Kind::File;
    record.title = choice.title;
    record.text = choice.filter;
    record.file = choice;
    const std::optional<Answer> answer = take(record);
    return answer ? answer->text : QString();
}

QString ScriptedUi::chooseFolder(const QString& title, const QString& startFolder)
{
    Record record;
    record.kind = Kind::Folder;
    record.title = title;
    record.defaultText = startFolder;
    const std::optional<Answer> answer = take(record);
    return answer ? answer->text : QString();
}

// Takes no answer from the script: the reply is the flag set by setDesktopOpens, true at first.
bool ScriptedUi::openWithDesktop(const QUrl& url)
{
    opened_ << url;
    return desktopOpens_;
}

} // namespace ui
