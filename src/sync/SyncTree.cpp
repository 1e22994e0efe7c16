#include "sync/SyncTree.h"

#include "synclist/RowStore.h"

#include <algorithm>

std::vector<int> ComputeParentRows(const CRowStore& store) {
    const int nRows = store.GetRowCount();
    std::vector<int> arrParents(static_cast<size_t>(nRows), -1);
    // Folders that can still be a parent, their levels rising from bottom to top. A folder
    // hides every earlier one whose level is not smaller than its own: whenever that one
    // qualifies for a later row, the nearer folder does too. A file hides nothing, since files
    // are passed over.
    std::vector<int> arrFolders;
    for (int row = 0; row < nRows; ++row) {
        const int nLevel = store.GetRowIndent(row);
        const auto itAbove =
            std::partition_point(arrFolders.begin(), arrFolders.end(),
                                 [&](int folder) { return store.GetRowIndent(folder) < nLevel; });
        arrParents[static_cast<size_t>(row)] = itAbove == arrFolders.begin() ? -1 : *(itAbove - 1);
        const CAssocData* pItem = store.GetItem(row);
        if (pItem && pItem->IsFolder()) {
            arrFolders.erase(itAbove, arrFolders.end());
            arrFolders.push_back(row);
        }
    }
    return arrParents;
}

std::vector<int> ComputeSubtreeEnds(const CRowStore& store) {
    const int nRows = store.GetRowCount();
    std::vector<int> arrEnds(static_cast<size_t>(nRows), nRows - 1);
    // Rows whose subtree is still open, levels rising from bottom to top; a row closes every
    // open subtree whose level is not smaller than its own.
    std::vector<int> arrOpen;
    for (int row = 0; row < nRows; ++row) {
        const int nLevel = store.GetRowIndent(row);
        while (!arrOpen.empty() && store.GetRowIndent(arrOpen.back()) >= nLevel) {
            arrEnds[static_cast<size_t>(arrOpen.back())] = row - 1;
            arrOpen.pop_back();
        }
        arrOpen.push_back(row);
    }
    return arrEnds;
}
