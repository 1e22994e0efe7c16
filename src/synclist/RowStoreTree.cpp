// The tree rules: parents, subtrees and siblings recovered from the rows' order and levels.
// They hold for any sequence of levels, including jumps of more than one level.
#include "synclist/RowStore.h"

#include <algorithm>

namespace {

// Only folders match, and the name is compared without regard to case.
bool IsFolderNamed(const CAssocData* item, const QString& name) {
    return item->IsFolder() && static_cast<const CFolderAssocData*>(item)->m_strName.compare(
                                   name, Qt::CaseInsensitive) == 0;
}

} // namespace

int CRowStore::GetRowIndent(int row) const {
    // Any index that is not a row gives -1, which callers treat as "no level".
    return IsRow(row) ? m_arrRows[static_cast<size_t>(row)].nLevel : -1;
}

void CRowStore::SetRowIndent(int row, int level) {
    if (!IsRow(row)) {
        return;
    }
    // The level is clamped into 0..kMaxRowLevel, so a negative level becomes 0.
    m_arrRows[static_cast<size_t>(row)].nLevel = std::clamp(level, 0, kMaxRowLevel);
    NotifyRowsChanged(row, row);
}

void CRowStore::SetRowImage(int row, int image) {
    if (!IsRow(row)) {
        return;
    }
    // A negative image index is stored as kImageOnDemand instead.
    m_arrRows[static_cast<size_t>(row)].nImage = image >= 0 ? image : kImageOnDemand;
    // While IsReset() holds, observers get no notice for the image change.
    if (!IsReset()) {
        Notify([row](CRowStoreObserver& o) { o.OnRowImageChanged(row); });
    }
}

int CRowStore::GetFolderRow(int row, bool parentOnly) const {
    if (!IsRow(row)) {
        return -1;
    }
    // Without parentOnly, a folder row counts as its own folder. With parentOnly, the search
    // always starts above the row.
    if (!parentOnly && GetItem(row)->IsFolder()) {
        return row;
    }
    const int level = GetRowIndent(row);
    // No row stands above the top level.
    if (level == 0) {
        return -1;
    }
    // Walks upward to the nearest folder that is shallower than the row. For levels [0 folder, 1
    // file, 1 folder, 2 file], row 3 gives 2.
    for (int m = row - 1; m >= 0; --m) {
        if (GetRowIndent(m) < level && GetItem(m)->IsFolder()) {
            return m;
        }
    }
    return -1;
}

int CRowStore::GetSubtreeEnd(int row) const {
    if (!IsRow(row)) {
        return -1;
    }
    const int level = GetRowIndent(row);
    int end = row;
    // The subtree is the unbroken run of deeper rows after `row`. For levels [0,1,2,1,0], row 0
    // ends at 3 and row 1 ends at 2.
    while (end + 1 < GetRowCount() && GetRowIndent(end + 1) > level) {
        ++end;
    }
    return end;
}

bool CRowStore::IsInSelectedFolder(int row) const {
    // Checks the row's own folder first, then each enclosing folder up to the top level.
    for (int folder = GetFolderRow(row, false); folder >= 0; folder = GetFolderRow(folder, true)) {
        if (IsRowSelected(folder)) {
            return true;
        }
    }
    return false;
}

std::vector<int> CRowStore::GetSelectedFileRows() const {
    std::vector<int> files;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!IsRowSelected(row)) {
            continue;
        }
        // A selected folder contributes every file in its subtree, and the loop then resumes past
        // that subtree, so no file is pushed twice.
        const int end = GetItem(row)->IsFolder() ? GetSubtreeEnd(row) : row;
        for (; row <= end; ++row) {
            if (GetItem(row)->IsFile()) {
                files.push_back(row);
            }
        }
        // Undoes the overshoot of the inner loop so the outer ++row lands on the row just after
        // `end`.
        --row;
    }
    return files;
}

int CRowStore::GetPrevSiblingRow(int row) const {
    if (row <= 0 || !IsRow(row)) {
        return -1;
    }
    const int level = GetRowIndent(row);
    for (int m = row - 1; m >= 0; --m) {
        const int l = GetRowIndent(m);
        if (l == level) {
            return m;
        }
        // A shallower row closes the parent folder, so there is no sibling beyond it.
        if (l < level) {
            return -1;
        }
    }
    return -1;
}

int CRowStore::GetNextSiblingRow(int row) const {
    if (!IsRow(row)) {
        return -1;
    }
    // Every row between `row` and the next one at its level lies deeper, so both have the
    // same parent folder.
    const int level = GetRowIndent(row);
    for (int m = row + 1; m < GetRowCount(); ++m) {
        const int l = GetRowIndent(m);
        if (l == level) {
            return m;
        }
        if (l < level) {
            return -1;
        }
    }
    return -1;
}

bool CRowStore::FolderNameExists(int parentRow, const QString& name, int except) const {
    // A parentRow of -1 means the top level, scanned from row 0. The scan stops at the first row
    // shallower than the children, and deeper rows are passed over. `except` leaves one row out of
    // the check.
    const int level = parentRow == -1 ? 0 : GetRowIndent(parentRow) + 1;
    for (int m = std::max(parentRow + 1, 0); m < GetRowCount(); ++m) {
        const int l = GetRowIndent(m);
        if (l < level) {
            break;
        }
        if (l == level && m != except && IsFolderNamed(GetItem(m), name)) {
            return true;
        }
    }
    return false;
}

int CRowStore::FindFolderByName(int first, int last, const QString& name) const {
    // A `last` of -1 or past the end means the last row, and a negative `first` starts at row 0.
    if (last == -1 || last >= GetRowCount()) {
        last = GetRowCount() - 1;
    }
    for (int m = std::max(first, 0); m <= last; ++m) {
        if (IsFolderNamed(GetItem(m), name)) {
            return m;
        }
    }
    return -1;
}

int CRowStore::InsertFolderRow(int pos, const QString& name, int level) {
    const int row = InsertRow(std::make_unique<CFolderAssocData>(name), false, kImageFolder, pos);
    // The level is only set when InsertRow gave a real row.
    if (row >= 0) {
        SetRowIndent(row, level);
    }
    return row;
}

void CRowStore::ClearRowStates(quint32 mask) {
    int first = -1;
    int last = -1;
    // Gathers the span from the first to the last changed row for a single notification. When no
    // row had any of the mask bits, the span stays (-1, -1).
    for (int i = 0; i < GetRowCount(); ++i) {
        tagROW& r = m_arrRows[static_cast<size_t>(i)];
        if ((r.nState & mask) != 0) {
            SetStateBits(r, i, mask, false);
            first = first < 0 ? i : first;
            last = i;
        }
    }
    NotifyStatesChanged(first, last);
}
