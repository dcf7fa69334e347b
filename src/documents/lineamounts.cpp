/*
 * Turns the texts of a line editor's boxes into currency figures and back, and recomputes the
 * dependent fields of a line. lineBoxRule holds the limits and the messages of each box; the
 * checking, formatting and sign handling all start from it, so they agree on what a box takes.
 * calcolaPrezzi and calcolaTotali put defaults into empty inputs, compute, write the results as
 * text and then clear the fields that came in empty. calcolaTotali works from the net unit price,
 * so with VAT included calcolaPrezzi has to run first to produce it.
 */
#include "documents/lineamounts.h"

#include "core/amounts.h"
#include "core/italiannumbers.h"
#include "core/vatrates.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

#include <initializer_list>
#include <utility>

using vb::Currency;

namespace {

const QString Percent = QStringLiteral("%");

// The fields that were empty before a computation, emptied again once it
// has completed (not when it fails).
class EmptyFields {
public:
    // Keeps pointers to the caller's fields, not copies, so the line has to outlive this object.
    EmptyFields(std::initializer_list<QString*> fields)
    {
        for (QString* field : fields)
            if (field->isEmpty())
                empty_.push_back(field);
    }
    void restore() const
    {
        for (QString* field : empty_)
            field->clear();
    }

private:
    std::vector<QString*> empty_;
};

void defaultWhenEmpty(QString& field, const QString& value)
{
    if (field.isEmpty())
        field = value;
}

// The rate text less its last character (the "%"), as currency.
Currency rateOf(const QString& rateText)
{
    // The last character is cut without a look at it: "22%" reads as 22, but "22" would read as 2.
    // The text has to arrive with its sign.
    return documents::readAmount(rateText.left(rateText.size() - 1));
}

} // namespace

namespace documents {

Currency readAmount(const QString& text)
{
    // The exact parser goes first, so that digits do not pass through a double. Only a text it
    // does not take goes on to the second parser and is rounded by CCur.
    if (const std::optional<Currency> exact = core::parseItalianAmount(text))
        return *exact;
    const std::optional<double> number = core::parseItalianNumber(text);
    if (!number)
        throw vb::Error(vb::ErrNo::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
    return vb::CCur(vb::Variant(*number));   // rounds to four decimals, or overflows
}

core::NumberRule lineBoxRule(LineBox box)
{
    using core::NumberRule;
    using core::NumberWords;
    NumberWords price;
    price.notANumber = QStringLiteral("Il prezzo inserito non è valido.");
    // Both limits share one message, so a price too far below zero is also called too high.
    price.belowMinimum = price.aboveMaximum = QStringLiteral("Il prezzo inserito è troppo alto.");
    switch (box) {
    case LineBox::Price:
        return NumberRule::money(QStringLiteral("Prezzo netto unitario")).saying(price);
    case LineBox::GrossPrice:
        return NumberRule::money(QStringLiteral("Prezzo lordo unitario")).saying(price);
    case LineBox::Quantity: {
        NumberWords words;
        words.notANumber = QStringLiteral("La quantità inserita non è un numero valido.");
        words.belowMinimum = QStringLiteral("La quantità non può essere negativa.");
        NumberRule rule = NumberRule::quantity(QStringLiteral("Quantità")).saying(words);
        // The floor that makes the belowMinimum words apply; lineBoxSize lowers it again on its
        // own copy of the rule.
        rule.minimum = 0;
        return rule;
    }
    case LineBox::Discount: {
        NumberWords words;
        words.notANumber = QStringLiteral("Lo sconto inserito non è un numero valido.");
        words.decimals = QStringLiteral("Lo sconto può avere al massimo due decimali: correggere lo sconto digitato.");
        words.belowMinimum = QStringLiteral("Lo sconto non può essere negativo.");
        return NumberRule::decimal(QStringLiteral("Sconto"), 0, core::HighestFigure, 2).saying(words);
    }
    case LineBox::Rate: {
        NumberWords words;
        words.notANumber = QStringLiteral("L'aliquota iva inserita non è un numero valido.");
        words.decimals =
            QStringLiteral("L'aliquota iva può avere al massimo due decimali: correggere l'aliquota digitata.");
        words.belowMinimum = QStringLiteral("L'aliquota iva non può essere negativa.");
        words.aboveMaximum = QStringLiteral("L'aliquota iva non può superare il 100%");
        return NumberRule::percent(QStringLiteral("Aliquota IVA")).showing(Percent).saying(words);
    }
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return {};
}

std::optional<QString> lineBoxRefusal(LineBox box, const QString& text)
{
    const core::NumberReading reading = core::readNumber(lineBoxRule(box), text);
    if (!reading.refused())
        return std::nullopt;
    return reading.refusal;
}

QString lineBoxText(LineBox box, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    // A text the box's rule does not read stays as typed.
    const std::optional<Currency> exact = core::readNumber(lineBoxRule(box), text).exact;
    if (!exact)
        return text;
    switch (box) {
    case LineBox::Price:
    case LineBox::GrossPrice:
    case LineBox::Discount:
        return core::typedAmountText(*exact);
    case LineBox::Quantity:
        return vb::CStr(vb::Variant(*exact));
    case LineBox::Rate:
        return core::rateText(*exact);
    }
    return text;
}

QString lineBoxSize(LineBox box, const QString& text)
{
    if (box != LineBox::Quantity && box != LineBox::Discount)
        return text;
    // The box's own rule refuses a minus, so a copy with its range mirrored below zero does the
    // reading. For a quantity "-3,5" the exact value is -3.5, which is negated and returned as
    // "3,5".
    core::NumberRule signed_ = lineBoxRule(box);
    signed_.minimum = -signed_.maximum;
    const std::optional<Currency> exact = core::readNumber(signed_, text).exact;
    // Unreadable texts, zero and positive figures go back exactly as typed; formatting them is
    // left to lineBoxText.
    if (!exact || *exact >= Currency())
        return text;
    return vb::CStr(vb::Variant(-*exact));
}

Currency boxAmount(const core::NumberBox& box)
{
    const core::NumberReading reading = box.reading();
    if (reading.refused())
        throw vb::Error(vb::ErrNo::TypeMismatch, reading.refusal);
    // A blank box leaves here with zero, so the overflow raised below concerns only a text the
    // rule accepted but has no exact figure for.
    if (reading.blank)
        return {};
    // The exact reading keeps every digit a double would round away.
    if (!reading.exact)
        throw vb::Error(vb::ErrNo::Overflow, QStringLiteral("Overflow"));
    return *reading.exact;
}

QString lineTooHighMessage()
{
    return QStringLiteral("Il totale della riga di dettaglio è troppo alto.") + vb::vbCrLf
           + QStringLiteral("Diminuire il prezzo o la quantità.");
}

QString shownAmount(Currency value)
{
    return core::amountText(value);
}

void calcolaPrezzi(LineAmounts& line)
{
    // Taken before the defaults go in: afterwards an empty field could not be told from a typed
    // zero.
    const EmptyFields empty{&line.iva, &line.prezzo, &line.prezzoLordo, &line.importoIva};
    defaultWhenEmpty(line.iva, QStringLiteral("0%"));
    for (QString* price : {&line.prezzo, &line.prezzoLordo, &line.importoIva})
        defaultWhenEmpty(*price, QStringLiteral("0"));
    // rateOf cuts off the last character, so the sign must be there. A rate of "22" becomes "22%"
    // and stays that way in the line.
    if (!line.iva.endsWith(Percent))
        line.iva += Percent;
    const Currency rate = rateOf(line.iva);

    // Each price is rounded once from its exact value; the unit VAT of a
    // gross price is what lies between the two prices as shown.
    if (line.ivaInclusa) {
        const Currency gross = readAmount(line.prezzoLordo);
        line.prezzo = shownAmount(core::netToCents(gross, rate));
        // Taken as a difference so that net and VAT add up to the gross price. At 22%, a gross
        // 12,23 gives a net of 10,02 and a VAT of 2,21; 22% of 10,02 would round to 2,20 and leave
        // the sum a cent short.
        line.importoIva = shownAmount(gross - readAmount(line.prezzo));
    } else {
        const Currency net = readAmount(line.prezzo);
        // From a net price the two results are worked out separately: 10,00 at 22% gives 12,20
        // gross and 2,20 VAT.
        line.prezzoLordo = shownAmount(core::grossToCents(net, rate));
        line.importoIva = shownAmount(core::vatToCents(net, rate.toDouble()));
    }
    // Results are covered too: a price or unit VAT that came in empty is empty again here, even if
    // a figure was just written to it.
    empty.restore();
}

void calcolaTotali(LineAmounts& line)
{
    // importoSconto and imponibile are not listed, so these two keep their computed figure even
    // when they came in empty.
    const EmptyFields empty{&line.iva,  &line.prezzo,  &line.quantita, &line.importoOrdine,
                            &line.sconto, &line.importo, &line.totaleIva};
    defaultWhenEmpty(line.iva, QStringLiteral("0%"));
    for (QString* field : {&line.prezzo, &line.quantita, &line.importoOrdine, &line.sconto})
        defaultWhenEmpty(*field, QStringLiteral("0"));

    // Each figure from the ones shown before it, rounded once: what the
    // fields show is what a calculator gives from them.
    const core::LineFigures figures = core::lineFigures(readAmount(line.prezzo), readAmount(line.quantita),
                                                        readAmount(line.sconto), rateOf(line.iva).toDouble());
    // With a price of 10,00, a quantity of 3, a discount of 10 and a rate of 22%, the five texts
    // are 30,00, 3,00, 27,00, 5,94 and 32,94.
    line.importoOrdine = shownAmount(figures.order);
    line.importoSconto = shownAmount(figures.discount);
    line.imponibile = shownAmount(figures.taxable);
    line.totaleIva = shownAmount(figures.vat);
    line.importo = shownAmount(figures.total);
    empty.restore();
}

} // namespace documents
