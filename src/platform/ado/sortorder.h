#pragma once

#include <vector>

namespace ado::detail {

struct RowStore;
struct SortKey;

// Orders the row numbers of view by the keys, in the ordering of
// compareValues, each key ascending or descending; rows of equal keys keep
// their present order. Each key is read once per row (amounts as numbers,
// texts folded for a comparison without regard to case) and, where its
// values allow, each row given its rank among them, so that a comparison
// neither decodes nor folds anything and mostly compares whole numbers.
// When the view holds most of the store's rows, the keys read are kept with
// the store until one of its values changes, and sorting again reads none.
void sortRows(std::vector<int>& view, const RowStore& rows, const std::vector<SortKey>& keys);

} // namespace ado::detail
