/*
 * Mirrors selection and focus between the store and a QItemSelectionModel. Store to view runs on
 * the model's rowStatesChanged: rows are grouped into runs of equal state and written as whole-row
 * ranges, and the focus is copied after them. View to store runs on the selection model's signals
 * and writes ranges into the store. m_bWriting blocks the direction opposite to the one writing,
 * and the model's IsChanging blocks the echoes from Qt during a store change. m_nViewRanges tracks
 * how fragmented the view's selection may be, to decide when to rebuild it.
 */
#include "ui/fileview/SelectionMirror.h"

#include "ui/columns/Columns.h"
#include "ui/fileview/RowModel.h"

#include <QItemSelectionModel>

namespace {

// Above this many ranges in the view's selection and the change together, the whole selection
// is rebuilt from the store at once (linear in the rows): every change merged into a selection
// of many ranges costs Qt the square of their number.
constexpr qsizetype kMaxMergedRuns = 64;

} // namespace

CSelectionMirror::CSelectionMirror(CRowModel& model, QItemSelectionModel& selection,
                                   QObject* parent)
    : QObject(parent), m_model(model), m_selection(selection) {
    connect(&m_model, &CRowModel::rowStatesChanged, this, &CSelectionMirror::ApplyStoreStates);
    // A reset empties the view's selection.
    connect(&m_model, &CRowModel::modelReset, this, [this] { m_nViewRanges = 0; });
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this,
            &CSelectionMirror::OnSelectionChanged);
    connect(&m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    // Copies the store's states over every row at the start.
    ApplyStoreStates(0, m_model.Store().GetRowCount() - 1);
}

bool CSelectionMirror::IsSilenced() const {
    return m_bWriting || m_model.IsChanging();
}

void CSelectionMirror::ApplyStoreStates(int first, int last) {
    if (m_bWriting) {
        return;
    }
    const CRowStore& store = m_model.Store();
    first = std::max(first, 0);
    last = std::min(last, store.GetRowCount() - 1);
    m_bWriting = true;
    // Whole rows as one range each, so the selection model has nothing to expand.
    const auto rows = [this](int top, int bottom) {
        return QItemSelectionRange(m_model.index(top, 0), m_model.index(bottom, kColumnCount - 1));
    };
    QItemSelection selected;
    QItemSelection deselected;
    // Example: rows 0..5 that are selected, selected, not, not, selected, not give selected ranges
    // 0..1 and 4..4, deselected ranges 2..3 and 5..5, and 4 runs.
    for (int top = first; top <= last;) {
        const bool on = store.IsRowSelected(top);
        int bottom = top;
        while (bottom < last && store.IsRowSelected(bottom + 1) == on) {
            ++bottom;
        }
        (on ? selected : deselected).append(rows(top, bottom));
        top = bottom + 1;
    }
    const qsizetype runs = selected.size() + deselected.size();
    // Once the count exceeds kMaxMergedRuns, the whole selection is rebuilt from the store, which
    // resets the count to the ranges actually written.
    if (m_nViewRanges + runs > kMaxMergedRuns) {
        QItemSelection all;
        for (int top = 0; top < store.GetRowCount();) {
            if (!store.IsRowSelected(top)) {
                ++top;
                continue;
            }
            int bottom = top;
            while (bottom + 1 < store.GetRowCount() && store.IsRowSelected(bottom + 1)) {
                ++bottom;
            }
            all.append(rows(top, bottom));
            top = bottom + 1;
        }
        // Emptied first, the selection model compares nothing range by range.
        m_selection.clearSelection();
        m_selection.select(all, QItemSelectionModel::Select);
        m_nViewRanges = all.size();
    } else {
        if (!deselected.isEmpty()) {
            m_selection.select(deselected, QItemSelectionModel::Deselect);
        }
        if (!selected.isEmpty()) {
            m_selection.select(selected, QItemSelectionModel::Select);
        }
        m_nViewRanges += runs;
    }
    // The flag is cleared before ApplyStoreFocus, which sets and clears it itself.
    m_bWriting = false;
    ApplyStoreFocus();
}

void CSelectionMirror::ApplyStoreFocus() {
    const int focus = m_model.Store().GetFocusRow();
    const QModelIndex current = m_selection.currentIndex();
    // An unchanged focus writes nothing. A moved focus keeps the current column, or takes the name
    // column when there was none.
    if (focus == (current.isValid() ? current.row() : -1)) {
        return;
    }
    m_bWriting = true;
    m_selection.setCurrentIndex(
        focus >= 0 ? m_model.index(focus, current.isValid() ? current.column() : kColumnFileName)
                   : QModelIndex(),
        QItemSelectionModel::NoUpdate);
    m_bWriting = false;
}

void CSelectionMirror::OnSelectionChanged(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    if (IsSilenced()) {
        return;
    }
    CRowStore& store = m_model.Store();
    // Each range the view reports may add one to its selection. The flag makes ApplyStoreStates
    // ignore the store's notifications about this same change.
    m_nViewRanges += selected.size() + deselected.size();
    m_bWriting = true;
    for (const QItemSelectionRange& range : deselected) {
        store.SetRangeSelected(range.top(), range.bottom(), false);
    }
    for (const QItemSelectionRange& range : selected) {
        store.SetRangeSelected(range.top(), range.bottom(), true);
    }
    m_bWriting = false;
}

void CSelectionMirror::OnCurrentChanged(const QModelIndex& current) {
    if (IsSilenced()) {
        return;
    }
    CRowStore& store = m_model.Store();
    m_bWriting = true;
    if (current.isValid()) {
        store.SetRowFocused(current.row(), true);
    } else if (store.GetFocusRow() >= 0) {
        store.SetRowFocused(store.GetFocusRow(), false);
    }
    m_bWriting = false;
}
