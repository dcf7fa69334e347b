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
    Watch(QWidget* box, std::function<bool(Ending)> end, bool tracked)
        : QObject(box), box_(box), end_(std::move(end)), tracked_(tracked)
    {
        box->setProperty(WatchProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        if (!tracked_)
            return;
        box->installEventFilter(this);
        const auto typed = [this] {
            if (!running_)
                owed_ = true;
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

    bool end(Ending how)
    {
        if (tracked_ && !std::exchange(owed_, false))
            return true;
        running_ = true;
        const bool taken = end_(how);
        running_ = false;
        return taken;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn)
            owed_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* box_;
    std::function<bool(Ending)> end_;
    bool tracked_;
    // The leaving has not run since the box was entered or its text
    // changed (other than by the leaving itself); a box never entered owes
    // it.
    bool owed_ = true;
    bool running_ = false;
};

} // namespace

void watchLeaving(QWidget* box, std::function<bool(Ending)> leaving)
{
    new Watch(box, std::move(leaving), true);
}

void watchTyping(QWidget* box, std::function<bool()> finish)
{
    new Watch(box, [finish = std::move(finish)](Ending) { return finish(); }, false);
}

bool typingLeft(QWidget* box)
{
    Watch* watch = Watch::of(box);
    return !watch || watch->end(Ending::Left);
}

bool finishTypingInFocus(const QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (window && !(focus && window->isAncestorOf(focus)))
        return true;
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (Watch* watch = Watch::of(w))
            return watch->end(Ending::Command);
    return true;
}

} // namespace widgets
