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

[[noreturn]] void fail(const QString& what)
{
    qCritical("ScriptedUi: %s", qPrintable(what));
    throw Unscripted{what};
}

} // namespace

ScriptedUi::ScriptedUi() : previous_(&current())
{
    setCurrent(this);
}

ScriptedUi::~ScriptedUi()
{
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

ScriptedUi::Answer ScriptedUi::take(const Record& record)
{
    shown_ << record;
    const QString shownText = QStringLiteral("%1 \"%2\": \"%3\"").arg(nameOf(record.kind), record.title, record.text);
    if (script_.empty())
        fail(QStringLiteral("no answer scripted for the %1").arg(shownText));
    Answer answer = std::move(script_.front());
    script_.pop_front();
    if (answer.kind != record.kind)
        fail(QStringLiteral("the script answers a %1, but the program showed the %2")
                 .arg(nameOf(answer.kind), shownText));
    return answer;
}

int ScriptedUi::message(const Message& box)
{
    Record record;
    record.kind = Kind::Message;
    record.title = box.title;
    record.text = box.text;
    record.style = box.style;
    const Answer answer = take(record);
    if (!answersOf(box.style).contains(answer.code))
        fail(QStringLiteral("the scripted answer %1 is not a button of the message box \"%2\" (style %3)")
                 .arg(answer.code)
                 .arg(box.text)
                 .arg(box.style));
    return answer.code;
}

QString ScriptedUi::input(const Input& box)
{
    Record record;
    record.kind = Kind::Input;
    record.title = box.title;
    record.text = box.prompt;
    record.defaultText = box.defaultText;
    return take(record).text;
}

int ScriptedUi::showModal(QWidget& window)
{
    Record record;
    record.kind = Kind::Modal;
    record.title = window.windowTitle();
    record.text = window.objectName();
    record.className = QString::fromLatin1(window.metaObject()->className());
    const Answer answer = take(record);
    if (answer.fill)
        answer.fill(window);
    // Whatever the script did, the modal display is over now.
    window.hide();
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
    return take(record).text;
}

QString ScriptedUi::chooseFolder(const QString& title, const QString& startFolder)
{
    Record record;
    record.kind = Kind::Folder;
    record.title = title;
    record.defaultText = startFolder;
    return take(record).text;
}

bool ScriptedUi::openWithDesktop(const QUrl& url)
{
    opened_ << url;
    return desktopOpens_;
}

} // namespace ui
