// Hiding rows in the file view: collapsed folders and the filter. The row store keeps every
// row; the view only hides some of them, and the selection of the hidden ones follows the
// shown folder they belong to, so that the commands keep their meaning.
#include "ui/fileview/FileView.h"

#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FolderNameDelegate.h"
#include "ui/fileview/RowModel.h"
#include "ui/fileview/RowVisibility.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <utility>

// `keep` goes to the visibility's Update. Callers pass the focused row or the folder that took the
// focus, or -1 when no row may hold a place. The array m_arrViewHidden records what the view was
// last told, one char per row, where 1 means hidden.
void CFileView::ApplyVisibility(int keep) {
    m_pVisibility->Update(keep);
    const bool hide = m_pVisibility->IsActive();
    // When nothing is hidden now and nothing was hidden before, the loop is skipped. When hiding
    // has just stopped, the loop runs once more with `hide` false, which shows again every row
    // still marked.
    if (hide || m_bRowsHidden) {
        // Compared with what the view was told, not asked of the view: its own lookup builds a
        // persistent index per row.
        const QModelIndex root;
        // Resizing keeps the existing marks; new entries start at 0, which matches a view that
        // shows every row it has not been told to hide.
        m_arrViewHidden.resize(static_cast<size_t>(m_store.GetRowCount()), 0);
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            const char hidden = hide && m_pVisibility->IsHidden(row) ? 1 : 0;
            // Only rows whose state changes reach setRowHidden, so a small filter change on a long
            // list costs only a few calls to the view.
            if (m_arrViewHidden[static_cast<size_t>(row)] != hidden) {
                m_arrViewHidden[static_cast<size_t>(row)] = hidden;
                setRowHidden(row, root, hidden != 0);
            }
        }
    }
    // Remembered so that the next call knows whether hidden rows must be shown again, even when
    // the visibility is no longer active.
    m_bRowsHidden = hide;
    // The arrows follow the collapsed state.
    viewport()->update();
}

// Keeps m_arrViewHidden aligned row for row with the model as rows are inserted, removed, moved or
// reset, so that ApplyVisibility compares each row with its own mark.
void CFileView::TrackViewHidden(const QModelIndex& /*parent*/, int first, int last,
                                ETrackChange change, int destination) {
    // An empty array means the view has not been told to hide anything yet. ApplyVisibility sizes
    // the array from the store before it compares.
    if (m_arrViewHidden.empty()) {
        return;
    }
    const auto begin = m_arrViewHidden.begin();
    switch (change) {
    case ETrackChange::Inserted:
        // New rows are shown until told otherwise.
        m_arrViewHidden.insert(begin + first, static_cast<size_t>(last - first + 1), 0);
        break;
    case ETrackChange::Removed:
        m_arrViewHidden.erase(begin + first, begin + last + 1);
        break;
    case ETrackChange::Moved:
        // Rows first..last went before `destination` (numbered before the move).
        if (destination < first) {
            // Moving up, for example first 5, last 6, destination 2: rotating [2,7) brings the old
            // entries 5 and 6 to 2 and 3, and shifts 2..4 down to 4..6.
            std::rotate(begin + destination, begin + first, begin + last + 1);
        } else {
            // Moving down, for example first 1, last 2, destination 5: rotating [1,5) around 3
            // brings 3 and 4 to 1 and 2, and puts the moved entries at 3 and 4, just before the
            // old row 5.
            std::rotate(begin + first, begin + last + 1, begin + destination);
        }
        break;
    case ETrackChange::Reset:
        // A reset shows every row again.
        m_arrViewHidden.clear();
        break;
    }
}

// Called after rows were added, removed or reordered. The remembered start of a filter holds raw
// item pointers, so any item that no longer has a row is dropped from it here.
void CFileView::OnRowsRestructured() {
    m_pVisibility->ForgetLeftItems();
    if (m_pVisibility->IsFiltering()) {
        // Forgotten before their addresses can be reused.
        QSet<const CAssocData*> live;
        // One pass over the store collects every item that still has a row.
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            live.insert(m_store.GetItem(row));
        }
        std::erase_if(m_filterStart.arrSelected,
                      [&live](const CAssocData* item) { return !live.contains(item); });
        if (!live.contains(m_filterStart.pFocus)) {
            m_filterStart.pFocus = nullptr;
        }
        if (!live.contains(m_filterStart.pTop)) {
            m_filterStart.pTop = nullptr;
        }
    }
    // Hidden rows are worked out again for the new order, and the focused row keeps its place.
    if (m_pVisibility->IsActive() || m_bRowsHidden) {
        ApplyVisibility(m_store.GetFocusRow());
    }
}

// Keeps the selection consistent with what is shown. Rows inside a selected collapsed folder
// become selected, and other hidden rows lose their selection. Consecutive rows that need the same
// change are gathered into one SetRangeSelected call. For example, with folder 3 selected and
// collapsed, a subtree ending at 6 and rows 4..6 unselected, one call selects 4..6.
void CFileView::NormalizeHiddenSelection() {
    if (!m_pVisibility->IsActive()) {
        return;
    }
    // Runs of rows whose selection has to change, applied one run at a time.
    const auto apply = [this](int first, int last, bool selected) {
        if (first <= last) {
            m_store.SetRangeSelected(first, last, selected);
        }
    };
    int withFolderEnd = -1;
    int runStart = -1;
    bool runSelect = false;
    const int count = m_store.GetRowCount();
    // The loop runs one step past the last row, so that a run reaching the end of the list is
    // still applied.
    for (int row = 0; row <= count; ++row) {
        // -1 leaves the row as it is, 0 removes its selection, 1 selects it.
        int want = -1;
        if (row < count) {
            const bool selected = m_store.IsRowSelected(row);
            if (row <= withFolderEnd) {
                want = selected ? -1 : 1;
            } else if (m_pVisibility->IsHidden(row)) {
                want = selected ? 0 : -1;
            } else if (selected && m_pVisibility->IsCollapsed(row)) {
                // Every later row up to the folder's subtree end is treated as part of a selected
                // collapsed folder.
                withFolderEnd = m_store.GetSubtreeEnd(row);
            }
        }
        // A run ends at a row that needs no change or needs the opposite change. Two rows that
        // both want 0 stay in the same run, because (0 == 1) equals runSelect false.
        if (runStart >= 0 && (want < 0 || (want == 1) != runSelect)) {
            apply(runStart, row - 1, runSelect);
            runStart = -1;
        }
        if (want >= 0 && runStart < 0) {
            runStart = row;
            runSelect = want == 1;
        }
    }
    const int focus = m_store.GetFocusRow();
    // A focus left on a hidden row is taken away.
    if (m_pVisibility->IsHidden(focus)) {
        m_store.SetRowFocused(focus, false);
    }
}

// Does nothing for a row without contents or one that is already in the requested state.
void CFileView::SetFolderCollapsed(int row, bool collapsed) {
    if (!m_pVisibility->HasContents(row) || m_pVisibility->IsCollapsed(row) == collapsed) {
        return;
    }
    m_pVisibility->SetCollapsed(row, collapsed);
    const int focus = m_store.GetFocusRow();
    // The focus counts as inside only when collapsing and only for rows row+1 up to the subtree
    // end. For example, with folder 10, subtree end 14 and focus 12, row 10 is kept shown and
    // takes the focus.
    const bool focusInside = collapsed && focus > row && focus <= m_store.GetSubtreeEnd(row);
    ApplyVisibility(focusInside ? row : focus);
    if (focusInside) {
        // As in a tree view, the focus goes to the folder that swallowed it.
        m_store.SetRowFocused(row, true);
    }
    // Run last, so that the rows just hidden take on the selection of their folder.
    NormalizeHiddenSelection();
}

void CFileView::CollapseAll() {
    m_pVisibility->SetAllCollapsed(true);
    // With -1 no row stays shown for the focus; a focus left hidden is then cleared by
    // NormalizeHiddenSelection.
    ApplyVisibility(-1);
    NormalizeHiddenSelection();
}

void CFileView::ExpandAll() {
    m_pVisibility->SetAllCollapsed(false);
    ApplyVisibility(m_store.GetFocusRow());
    NormalizeHiddenSelection();
}

void CFileView::ExpandAllBelowFocus() {
    const int row = m_store.GetFocusRow();
    const CAssocData* item = m_store.GetItem(row);
    // Acts only on a focused folder; any other row leaves the view unchanged.
    if (!item || !item->IsFolder()) {
        return;
    }
    m_pVisibility->ExpandSubtree(row);
    ApplyVisibility(row);
    NormalizeHiddenSelection();
}

void CFileView::SetFilterText(const QString& text) {
    const bool wasFiltering = m_pVisibility->IsFiltering();
    // The selection, focus and top row are remembered only once, when filtering begins, so that
    // typing more text does not overwrite them.
    if (!wasFiltering) {
        RememberFilterStart();
    }
    m_pVisibility->SetFilter(text);
    const bool cleared = wasFiltering && !m_pVisibility->IsFiltering();
    const int focus = m_store.GetFocusRow();
    // The focused row's top in viewport pixels, measured before the hidden rows come back. It is
    // set only when the filter is cleared and the focus is shown, and is -1 otherwise.
    const int focusTop = cleared && focus >= 0 && !m_pVisibility->IsHidden(focus)
                             ? visualRect(m_pModel->index(focus, kColumnFileName)).top()
                             : -1;
    // The filter decides alone: the focused row does not hold a place when it does not match.
    ApplyVisibility(-1);
    NormalizeHiddenSelection();
    if (cleared) {
        // ReturnFromFilter takes over the scrolling, so the call to EnsureRowVisible below is
        // skipped.
        ReturnFromFilter(focusTop);
        return;
    }
    if (focus >= 0) {
        EnsureRowVisible(focus);
    }
}

// Selects the rows of `items`, found through `rows`; items without a row are skipped, and other
// rows are left as they are. For example, rows 7, 3, 4, 5, 9 sort to 3, 4, 5, 7, 9 and make three
// calls: 3..5, 7 and 9.
void CFileView::SelectRows(const std::vector<const CAssocData*>& items,
                           const QHash<const CAssocData*, int>& rows) {
    std::vector<int> selected;
    for (const CAssocData* item : items) {
        if (const int row = rows.value(item, -1); row >= 0) {
            selected.push_back(row);
        }
    }
    std::sort(selected.begin(), selected.end());
    // One change per run of rows: a whole list selected is one.
    for (size_t first = 0; first < selected.size();) {
        size_t last = first;
        // `<=` also joins a row that appears twice, so duplicate items do not start a new run.
        while (last + 1 < selected.size() && selected[last + 1] <= selected[last] + 1) {
            ++last;
        }
        m_store.SetRangeSelected(selected[first], selected[last], true);
        first = last + 1;
    }
}

// Items are kept by pointer rather than row number, because the rows move while filtering;
// OnRowsRestructured removes those that disappear.
void CFileView::RememberFilterStart() {
    m_filterStart = {};
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        if (m_store.IsRowSelected(row)) {
            m_filterStart.arrSelected.push_back(m_store.GetItem(row));
        }
    }
    m_filterStart.pFocus = m_store.GetItem(m_store.GetFocusRow());
    m_filterStart.pTop = m_store.GetItem(indexAt(QPoint(0, 0)).row());
}

// Takes the remembered start and clears it. If the user selected no new row while filtering, the
// old selection, focus and top row come back. Otherwise the focused row is put back at the pixel
// height it had just before the filter was cleared.
void CFileView::ReturnFromFilter(int focusTop) {
    const tagFILTER_START start = std::exchange(m_filterStart, {});
    QHash<const CAssocData*, int> rows;
    rows.reserve(m_store.GetRowCount());
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        rows.insert(m_store.GetItem(row), row);
    }
    const QSet<const CAssocData*> before(start.arrSelected.begin(), start.arrSelected.end());
    bool changed = false;
    // A row that is selected now but was not selected before filtering means the user chose
    // something new while filtering.
    for (int row = 0; row < m_store.GetRowCount() && !changed; ++row) {
        changed = m_store.IsRowSelected(row) && !before.contains(m_store.GetItem(row));
    }
    // Saved because scrollTo can also scroll sideways; it is set back at the end.
    const int horizontal = horizontalScrollBar()->value();
    if (!changed) {
        // Only the filter took rows out of the selection: it all comes back.
        SelectRows(start.arrSelected, rows);
        if (const int focus = rows.value(start.pFocus, -1); focus >= 0) {
            m_store.SetRowFocused(focus, true);
        }
        if (const int top = rows.value(start.pTop, -1); top >= 0) {
            scrollTo(m_pModel->index(top, kColumnFileName), QAbstractItemView::PositionAtTop);
        }
    } else if (const int focus = m_store.GetFocusRow(); focus >= 0 && focusTop >= 0) {
        // The row the user chose stays where it stands; the rows that come back go around it.
        scrollTo(m_pModel->index(focus, kColumnFileName), QAbstractItemView::PositionAtTop);
        // The height is at least 1, so the division below cannot divide by zero.
        const int height = std::max(1, rowHeight(m_pModel->index(focus, kColumnFileName)));
        // In per-item mode the scroll bar counts rows, otherwise pixels. For example, with
        // focusTop 60 and a row height of 20, this gives 3 rows or 60 pixels. QScrollBar clamps
        // the result at its minimum.
        const int above =
            verticalScrollMode() == QAbstractItemView::ScrollPerItem ? focusTop / height : focusTop;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - above);
    }
    horizontalScrollBar()->setValue(horizontal);
}

void CFileView::PrepareFilter() {
    m_pVisibility->FoldAllTexts();
}

// Returns true when the key was handled here; false leaves it to the caller. The keypad modifier
// is ignored, so the keypad arrows and * act like plain keys, while any other modifier passes the
// key on.
bool CFileView::CollapseKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int row = m_store.GetFocusRow();
    if (modifiers != Qt::NoModifier || row < 0) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Left:
        if (m_pVisibility->HasContents(row) && !m_pVisibility->IsCollapsed(row)) {
            SetFolderCollapsed(row, true);
            return true;
        }
        // GetFolderRow gives the row of the folder that holds `row`, or a negative number when
        // there is none.
        if (const int parent = m_store.GetFolderRow(row, true); parent >= 0) {
            // Left on a row inside a folder goes to that folder, as in a tree view.
            selectionModel()->setCurrentIndex(m_pModel->index(parent, kColumnFileName),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            EnsureRowVisible(parent);
            return true;
        }
        return false;
    case Qt::Key_Right:
        // Right only expands; on an expanded folder or a file the key is passed on.
        if (m_pVisibility->IsCollapsed(row)) {
            SetFolderCollapsed(row, false);
            return true;
        }
        return false;
    case Qt::Key_Asterisk:
        // Taken even when the focus is not a folder, in which case nothing changes.
        ExpandAllBelowFocus();
        return true;
    default:
        return false;
    }
}

// A click toggles only when it falls in the arrow slot of the row's File name cell, worked out
// with the same IndentOf and ArrowRect that the delegate paints with. Returns whether it toggled.
bool CFileView::ArrowClick(const QPoint& pos) {
    const QModelIndex at = indexAt(pos);
    if (!at.isValid() || !m_pVisibility->HasContents(at.row())) {
        return false;
    }
    const QModelIndex name = m_pModel->index(at.row(), kColumnFileName);
    const QRect cell = visualRect(name);
    const QRect arrow =
        CFolderNameDelegate::ArrowRect(cell, CFolderNameDelegate::IndentOf(name, cell.width()));
    if (!arrow.contains(pos)) {
        return false;
    }
    SetFolderCollapsed(at.row(), !m_pVisibility->IsCollapsed(at.row()));
    return true;
}

int CFileView::LastShownRow() const {
    if (m_pVisibility->IsActive()) {
        const std::vector<int>& shown = m_pVisibility->ShownRows();
        // -1 when the filter or folders hide every row.
        return shown.empty() ? -1 : shown.back();
    }
    return m_store.GetRowCount() - 1;
}
