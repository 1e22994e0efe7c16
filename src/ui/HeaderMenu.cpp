// The column layout commands of the file view and the menu of its column header.
#include "ui/FileView.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "ui/ChooseColumnsDialog.h"
#include "ui/Columns.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

#include <array>

namespace {

// The items of the header's menu, in order; 0 stands for a separator.
constexpr std::array<unsigned, 4> kHeaderMenu = {
    App::ID_SIZE_ALL_COLUMNS_TO_FIT, 0, App::ID_CHOOSE_COLUMNS, App::ID_RESET_COLUMNS_TO_DEFAULT};

} // namespace

void CFileView::ShowHeaderMenu(const QPoint& pos) {
    QMenu menu(this);
    for (const unsigned id : kHeaderMenu) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(App::MenuText(App::IDR_MENU_COLUMN_HEADER, id));
        item->setData(id);
        // The frame's action keeps the one route of the command.
        QAction* command = m_fnActionLookup ? m_fnActionLookup(id) : nullptr;
        if (command) {
            item->setIcon(command->icon());
            connect(item, &QAction::triggered, command, &QAction::trigger);
        } else {
            connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
    menu.exec(header()->viewport()->mapToGlobal(pos));
}

void CFileView::ChooseColumns() {
    CChooseColumnsDialog dialog(*m_pColumns, window());
    dialog.exec();
    // Also after Cancel: the header's own drags and widths are kept.
    m_pColumns->SaveLayout();
}

void CFileView::SizeAllColumnsToFit() {
    // The widest text of the column's rows; the header's title does not count.
    QHeaderView* columns = header();
    for (int section = 0; section < columns->count(); ++section) {
        if (!columns->isSectionHidden(section)) {
            columns->resizeSection(section, sizeHintForColumn(section));
        }
    }
}
