#include "documents/linerate.h"

#include "platform/vb/variant.h"

namespace {

const QString Percent = QStringLiteral("%");

bool isNumber(const QString& text)
{
    return !text.isEmpty() && vb::IsNumeric(vb::Variant(text));
}

} // namespace

namespace documents {

long rateItemValue(double iva)
{
    return iva < 0 || iva > 100 ? 0 : vb::CLng(vb::Variant(iva));
}

QString loadedRateText(std::optional<long> selectedValue, const QString& boxText)
{
    QString rate;
    if (selectedValue)
        rate = QString::number(*selectedValue);
    else if (!boxText.isEmpty()) {
        const QString number = boxText.left(boxText.size() - 1);
        rate = isNumber(number) ? number : QStringLiteral("0");
    }
    return rate.isEmpty() ? rate : rate + Percent;
}

TypedRate checkTypedRate(const QString& boxText)
{
    TypedRate typed{false, boxText};
    QString number = boxText;
    number.remove(Percent);
    if (!isNumber(number))
        return typed;
    if (vb::CDbl(vb::Variant(number)) > 100)
        typed.refused = true;
    else if (!boxText.endsWith(Percent))
        typed.boxText += Percent;
    return typed;
}

QString lineRateText(std::optional<long> selectedValue, const QString& boxText)
{
    QString rate;
    if (selectedValue)
        rate = QString::number(*selectedValue);
    else if (!boxText.isEmpty()) {
        const QString number = boxText.endsWith(Percent) ? boxText.left(boxText.size() - 1) : boxText;
        rate = isNumber(number) ? number : QStringLiteral("0");
    }
    if (rate.isEmpty())
        return rate;
    const double value = vb::CDbl(vb::Variant(rate));
    if (value < 0 || value > 100)
        rate = QStringLiteral("0");
    return rate + Percent;
}

} // namespace documents
