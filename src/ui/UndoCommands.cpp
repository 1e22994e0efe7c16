/*
 * Undo steps for a row store: insertions, removals and moves share one command that takes rows
 * from one set of positions and gives them at another, while renames and sorts have their own
 * commands. While m_bSkipRedo is set, the next redo of any of them does nothing but clear it.
 */
#include "ui/UndoCommands.h"

#include <utility>

CRowsUndoCommand::CRowsUndoCommand(CRowStore& store, const QString& text) : m_store(store) {
    setText(text);
}

CRowsUndoCommand* CRowsUndoCommand::Inserted(CRowStore& store, const QString& text,
                                             std::vector<int> after) {
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrAfter = std::move(after);
    return command;
}

CRowsUndoCommand* CRowsUndoCommand::Removed(CRowStore& store, const QString& text,
                                            CRowStore::tagREMOVED_ROWS&& removed) {
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrBefore = std::move(removed.arrRows);
    command->m_arrHeld = std::move(removed.arrTaken);
    command->m_arrRowLevels = std::move(removed.arrLevels);
    return command;
}

CRowsUndoCommand* CRowsUndoCommand::Moved(CRowStore& store, const QString& text,
                                          std::vector<int> before, std::vector<int> after,
                                          std::vector<int> levels) {
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrBefore = std::move(before);
    command->m_arrAfter = std::move(after);
    command->m_arrLevels = std::move(levels);
    command->m_bMove = true;
    return command;
}

// For a move, the taken rows' levels are swapped with m_arrLevels, so each call flips them.
// Otherwise the taken rows go into m_arrHeld and the rows held before are given. An insertion's
// undo therefore takes its rows out and keeps them, and its redo gives them back; a removal works
// the other way round. A failed TakeRows changes nothing.
void CRowsUndoCommand::Apply(const std::vector<int>& from, const std::vector<int>& to) {
    std::vector<CRowStore::tagROW> taken;
    if (!m_store.TakeRows(from, taken)) {
        return;
    }
    if (m_bMove) {
        for (size_t i = 0; i < taken.size() && i < m_arrLevels.size(); ++i) {
            std::swap(taken[i].nLevel, m_arrLevels[i]);
        }
    } else {
        std::swap(taken, m_arrHeld);
    }
    m_store.GiveRows(to, std::move(taken));
}

void CRowsUndoCommand::redo() {
    if (std::exchange(m_bSkipRedo, false)) {
        return;
    }
    // The levels of a removal changed while the removed rows were still in the list.
    m_store.SwapRowLevels(m_arrRowLevels);
    Apply(m_arrBefore, m_arrAfter);
}

// This mirrors redo: the rows go back first and the levels are swapped afterwards, so each swap
// meets the rows it was made with.
void CRowsUndoCommand::undo() {
    Apply(m_arrAfter, m_arrBefore);
    m_store.SwapRowLevels(m_arrRowLevels);
}

CRenameUndoCommand::CRenameUndoCommand(CRowStore& store, const QString& text, int row,
                                       const QString& oldName, const QString& newName)
    : m_store(store), m_nRow(row), m_strOld(oldName), m_strNew(newName) {
    setText(text);
}

// Only a name that SetFolderName accepts touches the selection: all row states are cleared, and
// the renamed row alone becomes selected and focused.
void CRenameUndoCommand::Name(const QString& name) {
    if (m_store.SetFolderName(m_nRow, name)) {
        m_store.ClearRowStates(kRowStatesAll);
        m_store.SetRowState(m_nRow, kRowStateSelected | kRowStateFocused, true);
    }
}

void CRenameUndoCommand::redo() {
    if (!std::exchange(m_bSkipRedo, false)) {
        Name(m_strNew);
    }
}

void CRenameUndoCommand::undo() {
    Name(m_strOld);
}

CSortUndoCommand::CSortUndoCommand(CRowStore& store, const QString& text, std::vector<int> order,
                                   std::function<void(bool)> showSort)
    : m_store(store), m_arrOrder(std::move(order)), m_fnShowSort(std::move(showSort)) {
    setText(text);
}

void CSortUndoCommand::redo() {
    if (std::exchange(m_bSkipRedo, false)) {
        return;
    }
    m_store.ReorderRows(m_arrOrder);
    m_fnShowSort(true);
}

void CSortUndoCommand::undo() {
    // The order back: old row order[i] is new row i.
    std::vector<int> back(m_arrOrder.size());
    // Example: order {2, 0, 1} gives back {1, 2, 0}. The order must hold each of 0 .. n - 1
    // exactly once.
    for (size_t i = 0; i < m_arrOrder.size(); ++i) {
        back[static_cast<size_t>(m_arrOrder[i])] = static_cast<int>(i);
    }
    m_store.ReorderRows(back);
    m_fnShowSort(false);
}
