#include "documents/lineamounts.h"

#include "core/amounts.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <initializer_list>
#include <utility>

using vb::Currency;

namespace {

const QString AmountPattern = QStringLiteral("#,##0.00");
const QString Percent = QStringLiteral("%");

// The fields that were empty before a computation, emptied again once it
// has completed (not when it fails).
class EmptyFields {
public:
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
    return documents::readAmount(rateText.left(rateText.size() - 1));
}

} // namespace

namespace documents {

Currency readAmount(const QString& text)
{
    return vb::CCur(vb::Variant(text));
}

QString shownAmount(Currency value)
{
    // Written as plain text first, as the field receives it, then formatted.
    return vb::Format(vb::Variant(vb::CStr(vb::Variant(value))), AmountPattern);
}

void calcolaPrezzi(LineAmounts& line)
{
    const EmptyFields empty{&line.iva, &line.prezzo, &line.prezzoLordo, &line.importoIva};
    defaultWhenEmpty(line.iva, QStringLiteral("0%"));
    for (QString* price : {&line.prezzo, &line.prezzoLordo, &line.importoIva})
        defaultWhenEmpty(*price, QStringLiteral("0"));
    if (!line.iva.endsWith(Percent))
        line.iva += Percent;
    const Currency rate = rateOf(line.iva);

    // Each price is rounded once from its exact value; the unit VAT of a
    // gross price is what lies between the two prices as shown.
    if (line.ivaInclusa) {
        const Currency gross = readAmount(line.prezzoLordo);
        line.prezzo = shownAmount(core::netToCents(gross, rate));
        line.importoIva = shownAmount(gross - readAmount(line.prezzo));
    } else {
        const Currency net = readAmount(line.prezzo);
        line.prezzoLordo = shownAmount(core::grossToCents(net, rate));
        line.importoIva = shownAmount(core::vatToCents(net, rate.toDouble()));
    }
    empty.restore();
}

void calcolaTotali(LineAmounts& line)
{
    const EmptyFields empty{&line.iva,  &line.prezzo,  &line.quantita, &line.importoOrdine,
                            &line.sconto, &line.importo, &line.totaleIva};
    defaultWhenEmpty(line.iva, QStringLiteral("0%"));
    for (QString* field : {&line.prezzo, &line.quantita, &line.importoOrdine, &line.sconto})
        defaultWhenEmpty(*field, QStringLiteral("0"));

    // Each figure from the ones shown before it, rounded once: what the
    // fields show is what a calculator gives from them.
    const core::LineFigures figures = core::lineFigures(readAmount(line.prezzo), readAmount(line.quantita),
                                                        readAmount(line.sconto), rateOf(line.iva).toDouble());
    line.importoOrdine = shownAmount(figures.order);
    line.importoSconto = shownAmount(figures.discount);
    line.imponibile = shownAmount(figures.taxable);
    line.totaleIva = shownAmount(figures.vat);
    line.importo = shownAmount(figures.total);
    empty.restore();
}

} // namespace documents
