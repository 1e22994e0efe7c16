// Cut, Copy and Paste within the list, through the move buffer. The buffer records rows by
// number and borrows their items, which is why every other change of the row order empties it.
#include "synclist/RowStore.h"

#include "app/StringTable.h"
#include "synclist/RowStoreScope.h"

#include <algorithm>

void CRowStore::EmptyMoveBuffer(bool clearCutMarks) {
    m_bCutPending = false;
    if (m_arrMoveBuffer.empty()) {
        return;
    }
    for (const tagITEM_MOVE_DATA& record : m_arrMoveBuffer) {
        record.pItem->SetMarked(false);
    }
    m_arrMoveBuffer.clear();
    if (clearCutMarks) {
        ClearRowStates(kRowStateCut | kRowStateGlow);
    }
    NotifyMoveBuffer();
}

void CRowStore::CollectSelection(bool cut) {
    // Cut marks left from an earlier Cut are cleared too: no row stays dimmed that the buffer
    // no longer holds.
    EmptyMoveBuffer(true);
    int first = -1;
    int last = -1;
    const int count = GetRowCount();
    for (int r = 0; r < count; ++r) {
        tagROW& row = m_arrRows[static_cast<size_t>(r)];
        if ((row.nState & kRowStateSelected) == 0) {
            continue;
        }
        first = first < 0 ? r : first;
        last = r;
        m_arrMoveBuffer.push_back({row.pItem.get(), r, 0, 0});
        row.pItem->SetMarked(true);
        if (cut) {
            row.nState |= kRowStateCut;
        }
        if (!row.pItem->IsFolder()) {
            continue;
        }
        const int base = row.nLevel;
        const int end = GetSubtreeEnd(r);
        for (int i = r + 1; i <= end; ++i) {
            tagROW& inner = m_arrRows[static_cast<size_t>(i)];
            m_arrMoveBuffer.push_back({inner.pItem.get(), i, inner.nLevel - base, 0});
            inner.pItem->SetMarked(true);
            if (cut) {
                inner.nState |= kRowStateCut;
            }
        }
        last = end;
        // The subtree's rows are recorded; a selected one among them is not recorded again.
        r = end;
    }
    m_bCutPending = cut;
    if (cut) {
        NotifyStatesChanged(first, last);
    }
    NotifyMoveBuffer();
}

std::vector<std::unique_ptr<CAssocData>> CRowStore::TakeCutRows() {
    std::vector<std::unique_ptr<CAssocData>> items;
    items.reserve(m_arrMoveBuffer.size());
    std::vector<char> remove(m_arrRows.size(), 0);
    for (const tagITEM_MOVE_DATA& record : m_arrMoveBuffer) {
        tagROW& row = m_arrRows[static_cast<size_t>(record.nRow)];
        // While a Cut is pending, every other change of the rows empties the buffer or
        // renumbers its records, so each record still names the row that owns its item.
        Q_ASSERT(row.pItem.get() == record.pItem);
        items.push_back(std::move(row.pItem));
        remove[static_cast<size_t>(record.nRow)] = 1;
    }
    CompactRows(remove);
    return items;
}

bool CRowStore::PasteMoveBuffer(int row, bool fromDrop, tagCOMMAND_MESSAGE* message) {
    if (message) {
        *message = {};
    }
    if (m_arrMoveBuffer.empty()) {
        return false;
    }
    const int count = GetRowCount();
    int at = count;
    int base = 0;
    if (fromDrop) {
        // A negative drop row counts as the end of the list, like a row beyond the last.
        if (IsRow(row)) {
            const int parent = GetFolderRow(row, true);
            // A folder that is cut cannot take itself in: a drop inside its own rows is refused.
            if (m_bCutPending && parent >= 0 && GetItem(parent)->IsMarked()) {
                if (message) {
                    message->nStringId = App::IDS_CANNOT_PASTE_IN_CUT;
                }
                return false;
            }
            at = row;
            base = parent < 0 ? 0 : GetRowIndent(parent) + 1;
        }
    } else if (IsRow(row)) {
        if (m_bCutPending && GetItem(row)->IsMarked()) {
            if (message) {
                message->nStringId = App::IDS_CANNOT_PASTE_IN_CUT;
            }
            return false;
        }
        const int folder = GetFolderRow(row, false);
        if (folder < 0) {
            at = row;
        } else {
            at = folder + 1;
            base = GetRowIndent(folder) + 1;
        }
    }

    CResetScope reset(*this);
    ClearRowStates(kRowStatesAll);
    const bool cut = m_bCutPending;
    std::vector<std::unique_ptr<CAssocData>> moved;
    if (cut) {
        at -= static_cast<int>(std::ranges::count_if(
            m_arrMoveBuffer, [at](const tagITEM_MOVE_DATA& record) { return record.nRow < at; }));
        moved = TakeCutRows();
    }

    bool complete = true;
    std::vector<tagROW> pasted;
    pasted.reserve(m_arrMoveBuffer.size());
    for (size_t i = 0; i < m_arrMoveBuffer.size(); ++i) {
        const tagITEM_MOVE_DATA& record = m_arrMoveBuffer[i];
        tagROW r;
        r.pItem = cut ? std::move(moved[i]) : record.pItem->Clone();
        if (!r.pItem) {
            if (message) {
                message->nStringId = App::IDS_FAILED_TO_COPY;
            }
            complete = false;
            break;
        }
        r.nLevel = std::min(record.nLevel + base, kMaxRowLevel);
        r.nState = kRowStateSelected;
        pasted.push_back(std::move(r));
    }
    m_arrRows.insert(m_arrRows.begin() + at, std::make_move_iterator(pasted.begin()),
                     std::make_move_iterator(pasted.end()));
    RecountStates();
    if (cut) {
        // Every row's states were cleared above and the pasted rows are only selected: no cut
        // mark is left to clear.
        EmptyMoveBuffer(false);
    }
    return complete;
}
