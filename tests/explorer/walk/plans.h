#pragma once

// Short plans the walk follows now and then: a few user actions in a row that
// a random walk seldom completes (open the window, pick the row, press the
// button, answer the question), each through the user's hand (hand.h) as the
// walk's own steps are. A plan starts among the open windows; its later steps
// may act inside the modal windows its earlier ones opened. A step that finds
// nothing to act on, or whose press, keys or choice do not reach what they
// were for, ends the plan there, and the walk goes on at random. A plan is
// completed only when what it was for is seen: each plan names the effect
// some of its steps must have, in the database (a row gone, a state changed)
// or in the windows (a window opened, a box shown, a popup closed), checked
// once the step and whatever it opened are over.

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace explorer {

namespace hand {
class User;
}

// One action of a plan, as the walk takes it: what it prints, what it does
// (and whether that reached what it was for) and what it adds to the reach.
struct PlanAction {
    enum class Kind { Command, Button, Box, Other };
    PlanAction(QString label, std::function<bool()> act, QString reachKey = {}, Kind kind = Kind::Other)
        : label(std::move(label)), act(std::move(act)), reachKey(std::move(reachKey)), kind(kind)
    {
    }
    QString label;
    std::function<bool()> act;
    QString reachKey;
    Kind kind = Kind::Other;
};

// What a step must be seen to do: arm notes the state before the step is
// taken and gives the check that tells, once the step is over, whether the
// effect is seen.
struct Effect {
    QString what;
    std::function<std::function<bool()>()> arm;
};

class Plans {
public:
    // pick(from, to): a number of the walk's random stream; user: the hand
    // every step acts through.
    Plans(std::function<int(int, int)> pick, hand::User& user);

    // The plan's next action in scope (a modal window, or null: among the
    // open windows), if a plan is under way there or starts now.
    std::optional<PlanAction> next(QWidget* scope);
    // The answer the plan under way gives a question, if it has one.
    std::optional<int> answer(const QString& text, const QList<int>& answers) const;
    // The text the plan under way types into an input box, if it has one.
    std::optional<QString> typed(const QString& prompt) const;
    // Whether the plan under way still has steps to take in modal.
    bool waitsIn(const QWidget* modal) const;
    // What the walk saw, for the effects: a modal window shown, a box shown.
    void sawWindow(const QString& name);
    void sawBox(const QString& text);
    // A file the program opened with the desktop (a print's PDF).
    void sawFile(const QString& path);

    // From now on every plan is taken once, in turn, one right after another
    // (then the walk goes on at random): the tour that reaches what each plan
    // is for in a single walk.
    void tourEveryPlan() { touring_ = true; }
    // The plans that took their every step, by name.
    const QSet<QString>& completed() const { return completed_; }
    // Every plan's name.
    static QStringList names();

    struct Step {
        using Act = std::function<std::optional<PlanAction>(QWidget* window, hand::User& user)>;
        Step(QString window, Act action, QList<std::pair<QString, int>> answers = {})
            : window(std::move(window)), action(std::move(action)), answers(std::move(answers))
        {
        }
        QString window;   // the modal window it acts in; empty: among the open windows
        Act action;
        QList<std::pair<QString, int>> answers;   // a question's beginning, and its answer
        QList<std::pair<QString, QString>> inputs = {};   // an input box's prompt, and the text typed
        std::optional<Effect> effect = {};                 // what the step must be seen to do
    };
    struct Plan {
        QString name;
        std::vector<Step> steps;
        // Plans of one group share one chance of being chosen at random, so a
        // family of near plans (one per item of a popup) is not chosen more
        // often than any other plan; empty: a group of its own.
        QString group = {};
    };

private:
    std::function<int(int, int)> pick_;
    hand::User& user_;
    std::vector<Plan> plans_;
    int startAtRandom();
    static Plan goneClientsPaymentsPrinted();

    bool touring_ = false;
    size_t toured_ = 0;   // the plans the tour has started
    int running_ = -1;   // the plan under way, -1 for none
    size_t at_ = 0;      // its next step
    QList<std::pair<QString, int>> answers_;
    QList<std::pair<QString, QString>> inputs_;
    QSet<QString> completed_;
    // The plan under way: its steps' actions still running (a step's action
    // runs those taken inside the modal window it opened), whether its last
    // step was taken, and whether effects were seen and missed: a plan with
    // no effect seen is never completed.
    int acting_ = 0;
    bool lastTaken_ = false;
    bool effectSeen_ = false;
    bool effectMissed_ = false;
};

// The effects plans look for.
namespace effects {
// The rows of a query on the walk's database change.
Effect rowsChange(const QString& what, const QString& sql);
// A query on the walk's database that gave no rows gives some.
Effect rowsAppear(const QString& what, const QString& sql);
// A query on the walk's database that gave other rows gives these.
Effect rowsBecome(const QString& what, const QString& sql, const QStringList& rows);
// A window of that name (a modal one, or a child window of the main one) is
// shown.
Effect windowShown(const QString& name);
// A box whose text begins so is shown (any box, for an empty beginning).
Effect boxShown(const QString& beginning);
// No popup is left open.
Effect popupClosed();
// The menu item of that name (of the main window's menus and popups) is
// ticked.
Effect itemTicked(const QString& name);
// The main window's menu item of that name, enabled before, is no longer.
Effect commandEnded(const QString& name);
// The texts of the boxes of the child window of that name change.
Effect boxesChange(const QString& window);
// The rows the lists of the child window of that name show change.
Effect listsChange(const QString& window);
// A row of the lists of the child window of that name shows cell as one
// of its cells.
Effect listShows(const QString& what, const QString& window, const QString& cell);
// A PDF opened by the step whose text (as pdftotext reads it, its blanks
// run together) holds every text of present and none of absent.
Effect printed(const QString& what, const QStringList& present, const QStringList& absent);
} // namespace effects

} // namespace explorer
