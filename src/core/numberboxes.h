#pragma once

#include "platform/vb/currency.h"

#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <optional>

// The one kind of box where a user types a number or a code. Each box has its
// rule (whole or decimal, its range, its decimals, whether it may stay blank)
// and the name the messages give it; its text is read only by the Italian
// number reader (core/italiannumbers.h) and checked against the rule. A text
// that is no number, or a number outside the rule, is refused with a message
// naming the box, and kept as typed: nothing is worked out or stored from it.
namespace core {

// A box's own words for what its rule refuses, where the window has its
// wording ("Inserire un prezzo corretto."); each one left empty is said in
// the rule's words, which name the box.
struct NumberWords {
    QString blank;          // nothing typed where something must be
    QString notANumber;     // a text that is no number
    QString decimals;       // more decimals than the rule keeps
    QString belowMinimum;
    QString aboveMaximum;

    bool operator==(const NumberWords&) const = default;
};

struct NumberRule {
    QString name;              // the box as the messages name it
    bool whole = true;         // a whole number, or one with decimals
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;          // the decimals a number with decimals may have
    bool blankAllowed = true;  // an empty box means "none"
    bool freeText = false;     // any text, taken as typed: no number is read
    QString unit;              // a sign the box shows after its number ("%"), not part of it
    bool digitsOnly = false;   // its keys: digits and Backspace only
    NumberWords words;

    // A code or a count: whole, from minimum to maximum.
    static NumberRule wholeNumber(const QString& name, double minimum, double maximum, bool blankAllowed = true);
    // A figure with up to decimals decimals, from minimum to maximum.
    static NumberRule decimal(const QString& name, double minimum, double maximum, int decimals,
                              bool blankAllowed = true);
    // The code of a record of a table (a payment term, a delivery term): a
    // whole number from 0 up to the highest code, blank for none.
    static NumberRule code(const QString& name);
    // A percent from 0 to 100 with up to two decimals (a discount, a rate).
    static NumberRule percent(const QString& name, bool blankAllowed = true);
    // An amount of money: whole cents, either sign, up to the highest figure.
    static NumberRule money(const QString& name, bool blankAllowed = true);
    // A quantity: the four decimals the figures are worked out with.
    static NumberRule quantity(const QString& name, bool blankAllowed = true);
    // A box that takes any text, as typed (an incoming document's number is
    // the supplier's text): nothing is refused and no number is read.
    static NumberRule anyText(const QString& name);

    // The same rule, its refusals said in words (those left empty keep
    // the words they had).
    NumberRule saying(const NumberWords& words) const;
    // The same rule saying wrongNumber for every number it refuses: no
    // number, out of range, and too many decimals unless it has words of its
    // own for them (money keeps its cents message); the blank keeps its own.
    NumberRule sayingForAnyNumber(const QString& wrongNumber) const;
    // The same rule saying blank for a box left empty.
    NumberRule sayingWhenBlank(const QString& blank) const;
    // The same rule for whole numbers only.
    NumberRule asWhole() const;
    // The same rule for a box that shows unit after its number ("21%"): a
    // text read with or without it means the same number.
    NumberRule showing(const QString& unit) const;
    // The same rule for a box whose keys are the digits and Backspace only:
    // no sign, no comma, no point is typed into it.
    NumberRule typedWithDigitsOnly() const;

    bool operator==(const NumberRule&) const = default;
};

// The highest code a table's counter gives (a 32-bit whole number).
inline constexpr double HighestCode = 2147483647.0;
// The highest figure (an amount, a quantity) a number box takes: what a
// currency value holds, kept clear of its last digits.
inline constexpr double HighestFigure = 900000000000000.0;

// The payment-term and delivery-term codes, as every window that takes one
// names its box.
NumberRule paymentTermRule();
NumberRule deliveryTermRule();

// What a box's text says under its rule: blank, a number, or a refusal.
struct NumberReading {
    bool blank = false;            // nothing typed (and the rule allows it)
    std::optional<double> value;   // the number, when there is one
    // The same number exactly, as a currency value holds it (four
    // decimals), for amounts past the fifteen digits of value; nothing for a
    // number no currency holds.
    std::optional<vb::Currency> exact;
    QString refusal;               // why the text is refused: the box's own words, or the rule's naming the box

    bool refused() const { return !refusal.isEmpty(); }
};

NumberReading readNumber(const NumberRule& rule, const QString& text);

// A whole number as a code or count box shows it: digits, no thousands
// points, "-" before a negative.
QString wholeText(double value);

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

    void setRule(const NumberRule& rule) { rule_ = rule; }
    const NumberRule& rule() const { return rule_; }

    NumberReading reading() const { return readNumber(rule_, text()); }
    // The number typed; nothing when blank or refused.
    std::optional<double> value() const { return reading().value; }
    // The number typed, exactly (an amount with its every cent).
    std::optional<vb::Currency> exactValue() const { return reading().exact; }
    // The whole number the box holds (a record's id the window keeps in a
    // hidden box); 0 when it holds none.
    long wholeValue() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NumberRule rule_;
};

// The number box named name inside parent, placed in twips, with its rule
// and the one key filter of the number boxes.
NumberBox* numberBox(QWidget* parent, const QString& name, const NumberRule& rule, int left, int top, int width,
                     int height = 300);

// The number box that box is; nothing for any other control.
const NumberBox* asNumberBox(const QWidget* box);

// When a box's text is refused.
enum class RefusedWhen {
    Leaving,   // the user leaves the box
    Command,   // a command (a save, a calculation) needs what the box holds
};

// A refusal of what a box holds: why, under which title, when, and whether
// the box may take the focus back.
struct BoxRefusal {
    QString message;
    QString title = QStringLiteral("Alert");
    RefusedWhen when = RefusedWhen::Command;
    bool focusBack = true;
};

// The one way every window refuses what a box holds. The message is said and
// the text is kept as typed; then:
// - the box takes the focus back only when the user is still in the box's own
//   window (the focus went to another of its controls): never from another
//   window;
// - a refusal asked for while another is being told (a box losing the focus
//   to the refused one, or while the message shows) says nothing and moves
//   no focus, so that two refused boxes never take the focus from each other;
// - leaving the box again without editing it says nothing more and lets the
//   focus go; a command says it each time it is asked.
// True when the message was said.
bool refuseBox(const QLineEdit* box, const BoxRefusal& refusal);
inline bool refuseBox(const QLineEdit* box, const QString& message, const QString& title = QStringLiteral("Alert"))
{
    return refuseBox(box, BoxRefusal{message, title});
}

// The first of boxes whose text its rule refuses is refused as refuseBox
// does, and true is returned so that the caller stops. False when every box
// reads.
bool refuseNumbers(std::initializer_list<const QLineEdit*> boxes, const QString& title = QStringLiteral("Alert"),
                   RefusedWhen when = RefusedWhen::Command);

} // namespace core
