#pragma once

#include <QString>
#include <optional>

class QLineEdit;

// Money is refused where it is typed: a box that takes money and holds a
// number that is no money (more decimals than cents, or more than money
// holds) says so when the user leaves it, and keeps the text as typed for
// the user to correct, never rounding it into another amount. A text that is
// no number at all is left to the box's own rules.
namespace core {

// Why text, typed as money, is refused: the money message for a fraction of
// a cent, notMoney for a number past what money holds; nothing for an empty
// text, for money, and for a text that is no number.
std::optional<QString> typedMoneyRefusal(const QString& text, const QString& notMoney);

// On leaving box: its refusal, when there is one, shown in an error box
// titled title, the text left as typed. True when the text was refused.
bool refuseTypedMoney(const QLineEdit* box, const QString& notMoney,
                      const QString& title = QStringLiteral("Alert"));

} // namespace core
