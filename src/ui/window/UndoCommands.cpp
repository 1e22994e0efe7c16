/*
 * Undo steps for edits of a CRowStore, which every step holds by reference: row insertions,
 * removals and moves, folder renames and sorts. Each step is pushed after its edit was made, so
 * its first redo only clears m_bSkipRedo; later redo and undo calls first check the step against
 * the list and then change it. A row step's redo swaps the stored levels and then moves rows
 * through Apply, while undo moves rows first and swaps levels last, so the levels always meet rows
 * numbered as the list stands before the removal. A check that fails sends the step to
 * DropMismatchedStep.
 */
#include "ui/window/UndoCommands.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A step that does not match the list (see UndoCommands.h).
void DropMismatchedStep(QUndoCommand& step) {
    // Q_ASSERT_X is compiled out of release builds; there only the obsolete mark takes effect, and
    // QUndoStack deletes the step after this undo or redo.
    Q_ASSERT_X(false, "undo step", "the step does not match the list");
    step.setObsolete(true);
}

// Whether every row that `levels` names is a row of a list of `count` rows.
bool LevelsFit(const std::vector<CRowStore::tagROW_LEVEL>& levels, int count) {
    // An empty `levels` fits any list. With count 5, rows 0 to 4 fit, while row 5 or a negative
    // row makes the whole check fail.
    return std::ranges::all_of(levels, [count](const CRowStore::tagROW_LEVEL& level) {
        return level.nRow >= 0 && level.nRow < count;
    });
}

} // namespace

CRowsUndoCommand::CRowsUndoCommand(CRowStore& store, const QString& text) : m_store(store) {
    setText(text);
}

// Only the after side is set: m_arrBefore and m_arrHeld start empty. Undo takes the inserted rows
// into m_arrHeld and gives nothing back; the next redo gives them at `after` again.
CRowsUndoCommand* CRowsUndoCommand::Inserted(CRowStore& store, const QString& text,
                                             std::vector<int> after) {
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrAfter = std::move(after);
    return command;
}

// The three vectors are moved out of `removed`, so the caller's struct is left moved-from.
CRowsUndoCommand* CRowsUndoCommand::Removed(CRowStore& store, const QString& text,
                                            CRowStore::tagREMOVED_ROWS&& removed) {
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrBefore = std::move(removed.arrRows);
    command->m_arrHeld = std::move(removed.arrTaken);
    command->m_arrRowLevels = std::move(removed.arrLevels);
    return command;
}

// An empty `levels` leaves m_arrLevels empty, and Apply then keeps each moved row's level as it
// is.
CRowsUndoCommand* CRowsUndoCommand::Moved(CRowStore& store, const QString& text,
                                          std::vector<int> before, std::vector<int> after,
                                          std::vector<int> levels) {
    Q_ASSERT(before.size() == after.size());
    Q_ASSERT(levels.empty() || levels.size() == before.size());
    auto* command = new CRowsUndoCommand(store, text);
    command->m_arrBefore = std::move(before);
    command->m_arrAfter = std::move(after);
    command->m_arrLevels = std::move(levels);
    command->m_bMove = true;
    return command;
}

bool CRowsUndoCommand::Matches(const std::vector<int>& from, const std::vector<int>& to,
                               bool levelsFirst) const {
    // A move gives the rows it takes; the other forms give the rows the step holds.
    const size_t giving = m_bMove ? from.size() : m_arrHeld.size();
    // For a move the rows taken are the rows given, so the counts match by construction; otherwise
    // the held rows must be exactly as many as the places in `to`.
    if (giving != to.size() || !m_store.FitsTakeAndGive(from, to)) {
        return false;
    }
    // The removal levels are swapped before Apply in redo and after it in undo, so they are
    // checked against the row count at that moment. Undoing a removal of 3 rows from a list of 10:
    // count 7, from 0, to 3, so the levels must fit 10 rows.
    const int count = m_store.GetRowCount();
    return LevelsFit(m_arrRowLevels, levelsFirst ? count
                                                 : count - static_cast<int>(from.size()) +
                                                       static_cast<int>(to.size()));
}

// Non-move forms: the taken rows and the held rows trade places through the swap. m_arrHeld keeps
// what is now off the list, and the rows held until now are given at `to`. The [[maybe_unused]]
// results are read only by Q_ASSERT.
void CRowsUndoCommand::Apply(const std::vector<int>& from, const std::vector<int>& to) {
    if (!m_bMove) {
        std::vector<CRowStore::tagROW> taken;
        [[maybe_unused]] const bool tookRows = m_store.TakeRows(from, taken);
        Q_ASSERT(tookRows);
        std::swap(taken, m_arrHeld);
        [[maybe_unused]] const bool gaveRows = m_store.GiveRows(to, std::move(taken));
        Q_ASSERT(gaveRows);
        return;
    }
    // Moved row i goes from from[i] to to[i]; the store takes and gives in row order.
    std::vector<size_t> byFrom(from.size());
    // byFrom and byTo are the move's indexes sorted by source and by target row. With from {5, 2}
    // and to {0, 1}: byFrom is {1, 0}, rows become {2, 5}, and taken holds row 2 then row 5.
    std::iota(byFrom.begin(), byFrom.end(), size_t{0});
    std::vector<size_t> byTo = byFrom;
    std::ranges::sort(byFrom, {}, [&from](size_t i) { return from[i]; });
    std::ranges::sort(byTo, {}, [&to](size_t i) { return to[i]; });
    // `rows` holds the take positions here and is overwritten with the give positions below.
    std::vector<int> rows(from.size());
    for (size_t k = 0; k < byFrom.size(); ++k) {
        rows[k] = from[byFrom[k]];
    }
    std::vector<CRowStore::tagROW> taken;
    [[maybe_unused]] const bool tookRows = m_store.TakeRows(rows, taken);
    Q_ASSERT(tookRows);
    // Row i of the move, by its number in the move.
    std::vector<CRowStore::tagROW> moved(taken.size());
    for (size_t k = 0; k < byFrom.size(); ++k) {
        // Puts each taken row back at its own index in the move. In the example, moved[1] is old
        // row 2 and moved[0] is old row 5.
        moved[byFrom[k]] = std::move(taken[k]);
    }
    std::vector<CRowStore::tagROW> given;
    given.reserve(moved.size());
    for (size_t k = 0; k < byTo.size(); ++k) {
        const size_t i = byTo[k];
        // Rows are given in ascending target order. In the example, old row 5 lands at 0 and old
        // row 2 at 1.
        rows[k] = to[i];
        // Swapping stores the level the row had, so the step holds the levels for the opposite
        // direction next time. It is skipped when Moved got no levels.
        if (i < m_arrLevels.size()) {
            std::swap(moved[i].nLevel, m_arrLevels[i]);
        }
        given.push_back(std::move(moved[i]));
    }
    [[maybe_unused]] const bool gaveRows = m_store.GiveRows(rows, std::move(given));
    Q_ASSERT(gaveRows);
}

void CRowsUndoCommand::SwapLevels() {
    // m_arrRowLevels is filled only by Removed; for the other forms the swap gets an empty list.
    [[maybe_unused]] const bool swapped = m_store.SwapRowLevels(m_arrRowLevels);
    Q_ASSERT(swapped);
}

void CRowsUndoCommand::redo() {
    // std::exchange returns the old flag and clears it, so only the call made by QUndoStack::push
    // is skipped.
    if (std::exchange(m_bSkipRedo, false)) {
        return;
    }
    // True because redo swaps the levels before Apply.
    if (!Matches(m_arrBefore, m_arrAfter, true)) {
        DropMismatchedStep(*this);
        return;
    }
    // The levels of a removal changed while the removed rows were still in the list.
    SwapLevels();
    Apply(m_arrBefore, m_arrAfter);
}

void CRowsUndoCommand::undo() {
    // False because undo swaps the levels only after Apply.
    if (!Matches(m_arrAfter, m_arrBefore, false)) {
        DropMismatchedStep(*this);
        return;
    }
    Apply(m_arrAfter, m_arrBefore);
    // The rows must be back in the list before their removal-time levels can be restored.
    SwapLevels();
}

CRenameUndoCommand::CRenameUndoCommand(CRowStore& store, const QString& text, int row,
                                       const QString& oldName, const QString& newName)
    : m_store(store), m_nRow(row), m_strOld(oldName), m_strNew(newName) {
    setText(text);
}

void CRenameUndoCommand::Name(const QString& name) {
    // A refused rename drops the step without touching the row states.
    if (!m_store.SetFolderName(m_nRow, name)) {
        DropMismatchedStep(*this);
        return;
    }
    // After a successful rename the renamed row ends up selected and focused, once the store has
    // cleared kRowStatesAll on every row.
    m_store.ClearRowStates(kRowStatesAll);
    m_store.SetRowState(m_nRow, kRowStateSelected | kRowStateFocused, true);
}

void CRenameUndoCommand::redo() {
    // Same one-shot skip as the other steps, written as a negation: the push's call does nothing,
    // every later redo renames.
    if (!std::exchange(m_bSkipRedo, false)) {
        Name(m_strNew);
    }
}

void CRenameUndoCommand::undo() {
    Name(m_strOld);
}

CSortUndoCommand::CSortUndoCommand(CRowStore& store, const QString& text, std::vector<int> order,
                                   std::function<void(bool)> showSort)
    : m_store(store), m_arrOrder(std::move(order)), m_arrBack(m_arrOrder.size()),
      m_fnShowSort(std::move(showSort)) {
    setText(text);
    // Builds the inverse permutation. With order {2, 0, 1}, back becomes {1, 2, 0}, since old row
    // 2 is new row 0. Indexing with order's values relies on Sort having created this step only
    // after ReorderRows accepted `order`.
    for (size_t i = 0; i < m_arrOrder.size(); ++i) {
        m_arrBack[static_cast<size_t>(m_arrOrder[i])] = static_cast<int>(i);
    }
}

CSortUndoCommand* CSortUndoCommand::Sort(CRowStore& store, const QString& text,
                                         std::vector<int> order,
                                         std::function<void(bool)> showSort) {
    // The sort is made here, before the step exists; a refused order creates no step.
    if (!store.ReorderRows(order)) {
        return nullptr;
    }
    return new CSortUndoCommand(store, text, std::move(order), std::move(showSort));
}

void CSortUndoCommand::redo() {
    if (std::exchange(m_bSkipRedo, false)) {
        return;
    }
    // Redo applies the same permutation again; undo applies m_arrBack. m_fnShowSort is called only
    // when the reorder succeeds.
    if (!m_store.ReorderRows(m_arrOrder)) {
        DropMismatchedStep(*this);
        return;
    }
    m_fnShowSort(true);
}

void CSortUndoCommand::undo() {
    if (!m_store.ReorderRows(m_arrBack)) {
        DropMismatchedStep(*this);
        return;
    }
    m_fnShowSort(false);
}
