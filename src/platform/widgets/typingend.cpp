#include "platform/widgets/typingend.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace widgets {

namespace {

// The box's watch, kept on the box itself.
const char* const WatchProperty = "lorvoTypingEnd";

// What a watched box does as its typing ends, kept as a child of the box.
class Watch : public QObject {
public:
    Watch(QWidget* box, std::function<Outcome(Ending)> end, bool tracked)
        : QObject(box), box_(box), end_(std::move(end)), tracked_(tracked)
    {
        box->setProperty(WatchProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        if (!tracked_)
            return;
        box->installEventFilter(this);
        const auto typed = [this] {
            if (running_)
                return;
            owed_ = true;
            comingBack_ = false;
        };
        if (auto* line = qobject_cast<QLineEdit*>(box))
            connect(line, &QLineEdit::textChanged, this, typed);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            connect(text, &QPlainTextEdit::textChanged, this, typed);
        else if (auto* list = qobject_cast<QComboBox*>(box))
            connect(list, &QComboBox::editTextChanged, this, typed);
    }

    // Only a watch is ever set under its property, and it lives as long as
    // its box.
    static Watch* of(const QWidget* box)
    {
        return static_cast<Watch*>(box->property(WatchProperty).value<QObject*>());
    }

    Outcome end(Ending how)
    {
        if (tracked_ && !std::exchange(owed_, false))
            return Outcome::Taken;
        running_ = true;
        const Outcome outcome = end_(how);
        running_ = false;
        // Handed on by a command, the focus leaves the box for the other
        // window and comes back to it when the user does.
        comingBack_ = tracked_ && outcome == Outcome::HandedOn && how == Ending::Command;
        return outcome;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn && !std::exchange(comingBack_, false))
            owed_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* box_;
    std::function<Outcome(Ending)> end_;
    bool tracked_;
    // The leaving has not run since the box was entered or its text
    // changed (other than by the leaving itself); a box never entered owes
    // it.
    bool owed_ = true;
    bool running_ = false;
    // The leaving handed the user on to another window: the focus coming
    // back to the box is no new entry.
    bool comingBack_ = false;
};

Outcome takenOrRefused(bool taken)
{
    return taken ? Outcome::Taken : Outcome::Refused;
}

} // namespace

void watchLeaving(QWidget* box, std::function<Outcome(Ending)> leaving)
{
    new Watch(box, std::move(leaving), true);
}

void watchLeaving(QWidget* box, std::function<bool(Ending)> leaving)
{
    new Watch(box, [leaving = std::move(leaving)](Ending how) { return takenOrRefused(leaving(how)); }, true);
}

void watchTyping(QWidget* box, std::function<bool()> finish)
{
    new Watch(box, [finish = std::move(finish)](Ending) { return takenOrRefused(finish()); }, false);
}

bool typingLeft(QWidget* box)
{
    // The focus taken by what holds the box, the frame of its window pressed
    // on its title bar (to move the window, or on its close box), is no
    // leaving: the frame hands the focus back to the box, and a closing
    // ends the typing as a command does.
    if (const QWidget* focus = QApplication::focusWidget(); focus && focus != box && focus->isAncestorOf(box))
        return true;
    Watch* watch = Watch::of(box);
    return !watch || watch->end(Ending::Left) != Outcome::Refused;
}

bool finishTypingInFocus(const QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (window && !(focus && window->isAncestorOf(focus)))
        return true;
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (Watch* watch = Watch::of(w))
            return watch->end(Ending::Command) == Outcome::Taken;
    return true;
}

} // namespace widgets
