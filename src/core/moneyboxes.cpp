/*
 * Tells a number that is not money apart from other text, and shows the refusal in an error box.
 */
#include "core/moneyboxes.h"

#include "core/italiannumbers.h"
#include "core/messageboxes.h"

#include <QLineEdit>

namespace core {

std::optional<QString> typedMoneyRefusal(const QString& text, const QString& notMoney)
{
    // "12,345" passes all three tests and is refused: not empty, no money, yet a number.
    if (text.trimmed().isEmpty() || parseItalianMoney(text) || !parseItalianNumber(text))
        return std::nullopt;
    return moneyRefusal(text, notMoney);
}

bool refuseTypedMoney(const QLineEdit* box, const QString& notMoney, const QString& title)
{
    const std::optional<QString> refusal = typedMoneyRefusal(box->text(), notMoney);
    if (refusal)
        ModDocumenti::MsgErrore(*refusal, title);
    return refusal.has_value();
}

} // namespace core
