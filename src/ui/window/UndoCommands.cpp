#include "ui/window/UndoCommands.h"

#include <algorithm>
#include <numeric>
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

void CRowsUndoCommand::Apply(const std::vector<int>& from, const std::vector<int>& to) {
    if (!m_bMove) {
        std::vector<CRowStore::tagROW> taken;
        if (m_store.TakeRows(from, taken)) {
            std::swap(taken, m_arrHeld);
            m_store.GiveRows(to, std::move(taken));
        }
        return;
    }
    // Moved row i goes from from[i] to to[i]; the store takes and gives in row order.
    if (from.size() != to.size()) {
        return;
    }
    std::vector<size_t> byFrom(from.size());
    std::iota(byFrom.begin(), byFrom.end(), size_t{0});
    std::vector<size_t> byTo = byFrom;
    std::ranges::sort(byFrom, {}, [&from](size_t i) { return from[i]; });
    std::ranges::sort(byTo, {}, [&to](size_t i) { return to[i]; });
    std::vector<int> rows(from.size());
    for (size_t k = 0; k < byFrom.size(); ++k) {
        rows[k] = from[byFrom[k]];
    }
    std::vector<CRowStore::tagROW> taken;
    if (!m_store.TakeRows(rows, taken)) {
        return;
    }
    // Row i of the move, by its number in the move.
    std::vector<CRowStore::tagROW> moved(taken.size());
    for (size_t k = 0; k < byFrom.size(); ++k) {
        moved[byFrom[k]] = std::move(taken[k]);
    }
    std::vector<CRowStore::tagROW> given;
    given.reserve(moved.size());
    for (size_t k = 0; k < byTo.size(); ++k) {
        const size_t i = byTo[k];
        rows[k] = to[i];
        if (i < m_arrLevels.size()) {
            std::swap(moved[i].nLevel, m_arrLevels[i]);
        }
        given.push_back(std::move(moved[i]));
    }
    m_store.GiveRows(rows, std::move(given));
}

void CRowsUndoCommand::redo() {
    if (std::exchange(m_bSkipRedo, false)) {
        return;
    }
    // The levels of a removal changed while the removed rows were still in the list.
    m_store.SwapRowLevels(m_arrRowLevels);
    Apply(m_arrBefore, m_arrAfter);
}

void CRowsUndoCommand::undo() {
    Apply(m_arrAfter, m_arrBefore);
    m_store.SwapRowLevels(m_arrRowLevels);
}

CRenameUndoCommand::CRenameUndoCommand(CRowStore& store, const QString& text, int row,
                                       const QString& oldName, const QString& newName)
    : m_store(store), m_nRow(row), m_strOld(oldName), m_strNew(newName) {
    setText(text);
}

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
    for (size_t i = 0; i < m_arrOrder.size(); ++i) {
        back[static_cast<size_t>(m_arrOrder[i])] = static_cast<int>(i);
    }
    m_store.ReorderRows(back);
    m_fnShowSort(false);
}
