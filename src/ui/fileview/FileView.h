#pragma once

#include <QBasicTimer>
#include <QHash>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct tagCOMMAND_MESSAGE;
struct tagVIEW_STATE;

class CAssocData;
class CColumnManager;
class CFolderNameDelegate;
class CRowModel;
class CRowStore;
class CRowVisibility;
class CSelectionMirror;
class QAction;
class QDrag;
class QMenu;
class QPainter;
class QUndoCommand;
class QUndoStack;
namespace Ui {
class CCommandTable;
}

// The file view: every row of the sync list as one line of columns, over the row store. It
// shows the rows through CRowModel, mirrors the selection with CSelectionMirror, sorts by a
// header click, edits folder names, shows the context menu, takes files dropped from the file
// manager and runs the view's commands. The frame owns the store and the actions; the view
// borrows both (`actionLookup` gives the frame's action of a command id, or null).
class CFileView : public QTreeView {
    Q_OBJECT

public:
    CFileView(CRowStore& store, std::function<QAction*(unsigned)> actionLookup,
              QWidget* parent = nullptr);
    ~CFileView() override;

    // Runs command `id` when it is one of the view's (the command table gives it a handler of the
    // view); false for any other id. A command whose rule says no now does nothing.
    bool OnCommand(unsigned id);
    // Files dropped on the frame at `globalPos`: added at the row under that point.
    void AddDroppedFiles(const QStringList& paths, const QPoint& globalPos);
    void EnsureRowVisible(int row);
    // Repaints the rows at once, without waiting for the event loop.
    void RepaintNow();

    // The file the list was opened from or last saved to; empty for the default list. The Sync
    // command remembers its destination under it.
    void SetListPath(const QString& strPath) { m_strListPath = strPath; }

    // Every edit of the rows from now on becomes one step on `stack` (borrowed; null: none).
    void SetUndoStack(QUndoStack* stack) { m_pUndoStack = stack; }

    CRowModel& Model() const { return *m_pModel; }
    // Which rows are hidden by collapsed folders and the filter (FileViewRows.cpp).
    const CRowVisibility& Visibility() const { return *m_pVisibility; }

    // Collapsing and expanding folders, and the filter (FileViewRows.cpp). A row hidden by
    // either loses its selection and focus, except the contents of a selected collapsed
    // folder, which are selected with it so that every command takes them along.
    void SetFolderCollapsed(int row, bool collapsed);
    void CollapseAll();
    void ExpandAll();
    // Expands the focused folder and every folder inside it.
    void ExpandAllBelowFocus();
    // Shows only the files matching `text` with their folders; empty: every row. Clearing the
    // filter puts back the selection, focus and top row it found, unless the selection was
    // changed meanwhile: then that selection stays, the focused row where it stands in the view.
    void SetFilterText(const QString& text);
    // Readies the filter's texts of every file (the filter field took the focus).
    void PrepareFilter();
    // Brings the selection of the hidden rows in line with the rule above; the commands run
    // on it.
    void NormalizeHiddenSelection();
    CColumnManager& Columns() const { return *m_pColumns; }

    // Where the user is in the list, and the same given back to a list read again, as far as
    // its rows still fit (FileViewState.cpp). The top row follows once the event loop runs.
    tagVIEW_STATE CaptureViewState() const;
    void RestoreViewState(const tagVIEW_STATE& state);

    // Sorts the rows by view column `column` (none when negative) and shows the header's
    // arrow for it; returns the previous sort column.
    int SortByColumn(int column, bool ascending);
    int GetSortColumn() const { return m_nSortColumn; }
    // Shows the header's arrow for view column `column` (none when negative), rows unchanged.
    void ShowSortColumn(int column, bool ascending);
    bool IsSortAscending() const { return m_bAscending; }

    // The row that a drop at `pos` (viewport coordinates) is aimed at: the row whose image or
    // texts are under the point; -1 for empty space, the indent left of the image, or a point
    // outside the rows.
    int DropTargetRow(const QPoint& pos) const;

    // Moving the selected rows by dragging them (FileViewDrag.cpp). The folder that a drag
    // released at `pos` (viewport coordinates) drops the rows into: the folder row under the
    // point when the point lies in the middle half of its height; else -1, and the rows go
    // before the row that DropRowAt gives.
    int DropFolderAt(const QPoint& pos) const;
    // The row before which a drag released at `pos` (viewport coordinates) drops the rows: the
    // nearest row r, or r + 1 when the point lies below its middle; the row count for the end;
    // -1 without rows.
    int DropRowAt(const QPoint& pos) const;
    // The row before which the insertion line stands while the mouse is at `pos`: as
    // DropRowAt, but the exact middle of a row counts as after it.
    int InsertionLineRowAt(const QPoint& pos) const;
    // Moves the selected rows, each folder with everything in it, before `row` (the row count:
    // the end), or with `intoFolder` into the folder at `row` as its first rows, as a Cut and a
    // Paste do: one undo step. A place inside a moved folder is refused with a message.
    void DropSelectedRows(int row, bool intoFolder);
    // What the empty view says: how to add the first music (FileViewEmptyHint.cpp).
    QString EmptyHintText() const;
    // Fills `menu` with the items of the view's context menu, in order.
    void FillContextMenu(QMenu& menu);
    // Where the context menu opens when asked for from the keyboard (global coordinates):
    // below the left edge of the last selected row, else at the view's top-left corner.
    QPoint KeyboardMenuPoint() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void scrollContentsBy(int dx, int dy) override;
    using QTreeView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Runs a row drag that the view started until it ends; the drop, if any, is then made.
    // A test puts its own drag loop here, sending the events the platform's loop would send.
    virtual void RunDrag(QDrag& drag);
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    void OnHeaderClicked(int section);
    void OnSectionResized(int section, int oldSize, int newSize);
    void AddPathsAt(const QStringList& paths, int target);
    void PaintEmptyHint(QPainter& painter) const;
    // Rows hiding (FileViewRows.cpp). Works out the hidden rows, `keep` staying shown, and
    // hides and shows the view's rows to match.
    void ApplyVisibility(int keep);
    // After rows were added, removed, moved or changed.
    void OnRowsRestructured();
    // Keeps m_arrViewHidden in step with the rows the view hides.
    enum class ETrackChange { Inserted, Removed, Moved, Reset };
    void TrackViewHidden(const QModelIndex& parent, int first, int last, ETrackChange change,
                         int destination);
    // The selection, focus and top row as a filter found them (FileViewRows.cpp); items are
    // only compared, never read, and those that leave the list are forgotten.
    struct tagFILTER_START {
        std::vector<const CAssocData*> arrSelected;
        const CAssocData* pFocus = nullptr;
        const CAssocData* pTop = nullptr;
    };
    void RememberFilterStart();
    // Selects the rows of `items` (row by item in `rows`; items not there are left out).
    void SelectRows(const std::vector<const CAssocData*>& items,
                    const QHash<const CAssocData*, int>& rows);
    // After the filter was cleared: puts back what it found, or keeps the focused row at
    // `focusTop` (its top in the viewport before, none when negative).
    void ReturnFromFilter(int focusTop);
    // Left, Right and "*" on a folder; true when the key was used.
    bool CollapseKey(const QKeyEvent& event);
    // A press on the arrow of a folder toggles it; true when it did.
    bool ArrowClick(const QPoint& pos);
    int LastShownRow() const;
    // Row dragging, in FileViewDrag.cpp.
    void StartRowDrag();
    // Handles a drag event of this view's own row drag (true), else leaves it alone (false).
    bool RowDragEvent(QDropEvent* event, bool drop);
    QByteArray RowDragToken() const;
    // The rectangle of `row` in the viewport (its top and height are what counts).
    QRect RowBounds(int row) const;
    // The row nearest to viewport height `y` and its bounds; -1 without rows.
    int NearestRow(int y, QRect* bounds) const;
    void ShowInsertionLine(int row);
    // Where a row drag at `pos` would drop: into the folder DropFolderAt gives, else before the
    // row of the insertion line (`forDrop`: of DropRowAt). `bRefused` when that place lies
    // inside a dragged folder.
    struct tagDROP_PLACE {
        int nRow = -1;
        bool bIntoFolder = false;
        bool bRefused = false;
    };
    tagDROP_PLACE DropPlaceAt(const QPoint& pos, bool forDrop) const;
    // Shows the drop place of a row drag at `pos`: the folder row highlighted or the insertion
    // line; nothing where the drop is refused, or without a position.
    void ShowDropPlace(std::optional<QPoint> pos);
    // Highlights the folder row that a drop would go into (-1: none).
    void HighlightDropFolder(int row);
    // While a drag hovers at `pos` (viewport coordinates) near an edge of the viewport, the
    // rows scroll under it, faster the longer it stays; elsewhere, or without a drag
    // (nullopt), they stand still.
    void ScrollWhenNearEdge(std::optional<QPoint> pos);
    void AutoScrollStep();
    // Commands, in FileViewCommands.cpp; the command table runs them through OnCommand.
    friend class Ui::CCommandTable;
    void NewFolder();
    void AddFiles();
    // Asks for a folder and adds the audio files under it, as Add File(s) adds files.
    void AddFolder();
    // Remove, or with `foldersOnly` Remove Folder, Keep Contents, as one undo step.
    void RemoveSelection(bool foldersOnly);
    void CutOrCopy(bool cut);
    void Paste();
    void Rename();
    // Selects the rows whose file is missing, the first focused and scrolled into view.
    void SelectMissingFiles();
    void MoveRows(bool up);
    // Pastes the move buffer at `row` as Paste (or a drop) does and records the step.
    void PasteAndRecord(int row, bool fromDrop, const QString& text, tagCOMMAND_MESSAGE* message);
    // Pushes `command` onto the undo stack; without a stack it is dropped.
    void Record(QUndoCommand* command);
    // The rows now selected, in order.
    std::vector<int> SelectedRows() const;
    // The column layout commands and the header's menu, in FileViewHeaderMenu.cpp.
    void ShowHeaderMenu(const QPoint& pos);
    // Fills `menu` with the commands `ids` (0 for a separator) under their context menu texts; each
    // item triggers the frame's action of its command, whose enabling it shows.
    void FillCommandMenu(QMenu& menu, std::span<const unsigned> ids);
    void ChooseColumns();
    void SizeAllColumnsToFit();
    // The default columns, widths and order; the stored layout follows at the next save.
    void ResetColumnsToDefault();

    CRowStore& m_store;
    QString m_strListPath;
    std::function<QAction*(unsigned)> m_fnActionLookup;
    CRowModel* m_pModel;
    std::unique_ptr<CRowVisibility> m_pVisibility;
    // Whether the view hides any row now, and which rows it was told to hide (empty: none).
    bool m_bRowsHidden = false;
    std::vector<char> m_arrViewHidden;
    tagFILTER_START m_filterStart;
    CFolderNameDelegate* m_pDelegate;
    CSelectionMirror* m_pSelectionMirror = nullptr;
    QUndoStack* m_pUndoStack = nullptr;
    // The folder whose name is being edited, with its name before, for the undo step.
    int m_nEditRow = -1;
    const CAssocData* m_pEditItem = nullptr;
    QString m_strEditName;
    std::unique_ptr<CColumnManager> m_pColumns;
    // One direction for the whole view; it flips on every header click.
    bool m_bAscending = true;
    int m_nSortColumn = -1;
    // A left press on a row arms a row drag, which starts once the mouse has moved far enough.
    bool m_bDragArmed = false;
    QPoint m_ptDragStart;
    QWidget* m_pInsertionLine = nullptr;
    // The folder row highlighted while a drop would go into it; -1: none.
    int m_nDropFolderRow = -1;
    // While this view's drag runs, its drop is only noted here and runs once the drag is over.
    bool m_bRowDragRunning = false;
    int m_nPendingDropRow = -1;
    bool m_bPendingDropInto = false;
    QBasicTimer m_autoScrollTimer;
    QPoint m_ptAutoScroll;
    int m_nAutoScrollSpeed = 0;
};
