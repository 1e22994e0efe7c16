#pragma once

#include <QObject>

class CRowModel;
class QItemSelection;
class QItemSelectionModel;
class QModelIndex;

// Keeps the view's selection and current index equal to the rows' selected and focused states
// in the store, both ways. The store is the one source of truth: a change in the store is
// copied into the selection model, and the user's clicks and keys in the view are copied into
// the store. Each direction is silenced while the other one writes, so nothing loops. Ranges
// of rows travel as ranges: Select All of any number of rows is one range, never one signal
// per row.
class CSelectionMirror : public QObject {
    Q_OBJECT

public:
    CSelectionMirror(CRowModel& model, QItemSelectionModel& selection, QObject* parent = nullptr);

private:
    // Store to view: rows first..last (none when first > last) and the focus.
    void ApplyStoreStates(int first, int last);
    void ApplyStoreFocus();
    // View to store.
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnCurrentChanged(const QModelIndex& current);
    bool IsSilenced() const;

    CRowModel& m_model;
    QItemSelectionModel& m_selection;
    bool m_bWriting = false;
    // How many ranges the view's selection holds at most: what the last rebuild left plus every
    // range merged since.
    qsizetype m_nViewRanges = 0;
};
