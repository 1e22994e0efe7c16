#pragma once

#include "synclist/RowStore.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>

class CRowVisibility;

// The rows of the store as a flat table for the file view: one row per store row, one column
// per column id (model column = id). Every text, image and alignment is computed from the
// row's item when the view asks for it; nothing is kept per cell. A file row whose file is
// missing has its own image, the palette's disabled text colour and a tooltip naming the file.
//
// The model is the store's observer: it turns the store's notifications into Qt's begin/end
// calls (one reset for an operation on many rows) and tells the selection adapter, through
// rowStatesChanged, which rows may have a new selection or focus.
class CRowModel : public QAbstractTableModel, private CRowStoreObserver {
    Q_OBJECT

public:
    // Roles beside Qt's: the row's indent level (int), whether it carries the cut mark, and
    // the folder's arrow (EArrow as int).
    enum ERole { LevelRole = Qt::UserRole + 1, CutRole, ArrowRole };
    enum class EArrow { None, Expanded, Collapsed };

    explicit CRowModel(CRowStore& store, QObject* parent = nullptr);
    ~CRowModel() override;

    CRowStore& Store() const { return m_store; }
    // The view state that says which folders are collapsed; none: every folder is expanded.
    void SetVisibility(const CRowVisibility* visibility) { m_pVisibility = visibility; }
    // True from the store's "about to" call to the end of the change: the view's own
    // selection signals in between are the model's echo, not the user's.
    bool IsChanging() const { return m_nChanging > 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The selection or focus of rows first..last may have changed in the store (after a reset:
    // every row).
    void rowStatesChanged(int first, int last);
    // The items or levels of rows first..last changed (texts, names, tags).
    void rowItemsChanged(int first, int last);

private:
    void OnRowsAboutToBeInserted(int first, int last) override;
    void OnRowsInserted(int first, int last) override;
    void OnRowsAboutToBeRemoved(int first, int last) override;
    void OnRowsRemoved(int first, int last) override;
    void OnRowsAboutToBeMoved(int first, int last, int destination) override;
    void OnRowsMoved(int first, int last, int destination) override;
    void OnAboutToReset() override;
    void OnReset() override;
    void OnRowsChanged(int first, int last) override;
    void OnRowImageChanged(int row) override;
    void OnRowStatesChanged(int first, int last) override;

    // Whether `index` is a cell of this model.
    bool IsCell(const QModelIndex& index) const;
    void EmitRowsChanged(int first, int last);

    CRowStore& m_store;
    const CRowVisibility* m_pVisibility = nullptr;
    int m_nChanging = 0;
    std::array<QIcon, 3> m_arrImages;
    QIcon m_missingImage;
};
