// The column layout commands of the file view and the menu of its column header.
#include "ui/fileview/FileView.h"

#include "ui/columns/ColumnFit.h"
#include "ui/columns/Columns.h"
#include "ui/dialogs/ChooseColumnsDialog.h"
#include "ui/fileview/FolderNameDelegate.h"
#include "ui/fileview/RowModel.h"
#include "ui/window/MenuLayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

namespace {

// How many of the rows that look widest are measured exactly when columns are fitted.
constexpr int kFitCandidates = 16;

} // namespace

void CFileView::ShowHeaderMenu(const QPoint& pos) {
    QMenu menu(this);
    FillCommandMenu(menu, Ui::kHeaderMenu);
    menu.exec(header()->viewport()->mapToGlobal(pos));
}

void CFileView::ChooseColumns() {
    CChooseColumnsDialog dialog(*m_pColumns, window());
    dialog.exec();
    // Also after Cancel: the header's own drags and widths are kept.
    m_pColumns->SaveLayout();
}

void CFileView::SizeAllColumnsToFit() {
    // The widest text of the column's rows, but no more than half the view, so that one long
    // comment does not push every other column out of sight (the user can still widen it by
    // hand); never narrower than the column's title. Only the rows that look widest are
    // measured by the view, so that a long list fits at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QHeaderView* columns = header();
    const int maxContentWidth = std::max(viewport()->width() / 2, 1);
    for (int section = 0; section < columns->count(); ++section) {
        if (columns->isSectionHidden(section)) {
            continue;
        }
        const auto indent = [this, section](int row) {
            return CFolderNameDelegate::IndentOf(m_pModel->index(row, section), QWIDGETSIZE_MAX);
        };
        int width = -1;
        for (const int row :
             Ui::WidestTextRows(*m_pModel, section, font(), kFitCandidates, indent)) {
            width = std::max(width, sizeHintForIndex(m_pModel->index(row, section)).width());
        }
        columns->resizeSection(
            section, std::max(std::min(width, maxContentWidth), columns->sectionSizeHint(section)));
    }
    QApplication::restoreOverrideCursor();
}

void CFileView::ResetColumnsToDefault() {
    m_pColumns->ApplyDefaultLayout();
    // As on a first start: the first column at the left edge.
    horizontalScrollBar()->setValue(0);
}
