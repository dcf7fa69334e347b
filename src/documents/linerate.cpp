#include "documents/linerate.h"

#include "core/italiannumbers.h"
#include "documents/lineamounts.h"
#include "platform/vb/variant.h"

namespace {

const QString Percent = QStringLiteral("%");

bool isNumber(const QString& text)
{
    return core::parseItalianNumber(text).has_value();
}

double numberOf(const QString& text)
{
    return core::parseItalianNumber(text).value_or(0);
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
    TypedRate typed{{}, boxText};
    if (boxText.trimmed().isEmpty())
        return typed;
    QString number = boxText;
    number.remove(Percent);
    if (const std::optional<QString> refusal = lineBoxRefusal(LineBox::Rate, number.isEmpty() ? boxText : number))
        typed.refusal = refusal;
    else if (numberOf(number) > 100)
        typed.refusal = QStringLiteral("L'aliquota iva non può superare il 100%");
    else
        typed.boxText = lineBoxText(LineBox::Rate, number);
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
    const double value = numberOf(rate);
    if (value < 0 || value > 100)
        rate = QStringLiteral("0");
    else
        rate = vb::CStr(vb::Variant(value));   // "4.5" is written 4,5
    return rate + Percent;
}

} // namespace documents
