#include "core/italiannumbers.h"

#include "platform/vb/format.h"

#include <QList>

namespace core {

namespace {

bool allDigits(QStringView part)
{
    for (const QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The integer part: plain digits, or groups of three after a first group of
// one to three, joined by points. Empty is allowed (",5").
bool validIntegerPart(QStringView part)
{
    if (!part.contains(QLatin1Char('.')))
        return allDigits(part);
    const auto groups = part.split(QLatin1Char('.'));
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!allDigits(groups[i]) || (i > 0 && groups[i].size() != 3))
            return false;
    }
    return true;
}

} // namespace

std::optional<double> parseItalianNumber(const QString& text)
{
    QStringView rest = QStringView(text).trimmed();
    QString plain;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        if (rest.front() == QLatin1Char('-'))
            plain += QLatin1Char('-');
        rest = rest.mid(1);
    }
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    const QStringView integerPart = comma < 0 ? rest : rest.left(comma);
    const QStringView decimalPart = comma < 0 ? QStringView() : rest.mid(comma + 1);
    if (!validIntegerPart(integerPart) || !allDigits(decimalPart))
        return std::nullopt;
    if (integerPart.isEmpty() && decimalPart.isEmpty())
        return std::nullopt;
    for (const QChar c : integerPart)
        if (c != QLatin1Char('.'))
            plain += c;
    if (plain.isEmpty() || plain == QLatin1String("-"))
        plain += QLatin1Char('0');
    if (!decimalPart.isEmpty())
        plain += QLatin1Char('.') + decimalPart.toString();
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString amountText(double value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("#,##0.00"));
}

QString amountText(vb::Currency value)
{
    return amountText(value.toDouble());
}

} // namespace core
