#pragma once

#include <vector>

namespace ado::detail {

struct RowStore;
struct SortKey;

// Orders the row numbers of view by the keys, in the ordering of
// compareValues, each key ascending or descending; rows of equal keys keep
// their present order. Each key is read once per row into a typed array
// (amounts as numbers, texts already folded for a comparison without regard
// to case), so a comparison neither decodes nor folds anything.
void sortRows(std::vector<int>& view, const RowStore& rows, const std::vector<SortKey>& keys);

} // namespace ado::detail
