/*
 * Presents the store's rows as a flat Qt table whose cell values are worked out from the row's
 * item each time a role is asked for. The model is also the store's observer: each store
 * notification becomes Qt's matching begin/end call, and m_nChanging counts the changes still open
 * so that IsChanging can mark the view's selection signals in between as echoes. After a
 * structural change, rowStatesChanged names the rows whose selection and focus must be copied into
 * the view again. Content changes emit dataChanged and rowItemsChanged. The collapse arrows come
 * from the optional CRowVisibility set through SetVisibility.
 */
#include "ui/fileview/RowModel.h"

#include "app/StringTable.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/RowVisibility.h"
#include "ui/window/IconLoader.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

// m_arrImages is indexed by the store's image number. Registering here pairs with the removal in
// the destructor, so the store stops calling the model once it is destroyed.
CRowModel::CRowModel(CRowStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_arrImages{Ui::LoadIcon(Ui::EIcon::Folder),
                                                               Ui::LoadIcon(Ui::EIcon::AudioFile),
                                                               Ui::LoadIcon(Ui::EIcon::Arrow)},
      m_missingImage(Ui::LoadIcon(Ui::EIcon::MissingFile)) {
    m_store.AddObserver(this);
}

CRowModel::~CRowModel() {
    m_store.RemoveObserver(this);
}

// A valid parent has no rows or columns, as a flat table model must report.
int CRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_store.GetRowCount();
}

int CRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// Rejects indexes made by another model and rows the store no longer has, such as a stale index
// kept by a view.
bool CRowModel::IsCell(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.column() < kColumnCount &&
           m_store.IsRow(index.row());
}

QVariant CRowModel::data(const QModelIndex& index, int role) const {
    if (!IsCell(index)) {
        return QVariant();
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return GetColumnText(m_store.GetItem(row), column);
    case Qt::EditRole:
        // Only the name column gets an edit value, so an editor opened on it starts from the
        // current text.
        return column == kColumnFileName ? GetColumnText(m_store.GetItem(row), column) : QVariant();
    case Qt::DecorationRole: {
        if (column != kColumnFileName) {
            return QVariant();
        }
        // An image number outside the array gives no icon; for example, -1 or 3 with three images.
        // A file row whose file is missing takes the missing-file icon instead of its own.
        const int image = m_store.GetRowImage(row);
        if (image == kImageFile && IsMissingFile(m_store.GetItem(row))) {
            return m_missingImage;
        }
        return image >= 0 && image < static_cast<int>(m_arrImages.size())
                   ? QVariant(m_arrImages[static_cast<size_t>(image)])
                   : QVariant();
    }
    case Qt::ForegroundRole:
        return IsMissingFile(m_store.GetItem(row))
                   ? QVariant(QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text))
                   : QVariant();
    case Qt::ToolTipRole: {
        const CAssocData* item = m_store.GetItem(row);
        // The cast to CFileAssocData depends on IsMissingFile holding only for file items.
        return IsMissingFile(item)
                   ? QVariant(
                         App::Translate(QT_TRANSLATE_NOOP("Corvalen", "The file is missing: %1"))
                             .arg(QDir::toNativeSeparators(
                                 static_cast<const CFileAssocData*>(item)->GetFullPath())))
                   : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant(ColumnAlignment(column));
    case LevelRole:
        return m_store.GetRowIndent(row);
    case CutRole:
        return m_store.IsRowCut(row);
    // The arrow is returned as the enum's int: 0 with no visibility set or no contents, 1 for an
    // expanded folder, 2 for a collapsed one.
    case ArrowRole: {
        EArrow arrow = EArrow::None;
        if (m_pVisibility && m_pVisibility->HasContents(row)) {
            arrow = m_pVisibility->IsCollapsed(row) ? EArrow::Collapsed : EArrow::Expanded;
        }
        return static_cast<int>(arrow);
    }
    default:
        return QVariant();
    }
}

QVariant CRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return ColumnTitle(section);
    case Qt::TextAlignmentRole:
        return QVariant(ColumnAlignment(section));
    default:
        return QVariant();
    }
}

Qt::ItemFlags CRowModel::flags(const QModelIndex& index) const {
    if (!IsCell(index)) {
        return Qt::NoItemFlags;
    }
    // ItemNeverHasChildren lets the view skip asking for child rows.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only a folder's name can be edited; a file keeps the name it has on disk.
    if (index.column() == kColumnFileName && m_store.CanEditLabel(index.row())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void CRowModel::OnRowsAboutToBeInserted(int first, int last) {
    // The count rises before the begin call, so the selection signals Qt sends while it updates
    // are treated as echoes until the matching end.
    ++m_nChanging;
    beginInsertRows(QModelIndex(), first, last);
}

void CRowModel::OnRowsInserted(int first, int last) {
    endInsertRows();
    --m_nChanging;
    emit rowStatesChanged(first, last);
}

void CRowModel::OnRowsAboutToBeRemoved(int first, int last) {
    ++m_nChanging;
    beginRemoveRows(QModelIndex(), first, last);
}

void CRowModel::OnRowsRemoved(int first, int /*last*/) {
    endRemoveRows();
    --m_nChanging;
    // The range first..first-1 is empty: the states of the remaining rows move with them, so the
    // mirror only copies the focus again.
    emit rowStatesChanged(first, first - 1);
}

void CRowModel::OnRowsAboutToBeMoved(int first, int last, int destination) {
    ++m_nChanging;
    // The store only reports moves that change the order, which Qt always accepts.
    const bool moving = beginMoveRows(QModelIndex(), first, last, QModelIndex(), destination);
    // The cast keeps the variable used when Q_ASSERT compiles to nothing.
    Q_ASSERT(moving);
    static_cast<void>(moving);
}

void CRowModel::OnRowsMoved(int first, int last, int destination) {
    endMoveRows();
    --m_nChanging;
    // The rows between the old and the new place all changed their numbers.
    const int top = std::min(first, destination);
    // Example: rows 5..6 moved to destination 2 gives rows 2..6; rows 2..3 moved to destination 8
    // gives rows 2..7, clamped to the last row.
    const int bottom = std::max(last, destination - 1);
    emit rowStatesChanged(top, std::min(bottom, m_store.GetRowCount() - 1));
}

void CRowModel::OnAboutToReset() {
    ++m_nChanging;
    beginResetModel();
}

void CRowModel::OnReset() {
    endResetModel();
    --m_nChanging;
    // After a reset every row is named; an empty store gives 0..-1, which is empty.
    emit rowStatesChanged(0, m_store.GetRowCount() - 1);
}

void CRowModel::OnRowsChanged(int first, int last) {
    EmitRowsChanged(first, last);
    emit rowItemsChanged(first, last);
}

void CRowModel::OnRowImageChanged(int row) {
    // Only the icon, drawn in the File name column, changes: one cell to repaint.
    const QModelIndex cell = index(row, kColumnFileName);
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

void CRowModel::OnRowStatesChanged(int first, int last) {
    EmitRowsChanged(first, last);
    emit rowStatesChanged(first, last);
}

void CRowModel::EmitRowsChanged(int first, int last) {
    // An empty range emits nothing; otherwise every column of the rows is repainted.
    if (first <= last) {
        emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
    }
}
