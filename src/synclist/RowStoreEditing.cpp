// The editing commands on the rows: New Folder, renaming, Move Up, Move Down, Select All.
#include "synclist/RowStore.h"

#include "app/StringTable.h"

#include <algorithm>

namespace {

// Numbers the folders that New Folder makes, for the whole run of the program.
quint32 s_nNewFolderCounter = 0;

} // namespace

// The counter's first value gives the plain name and each later value adds it in parentheses, so 0
// gives "New Folder" and 2 gives "New Folder (2)".
QString NewFolderName(quint32 counter) {
    return counter == 0 ? u"New Folder"_qs : u"New Folder (%1)"_qs.arg(counter);
}

quint32 NewFolderCounter() {
    return s_nNewFolderCounter;
}

bool CRowStore::IsValidName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    // A name is refused when, after trimming, it is empty or holds any of these characters. A name
    // such as " a:b " fails on the colon.
    static const QString forbidden = u"\\/:*?\"<>|"_qs;
    return std::none_of(trimmed.begin(), trimmed.end(),
                        [](QChar c) { return forbidden.contains(c); });
}

int CRowStore::NewFolder() {
    // A pending Cut is dropped before the rows change, because the buffer records rows by number.
    if (m_bCutPending) {
        EmptyMoveBuffer(true);
    }
    const int focused = GetFocusedRow();
    const int folder = focused < 0 ? -1 : GetFolderRow(focused, false);
    ClearRowStates(kRowStatesAll);
    // The counter advances on every call, so each New Folder in a run gets the next number.
    const QString name = NewFolderName(s_nNewFolderCounter++);
    // Inside a folder, the new row goes just past that folder's whole subtree, making it the
    // folder's last child. The indent is then set one deeper than the folder's.
    const int pos = folder < 0 ? -1 : GetSubtreeEnd(folder) + 1;
    const int row = InsertRow(std::make_unique<CFolderAssocData>(name), true, -1, pos);
    if (row < 0) {
        return -1;
    }
    if (folder >= 0) {
        SetRowIndent(row, GetRowIndent(folder) + 1);
    }
    SetRowState(row, kRowStateSelected | kRowStateFocused, true);
    return row;
}

int CRowStore::GetRenameRow() const {
    const int focused = GetFocusedRow();
    // Only a focused folder row can be renamed.
    return CanEditLabel(focused) ? focused : -1;
}

bool CRowStore::CanEditLabel(int row) const {
    return IsRow(row) && GetItem(row)->IsFolder();
}

bool CRowStore::EndLabelEdit(int row, const std::optional<QString>& text,
                             tagCOMMAND_MESSAGE* message) {
    if (message) {
        *message = {};
    }
    // An absent text ends the edit with no change and no message.
    if (!CanEditLabel(row) || !text) {
        return false;
    }
    const QString name = text->trimmed();
    if (!IsValidName(name)) {
        if (message) {
            message->nStringId = App::IDS_INVALID_NAME;
        }
        return false;
    }
    // The duplicate check is given the row's parent folder, the trimmed name and the row itself. A
    // clash puts the name into the message's argument.
    if (FolderNameExists(GetFolderRow(row, true), name, row)) {
        if (message) {
            message->nStringId = App::IDS_NAME_EXISTS;
            message->strArg1 = name;
        }
        return false;
    }
    return SetFolderName(row, name);
}

bool CRowStore::SetFolderName(int row, const QString& name) {
    if (!CanEditLabel(row)) {
        return false;
    }
    // The cast holds because CanEditLabel above accepts only folder rows. An unchanged name
    // returns true without notifying observers.
    auto* folder = static_cast<CFolderAssocData*>(GetItem(row));
    if (folder->m_strName == name) {
        return true;
    }
    folder->SetName(name);
    NotifyRowsChanged(row, row);
    return true;
}

bool CRowStore::MoveSubtree(int from, int to) {
    if (!IsRow(from)) {
        return false;
    }
    const int end = GetSubtreeEnd(from);
    to = std::clamp(to, 0, GetRowCount());
    // A target inside the block's own subtree is refused. The two no-op targets, the block's own
    // start and just past its end, still empty the move buffer.
    if (to > from && to <= end) {
        return false;
    }
    if (m_bCutPending || !m_arrMoveBuffer.empty()) {
        EmptyMoveBuffer(true);
    }
    if (to == end + 1 || to == from) {
        return true;
    }
    // The rows keep their items, levels, selection and focus: moving them as one block is the
    // same as taking them out and inserting them again in their former order.
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsAboutToBeMoved(from, end, to); });
    }
    // Worked example with from=2, end=4 (three rows) and to=0: the rotation puts rows 2..4 at 0..2
    // and rows 0..1 at 3..4. Focus on row 3 moves by to-from to row 1, and focus on row 1 moves by
    // count to row 4.
    const auto first = m_arrRows.begin();
    if (to < from) {
        std::rotate(first + to, first + from, first + end + 1);
    } else {
        std::rotate(first + from, first + end + 1, first + to);
    }
    const int count = end - from + 1;
    if (m_nFocusRow >= from && m_nFocusRow <= end) {
        // When moving down, the block lands at to-count. For from=0, end=1 and to=5, rows 0..1 end
        // at 3..4, so focused row 0 becomes 3.
        m_nFocusRow += to < from ? to - from : to - count - from;
    } else if (to < from && m_nFocusRow >= to && m_nFocusRow < from) {
        m_nFocusRow += count;
    } else if (to > from && m_nFocusRow > end && m_nFocusRow < to) {
        m_nFocusRow -= count;
    }
    if (!IsReset()) {
        Notify([&](CRowStoreObserver& o) { o.OnRowsMoved(from, end, to); });
    }
    return true;
}

bool CRowStore::MoveUp() {
    EmptyMoveBuffer(true);
    const int row = GetCurrentRow();
    // Move Up puts the current subtree in front of its previous sibling. Move Down puts it after
    // the whole subtree of its next sibling.
    const int prev = row <= 0 ? -1 : GetPrevSiblingRow(row);
    return prev >= 0 && MoveSubtree(row, prev);
}

bool CRowStore::MoveDown() {
    EmptyMoveBuffer(true);
    const int row = GetCurrentRow();
    const int next = GetNextSiblingRow(row);
    return next >= 0 && MoveSubtree(row, GetSubtreeEnd(next) + 1);
}

void CRowStore::SelectAll() {
    SetRangeSelected(0, GetRowCount() - 1, true);
}

int CRowStore::SelectMissingFiles() {
    // Returns -1 when no file is counted as missing. Otherwise only missing files stay selected,
    // and the focus moves to the first of them, with one notification for all rows.
    if (m_nMissingCount == 0) {
        return -1;
    }
    int first = -1;
    for (int i = 0; i < GetRowCount(); ++i) {
        tagROW& r = m_arrRows[static_cast<size_t>(i)];
        const bool missing = IsMissingFile(r.pItem.get());
        SetStateBits(r, i, kRowStateSelected, missing);
        if (missing && first < 0) {
            first = i;
        }
    }
    if (m_nFocusRow >= 0) {
        SetStateBits(m_arrRows[static_cast<size_t>(m_nFocusRow)], m_nFocusRow, kRowStateFocused,
                     false);
    }
    SetStateBits(m_arrRows[static_cast<size_t>(first)], first, kRowStateFocused, true);
    NotifyStatesChanged(0, GetRowCount() - 1);
    return first;
}

void CRowStore::MarkFileMissing(int row) {
    CAssocData* item = GetItem(row);
    // A file already missing is skipped, so each file is counted at most once in m_nMissingCount.
    if (!item || !item->IsFile() || IsMissingFile(item)) {
        return;
    }
    static_cast<CFileAssocData*>(item)->m_bMissing = true;
    ++m_nMissingCount;
    NotifyRowsChanged(row, row);
}
