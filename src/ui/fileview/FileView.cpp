#include "ui/fileview/FileView.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "synclist/AddFiles.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileDrop.h"
#include "ui/fileview/FileSorting.h"
#include "ui/fileview/FolderNameDelegate.h"
#include "ui/fileview/RowModel.h"
#include "ui/fileview/RowVisibility.h"
#include "ui/fileview/SelectionMirror.h"
#include "ui/window/CommandTable.h"
#include "ui/window/MenuLayout.h"
#include "ui/window/UndoCommands.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>

CFileView::CFileView(CRowStore& store, std::function<QAction*(unsigned)> actionLookup,
                     QWidget* parent)
    : QTreeView(parent), m_store(store), m_fnActionLookup(std::move(actionLookup)),
      m_pModel(new CRowModel(store, this)), m_pDelegate(new CFolderNameDelegate(store, this)) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(16, 16));
    setSortingEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // The background is painted here, behind the rows.
    viewport()->setAutoFillBackground(false);

    m_pVisibility = std::make_unique<CRowVisibility>(store);
    m_pModel->SetVisibility(m_pVisibility.get());
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);
    m_pSelectionMirror = new CSelectionMirror(*m_pModel, *selectionModel(), this);

    QHeaderView* columns = header();
    // The header gets a selection of its own, always empty: with the rows' selection it would
    // ask, on every repaint, whether whole columns are selected, visiting every row.
    columns->setSelectionModel(new QItemSelectionModel(m_pModel, columns));
    columns->setSectionsMovable(true);
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    columns->setMinimumSectionSize(ColumnDef(kColumnSize).nMinWidth);
    // The header's own menu holds the column layout commands, not the rows' commands.
    columns->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(columns, &QHeaderView::customContextMenuRequested, this, &CFileView::ShowHeaderMenu);
    m_pColumns = std::make_unique<CColumnManager>(columns);
    if (!m_pColumns->LoadLayout()) {
        m_pColumns->ApplyDefaultLayout();
    }
    connect(columns, &QHeaderView::sectionClicked, this, &CFileView::OnHeaderClicked);
    // Connected after the view's own slots: a reset has shown every row again by then.
    connect(m_pModel, &CRowModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                TrackViewHidden(parent, first, last, ETrackChange::Inserted, -1);
            });
    connect(m_pModel, &CRowModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                TrackViewHidden(parent, first, last, ETrackChange::Removed, -1);
            });
    connect(m_pModel, &CRowModel::rowsMoved, this,
            [this](const QModelIndex& parent, int first, int last, const QModelIndex&,
                   int destination) {
                TrackViewHidden(parent, first, last, ETrackChange::Moved, destination);
            });
    connect(m_pModel, &CRowModel::modelReset, this,
            [this] { TrackViewHidden({}, 0, -1, ETrackChange::Reset, -1); });
    connect(m_pModel, &CRowModel::rowsInserted, this, &CFileView::OnRowsRestructured);
    connect(m_pModel, &CRowModel::rowsRemoved, this, &CFileView::OnRowsRestructured);
    connect(m_pModel, &CRowModel::rowsMoved, this, &CFileView::OnRowsRestructured);
    connect(m_pModel, &CRowModel::modelReset, this, &CFileView::OnRowsRestructured);
    connect(m_pModel, &CRowModel::rowItemsChanged, this, [this](int first, int last) {
        if (m_pVisibility->IsFiltering()) {
            m_pVisibility->ForgetTexts(first, last);
            ApplyVisibility(m_store.GetFocusRow());
        }
    });
    connect(columns, &QHeaderView::sectionResized, this, &CFileView::OnSectionResized);
}

CFileView::~CFileView() {
    // Header drags and width changes live only in the header until now.
    m_pColumns->SaveLayout();
}

void CFileView::EnsureRowVisible(int row) {
    if (!m_store.IsRow(row)) {
        return;
    }
    if (m_pVisibility->IsHidden(row)) {
        // The folders around it open, and the filter lets it through.
        ApplyVisibility(row);
    }
    // Only the rows scroll; the columns stay where the user put them.
    const int horizontal = horizontalScrollBar()->value();
    scrollTo(m_pModel->index(row, kColumnFileName), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(horizontal);
}

void CFileView::RepaintNow() {
    viewport()->repaint();
}

void CFileView::ShowSortColumn(int column, bool ascending) {
    m_nSortColumn = column;
    m_bAscending = ascending;
    header()->setSortIndicator(column,
                               column < 0 ? Qt::AscendingOrder : HeaderSortOrder(ascending));
}

int CFileView::SortByColumn(int column, bool ascending) {
    const int previous = m_nSortColumn;
    const bool previousAscending = m_bAscending;
    ShowSortColumn(column, ascending);
    if (column < 0) {
        return previous;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<int> order =
        SortedRowOrder(m_store, m_pColumns->GetColumnId(column), ascending);
    if (!std::is_sorted(order.begin(), order.end())) {
        const int vertical = verticalScrollBar()->value();
        const int horizontal = horizontalScrollBar()->value();
        // The sort is made with its step, which is recorded when there is a stack.
        if (QUndoCommand* step = CSortUndoCommand::Sort(
                m_store, QCoreApplication::translate("Corvalen", "Sort"), order,
                [this, previous, previousAscending, column, ascending](bool sorted) {
                    ShowSortColumn(sorted ? column : previous,
                                   sorted ? ascending : previousAscending);
                })) {
            Record(step);
        }
        verticalScrollBar()->setValue(vertical);
        horizontalScrollBar()->setValue(horizontal);
    }
    QApplication::restoreOverrideCursor();
    return previous;
}

void CFileView::OnHeaderClicked(int section) {
    // The move buffer of a Cut refers to rows by number.
    if (m_store.IsCutPending()) {
        m_store.EmptyMoveBuffer(true);
    }
    SortByColumn(section, !m_bAscending);
}

void CFileView::OnSectionResized(int section, int /*oldSize*/, int newSize) {
    // Size 0 is a section being hidden (the header shrinks it before it marks it hidden): a
    // hidden column widened again would still take room in the header.
    const int minimum = m_pColumns->GetMinWidth(section);
    if (newSize > 0 && newSize < minimum && !header()->isSectionHidden(section)) {
        header()->resizeSection(section, minimum);
    }
}

int CFileView::DropTargetRow(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        return -1;
    }
    const QRect cell = visualRect(index);
    if (pos.x() < cell.left() + CFolderNameDelegate::IndentOf(index, cell.width())) {
        return -1;
    }
    return index.row();
}

void CFileView::AddPathsAt(const QStringList& paths, int target) {
    // Adding only inserts rows: the rows whose item was not in the list before are the step's.
    std::vector<const CAssocData*> items;
    if (m_pUndoStack) {
        items.reserve(static_cast<size_t>(m_store.GetRowCount()));
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            items.push_back(m_store.GetItem(row));
        }
        std::ranges::sort(items);
    }
    AddPaths(m_store, target, paths, [this] { RepaintNow(); });
    if (!m_pUndoStack) {
        return;
    }
    std::vector<int> added;
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        if (!std::ranges::binary_search(items, m_store.GetItem(row))) {
            added.push_back(row);
        }
    }
    if (!added.empty()) {
        Record(CRowsUndoCommand::Inserted(
            m_store, QCoreApplication::translate("Corvalen", "Add File(s)"), std::move(added)));
    }
}

void CFileView::AddDroppedFiles(const QStringList& paths, const QPoint& globalPos) {
    const QPoint pos = viewport()->mapFromGlobal(globalPos);
    AddPathsAt(paths, viewport()->rect().contains(pos) ? DropTargetRow(pos) : -1);
}

void CFileView::dragEnterEvent(QDragEnterEvent* event) {
    if (RowDragEvent(event, false)) {
        return;
    }
    Ui::AcceptFileDrag(event);
}

void CFileView::dragMoveEvent(QDragMoveEvent* event) {
    if (!RowDragEvent(event, false)) {
        Ui::AcceptFileDrag(event);
    }
    // Only a drag the view takes scrolls the rows.
    ScrollWhenNearEdge(event->isAccepted() ? std::optional(event->position().toPoint())
                                           : std::nullopt);
}

void CFileView::dropEvent(QDropEvent* event) {
    ScrollWhenNearEdge(std::nullopt);
    if (RowDragEvent(event, true)) {
        return;
    }
    if (Ui::AcceptFileDrag(event)) {
        AddPathsAt(Ui::LocalFiles(event->mimeData()), DropTargetRow(event->position().toPoint()));
    }
}

void CFileView::FillContextMenu(QMenu& menu) {
    FillCommandMenu(menu, Ui::kRowsContextMenu);
}

void CFileView::FillCommandMenu(QMenu& menu, std::span<const unsigned> ids) {
    for (const unsigned id : ids) {
        if (id == Ui::kSeparator) {
            menu.addSeparator();
            continue;
        }
        const Ui::tagCOMMAND* row = Ui::CCommandTable::Find(id);
        if (!row) {
            continue;
        }
        QAction* command = m_fnActionLookup ? m_fnActionLookup(id) : nullptr;
        QString text = Ui::ContextMenuText(*row);
        if (command && !command->shortcut().isEmpty()) {
            // The command's key after a tab, as the frame's menus show it: the item itself
            // carries no shortcut, which would compete with the frame's.
            text += u'\t' + command->shortcut().toString(QKeySequence::NativeText);
        }
        QAction* item = menu.addAction(text);
        item->setData(id);
        if (command) {
            // The frame's action keeps the one route and the one enabling of the command.
            item->setIcon(command->icon());
            item->setEnabled(command->isEnabled());
            connect(item, &QAction::triggered, command, &QAction::trigger);
        } else {
            item->setEnabled(row->fnRowsRule(m_store));
            connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
}

QRect CFileView::RowBounds(int row) const {
    // Whichever columns are shown, one of them stands at the viewport's left edge.
    return visualRect(m_pModel->index(row, std::max(0, header()->logicalIndexAt(0))));
}

QPoint CFileView::KeyboardMenuPoint() const {
    for (int row = m_store.GetRowCount() - 1; row >= 0; --row) {
        if (!m_store.IsRowSelected(row)) {
            continue;
        }
        const QRect cell = RowBounds(row);
        if (!cell.isValid()) {
            break;
        }
        // The row's left edge, one pixel below its last line.
        return viewport()->mapToGlobal(QPoint(-horizontalOffset(), cell.bottom() + 2));
    }
    return mapToGlobal(QPoint(0, 0));
}

void CFileView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPoint() : event->globalPos();
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(at);
    event->accept();
}

void CFileView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !App::IsBusy()) {
        m_store.Escape();
    }
    if (!App::IsBusy() && state() != QAbstractItemView::EditingState && CollapseKey(*event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CFileView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        const QColor base = palette().color(QPalette::Base);
        if (base.lightness() >= 160) {
            // A soft light-blue gradient behind the rows; on a dark colour scheme the plain
            // base colour keeps the texts readable.
            QLinearGradient gradient(0, 0, 0, viewport()->height());
            gradient.setColorAt(0, base);
            gradient.setColorAt(1, QColor(0xD8, 0xE7, 0xF8));
            painter.fillRect(event->rect(), gradient);
        } else {
            painter.fillRect(event->rect(), base);
        }
    }
    QTreeView::paintEvent(event);
    if (m_store.GetRowCount() == 0) {
        QPainter painter(viewport());
        PaintEmptyHint(painter);
    }
}

void CFileView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // The background stands still while the rows move: scrolled pixels would carry it along.
    if (dy != 0) {
        viewport()->update();
    }
}

bool CFileView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTreeView::edit(index, trigger, event)) {
        return false;
    }
    const auto* folder = dynamic_cast<const CFolderAssocData*>(m_store.GetItem(index.row()));
    m_nEditRow = folder ? index.row() : -1;
    m_pEditItem = folder;
    m_strEditName = folder ? folder->m_strName : QString();
    return true;
}

void CFileView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    // The name was taken, if at all, before the editor closes.
    const auto* folder = dynamic_cast<const CFolderAssocData*>(m_store.GetItem(m_nEditRow));
    if (folder && folder == m_pEditItem && folder->m_strName != m_strEditName) {
        Record(new CRenameUndoCommand(m_store, QCoreApplication::translate("Corvalen", "Rename"),
                                      m_nEditRow, m_strEditName, folder->m_strName));
    }
    m_nEditRow = -1;
    m_pEditItem = nullptr;
    m_pDelegate->ShowRefusal();
}

QRegion CFileView::visualRegionForSelection(const QItemSelection& selection) const {
    // Rows are of one height and span the whole width, so each range is one band: no search
    // for its rows, whatever their number.
    QRegion region;
    const qint64 height = m_store.GetRowCount() > 0 ? rowHeight(m_pModel->index(0, 0)) : 0;
    if (height <= 0) {
        return region;
    }
    const QRect visible = viewport()->rect();
    const qint64 offset = verticalOffset();
    // With hidden rows, a row's line is its place among the shown rows.
    const std::vector<int>& shown = m_pVisibility->ShownRows();
    const bool hiding = m_pVisibility->IsActive();
    for (const QItemSelectionRange& range : selection) {
        qint64 first = range.top();
        qint64 last = range.bottom();
        if (hiding) {
            first = std::lower_bound(shown.begin(), shown.end(), range.top()) - shown.begin();
            last = std::upper_bound(shown.begin(), shown.end(), range.bottom()) - shown.begin() - 1;
        }
        const qint64 top = std::max<qint64>(first * height - offset, visible.top());
        const qint64 bottom =
            std::min<qint64>((last + qint64{1}) * height - offset, visible.bottom() + 1);
        if (top < bottom) {
            region += QRect(visible.left(), static_cast<int>(top), visible.width(),
                            static_cast<int>(bottom - top));
        }
    }
    return region;
}
