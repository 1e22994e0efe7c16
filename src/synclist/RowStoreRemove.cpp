// Remove and Remove Folder, Keep Contents: the rows to go are flagged first (Remove takes a
// selected folder's whole subtree along), then deleted from the last to the first; when a
// folder goes, the rows of its subtree that stay move up one level. Done in one pass from the
// bottom with a tree of level minima, so that the cost stays n log n for any shape of levels.
#include "synclist/RowStore.h"

#include "synclist/RowStoreScope.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Levels of the rows below the current one that stay, indexed by row number: the minimum of a
// range and the first row at or below a level in log n, a range lowered by one in log n.
// Rows not (yet) known to stay hold a value above any level. Each node keeps a pending add for
// its whole range; a node's minimum includes its own pending add.
class CLevelTree {
public:
    explicit CLevelTree(int count) : m_nCount(count) {
        while (m_nLeaves < count) {
            m_nLeaves *= 2;
        }
        m_arrMin.assign(2 * static_cast<size_t>(m_nLeaves), kAbsent);
        m_arrAdd.assign(2 * static_cast<size_t>(m_nLeaves), 0);
    }

    void Set(int index, qint64 level) {
        size_t node = static_cast<size_t>(m_nLeaves + index);
        qint64 above = 0;
        for (size_t n = node / 2; n >= 1; n /= 2) {
            above += m_arrAdd[n];
        }
        m_arrMin[node] = level - above;
        m_arrAdd[node] = 0;
        for (node /= 2; node >= 1; node /= 2) {
            Pull(node);
        }
    }

    // Lowers by one every value in first..last.
    void LowerRange(int first, int last) { Lower(1, 0, m_nLeaves - 1, first, last); }

    // The first index at or after `from` whose value is at most `bound`; the count when none.
    int FindFirstAtMost(int from, qint64 bound) const {
        const int found = Find(1, 0, m_nLeaves - 1, from, bound, 0);
        return found < 0 ? m_nCount : found;
    }

    // Every value, in index order.
    void Read(std::vector<qint64>& values) const {
        values.assign(static_cast<size_t>(m_nCount), kAbsent);
        Collect(1, 0, m_nLeaves - 1, 0, values);
    }

    static constexpr qint64 kAbsent = std::numeric_limits<qint64>::max() / 2;

private:
    void Pull(size_t node) {
        m_arrMin[node] = std::min(m_arrMin[2 * node], m_arrMin[2 * node + 1]) + m_arrAdd[node];
    }

    void Lower(size_t node, int lo, int hi, int first, int last) {
        if (last < lo || hi < first) {
            return;
        }
        if (first <= lo && hi <= last) {
            --m_arrAdd[node];
            --m_arrMin[node];
            return;
        }
        const int mid = lo + (hi - lo) / 2;
        Lower(2 * node, lo, mid, first, last);
        Lower(2 * node + 1, mid + 1, hi, first, last);
        Pull(node);
    }

    int Find(size_t node, int lo, int hi, int from, qint64 bound, qint64 above) const {
        if (hi < from || m_arrMin[node] + above > bound) {
            return -1;
        }
        if (lo == hi) {
            return lo;
        }
        const qint64 inner = above + m_arrAdd[node];
        const int mid = lo + (hi - lo) / 2;
        const int left = Find(2 * node, lo, mid, from, bound, inner);
        return left >= 0 ? left : Find(2 * node + 1, mid + 1, hi, from, bound, inner);
    }

    void Collect(size_t node, int lo, int hi, qint64 above, std::vector<qint64>& values) const {
        if (lo >= m_nCount) {
            return;
        }
        if (lo == hi) {
            values[static_cast<size_t>(lo)] = m_arrMin[node] + above;
            return;
        }
        const qint64 inner = above + m_arrAdd[node];
        const int mid = lo + (hi - lo) / 2;
        Collect(2 * node, lo, mid, inner, values);
        Collect(2 * node + 1, mid + 1, hi, inner, values);
    }

    int m_nCount;
    int m_nLeaves = 1;
    std::vector<qint64> m_arrMin;
    std::vector<qint64> m_arrAdd;
};

} // namespace

bool CRowStore::RemoveSelectedRows(const std::function<bool()>& pump, tagREMOVED_ROWS* removed) {
    const int count = GetRowCount();
    std::vector<char> remove(static_cast<size_t>(count), 0);
    for (int r = 0; r < count; ++r) {
        if (!IsRowSelected(r)) {
            continue;
        }
        const int end = GetItem(r)->IsFolder() ? GetSubtreeEnd(r) : r;
        std::fill(remove.begin() + r, remove.begin() + end + 1, 1);
        r = end;
    }
    return RemoveFlaggedRows(remove, pump, removed);
}

bool CRowStore::RemoveSelectedFolders(const std::function<bool()>& pump, tagREMOVED_ROWS* removed) {
    const int count = GetRowCount();
    std::vector<char> remove(static_cast<size_t>(count), 0);
    for (int r = 0; r < count; ++r) {
        remove[static_cast<size_t>(r)] = IsRowSelected(r) && GetItem(r)->IsFolder() ? 1 : 0;
    }
    return RemoveFlaggedRows(remove, pump, removed);
}

bool CRowStore::RemoveFlaggedRows(std::vector<char>& remove, const std::function<bool()>& pump,
                                  tagREMOVED_ROWS* removed) {
    EmptyMoveBuffer(true);
    CResetScope reset(*this);
    const int count = GetRowCount();
    // Made at the first row that stays: until then no level below can change.
    std::optional<CLevelTree> levels;
    bool lowered = false;
    int stop = -1;
    for (int r = count - 1; r >= 0; --r) {
        if (pump && pump()) {
            stop = r;
            break;
        }
        const tagROW& row = m_arrRows[static_cast<size_t>(r)];
        if (remove[static_cast<size_t>(r)] == 0) {
            if (!levels) {
                levels.emplace(r + 1);
            }
            levels->Set(r, row.nLevel);
            continue;
        }
        if (levels && row.pItem->IsFolder()) {
            // The folder's subtree now: the rows below that stay, up to the first one at or
            // above the folder's level. Their levels are above the folder's, so above 0.
            const int end = levels->FindFirstAtMost(r + 1, row.nLevel) - 1;
            if (end > r) {
                levels->LowerRange(r + 1, end);
                lowered = true;
            }
        }
    }
    // The rows above the place where Remove stopped stay, flagged or not.
    std::fill(remove.begin(), remove.begin() + (stop + 1), 0);
    if (lowered) {
        std::vector<qint64> values;
        levels->Read(values);
        for (int i = stop + 1; i < static_cast<int>(values.size()); ++i) {
            tagROW& row = m_arrRows[static_cast<size_t>(i)];
            const int level = static_cast<int>(values[static_cast<size_t>(i)]);
            if (remove[static_cast<size_t>(i)] == 0 && row.nLevel != level) {
                if (removed) {
                    removed->arrLevels.push_back({i, row.nLevel});
                }
                row.nLevel = level;
            }
        }
    }
    if (removed) {
        for (int i = stop + 1; i < count; ++i) {
            if (remove[static_cast<size_t>(i)] != 0) {
                removed->arrRows.push_back(i);
            }
        }
        CompactRows(remove, &removed->arrTaken);
    } else {
        CompactRows(remove);
    }
    return stop < 0;
}
