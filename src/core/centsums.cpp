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

} // namespace core
