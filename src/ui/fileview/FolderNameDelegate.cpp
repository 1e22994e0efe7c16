/*
 * Draws and edits the cells of the file view. paint indents the File name column by the row's
 * level and dims rows with the cut mark by clearing their enabled state. For rows the model gives
 * an arrow, it draws the style's branch indicator in the last slot of the indent. sizeHint,
 * updateEditorGeometry and ArrowRect all use IndentOf, so column fitting, the editor's place and
 * clicks on the arrow match what is painted. Editing asks the store at each step: CanEditLabel
 * lets an editor open, EndLabelEdit takes the new name and may fill m_refusal, and ShowRefusal
 * later shows that refusal and clears it.
 */
#include "ui/fileview/FolderNameDelegate.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/RowModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

CFolderNameDelegate::CFolderNameDelegate(CRowStore& store, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store) {}

int CFolderNameDelegate::IndentOf(const QModelIndex& index, int width) {
    if (index.column() != kColumnFileName) {
        return 0;
    }
    // Levels read from a file can be far deeper than any window is wide. Every row keeps the
    // slot of a folder's arrow before its image, so that images of one level line up.
    const qint64 indent = (qint64{index.data(CRowModel::LevelRole).toInt()} + 1) * kIndentWidth;
    // 64-bit arithmetic avoids overflow for very deep levels. For example, level 2 gives (2+1)*16
    // = 48, which is then clamped to the width; a negative width gives 0.
    return static_cast<int>(std::clamp<qint64>(indent, 0, std::max(width, 0)));
}

void CFolderNameDelegate::InitCellOption(QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    initStyleOption(&option, index);
    if (index.data(CRowModel::CutRole).toBool()) {
        // The style draws a disabled cell with the dimmed text colour and the dimmed icon.
        option.state &= ~QStyle::State_Enabled;
    }
}

void CFolderNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    InitCellOption(cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int indent = IndentOf(index, cell.rect.width());
    // Only an indented cell needs the panel drawn separately. Otherwise drawControl draws the
    // background itself.
    if (indent > 0) {
        // The selection covers the whole cell; image and text start after the indent.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        DrawArrow(painter, cell, index, indent);
        cell.rect.setLeft(cell.rect.left() + indent);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

QRect CFolderNameDelegate::ArrowRect(const QRect& cell, int indent) {
    return QRect(cell.left() + indent - kIndentWidth, cell.top(), kIndentWidth, cell.height());
}

void CFolderNameDelegate::DrawArrow(QPainter* painter, const QStyleOptionViewItem& cell,
                                    const QModelIndex& index, int indent) const {
    const auto arrow = static_cast<CRowModel::EArrow>(index.data(CRowModel::ArrowRole).toInt());
    // No arrow when the model gives none or when the cell is too narrow to hold the whole slot.
    if (arrow == CRowModel::EArrow::None || indent < kIndentWidth) {
        return;
    }
    // The branch indicator of the style, as a tree view draws it before an item with children.
    QStyleOption branch;
    branch.direction = cell.direction;
    branch.fontMetrics = cell.fontMetrics;
    branch.rect = ArrowRect(cell.rect, indent);
    branch.palette = cell.palette;
    branch.state = QStyle::State_Item | QStyle::State_Children |
                   (cell.state & (QStyle::State_Enabled | QStyle::State_Selected));
    if (arrow == CRowModel::EArrow::Expanded) {
        branch.state |= QStyle::State_Open;
    }
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, widget);
}

QSize CFolderNameDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Limiting the indent to what is left below QWIDGETSIZE_MAX keeps the sum from overflowing.
    size.rwidth() += IndentOf(index, QWIDGETSIZE_MAX - size.width());
    return size;
}

QWidget* CFolderNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                           const QModelIndex& index) const {
    // Without an editor nothing opens, so only File name cells that the store allows can be
    // edited.
    if (index.column() != kColumnFileName || !m_store.CanEditLabel(index.row())) {
        return nullptr;
    }
    auto* editor = new QLineEdit(parent);
    editor->setFrame(true);
    return editor;
}

void CFolderNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    }
}

void CFolderNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                                       const QModelIndex& index) const {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        return;
    }
    // The model argument is not used, because the store decides whether to take the name. A
    // refusal goes into m_refusal, which is mutable because setModelData is const.
    m_store.EndLabelEdit(index.row(), line->text(), &m_refusal);
}

void CFolderNameDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.rect.setLeft(cell.rect.left() + IndentOf(index, cell.rect.width()));
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    editor->setGeometry(style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget));
}

void CFolderNameDelegate::ShowRefusal() {
    // Exchanged with an empty message, so each refusal is shown only once.
    const tagCOMMAND_MESSAGE refusal = std::exchange(m_refusal, {});
    if (refusal.nStringId == 0) {
        return;
    }
    QStringList args;
    // A null argument is left out, while an empty but not null one is still passed on.
    if (!refusal.strArg1.isNull()) {
        args << refusal.strArg1;
    }
    App::ShowMessage(refusal.nStringId, App::EMessageIcon::Warning, App::EMessageButtons::Ok, args);
}

bool CFolderNameDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !App::IsBusy()) {
        m_store.Escape();
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
