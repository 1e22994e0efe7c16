#pragma once

#include "ui/window/IconLoader.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <span>

class CFileView;
class CMainFrame;
class CRowStore;

namespace Ui {

struct tagVIEW_CONTEXT;

// One command of the window: everything the menus, the toolbar, the shortcuts and the enabling know
// about it. A row names only what its command has; the menus and the toolbar list command ids
// (MenuLayout.h), and the string of the command's number holds its status-bar prompt and its
// tooltip ("prompt\ntooltip").
struct tagCOMMAND {
    // App::ID_*.
    unsigned nId = 0;
    // The text of its action, as the menu bar shows it: "&" before the mnemonic, no shortcut (a
    // menu shows the action's first shortcut after the text).
    const char* pszText = nullptr;
    // The text in the file view's context menus (the rows' and the column header's) where it
    // differs from pszText, which is for another mnemonic there.
    const char* pszContextText = nullptr;
    // The text beside the icon on the toolbar; null: the button shows its icon only.
    const char* pszButtonText = nullptr;
    // Its shortcuts; unused places stay QKeyCombination().
    std::array<QKeyCombination, 2> arrKeys{};
    std::optional<EIcon> eIcon{};
    // Its row in the menu image table, whose commands the menus draw with their icon; -1: the menus
    // show no icon for it.
    int nMenuImage = -1;
    // When it can run, by exactly one rule: on the rows, the selection and the move buffer
    // (synclist/CommandEnabling, tested without widgets; every command of the file view has one),
    // or on the window's own state.
    bool (*fnRowsRule)(const CRowStore& rows) = nullptr;
    bool (*fnWindowRule)(const CMainFrame& frame) = nullptr;
    // Of a checkable command: whether it is checked now.
    bool (*fnChecked)(const CMainFrame& frame) = nullptr;
    // What runs it, exactly one: the file view (through CFileView::OnCommand, once its rows rule
    // agrees), or the window.
    void (*fnView)(CFileView& view, const tagVIEW_CONTEXT& context) = nullptr;
    void (*fnWindow)(CMainFrame& frame) = nullptr;
};

// The table of every command, one row per command. Its rows run the window's and the file view's
// own functions, which is why both let it in.
class CCommandTable {
public:
    static std::span<const tagCOMMAND> Commands();
    // The row of command `id`; null for an id that is not a command.
    static const tagCOMMAND* Find(unsigned id);
};

// The command's texts, translated: its own (the menu bar's and its action's), and the one the file
// view's context menus show.
QString CommandText(const tagCOMMAND& command);
QString ContextMenuText(const tagCOMMAND& command);
// Its shortcuts, the one the menus show first.
QList<QKeySequence> CommandShortcuts(const tagCOMMAND& command);

} // namespace Ui
