#pragma once

#include "synclist/RowStore.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <vector>

// The undo steps of the list's edits. Each is pushed after its edit was made, so the first
// redo() that QUndoStack::push calls does nothing. A step keeps only what its edit changed:
// the row numbers on both sides, the rows that are off the list, the levels that changed.
//
// A step checks that it matches the list before it changes anything. One that does not shows a
// fault in the code that recorded it: a debug build stops on an assertion; otherwise the step
// changes nothing and leaves the stack (QUndoCommand::setObsolete), instead of staying there doing
// nothing while the stack moves past it.

// An edit that takes rows out at some places and puts rows in at others, in one of three forms:
// - rows inserted (New Folder, Copy and Paste, adding files): nothing taken, rows given;
// - rows removed (Remove): rows taken, nothing given, the levels of rows that moved up;
// - rows moved (Cut and Paste, a drag, Move Up and Move Down): the taken rows are given again,
//   each at its own place, with other levels.
// Redo takes the rows at `before` (numbered as the list was before the edit) and gives rows at
// `after` (numbered as it is after); undo does the reverse. The rows that are off the list
// wait in the step.
class CRowsUndoCommand : public QUndoCommand {
public:
    // Rows `after` were inserted.
    static CRowsUndoCommand* Inserted(CRowStore& store, const QString& text,
                                      std::vector<int> after);
    // What RemoveSelectedRows handed over.
    static CRowsUndoCommand* Removed(CRowStore& store, const QString& text,
                                     CRowStore::tagREMOVED_ROWS&& removed);
    // Row before[i] now stands at after[i]; `levels`, when not empty, holds the moved rows'
    // levels before the move, one per row. The two lists need not be in the same order (a
    // Cut's rows can be pasted in another order after a sort).
    static CRowsUndoCommand* Moved(CRowStore& store, const QString& text, std::vector<int> before,
                                   std::vector<int> after, std::vector<int> levels);

    void undo() override;
    void redo() override;

private:
    CRowsUndoCommand(CRowStore& store, const QString& text);
    // Whether the rows at `from` can be taken and rows given at `to`, with the levels of a removal
    // swapped before (`levelsFirst`) or after.
    bool Matches(const std::vector<int>& from, const std::vector<int>& to, bool levelsFirst) const;
    // Takes the rows at `from`, gives rows at `to`; Matches has agreed.
    void Apply(const std::vector<int>& from, const std::vector<int>& to);
    void SwapLevels();

    CRowStore& m_store;
    std::vector<int> m_arrBefore;
    std::vector<int> m_arrAfter;
    bool m_bMove = false;
    // Of a move: the moved rows' levels on the other side of the step.
    std::vector<int> m_arrLevels;
    // Of a removal: the levels of the rows that moved up, on the other side of the step.
    std::vector<CRowStore::tagROW_LEVEL> m_arrRowLevels;
    // The rows off the list: the removed ones while done, the inserted ones while undone.
    std::vector<CRowStore::tagROW> m_arrHeld;
    bool m_bSkipRedo = true;
};

// A folder renamed from `oldName` to `newName`.
class CRenameUndoCommand : public QUndoCommand {
public:
    CRenameUndoCommand(CRowStore& store, const QString& text, int row, const QString& oldName,
                       const QString& newName);
    void undo() override;
    void redo() override;

private:
    void Name(const QString& name);

    CRowStore& m_store;
    int m_nRow;
    QString m_strOld;
    QString m_strNew;
    bool m_bSkipRedo = true;
};

// A sort: new row i was old row order[i]. `showSort` is told whether the sort now stands
// (redo) or not (undo), for the header's arrow.
class CSortUndoCommand : public QUndoCommand {
public:
    // Puts the rows into `order` and returns the step of that sort; null, and nothing changes, when
    // `order` is not an order of the list's rows. So a step exists only for a sort made.
    static CSortUndoCommand* Sort(CRowStore& store, const QString& text, std::vector<int> order,
                                  std::function<void(bool sorted)> showSort);
    void undo() override;
    void redo() override;

private:
    CSortUndoCommand(CRowStore& store, const QString& text, std::vector<int> order,
                     std::function<void(bool sorted)> showSort);

    CRowStore& m_store;
    std::vector<int> m_arrOrder;
    // The order back: row i before the sort is row back[i] of the sorted list.
    std::vector<int> m_arrBack;
    std::function<void(bool)> m_fnShowSort;
    bool m_bSkipRedo = true;
};
