#pragma once

#include <QString>

#include <vector>

class CAssocData;
class CRowStore;

// The tree rules for every row at once, in one pass each, for the operations that walk the
// whole list (calling the store's own walks once per row would be quadratic).

// For every row, GetFolderRow(row, true): the nearest folder above it with a smaller level, or
// -1.
std::vector<int> ComputeParentRows(const CRowStore& store);

// For every row, GetSubtreeEnd(row): the last row of the run after it with greater levels, or
// the row itself.
std::vector<int> ComputeSubtreeEnds(const CRowStore& store);
