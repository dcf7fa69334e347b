/*
 * Turns stored, picked and typed VAT rates into the one text form a line keeps, a figure followed
 * by "%", or empty for no rate. Stored values pass through core::carriedRate, box texts through a
 * number rule. The rate of a loaded line and the rate taken from the box share one helper and
 * differ only in the rule they hand it.
 */
#include "documents/linerate.h"

#include "core/italiannumbers.h"
#include "core/sqlliterals.h"
#include "core/vatrates.h"
#include "documents/lineamounts.h"

namespace {

const QString Percent = QStringLiteral("%");

} // namespace

namespace documents {

QString rateItemValue(const vb::Variant& iva)
{
    // Without a carried rate this falls back to a zero Currency, so the item still gives a figure;
    // storedRate leaves its text empty instead.
    return core::rateText(core::carriedRate(iva).value_or(vb::Currency()));
}

HeldRate storedRate(const vb::Variant& iva, const vb::Variant& description, const vb::Variant& kind)
{
    const std::optional<vb::Currency> rate = core::carriedRate(iva);
    auto text = [](const vb::Variant& value) { return ModGenerale::IsBlank(value) ? QString() : value.toString(); };
    return {rate ? core::rateText(*rate) : QString(), text(description), text(kind)};
}

core::NumberRule lineRateRule()
{
    return core::NumberRule::decimal(QStringLiteral("Aliquota IVA della riga"), -core::HighestFigure,
                                     core::HighestFigure, core::QuantityDecimals)
        .showing(Percent);
}

namespace {

// The selected item's value, else the number rule reads in the box's text
// (0 for none), with its "%"; empty for an empty box.
QString rateText(const std::optional<QString>& selectedRate, const QString& boxText, const core::NumberRule& rule)
{
    // An item's text is returned unread, so the rule can neither refuse nor change it.
    if (selectedRate)
        return *selectedRate;
    if (boxText.isEmpty())
        return {};
    // A text without a value counts as 0 and gives a zero rate, not an empty one.
    const double value = core::readNumber(rule, boxText).value.value_or(0);
    return core::rateText(vb::Currency::fromDouble(value));   // "4.5" is written 4,5
}

} // namespace

QString loadedRateText(const std::optional<QString>& selectedRate, const QString& boxText)
{
    return rateText(selectedRate, boxText, lineRateRule());
}

TypedRate checkTypedRate(const QString& boxText)
{
    // The text starts as typed, so a refusal hands it back unchanged.
    TypedRate typed{{}, boxText};
    if (const std::optional<QString> refusal = lineBoxRefusal(LineBox::Rate, boxText))
        typed.refusal = refusal;
    else
        typed.boxText = lineBoxText(LineBox::Rate, boxText);
    return typed;
}

QString lineRateText(const std::optional<QString>& selectedRate, const QString& boxText)
{
    // A text the rate box does not take is no rate: 0.
    return rateText(selectedRate, boxText, lineBoxRule(LineBox::Rate));
}

} // namespace documents
