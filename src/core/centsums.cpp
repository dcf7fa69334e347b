/*
 * Folds query rows one at a time into a CentSum, either one for the whole result or one per id.
 */
#include "core/centsums.h"

#include "core/amounts.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"

namespace core {

void CentSum::add(const vb::Variant& amount)
{
    if (ModGenerale::IsBlank(amount))
        return;
    // The sum starts from zero only at the first amount that is not blank, so a stored 0 gives 0
    // while blanks alone leave no sum.
    sum_ = sum_.value_or(vb::Currency()) + roundToCents(amount);
}

std::optional<vb::Currency> centSum(const QString& sql, const std::vector<vb::Variant>& values)
{
    ado::Recordset rs = queryBound(sql, values);
    CentSum sum;
    for (; !rs.eof(); rs.moveNext())
        sum.add(rs.fields(0).value());
    return sum.value();
}

QHash<long, vb::Currency> centSumsBy(const BoundQuery& query)
{
    QHash<long, CentSum> sums;
    ado::ForwardCursor rs = queryForward(query);
    for (; !rs.eof(); rs.moveNext()) {
        const vb::Variant id = rs.fields(0).value();
        // A row with a blank id is left out, its amount counted under no id.
        if (!ModGenerale::IsBlank(id))
            sums[id.toLong()].add(rs.fields(1).value());
    }
    QHash<long, vb::Currency> exact;
    exact.reserve(sums.size());
    // An id whose amounts were all blank has an entry in sums but no value, and is dropped here.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (const std::optional<vb::Currency> value = it.value().value())
            exact.insert(it.key(), *value);
    return exact;
}

} // namespace core
