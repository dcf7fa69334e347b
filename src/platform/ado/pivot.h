#pragma once

#include <QStringList>
#include <memory>

namespace ado::detail {

struct RowStore;

// Turns the grouped rows of a crosstab (row headings, pivot value, value)
// into one row per heading and one column per pivot value: the sorted
// distinct values, or fixedValues in their order. Cells with no value are Null.
std::shared_ptr<RowStore> pivotRows(const RowStore& grouped, int rowHeadingCount,
                                    const QStringList& fixedValues);

} // namespace ado::detail
