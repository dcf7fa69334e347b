#pragma once

#include <functional>

class QWidget;

namespace widgets {

// The end of the typing in a box, one route for the whole program. Leaving
// some boxes does more than move the focus: a date picker reads the date
// typed, another box fills its neighbours from what was typed or writes its
// figure again. A command given while the user is
// still in such a box (a menu item or a toolbar button, which take no focus,
// or a key) runs that leaving first, as if the user had left the box, so
// that the command works on the typing finished.

// How the typing in a box ends: the focus left it, or a command came first.
enum class Ending { Left, Command };

// What the leaving made of the typing.
enum class Outcome {
    // Taken: a command goes on. A question the leaving asked has had its
    // answer, and the command goes on with it.
    Taken,
    // Refused, the user told: a command does not run.
    Refused,
    // The leaving handed the user to another window to work in first (a
    // list to choose from), told nothing and took the focus there: a
    // command does not run, as at a refusal, and runs when it is given
    // again. Coming back to the box from that window is no new entry: only
    // a change of its text (a choice brought back) makes the leaving run
    // again.
    HandedOn,
};

// The box's leaving: run when the focus leaves the box (the window calls
// typingLeft from its own focus handling) or earlier, when a command comes
// while the user is in the box; once for each time the box is entered or
// its text changes. A leaving that refuses tells a command's refusal as the
// command's own check would (every time it is asked).
void watchLeaving(QWidget* box, std::function<Outcome(Ending)> leaving);
// The same for a leaving that only takes or refuses: false when it refused
// the text and told the user.
void watchLeaving(QWidget* box, std::function<bool(Ending)> leaving);

// A box that knows itself whether the user is typing into it (a date
// picker): finish ends the typing at every command, false when the text was
// refused (the user told).
void watchTyping(QWidget* box, std::function<bool()> finish);

// The focus left box: its leaving runs, unless a command ran it already and
// the box was neither entered nor changed since, or the focus went to what
// holds the box (its window's frame). False when the leaving refused the
// text.
bool typingLeft(QWidget* box);

// Ends the typing in the watched box that has the focus (the box itself, or
// the nearest watched box around the focus within its window) before a
// command runs; with window given, only when the focus is in that window
// (its closing). False when its text was refused or its leaving handed the
// user to another window: the command is not to run. True otherwise, and
// when no watched box has the focus.
bool finishTypingInFocus(const QWidget* window = nullptr);

} // namespace widgets
