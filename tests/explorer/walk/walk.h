#pragma once

// A seeded walk through the running program: the main window loaded on a
// database seeded with a bit of everything (seeddata.h), several windows open
// over the same data, and at each step one thing a user can do in the windows
// open, chosen from a random stream fixed by the seed: an enabled menu item,
// toolbar button or button; a box typed or pasted into from the table of
// hostile inputs; a list row picked (clicked, double-clicked or right-clicked,
// which opens its window's popup); a popup item or submenu; a window brought
// forward, restored or closed; a key (the menu key too). Among the actions of
// the kind it chose, half the time it goes for one this walk has not tried
// yet. Every
// box, question and modal window goes through the ui seam, answered from the
// same stream (any of the buttons a question offers, a few steps inside a
// modal window). Now and then the step starts a short plan of plans.h
// instead, whose later steps (and the answers its questions expect) the walk
// then follows.
//
// Each of these is done through the events a user makes (hand.h): a window
// is brought forward (activated, its title clicked) before anything in it is
// pressed; presses land only on what shows, enabled and not covered; menu
// items are chosen by clicking the menu bar's title and then the item, or by
// their shortcut; a drop-down button's entries through its arrow; keys go to
// the control that has the focus, whichever that is after a click.
//
// The program's own end (File > Esci, the toolbar's Uscita) is never taken.
//
// After every step it checks what must always hold: no failure box, in any of
// its forms; no box the user cannot get past (the same text shown 20 times in
// one step, or in 15 steps running); nothing thrown out of the program; no
// write around the one door; the step ended within its limit; every modal
// window closes; the database's integrity and the rules of rules.h, each
// stored line's VAT rate among them (kept unless the user picked one in a
// line editor, which the walk sees as a line editor's rate box whose text a
// step changed). At the end every open window is saved where it can be and
// closed with Yes or No. The first failure stops the walk: its text names the
// seed, the step and every step taken, and walking the same seed for the same
// number of steps repeats it.

#include <QSet>
#include <QtGlobal>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace explorer {

// What a walk reached: each set holds names ("mnuFileSalva",
// "frmAnagrafica/cmdOk"); "seen" are those that stood enabled in some step,
// "used" those the walk used.
struct Reach {
    QSet<QString> commandsSeen, commandsUsed;   // the main window's menu items and toolbar buttons
    QSet<QString> windowsEntered;               // windows opened, child or modal
    QSet<QString> buttonsSeen, buttonsUsed;     // buttons of the windows
    QSet<QString> boxesSeen, boxesTyped;        // boxes of the windows
    QSet<QString> questionsAnswered;            // texts of the questions answered
    QSet<QString> plansCompleted;               // the plans (plans.h) completed, their effects seen
    void add(const Reach& other);
    // Of the commands all (each counted once), those used and those seen
    // enabled; a popup's item used, which is no command of the main window,
    // counts for nothing.
    qsizetype commandsUsedOf(const QStringList& all) const;
    qsizetype commandsSeenOf(const QStringList& all) const;
};

// The seed and step a walk is taking, for a watchdog or a crash handler
// outside the walk's thread.
struct Progress {
    std::atomic<unsigned> seed{0};
    std::atomic<int> step{0};
    std::atomic<qint64> stepStarted{0};   // ms since the epoch
};
Progress& progress();

// Told before each step is taken (seed, step).
using StepObserver = std::function<void(unsigned, int)>;
void setStepObserver(StepObserver observer);
const StepObserver& stepObserver();

class Walk {
public:
    // A program started on a fresh seeded database in a sandbox of its own.
    explicit Walk(unsigned seed);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Takes up to steps steps, then saves and closes every window; the
    // failure's text, or an empty text when everything held. With echo, each
    // step is printed as it is taken.
    QString run(int steps, bool echo = false);
    // The walk's first steps take every plan once, in turn (plans.h).
    void tourPlans();

    const QStringList& steps() const;
    const Reach& reach() const;
    // Whether the program could be started at all (otherwise run fails).
    QString setupFailure() const;

    // The main window's commands and the program's windows, for the reach's
    // "of all".
    static QStringList allCommands();
    static QStringList allWindows();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace explorer
