#pragma once

#include "synclist/AssocData.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Row states, as bits of one state word per row. ClearRowStates takes any mix of them.
inline constexpr quint32 kRowStateFocused = 0x01;
inline constexpr quint32 kRowStateSelected = 0x02;
inline constexpr quint32 kRowStateCut = 0x04;
inline constexpr quint32 kRowStateDropHilited = 0x08;
inline constexpr quint32 kRowStateGlow = 0x10;
// The mask that the editing commands clear: focus, selection, cut mark, drop highlight, glow.
inline constexpr quint32 kRowStatesAll = 0x1F;

// Levels are kept within 0..kMaxRowLevel, so a level plus another level never overflows.
inline constexpr int kMaxRowLevel = 0x3FFFFFFE;

// Row images: the image list holds a folder (0), a file with a note (1) and an arrow (2).
inline constexpr int kImageFolder = 0;
inline constexpr int kImageFile = 1;
inline constexpr int kImageArrow = 2;
// Stored image of a row whose image follows its item's kind.
inline constexpr int kImageOnDemand = -1;
// Stored image of a row inserted without an image.
inline constexpr int kImageNone = -2;

// The messages that the editing commands ask their caller to show, with their buttons and icons:
// App::IDS_INVALID_NAME and App::IDS_NAME_EXISTS ("%1" = the trimmed name), OK button, when a
// rename is refused; App::IDS_CANNOT_PASTE_IN_CUT, OK button, when a paste is refused;
// App::IDS_FAILED_TO_COPY, error icon, when a paste stopped part-way. The store shows nothing
// itself: the caller (the window, the command-line tool) shows the text after the operation
// returned.

// What an editing command asks its caller to show: string id 0 means nothing.
struct tagCOMMAND_MESSAGE {
    unsigned nStringId = 0;
    QString strArg1;
};

// Told by the row store what changed, so that a view repaints once per operation.
//
// - One row, or one block of rows, inserted, removed or moved: the "about to" call comes before
//   the change and the other one after it, with the row numbers as they are at that moment
//   (the numbers before the change for "about to", the new ones after), matching Qt's
//   begin/end insert, remove and move calls.
// - An operation that changes many rows at once (Remove, Paste, replacing all rows) sends
//   OnAboutToReset before it starts and OnReset when it is done, and nothing in between.
// - OnRowsChanged: the item or the level of rows first..last changed.
// - OnRowImageChanged: the image of one row changed (a sync marks and unmarks every row, so this
//   is kept apart from the changes that can affect anything else).
// - OnRowStatesChanged: selection, focus, cut mark, drop highlight or glow of rows first..last
//   changed (one call for a range, never one per row).
// - OnMoveBufferChanged: the move buffer was filled or emptied (the enabling of Paste).
class CRowStoreObserver {
public:
    virtual ~CRowStoreObserver() = default;
    virtual void OnRowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void OnRowsInserted(int /*first*/, int /*last*/) {}
    virtual void OnRowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void OnRowsRemoved(int /*first*/, int /*last*/) {}
    // Rows first..last go before the row that is `destination` (numbered before the move).
    virtual void OnRowsAboutToBeMoved(int /*first*/, int /*last*/, int /*destination*/) {}
    virtual void OnRowsMoved(int /*first*/, int /*last*/, int /*destination*/) {}
    virtual void OnAboutToReset() {}
    virtual void OnReset() {}
    virtual void OnRowsChanged(int /*first*/, int /*last*/) {}
    virtual void OnRowImageChanged(int /*row*/) {}
    virtual void OnRowStatesChanged(int /*first*/, int /*last*/) {}
    virtual void OnMoveBufferChanged() {}
};

// The rows of the sync list: one flat, ordered list in which each row owns one item and has an
// indent level; the tree follows from the order and the levels alone. Row numbers are signed;
// -1 stands for no row, and an insertion position of -1 means the end of the list.
//
// The store is the one source of truth for the rows, their states and the move buffer of Cut
// and Copy. It never pumps messages or shows anything: operations that the user can cancel
// take a pump callback, and refusals come back as string ids (tagCOMMAND_MESSAGE) for the
// caller to show once the operation has returned (after EndBusy where it ran busy). Long
// operations are wrapped in the busy state by the caller:
// - RemoveSelectedRows: BeginBusy(true, 132, -1, false); pass PumpBusyMessages as the pump.
// - CollectSelection, PasteMoveBuffer: BeginBusy(false, 133, -1, false); no pump.
// Every operation runs on the one thread that owns the store.
//
// Work over many rows (Remove, Paste, Cut, Copy, Select All, bulk appends and insertions) runs
// in linear or n log n time with the results of the row-by-row rules.
class CRowStore {
public:
    // One row. The item belongs to the row.
    struct tagROW {
        std::unique_ptr<CAssocData> pItem;
        int nLevel = 0;
        quint32 nState = 0;
        int nImage = kImageOnDemand;
    };

    // A record of the move buffer, made by Cut and Copy: the item (borrowed from its row), the
    // row it stood in, and its level relative to the selected row that brought it in. nState is
    // not used by them and stays 0.
    struct tagITEM_MOVE_DATA {
        CAssocData* pItem = nullptr;
        int nRow = -1;
        int nLevel = 0;
        quint32 nState = 0;
    };

    CRowStore() = default;
    ~CRowStore();
    CRowStore(const CRowStore&) = delete;
    CRowStore& operator=(const CRowStore&) = delete;

    // Observers are borrowed; they must be removed before they are destroyed, and not added or
    // removed from inside a notification.
    void AddObserver(CRowStoreObserver* observer);
    void RemoveObserver(CRowStoreObserver* observer);

    // --- Rows and their states ---------------------------------------------------------------

    int GetRowCount() const { return static_cast<int>(m_arrRows.size()); }
    bool IsRow(int row) const { return row >= 0 && row < GetRowCount(); }
    // The row's item; null when there is no such row. The item stays the row's.
    const CAssocData* GetItem(int row) const;
    CAssocData* GetItem(int row);
    // The image to draw: the fixed image, else 0 for a folder and 1 for a file; -1 for a row
    // without image or no such row.
    int GetRowImage(int row) const;
    quint32 GetRowState(int row) const;
    bool IsRowSelected(int row) const { return (GetRowState(row) & kRowStateSelected) != 0; }
    bool IsRowFocused(int row) const { return (GetRowState(row) & kRowStateFocused) != 0; }
    bool IsRowCut(int row) const { return (GetRowState(row) & kRowStateCut) != 0; }
    int GetSelectedCount() const { return m_nSelectedCount; }
    // The number of selected folder rows.
    int GetSelectedFolderCount() const { return m_nSelectedFolderCount; }
    // The number of rows whose file item is marked missing.
    int GetMissingCount() const { return m_nMissingCount; }

    // Sets or clears the states of `mask` on one row. At most one row is focused: focusing a
    // row takes the focus from the row that had it.
    void SetRowState(int row, quint32 mask, bool on);
    void SetRowSelected(int row, bool selected) { SetRowState(row, kRowStateSelected, selected); }
    void SetRowFocused(int row, bool focused) { SetRowState(row, kRowStateFocused, focused); }
    // Selects or deselects rows first..last with one notification.
    void SetRangeSelected(int first, int last, bool selected);

    // The row that is both focused and selected, or -1.
    int GetFocusedRow() const;
    // The focused row, else the first selected row, else -1: the row that commands on one row
    // act on.
    int GetCurrentRow() const;
    // The row that has the focus, selected or not, or -1.
    int GetFocusRow() const { return m_nFocusRow; }

    // Inserts a row for `item` before row `pos` (at the end when `pos` is negative or beyond the
    // last row), level 0, no state; the image follows the kind when `imageOnDemand`, else it is
    // `image` when that is 0 or more, else none. Returns the new row, or -1 when the item is null
    // or the list is full (the item is then destroyed). A pending Cut is emptied first, since
    // it refers to rows by number.
    int InsertRow(std::unique_ptr<CAssocData> item, bool imageOnDemand, int image, int pos);
    // Deletes one row and destroys its item. The move buffer is emptied first when it holds
    // anything, since it refers to rows by number and borrows their items.
    void RemoveRow(int row);
    // Appends rows (items, levels, selection and focus, images as given) with one
    // notification. Rows without an item are left out; cut marks are not taken over, and a
    // focus only when no row has one yet.
    void AppendRows(std::vector<tagROW>&& rows);
    // One row of a batch insertion: it goes before the row that is `nBefore` in the list as it
    // is before the batch (negative or the row count: the end).
    struct tagROW_INSERT {
        int nBefore = -1;
        tagROW row;
    };
    // Inserts many rows at many places in one pass, rows aimed at the same place keeping their
    // order in `rows`; the same rows as inserting them one by one with InsertRow at positions
    // shifted by the rows inserted before them. Observers get one reset. A pending Cut is
    // emptied first.
    void InsertRows(std::vector<tagROW_INSERT>&& rows);
    // Replaces every row by `rows`: the move buffer is emptied, the old items destroyed, and
    // the view told with one reset. The file reader fills a vector first and hands it over once.
    void ReplaceAllRows(std::vector<tagROW>&& rows);
    void RemoveAllRows() { ReplaceAllRows({}); }
    // Puts the rows into a new order: new row i is old row order[i]. The rows keep their items,
    // levels, states and images, and the move buffer follows them (its records name the rows'
    // new numbers, in the rows' new order). False, and nothing changes, when `order` is not a
    // permutation of the rows. Observers get one reset.
    [[nodiscard]] bool ReorderRows(const std::vector<int>& order);

    // --- Taking rows out and giving them back (undo and redo) ------------------------------

    // A row's level as it was, for SwapRowLevels.
    struct tagROW_LEVEL {
        int nRow = -1;
        int nLevel = 0;
    };
    // Takes the rows at `rows` (ascending, no row twice) out of the list with their items and
    // hands them over in that order. The move buffer is emptied first. Observers get one reset.
    // False, and nothing changes, when `rows` is not such a list of rows.
    [[nodiscard]] bool TakeRows(const std::vector<int>& rows, std::vector<tagROW>& taken);
    // Puts `given` back so that given[i] becomes row rows[i] (ascending, numbered as the list is
    // afterwards); every other row keeps its order. Then only the given rows are selected and
    // the first of them is focused. The move buffer is emptied first. Observers get one reset.
    // False, and nothing changes, when the sizes differ or a row number cannot be met.
    [[nodiscard]] bool GiveRows(const std::vector<int>& rows, std::vector<tagROW>&& given);
    // Exchanges each row's level with the one in `levels`, so that a second call undoes the
    // first. False, and nothing changes, when a row does not exist.
    [[nodiscard]] bool SwapRowLevels(std::vector<tagROW_LEVEL>& levels);
    // Whether TakeRows(`take`) and then GiveRows(`give`, one row for each number) would both
    // succeed on the list as it is now: an undo step asks before it takes anything, so that a step
    // that no longer matches the list leaves every row where it is.
    bool FitsTakeAndGive(const std::vector<int>& take, const std::vector<int>& give) const;
    // Names the folder at `row` without the checks of a rename; false when it is no folder.
    // Observers hear of it only when the name changes.
    bool SetFolderName(int row, const QString& name);

    // --- Tree rules ------------------------------------------------------------------------

    int GetRowIndent(int row) const;
    // The level is kept within 0..kMaxRowLevel.
    void SetRowIndent(int row, int level);
    // `image` 0 or more fixes the row's image; -1 puts it back to the kind's image.
    void SetRowImage(int row, int image);
    // The folder of `row` (the row itself when it is a folder, unless `parentOnly`), else the
    // first folder above it with a smaller level; -1 when there is none.
    int GetFolderRow(int row, bool parentOnly) const;
    // The last row of `row`'s subtree; -1 when there is no such row.
    int GetSubtreeEnd(int row) const;
    // Whether the folder of `row` (the row itself when it is a folder) or a folder around that
    // one is selected: Cut of the selection would take the row along, so the selection cannot
    // be moved into it.
    bool IsInSelectedFolder(int row) const;
    // The file rows that the selection covers, in list order: each selected file and every file
    // inside a selected folder, folders within it included.
    std::vector<int> GetSelectedFileRows() const;
    int GetPrevSiblingRow(int row) const;
    int GetNextSiblingRow(int row) const;
    // Whether a folder directly inside `parentRow` (the top level for -1) has `name`, in any
    // letter case; the row `except` (a folder being renamed) is left out.
    bool FolderNameExists(int parentRow, const QString& name, int except = -1) const;
    // The first folder row in first..last (-1: the last row) named `name` in any letter case,
    // at any depth; -1 when there is none.
    int FindFolderByName(int first, int last, const QString& name) const;
    // Inserts a folder named `name` at `pos` with the fixed folder image and level `level`.
    int InsertFolderRow(int pos, const QString& name, int level);
    void ClearRowStates(quint32 mask);

    // --- Move buffer: Cut, Copy, Paste -----------------------------------------------------

    const std::vector<tagITEM_MOVE_DATA>& GetMoveBuffer() const { return m_arrMoveBuffer; }
    bool IsCutPending() const { return m_bCutPending; }

    void EmptyMoveBuffer(bool clearCutMarks);
    // Cut (true) or Copy (false) of the selected rows, each with its whole subtree.
    void CollectSelection(bool cut);
    // Inserts the buffer's items at `row`. Paste (`fromDrop` false) puts them into the folder of
    // `row` as its first rows (a folder row: into that folder), or before a top-level file;
    // a drop puts them right before `row`, inside the folder that holds `row`. A Cut is refused
    // where its rows would go inside themselves. False when nothing was pasted or pasting
    // stopped part-way; `message` then names string 134 (refused, nothing changed) or 135 (a
    // copy could not be made; the copies made so far stay).
    bool PasteMoveBuffer(int row, bool fromDrop, tagCOMMAND_MESSAGE* message = nullptr);
    // The commands Cut, Copy and Paste (at the current row).
    void Cut() { CollectSelection(true); }
    void Copy() { CollectSelection(false); }
    bool Paste(tagCOMMAND_MESSAGE* message = nullptr) {
        return PasteMoveBuffer(GetCurrentRow(), false, message);
    }

    // --- Editing commands ------------------------------------------------------------------

    // Moves the subtree of `from` to stand before the row that is `to` (counted before the
    // move; the row count for the end), as one block that keeps its items, levels, selection and
    // focus; no other row changes. The move buffer is emptied first when it holds anything.
    // False, and nothing moves, when `from` is no row or `to` lies inside its subtree.
    bool MoveSubtree(int from, int to);
    static bool IsValidName(const QString& name);

    // New Folder: makes "New Folder" / "New Folder (%u)" inside the focused row's folder (at the
    // end of the top level without a focused row), selected and focused. Returns its row, on
    // which the caller starts label editing; -1 when it could not be inserted.
    int NewFolder();
    // The row that the Rename command edits: the focused row when it is a folder, else -1.
    int GetRenameRow() const;
    // Whether label editing may start on `row`: only a folder row.
    bool CanEditLabel(int row) const;
    // End of label editing on `row` with the edited text (none when the user cancelled).
    // True when the folder took the trimmed text as its name (its own name, or the same in
    // another letter case, included); false when refused, `message` then naming string 129 or
    // 130 (another folder beside it has the name, in any letter case) or nothing.
    bool EndLabelEdit(int row, const std::optional<QString>& text,
                      tagCOMMAND_MESSAGE* message = nullptr);
    // Remove: deletes the selected rows, a selected folder with everything in it, from the last
    // row to the first. `pump` is called once per row visited; when it returns true, Remove
    // stops and the rows handled so far stay removed. Returns false when stopped.
    // `removed`, when given, receives what Remove did for undoing it: the removed rows with
    // their row numbers before the removal, and the former levels of the rows that moved up.
    struct tagREMOVED_ROWS {
        std::vector<int> arrRows;
        std::vector<tagROW> arrTaken;
        std::vector<tagROW_LEVEL> arrLevels;
    };
    bool RemoveSelectedRows(const std::function<bool()>& pump = {},
                            tagREMOVED_ROWS* removed = nullptr);
    // Remove Folder, Keep Contents: deletes the selected folders only; whatever they held stays,
    // one level up for each removed folder around it. Pumps, stops and reports as Remove does.
    bool RemoveSelectedFolders(const std::function<bool()>& pump = {},
                               tagREMOVED_ROWS* removed = nullptr);
    // Move Up / Move Down of the current row's subtree among its siblings. False when nothing
    // moved.
    bool MoveUp();
    bool MoveDown();
    void SelectAll();
    // Select Missing Files: selects exactly the rows whose file is marked missing and focuses
    // the first of them, with one notification. Returns that row; -1, and nothing changes,
    // when no row is missing.
    int SelectMissingFiles();
    // Marks the file of `row` missing (found gone while the program runs), so that Select
    // Missing Files finds it; nothing for a folder row or a file marked already.
    void MarkFileMissing(int row);
    // Escape in the view: empties the move buffer and clears the cut marks.
    void Escape() { EmptyMoveBuffer(true); }

private:
    class CResetScope;
    friend class CResetScope;

    bool IsReset() const { return m_nResetDepth > 0; }
    void NotifyRowsChanged(int first, int last);
    void NotifyStatesChanged(int first, int last);
    void NotifyMoveBuffer();
    template <typename Call> void Notify(Call call) {
        for (CRowStoreObserver* observer : m_arrObservers) {
            call(*observer);
        }
    }

    // Removes the rows whose flag is set in one pass, destroying the items they still own.
    // Brings the cached counts up to date.
    // With `taken`, the removed rows are appended to it in their order instead.
    void CompactRows(const std::vector<char>& remove, std::vector<tagROW>* taken = nullptr);
    // Takes the rows of the pending Cut out of the list and hands their items over, in the
    // order of the move buffer's records, for Paste to put into the new rows.
    std::vector<std::unique_ptr<CAssocData>> TakeCutRows();
    // Deletes the rows flagged in `remove` from the last to the first, the remaining contents of
    // a deleted folder moving up one level; pumps, stops and reports as RemoveSelectedRows.
    bool RemoveFlaggedRows(std::vector<char>& remove, const std::function<bool()>& pump,
                           tagREMOVED_ROWS* removed);
    // Recounts the selection and the missing files and finds the focused row after a bulk
    // change; keeps only the first focus when several rows carry one.
    void RecountStates();
    void SetStateBits(tagROW& row, int index, quint32 mask, bool on);
    // Brings a row handed in from outside within the store's rules: level range, no cut mark, no
    // buffer mark, a known image; its focus only when `focusFree`, which it then takes.
    static void NormalizeNewRow(tagROW& row, bool& focusFree);
    size_t RoomForRows() const;

    std::vector<tagROW> m_arrRows;
    std::vector<tagITEM_MOVE_DATA> m_arrMoveBuffer;
    bool m_bCutPending = false;

    int m_nSelectedCount = 0;
    int m_nSelectedFolderCount = 0;
    int m_nMissingCount = 0;
    int m_nFocusRow = -1;
    int m_nResetDepth = 0;
    bool m_bBufferNotePending = false;
    std::vector<CRowStoreObserver*> m_arrObservers;
};

// The name New Folder gives with the process-wide counter at `counter`.
QString NewFolderName(quint32 counter);
// The counter's value now: the number New Folder will use next.
quint32 NewFolderCounter();
