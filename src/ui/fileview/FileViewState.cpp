// Where the user was in the list, taken and given back across a restart (ViewState.h).
#include "ui/fileview/FileView.h"

#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/RowModel.h"
#include "ui/fileview/RowVisibility.h"
#include "ui/fileview/ViewState.h"

#include <QHash>
#include <QTimer>

// Rows are named by their tree paths instead of their numbers, so that they can be found again in
// a list that is loaded anew. Collapsed and selected rows are listed in row order; the focus and
// top row become empty paths when there are none.
tagVIEW_STATE CFileView::CaptureViewState() const {
    tagVIEW_STATE state;
    const QStringList paths = RowTreePaths(m_store);
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        if (m_pVisibility->IsCollapsed(row)) {
            state.arrCollapsed.append(paths.at(row));
        }
        if (m_store.IsRowSelected(row)) {
            state.arrSelected.append(paths.at(row));
        }
    }
    const int focus = m_store.GetFocusRow();
    state.strFocus = focus >= 0 ? paths.at(focus) : QString();
    const int top = indexAt(QPoint(0, 0)).row();
    state.strTop = top >= 0 ? paths.value(top) : QString();
    return state;
}

void CFileView::RestoreViewState(const tagVIEW_STATE& state) {
    const QStringList paths = RowTreePaths(m_store);
    // When two rows give the same path, insert keeps the later row.
    QHash<QString, int> rows;
    rows.reserve(paths.size());
    for (int row = 0; row < paths.size(); ++row) {
        rows.insert(paths.at(row), row);
    }
    // The collapsed folders are applied first, so that NormalizeHiddenSelection below can select
    // the rows hidden in selected folders.
    for (const QString& path : state.arrCollapsed) {
        m_pVisibility->SetCollapsed(rows.value(path, -1), true);
    }
    ApplyVisibility(-1);

    // The saved selection and focus replace the current ones instead of adding to them.
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    std::vector<const CAssocData*> selected;
    for (const QString& path : state.arrSelected) {
        if (const int row = rows.value(path, -1); row >= 0) {
            selected.push_back(m_store.GetItem(row));
        }
    }
    QHash<const CAssocData*, int> itemRows;
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        itemRows.insert(m_store.GetItem(row), row);
    }
    SelectRows(selected, itemRows);
    if (const int focus = rows.value(state.strFocus, -1); focus >= 0) {
        m_store.SetRowFocused(focus, true);
    }
    NormalizeHiddenSelection();

    // Scrolled once the window is shown and the rows are laid out in their final height.
    const int top = rows.value(state.strTop, -1);
    if (top >= 0) {
        // The item is captured rather than its row, and looked up again when the timer fires. If
        // the item is gone by then, nothing scrolls.
        QTimer::singleShot(0, this, [this, item = m_store.GetItem(top)] {
            for (int row = 0; row < m_store.GetRowCount(); ++row) {
                if (m_store.GetItem(row) == item) {
                    scrollTo(m_pModel->index(row, kColumnFileName),
                             QAbstractItemView::PositionAtTop);
                    return;
                }
            }
        });
    }
}
