#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// Sums of stored amounts made exactly. The database keeps amounts as
// doubles, and a sum of doubles falls short by a hair (three instalments of
// 33,40 add to 100,1999...): every amount is taken to its cents by the one
// rounding of amounts first, and the cents are added as currency. Every sum
// of money read from the database that a decision or a figure rests on goes
// through here, never through SQL's SUM.
namespace core {

class CentSum {
public:
    // A blank amount (Null, Empty, an empty text) adds nothing.
    void add(const vb::Variant& amount);
    // The sum; nothing when no amount was added, as SUM gives Null over no values.
    std::optional<vb::Currency> value() const { return sum_; }

private:
    std::optional<vb::Currency> sum_;
};

// The exact sum of the first column of sql's rows, values bound to its ? in order.
std::optional<vb::Currency> centSum(const QString& sql, const std::vector<vb::Variant>& values);

struct BoundQuery;
// The exact sums of the second column of the query's rows for each id of
// their first column, read in one pass (a list's sums, one per document);
// an id with no amount is missing.
QHash<long, vb::Currency> centSumsBy(const BoundQuery& query);

} // namespace core
