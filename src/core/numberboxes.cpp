#include "core/numberboxes.h"

#include "core/formbuilder.h"
#include "core/italiannumbers.h"
#include "core/messageboxes.h"
#include "core/numberkeys.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <cmath>

namespace core {

namespace {

QString boundText(double value)
{
    return vb::Format(vb::Variant(value), std::floor(value) == value ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"));
}

QString refusal(const NumberRule& rule, const QString& why)
{
    return QStringLiteral("Il valore di \"%1\" %2").arg(rule.name, why);
}

// The box's own words when it has them, else the rule's.
QString said(const QString& own, const QString& rules)
{
    return own.isEmpty() ? rules : own;
}

NumberReading refused(QString message)
{
    NumberReading reading;
    reading.refusal = std::move(message);
    return reading;
}

} // namespace

NumberRule NumberRule::wholeNumber(const QString& name, double minimum, double maximum, bool blankAllowed)
{
    return decimal(name, minimum, maximum, 0, blankAllowed).asWhole();
}

NumberRule NumberRule::decimal(const QString& name, double minimum, double maximum, int decimals, bool blankAllowed)
{
    NumberRule rule;
    rule.name = name;
    rule.whole = false;
    rule.minimum = minimum;
    rule.maximum = maximum;
    rule.decimals = decimals;
    rule.blankAllowed = blankAllowed;
    return rule;
}

NumberRule NumberRule::sayingForAnyNumber(const QString& wrongNumber) const
{
    NumberRule rule = *this;
    rule.words.notANumber = rule.words.belowMinimum = rule.words.aboveMaximum = wrongNumber;
    if (rule.words.decimals.isEmpty())
        rule.words.decimals = wrongNumber;
    return rule;
}

NumberRule NumberRule::sayingWhenBlank(const QString& blank) const
{
    NumberRule rule = *this;
    rule.words.blank = blank;
    return rule;
}

NumberRule NumberRule::asWhole() const
{
    NumberRule rule = *this;
    rule.whole = true;
    rule.decimals = 0;
    return rule;
}

NumberRule NumberRule::showing(const QString& shown) const
{
    NumberRule rule = *this;
    rule.unit = shown;
    return rule;
}

NumberRule NumberRule::typedWithDigitsOnly() const
{
    NumberRule rule = *this;
    rule.digitsOnly = true;
    return rule;
}

NumberRule NumberRule::code(const QString& name)
{
    return wholeNumber(name, 0, HighestCode, true);
}

NumberRule NumberRule::percent(const QString& name, bool blankAllowed)
{
    return decimal(name, 0, 100, 2, blankAllowed);
}

NumberRule NumberRule::money(const QString& name, bool blankAllowed)
{
    NumberWords words;
    words.decimals =
        QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.");
    return decimal(name, -HighestFigure, HighestFigure, 2, blankAllowed).saying(words);
}

NumberRule NumberRule::quantity(const QString& name, bool blankAllowed)
{
    NumberWords words;
    words.decimals =
        QStringLiteral("La quantità può avere al massimo quattro decimali: correggere la quantità digitata.");
    return decimal(name, -HighestFigure, HighestFigure, QuantityDecimals, blankAllowed).saying(words);
}

NumberRule NumberRule::anyText(const QString& name)
{
    NumberRule rule;
    rule.name = name;
    rule.freeText = true;
    return rule;
}

NumberRule NumberRule::saying(const NumberWords& said) const
{
    NumberRule rule = *this;
    const auto take = [](QString& word, const QString& replacement) {
        if (!replacement.isEmpty())
            word = replacement;
    };
    take(rule.words.blank, said.blank);
    take(rule.words.notANumber, said.notANumber);
    take(rule.words.decimals, said.decimals);
    take(rule.words.belowMinimum, said.belowMinimum);
    take(rule.words.aboveMaximum, said.aboveMaximum);
    return rule;
}

NumberRule paymentTermRule()
{
    return NumberRule::code(QStringLiteral("Pagamento"));
}

NumberRule deliveryTermRule()
{
    return NumberRule::code(QStringLiteral("Consegna"));
}

NumberReading readNumber(const NumberRule& rule, const QString& text)
{
    const NumberWords& words = rule.words;
    if (text.trimmed().isEmpty()) {
        if (!rule.blankAllowed)
            return refused(said(words.blank, QStringLiteral("Inserire un valore in \"%1\".").arg(rule.name)));
        NumberReading reading;
        reading.blank = true;
        return reading;
    }
    if (rule.freeText)
        return {};
    QString number = text;
    // The unit the box shows after its number is no part of it; alone it is
    // no number.
    if (!rule.unit.isEmpty() && number.trimmed().endsWith(rule.unit)) {
        number = number.trimmed();
        number.chop(rule.unit.size());
    }
    const std::optional<double> value = parseItalianNumber(number);
    if (!value || !std::isfinite(*value))
        return refused(said(words.notANumber, refusal(rule, QStringLiteral("non è un numero valido."))));
    const qsizetype decimals = typedDecimals(number).value_or(0);
    if (rule.whole && decimals > 0)
        return refused(said(words.decimals, refusal(rule, QStringLiteral("deve essere un numero intero."))));
    if (!rule.whole && decimals > rule.decimals)
        return refused(said(words.decimals,
                            refusal(rule, rule.decimals == 1 ? QStringLiteral("può avere al massimo un decimale.")
                                                             : QStringLiteral("può avere al massimo %1 decimali.")
                                                                   .arg(rule.decimals))));
    const QString outOfRange = refusal(rule, QStringLiteral("deve essere compreso tra %1 e %2.")
                                                 .arg(boundText(rule.minimum), boundText(rule.maximum)));
    // An amount is held to the bounds on its every digit: past fifteen
    // digits a double no longer tells 900.000.000.000.000,01 from the bound.
    const std::optional<vb::Currency> exact = parseItalianAmount(number);
    const auto below = [&](double bound) { return exact ? *exact < vb::Currency::fromDouble(bound) : *value < bound; };
    const auto above = [&](double bound) { return exact ? *exact > vb::Currency::fromDouble(bound) : *value > bound; };
    if (below(rule.minimum))
        return refused(said(words.belowMinimum, outOfRange));
    if (above(rule.maximum))
        return refused(said(words.aboveMaximum, outOfRange));
    NumberReading reading;
    // "-0" is zero.
    reading.value = *value == 0 ? 0.0 : *value;
    reading.exact = exact;
    return reading;
}

QString wholeText(double value)
{
    return QString::number(static_cast<qint64>(value));
}

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent)
{
}

long NumberBox::wholeValue() const
{
    const std::optional<double> held = value();
    return held ? long(*held) : 0;
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    if (rule_.freeText) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Only digits and Backspace reach a box of digits: any other character
    // is dropped.
    if (const QString typed = event->text(); rule_.digitsOnly && typed.size() == 1) {
        const char16_t c = typed.at(0).unicode();
        if (c >= 32 && c != 127 && (c < u'0' || c > u'9')) {
            event->accept();
            return;
        }
    }
    // The keypad's decimal key types a comma in a box that takes decimals.
    if (filterNumberKey(this, event, !rule_.whole)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

NumberBox* numberBox(QWidget* parent, const QString& name, const NumberRule& rule, int left, int top, int width,
                     int height)
{
    auto* box = make<NumberBox>(parent, name, {}, left, top, width, height);
    box->setRule(rule);
    return box;
}

const NumberBox* asNumberBox(const QWidget* box)
{
    return qobject_cast<const NumberBox*>(box);
}

namespace {

// The text a box's refusal was told for: it holds while the box is not
// edited.
const char* const ToldProperty = "lorvoRefusalTold";
// The box's edits are followed: any change of its text clears the above.
const char* const FollowedProperty = "lorvoRefusalFollowed";

// A refusal is being told: those asked for meanwhile say nothing.
bool telling = false;

// The window a control stands in: a child window of the main window, or a
// window of its own.
const QWidget* ownWindow(const QWidget* control)
{
    const QWidget* window = control;
    while (window && !window->isWindow() && !qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        window = window->parentWidget();
    return window;
}

// The user is in window: the focus is on one of its controls (a box left
// for another of the same window), or on the window itself.
bool userIsIn(const QWidget* window)
{
    const QWidget* focus = QApplication::focusWidget();
    return window && focus && (focus == window || window->isAncestorOf(focus));
}

void followEdits(QLineEdit* box)
{
    if (box->property(FollowedProperty).toBool())
        return;
    box->setProperty(FollowedProperty, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setProperty(ToldProperty, QVariant()); });
}

} // namespace

bool refuseBox(const QLineEdit* box, const BoxRefusal& refusal)
{
    if (telling)
        return false;
    auto* refused = const_cast<QLineEdit*>(box);
    if (refusal.when == RefusedWhen::Leaving && refused->property(ToldProperty).isValid())
        return false;
    const QScopedValueRollback<bool> nowTelling(telling, true);
    // Whether the user is still in the box's window is seen before the
    // message takes the focus for itself.
    const bool focusBack = refusal.focusBack && userIsIn(ownWindow(refused));
    followEdits(refused);
    refused->setProperty(ToldProperty, refused->text());
    const QPointer<QLineEdit> alive(refused);
    ModDocumenti::MsgErrore(refusal.message, refusal.title);
    if (focusBack && alive && alive->isVisible() && alive->isEnabled())
        alive->setFocus();
    return true;
}

bool refuseNumbers(std::initializer_list<const QLineEdit*> boxes, const QString& title, RefusedWhen when)
{
    for (const QLineEdit* box : boxes) {
        const NumberBox* number = asNumberBox(box);
        if (!number)
            continue;
        const NumberReading reading = number->reading();
        if (!reading.refused())
            continue;
        refuseBox(number, BoxRefusal{reading.refusal, title, when});
        return true;
    }
    return false;
}

} // namespace core
