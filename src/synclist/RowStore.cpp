/*
 * Keeps the sync list's rows in one vector, each row owning its item. Cached counts of selected
 * rows, selected folders and missing files, and the focus row, are kept in step with every change.
 * Single-row changes send paired "about to" and "done" calls to the observers. Bulk changes run
 * inside a CResetScope: nested scopes send only one OnAboutToReset/OnReset pair, and row calls are
 * held back in between. Bulk operations rebuild the vector and then call RecountStates, and
 * insertions empty a pending Cut first because the buffer names rows by number.
 */
#include "synclist/RowStore.h"

#include "synclist/RowStoreScope.h"

#include <algorithm>
#include <limits>

CRowStore::~CRowStore() {
    // The buffer only borrows items; drop the records before the rows destroy them.
    m_arrMoveBuffer.clear();
}

void CRowStore::AddObserver(CRowStoreObserver* observer) {
    // Null and already-added observers are ignored, so each observer gets exactly one call per
    // notification.
    if (observer &&
        std::find(m_arrObservers.begin(), m_arrObservers.end(), observer) == m_arrObservers.end()) {
        m_arrObservers.push_back(observer);
    }
}

void CRowStore::RemoveObserver(CRowStoreObserver* observer) {
    m_arrObservers.erase(std::remove(m_arrObservers.begin(), m_arrObservers.end(), observer),
                         m_arrObservers.end());
}

void CRowStore::NotifyRowsChanged(int first, int last) {
    // Dropped during a reset, since OnReset covers every row. Negative or reversed ranges are
    // dropped too.
    if (!IsReset() && first >= 0 && first <= last) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsChanged(first, last); });
    }
}

void CRowStore::NotifyStatesChanged(int first, int last) {
    if (!IsReset() && first >= 0 && first <= last) {
        Notify([&](CRowStoreObserver& o) { o.OnRowStatesChanged(first, last); });
    }
}

void CRowStore::NotifyMoveBuffer() {
    // During a reset the note is held, and the outermost CResetScope sends it right after OnReset.
    if (IsReset()) {
        m_bBufferNotePending = true;
        return;
    }
    Notify([](CRowStoreObserver& o) { o.OnMoveBufferChanged(); });
}

CRowStore::CResetScope::CResetScope(CRowStore& store) : m_store(store) {
    // Only the outermost scope notifies. For example, a scope opened inside another raises the
    // depth from 1 to 2 and sends no second OnAboutToReset.
    if (m_store.m_nResetDepth++ == 0) {
        m_store.Notify([](CRowStoreObserver& o) { o.OnAboutToReset(); });
    }
}

CRowStore::CResetScope::~CResetScope() {
    if (--m_store.m_nResetDepth == 0) {
        m_store.Notify([](CRowStoreObserver& o) { o.OnReset(); });
        if (m_store.m_bBufferNotePending) {
            m_store.m_bBufferNotePending = false;
            m_store.NotifyMoveBuffer();
        }
    }
}

const CAssocData* CRowStore::GetItem(int row) const {
    return IsRow(row) ? m_arrRows[static_cast<size_t>(row)].pItem.get() : nullptr;
}

CAssocData* CRowStore::GetItem(int row) {
    return IsRow(row) ? m_arrRows[static_cast<size_t>(row)].pItem.get() : nullptr;
}

int CRowStore::GetRowImage(int row) const {
    if (!IsRow(row)) {
        return -1;
    }
    const tagROW& r = m_arrRows[static_cast<size_t>(row)];
    // A stored image of 0 or more is fixed. kImageOnDemand follows the item's kind, and kImageNone
    // (or any other negative value) yields -1.
    if (r.nImage >= 0) {
        return r.nImage;
    }
    if (r.nImage == kImageOnDemand) {
        return r.pItem->IsFolder() ? kImageFolder : kImageFile;
    }
    return -1;
}

quint32 CRowStore::GetRowState(int row) const {
    return IsRow(row) ? m_arrRows[static_cast<size_t>(row)].nState : 0;
}

// Sends no notification; callers do that. The selected count changes by the difference of the
// selected bit: 0→1 adds 1, 1→0 subtracts 1, and 1→1 adds nothing, so repeated calls keep the
// counts exact.
void CRowStore::SetStateBits(tagROW& row, int index, quint32 mask, bool on) {
    const quint32 before = row.nState;
    row.nState = on ? (before | mask) : (before & ~mask);
    const bool wasSelected = (before & kRowStateSelected) != 0;
    const bool isSelected = (row.nState & kRowStateSelected) != 0;
    const int change = static_cast<int>(isSelected) - static_cast<int>(wasSelected);
    m_nSelectedCount += change;
    if (row.pItem->IsFolder()) {
        m_nSelectedFolderCount += change;
    }
    if ((row.nState & kRowStateFocused) != 0) {
        m_nFocusRow = index;
    } else if (m_nFocusRow == index) {
        m_nFocusRow = -1;
    }
}

void CRowStore::SetRowState(int row, quint32 mask, bool on) {
    if (!IsRow(row)) {
        return;
    }
    mask &= kRowStatesAll;
    // Before a new row takes focus, the old focused row loses it and is notified, so at most one
    // row carries the focus bit.
    if (on && (mask & kRowStateFocused) != 0 && m_nFocusRow >= 0 && m_nFocusRow != row) {
        const int old = m_nFocusRow;
        SetStateBits(m_arrRows[static_cast<size_t>(old)], old, kRowStateFocused, false);
        NotifyStatesChanged(old, old);
    }
    tagROW& r = m_arrRows[static_cast<size_t>(row)];
    const quint32 before = r.nState;
    SetStateBits(r, row, mask, on);
    // Observers hear only of an actual change.
    if (r.nState != before) {
        NotifyStatesChanged(row, row);
    }
}

void CRowStore::SetRangeSelected(int first, int last, bool selected) {
    // The range is clamped to existing rows; if nothing is left (first > last), the loop does
    // nothing and NotifyStatesChanged ignores the range.
    first = std::max(first, 0);
    last = std::min(last, GetRowCount() - 1);
    for (int i = first; i <= last; ++i) {
        SetStateBits(m_arrRows[static_cast<size_t>(i)], i, kRowStateSelected, selected);
    }
    NotifyStatesChanged(first, last);
}

int CRowStore::GetFocusedRow() const {
    // A focus bit on an unselected row does not count here.
    return (m_nFocusRow >= 0 && IsRowSelected(m_nFocusRow)) ? m_nFocusRow : -1;
}

int CRowStore::GetCurrentRow() const {
    const int focused = GetFocusedRow();
    if (focused >= 0 || m_nSelectedCount == 0) {
        return focused;
    }
    // The scan runs only when no row is focused but some row is selected.
    for (int i = 0; i < GetRowCount(); ++i) {
        if (IsRowSelected(i)) {
            return i;
        }
    }
    return -1;
}

void CRowStore::RecountStates() {
    m_nSelectedCount = 0;
    m_nSelectedFolderCount = 0;
    m_nMissingCount = 0;
    m_nFocusRow = -1;
    for (size_t i = 0; i < m_arrRows.size(); ++i) {
        tagROW& r = m_arrRows[i];
        m_nMissingCount += static_cast<int>(IsMissingFile(r.pItem.get()));
        if ((r.nState & kRowStateFocused) != 0) {
            // The first focused row wins; focus bits on later rows are stripped.
            if (m_nFocusRow < 0) {
                m_nFocusRow = static_cast<int>(i);
            } else {
                r.nState &= ~kRowStateFocused;
            }
        }
        if ((r.nState & kRowStateSelected) != 0) {
            ++m_nSelectedCount;
            m_nSelectedFolderCount += static_cast<int>(r.pItem->IsFolder());
        }
    }
}

int CRowStore::InsertRow(std::unique_ptr<CAssocData> item, bool imageOnDemand, int image, int pos) {
    // Row numbers are int, so the list stops at INT_MAX rows. A refused item is destroyed with the
    // parameter.
    if (!item || m_arrRows.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    if (m_bCutPending) {
        EmptyMoveBuffer(true);
    }
    // Out-of-range positions mean the end. For example, with 5 rows a pos of 9 or -1 gives row 5.
    const int row = (pos < 0 || pos > GetRowCount()) ? GetRowCount() : pos;
    tagROW r;
    m_nMissingCount += static_cast<int>(IsMissingFile(item.get()));
    r.pItem = std::move(item);
    r.nImage = imageOnDemand ? kImageOnDemand : (image >= 0 ? image : kImageNone);
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsAboutToBeInserted(row, row); });
    }
    m_arrRows.insert(m_arrRows.begin() + row, std::move(r));
    // A focus at or after the insertion point shifts with its row. For example, focus 3 with an
    // insert at 3 gives focus 4.
    if (m_nFocusRow >= row) {
        ++m_nFocusRow;
    }
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsInserted(row, row); });
    }
    return row;
}

void CRowStore::RemoveRow(int row) {
    if (!IsRow(row)) {
        return;
    }
    // A Copy buffer is emptied too, because its records borrow items and hold row numbers.
    if (!m_arrMoveBuffer.empty() || m_bCutPending) {
        EmptyMoveBuffer(true);
    }
    std::vector<char> remove(m_arrRows.size(), 0);
    remove[static_cast<size_t>(row)] = 1;
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsAboutToBeRemoved(row, row); });
    }
    CompactRows(remove);
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsRemoved(row, row); });
    }
}

void CRowStore::NormalizeNewRow(tagROW& row, bool& focusFree) {
    // The cut bit is stripped because the new row is not in the buffer. The first focused row
    // takes focus only while focusFree is true, and a stored image below kImageNone is raised to
    // it.
    row.nLevel = std::clamp(row.nLevel, 0, kMaxRowLevel);
    row.nState &= kRowStatesAll & ~kRowStateCut;
    if ((row.nState & kRowStateFocused) != 0) {
        if (focusFree) {
            focusFree = false;
        } else {
            row.nState &= ~kRowStateFocused;
        }
    }
    row.nImage = std::max(row.nImage, kImageNone);
    row.pItem->SetMarked(false);
}

size_t CRowStore::RoomForRows() const {
    return static_cast<size_t>(std::numeric_limits<int>::max()) - m_arrRows.size();
}

void CRowStore::AppendRows(std::vector<tagROW>&& rows) {
    // Rows without an item are dropped first; then the batch is cut to the room left below
    // INT_MAX.
    std::erase_if(rows, [](const tagROW& r) { return !r.pItem; });
    rows.resize(std::min(rows.size(), RoomForRows()));
    if (rows.empty()) {
        return;
    }
    if (m_bCutPending) {
        EmptyMoveBuffer(true);
    }
    const int first = GetRowCount();
    const int last = first + static_cast<int>(rows.size()) - 1;
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsAboutToBeInserted(first, last); });
    }
    bool focusFree = m_nFocusRow < 0;
    m_arrRows.reserve(m_arrRows.size() + rows.size());
    for (tagROW& r : rows) {
        NormalizeNewRow(r, focusFree);
        if ((r.nState & kRowStateSelected) != 0) {
            ++m_nSelectedCount;
            m_nSelectedFolderCount += static_cast<int>(r.pItem->IsFolder());
        }
        m_nMissingCount += static_cast<int>(IsMissingFile(r.pItem.get()));
        if ((r.nState & kRowStateFocused) != 0) {
            // The row count before push_back is the new row's index.
            m_nFocusRow = GetRowCount();
        }
        m_arrRows.push_back(std::move(r));
    }
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsInserted(first, last); });
    }
}

void CRowStore::InsertRows(std::vector<tagROW_INSERT>&& rows) {
    std::erase_if(rows, [](const tagROW_INSERT& r) { return !r.row.pItem; });
    rows.resize(std::min(rows.size(), RoomForRows()));
    if (rows.empty()) {
        return;
    }
    if (m_bCutPending) {
        EmptyMoveBuffer(true);
    }
    CResetScope reset(*this);
    const int count = GetRowCount();
    bool focusFree = m_nFocusRow < 0;
    for (tagROW_INSERT& r : rows) {
        // Positions refer to the list before the batch, and out-of-range ones mean the end. The
        // stable sort keeps rows aimed at the same place in their given order.
        r.nBefore = (r.nBefore < 0 || r.nBefore > count) ? count : r.nBefore;
        NormalizeNewRow(r.row, focusFree);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const tagROW_INSERT& a, const tagROW_INSERT& b) {
        return a.nBefore < b.nBefore;
    });
    std::vector<tagROW> merged;
    merged.reserve(m_arrRows.size() + rows.size());
    auto next = rows.begin();
    // Merges in one pass. For example, with rows r0 and r1 and inserts A (before 0) and B (before
    // 2), the result is A, r0, r1, B.
    for (int i = 0; i <= count; ++i) {
        for (; next != rows.end() && next->nBefore == i; ++next) {
            merged.push_back(std::move(next->row));
        }
        if (i < count) {
            merged.push_back(std::move(m_arrRows[static_cast<size_t>(i)]));
        }
    }
    m_arrRows.swap(merged);
    RecountStates();
}

void CRowStore::ReplaceAllRows(std::vector<tagROW>&& rows) {
    CResetScope reset(*this);
    // The buffer borrows the old items, so it is emptied before the swap destroys them.
    EmptyMoveBuffer(true);
    std::erase_if(rows, [](const tagROW& r) { return !r.pItem; });
    rows.resize(std::min(rows.size(), static_cast<size_t>(std::numeric_limits<int>::max())));
    // Every old row goes, so the first focused new row may take the focus.
    bool focusFree = true;
    for (tagROW& r : rows) {
        NormalizeNewRow(r, focusFree);
    }
    m_arrRows.swap(rows);
    // After the swap, `rows` holds the old rows; clearing it destroys their items.
    rows.clear();
    RecountStates();
}

bool CRowStore::ReorderRows(const std::vector<int>& order) {
    if (order.size() != m_arrRows.size())
        return false;
    // newNumber maps each old row to its new number. An out-of-range or repeated entry returns
    // false before anything moves. For example, order {2,0,1} gives newNumber {1,2,0}.
    std::vector<int> newNumber(order.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const int old = order[i];
        if (!IsRow(old) || newNumber[static_cast<size_t>(old)] >= 0)
            return false;
        newNumber[static_cast<size_t>(old)] = static_cast<int>(i);
    }
    CResetScope reset(*this);
    std::vector<tagROW> rows;
    rows.reserve(m_arrRows.size());
    for (const int old : order)
        rows.push_back(std::move(m_arrRows[static_cast<size_t>(old)]));
    m_arrRows.swap(rows);
    // Buffer records are renumbered so they still name the rows whose items they borrow.
    for (tagITEM_MOVE_DATA& record : m_arrMoveBuffer)
        record.nRow = newNumber[static_cast<size_t>(record.nRow)];
    // The buffer holds its rows in the order of the rows, as a Paste inserts them and its undo
    // step records them.
    std::ranges::sort(m_arrMoveBuffer, {}, &tagITEM_MOVE_DATA::nRow);
    // The focus follows its row to its new number.
    if (m_nFocusRow >= 0)
        m_nFocusRow = newNumber[static_cast<size_t>(m_nFocusRow)];
    return true;
}

// A stable in-place compaction: kept rows close up in their order, and removed rows go to `taken`
// or have their items destroyed. `remove` is read at every row index, so it must be as long as the
// row list.
void CRowStore::CompactRows(const std::vector<char>& remove, std::vector<tagROW>* taken) {
    size_t kept = 0;
    for (size_t i = 0; i < m_arrRows.size(); ++i) {
        if (remove[i] != 0) {
            if (taken) {
                taken->push_back(std::move(m_arrRows[i]));
            } else {
                m_arrRows[i].pItem.reset();
            }
        } else {
            if (kept != i) {
                m_arrRows[kept] = std::move(m_arrRows[i]);
            }
            ++kept;
        }
    }
    m_arrRows.resize(kept);
    RecountStates();
}
