// Taking rows out of the list and giving them back at given places: the two halves of undoing
// and redoing an edit. Each runs in one pass over the rows, whatever the number of places.
#include "synclist/RowStore.h"

#include "synclist/RowStoreScope.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Whether `rows` is ascending without repeats and lies within 0..count-1.
bool IsRowList(const std::vector<int>& rows, size_t count) {
    // An empty list always fits.
    if (rows.empty()) {
        return true;
    }
    // Comparing neighbours with greater_equal catches both repeats and descents. For example,
    // {1,3,3} and {2,1} fail, while {0,4} passes for a count of 5.
    return rows.front() >= 0 && static_cast<size_t>(rows.back()) < count &&
           std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end();
}

} // namespace

bool CRowStore::TakeRows(const std::vector<int>& rows, std::vector<tagROW>& taken) {
    // Invalid input is rejected before the move buffer is emptied, so a failed call changes
    // nothing.
    if (!IsRowList(rows, m_arrRows.size())) {
        return false;
    }
    EmptyMoveBuffer(true);
    if (rows.empty()) {
        return true;
    }
    CResetScope reset(*this);
    std::vector<char> remove(m_arrRows.size(), 0);
    for (const int row : rows) {
        remove[static_cast<size_t>(row)] = 1;
    }
    // Taken rows are appended to what the vector already holds.
    taken.reserve(taken.size() + rows.size());
    CompactRows(remove, &taken);
    return true;
}

bool CRowStore::GiveRows(const std::vector<int>& rows, std::vector<tagROW>&& given) {
    const size_t total = m_arrRows.size() + given.size();
    // The row numbers are positions in the merged list. For example, with rows A,B,C, placing X
    // and Y at {0,2} gives X,A,Y,B,C.
    if (rows.size() != given.size() ||
        total > static_cast<size_t>(std::numeric_limits<int>::max()) || !IsRowList(rows, total) ||
        std::ranges::any_of(given, [](const tagROW& row) { return !row.pItem; })) {
        return false;
    }
    EmptyMoveBuffer(true);
    CResetScope reset(*this);
    ClearRowStates(kRowStatesAll);
    bool focusFree = true;
    for (tagROW& row : given) {
        // Every given row becomes selected, and it is also focused while focusFree holds.
        // focusFree is passed to NormalizeNewRow by reference.
        row.nState = kRowStateSelected | (focusFree ? kRowStateFocused : 0);
        NormalizeNewRow(row, focusFree);
    }
    std::vector<tagROW> merged;
    merged.reserve(total);
    size_t next = 0;
    size_t old = 0;
    for (size_t i = 0; i < total; ++i) {
        if (next < rows.size() && static_cast<size_t>(rows[next]) == i) {
            merged.push_back(std::move(given[next++]));
        } else {
            merged.push_back(std::move(m_arrRows[old++]));
        }
    }
    m_arrRows.swap(merged);
    given.clear();
    RecountStates();
    return true;
}

bool CRowStore::FitsTakeAndGive(const std::vector<int>& take, const std::vector<int>& give) const {
    if (!IsRowList(take, m_arrRows.size())) {
        return false;
    }
    // The give positions are checked against the length after the take. Five rows minus two taken
    // plus one given leaves four, so give must lie in 0..3.
    const size_t total = m_arrRows.size() - take.size() + give.size();
    return total <= static_cast<size_t>(std::numeric_limits<int>::max()) && IsRowList(give, total);
}

bool CRowStore::SwapRowLevels(std::vector<tagROW_LEVEL>& levels) {
    // Every row is checked before any level changes.
    if (!std::ranges::all_of(levels,
                             [this](const tagROW_LEVEL& level) { return IsRow(level.nRow); })) {
        return false;
    }
    if (levels.empty()) {
        return true;
    }
    CResetScope reset(*this);
    for (tagROW_LEVEL& level : levels) {
        tagROW& row = m_arrRows[static_cast<size_t>(level.nRow)];
        // After the swap, the vector holds the former levels, so a second call with the same
        // vector restores them. Only the level written into the row is clamped.
        std::swap(row.nLevel, level.nLevel);
        row.nLevel = std::clamp(row.nLevel, 0, kMaxRowLevel);
    }
    return true;
}
