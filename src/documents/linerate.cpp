#include "documents/linerate.h"

#include "core/italiannumbers.h"
#include "documents/lineamounts.h"
#include "platform/vb/variant.h"

namespace {

const QString Percent = QStringLiteral("%");

} // namespace

namespace documents {

long rateItemValue(double iva)
{
    return iva < 0 || iva > 100 ? 0 : vb::CLng(vb::Variant(iva));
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
QString rateText(std::optional<long> selectedValue, const QString& boxText, const core::NumberRule& rule)
{
    if (selectedValue)
        return QString::number(*selectedValue) + Percent;
    if (boxText.isEmpty())
        return {};
    const double value = core::readNumber(rule, boxText).value.value_or(0);
    return vb::CStr(vb::Variant(value)) + Percent;   // "4.5" is written 4,5
}

} // namespace

QString loadedRateText(std::optional<long> selectedValue, const QString& boxText)
{
    return rateText(selectedValue, boxText, lineRateRule());
}

TypedRate checkTypedRate(const QString& boxText)
{
    TypedRate typed{{}, boxText};
    if (const std::optional<QString> refusal = lineBoxRefusal(LineBox::Rate, boxText))
        typed.refusal = refusal;
    else
        typed.boxText = lineBoxText(LineBox::Rate, boxText);
    return typed;
}

QString lineRateText(std::optional<long> selectedValue, const QString& boxText)
{
    // A text the rate box does not take is no rate: 0.
    return rateText(selectedValue, boxText, lineBoxRule(LineBox::Rate));
}

} // namespace documents
