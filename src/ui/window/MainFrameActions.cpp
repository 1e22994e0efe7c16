#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "synclist/CommandEnabling.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/FilterField.h"
#include "ui/window/IconLoader.h"
#include "ui/window/ProgressStatusBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <array>
#include <span>

namespace {

struct tagCOMMAND {
    unsigned nId;
    std::array<QKeyCombination, 2> arrKeys;
    // The text of a command that no menu lists.
    const char* pszText;
};

constexpr QKeyCombination kNoKey{};

constexpr tagCOMMAND kCommands[] = {
    {App::ID_FILE_NEW, {Qt::CTRL | Qt::Key_N, kNoKey}, nullptr},
    {App::ID_FILE_OPEN, {Qt::CTRL | Qt::Key_O, kNoKey}, nullptr},
    {App::ID_FILE_SAVE, {Qt::CTRL | Qt::Key_S, kNoKey}, nullptr},
    {App::ID_FILE_SAVE_AS, {Qt::CTRL | Qt::SHIFT | Qt::Key_S, kNoKey}, nullptr},
    {App::ID_FILE_CLEAR_RECENT, {kNoKey, kNoKey}, nullptr},
    {App::ID_CREATE_PLAYLIST, {kNoKey, kNoKey}, nullptr},
    {App::ID_PROPERTIES, {Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter}, nullptr},
    {App::ID_APP_EXIT, {kNoKey, kNoKey}, nullptr},
    {App::ID_VIEW_STATUS_BAR, {kNoKey, kNoKey}, nullptr},
    {App::ID_CHOOSE_COLUMNS, {kNoKey, kNoKey}, nullptr},
    {App::ID_SELECT_MISSING_FILES, {kNoKey, kNoKey}, nullptr},
    {App::ID_VERSION_HISTORY, {kNoKey, kNoKey}, nullptr},
    {App::ID_TERM_OF_USE, {kNoKey, kNoKey}, nullptr},
    {App::ID_APP_ABOUT, {kNoKey, kNoKey}, nullptr},
    {App::ID_NEW_FOLDER,
     {Qt::CTRL | Qt::SHIFT | Qt::Key_N, kNoKey},
     QT_TRANSLATE_NOOP("Corvalen", "New Folder")},
    {App::ID_ADD_FILES,
     {QKeyCombination(Qt::Key_Insert), kNoKey},
     QT_TRANSLATE_NOOP("Corvalen", "Add File(s)")},
    {App::ID_ADD_FOLDER,
     {Qt::CTRL | Qt::SHIFT | Qt::Key_O, kNoKey},
     QT_TRANSLATE_NOOP("Corvalen", "Add &Folder...")},
    {App::ID_REMOVE, {QKeyCombination(Qt::Key_Delete), kNoKey}, nullptr},
    {App::ID_CUT, {Qt::CTRL | Qt::Key_X, kNoKey}, nullptr},
    {App::ID_COPY, {Qt::CTRL | Qt::Key_C, kNoKey}, nullptr},
    {App::ID_PASTE, {Qt::CTRL | Qt::Key_V, kNoKey}, nullptr},
    {App::ID_MOVE_UP, {Qt::SHIFT | Qt::Key_Up, kNoKey}, nullptr},
    {App::ID_MOVE_DOWN, {Qt::SHIFT | Qt::Key_Down, kNoKey}, nullptr},
    {App::ID_PLAY, {kNoKey, kNoKey}, nullptr},
    {App::ID_SYNC, {kNoKey, kNoKey}, QT_TRANSLATE_NOOP("Corvalen", "Sync...")},
    {App::ID_RENAME, {QKeyCombination(Qt::Key_F2), kNoKey}, nullptr},
    {App::ID_OPEN_FILE_LOCATION, {kNoKey, kNoKey}, nullptr},
    {App::ID_SELECT_ALL,
     {Qt::CTRL | Qt::Key_A, kNoKey},
     QT_TRANSLATE_NOOP("Corvalen", "Select All")},
    {App::ID_SIZE_ALL_COLUMNS_TO_FIT, {kNoKey, kNoKey}, nullptr},
    {App::ID_RESET_COLUMNS_TO_DEFAULT, {kNoKey, kNoKey}, nullptr},
    {App::ID_CREATE_ARTIST_FOLDER, {kNoKey, kNoKey}, nullptr},
    {App::ID_CREATE_ALBUM_FOLDER, {kNoKey, kNoKey}, nullptr},
    {App::ID_EDIT_UNDO, {Qt::CTRL | Qt::Key_Z, kNoKey}, QT_TRANSLATE_NOOP("Corvalen", "&Undo")},
    {App::ID_EDIT_REDO,
     {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
     QT_TRANSLATE_NOOP("Corvalen", "&Redo")},
    {App::ID_COLLAPSE_ALL, {kNoKey, kNoKey}, QT_TRANSLATE_NOOP("Corvalen", "Collapse All")},
    {App::ID_EXPAND_ALL, {kNoKey, kNoKey}, QT_TRANSLATE_NOOP("Corvalen", "Expand All")},
    {App::ID_FIND, {Qt::CTRL | Qt::Key_F, kNoKey}, QT_TRANSLATE_NOOP("Corvalen", "Filter")},
};

// The menu bar: commands by popup, 0 for a separator, kRecentSubmenu for Open Recent.
constexpr unsigned kRecentSubmenu = 1;
constexpr unsigned kFileMenu[] = {App::ID_FILE_NEW,
                                  App::ID_FILE_OPEN,
                                  kRecentSubmenu,
                                  App::ID_FILE_SAVE,
                                  App::ID_FILE_SAVE_AS,
                                  0,
                                  App::ID_ADD_FILES,
                                  App::ID_ADD_FOLDER,
                                  0,
                                  App::ID_CREATE_PLAYLIST,
                                  0,
                                  App::ID_PROPERTIES,
                                  0,
                                  App::ID_APP_EXIT};
constexpr unsigned kEditMenu[] = {App::ID_EDIT_UNDO,
                                  App::ID_EDIT_REDO,
                                  0,
                                  App::ID_CUT,
                                  App::ID_COPY,
                                  App::ID_PASTE,
                                  0,
                                  App::ID_NEW_FOLDER,
                                  App::ID_RENAME,
                                  App::ID_REMOVE,
                                  0,
                                  App::ID_MOVE_UP,
                                  App::ID_MOVE_DOWN,
                                  0,
                                  App::ID_SELECT_ALL,
                                  App::ID_SELECT_MISSING_FILES};
constexpr unsigned kViewMenu[] = {
    App::ID_VIEW_STATUS_BAR, 0,           App::ID_CHOOSE_COLUMNS, 0, App::ID_COLLAPSE_ALL,
    App::ID_EXPAND_ALL,      App::ID_FIND};
constexpr unsigned kHelpMenu[] = {App::ID_VERSION_HISTORY, App::ID_TERM_OF_USE, 0,
                                  App::ID_APP_ABOUT};

// The toolbar, left to right, 0 for a separator; `bText` buttons show their text beside the
// icon.
struct tagBUTTON {
    unsigned nId;
    bool bText;
};

constexpr tagBUTTON kToolBar[] = {
    {App::ID_NEW_FOLDER, true},
    {App::ID_ADD_FILES, false},
    {0, false},
    {App::ID_REMOVE, false},
    {0, false},
    {App::ID_EDIT_UNDO, false},
    {App::ID_EDIT_REDO, false},
    {0, false},
    {App::ID_CUT, false},
    {App::ID_COPY, false},
    {App::ID_PASTE, false},
    {0, false},
    {App::ID_MOVE_UP, false},
    {App::ID_MOVE_DOWN, false},
    {0, false},
    {App::ID_PROPERTIES, false},
    {App::ID_PLAY, true},
    {0, false},
    {App::ID_SYNC, true},
};

// The texts on the three buttons that show one.
QString ButtonText(unsigned nId) {
    switch (nId) {
    case App::ID_NEW_FOLDER:
        return App::Translate("New Folder");
    case App::ID_PLAY:
        return App::Translate("Play");
    case App::ID_SYNC:
        return App::Translate("Sync...");
    default:
        return {};
    }
}

// The command's text in the first menu that lists it, with the shortcut after a tab as the menu
// shows it.
QString CommandText(const tagCOMMAND& command) {
    for (const unsigned nMenu : {App::IDR_MAINFRAME, App::IDR_MENU_FILE_VIEW,
                                 App::IDR_MENU_ADD_FILES, App::IDR_MENU_COLUMN_HEADER}) {
        const QString strText = App::MenuText(nMenu, command.nId);
        if (!strText.isEmpty()) {
            return strText;
        }
    }
    return App::Translate(command.pszText);
}

} // namespace

void CMainFrame::CreateActions() {
    for (const tagCOMMAND& command : kCommands) {
        auto* pAction = new QAction(CommandText(command), this);
        pAction->setObjectName(QStringLiteral("command%1").arg(command.nId));
        pAction->setData(command.nId);
        pAction->setIcon(Ui::CommandIcon(command.nId));
        QList<QKeySequence> arrShortcuts;
        for (const QKeyCombination key : command.arrKeys) {
            if (key != kNoKey) {
                arrShortcuts.append(QKeySequence(key));
            }
        }
        pAction->setShortcuts(arrShortcuts);
        // Qt takes every menu that the menu bar did not open (the Add File(s) drop-down) for a
        // context menu, where the desktop's theme may leave shortcuts out; they are shown in
        // every menu.
        pAction->setShortcutVisibleInContextMenu(true);
        pAction->setStatusTip(App::CommandPrompt(command.nId));
        pAction->setToolTip(App::CommandTooltip(command.nId));
        const QString strButtonText = ButtonText(command.nId);
        if (!strButtonText.isEmpty()) {
            pAction->setIconText(strButtonText);
        }
        connect(pAction, &QAction::triggered, this, [this, nId = command.nId] { OnCommand(nId); });
        m_mapActions[command.nId] = pAction;
        // Every shortcut works wherever the focus is in the window, also for the commands that
        // only the context menu lists.
        addAction(pAction);
    }
    for (const unsigned nId :
         {App::ID_CREATE_ARTIST_FOLDER, App::ID_CREATE_ALBUM_FOLDER, App::ID_VIEW_STATUS_BAR}) {
        Action(nId)->setCheckable(true);
    }
    connect(m_pUndoStack.get(), &QUndoStack::indexChanged, this, [this] {
        UpdateUndoTexts();
        UpdateCommandUI();
    });
    connect(m_pUndoStack.get(), &QUndoStack::cleanChanged, this, &CMainFrame::UpdateUndoTexts);
    UpdateUndoTexts();
}

void CMainFrame::CreateMenus() {
    CreateRecentMenu();
    const struct {
        QString strText;
        std::span<const unsigned> arrIds;
    } arrPopups[] = {{App::MenuBarPopupText(0), kFileMenu},
                     {App::Translate(QT_TRANSLATE_NOOP("Corvalen", "&Edit")), kEditMenu},
                     {App::MenuBarPopupText(1), kViewMenu},
                     {App::MenuBarPopupText(2), kHelpMenu}};
    for (const auto& popup : arrPopups) {
        QMenu* pMenu = menuBar()->addMenu(popup.strText);
        for (const unsigned nId : popup.arrIds) {
            if (nId == 0) {
                pMenu->addSeparator();
            } else if (nId == kRecentSubmenu) {
                pMenu->addMenu(m_pRecentMenu);
            } else {
                pMenu->addAction(Action(nId));
            }
        }
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }

    m_pAddFilesMenu = new QMenu(this);
    m_pAddFilesMenu->setObjectName(QStringLiteral("addFilesMenu"));
    m_pAddFilesMenu->addAction(Action(App::ID_ADD_FOLDER));
    m_pAddFilesMenu->addSeparator();
    m_pAddFilesMenu->addAction(Action(App::ID_CREATE_ARTIST_FOLDER));
    m_pAddFilesMenu->addAction(Action(App::ID_CREATE_ALBUM_FOLDER));
    connect(m_pAddFilesMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    for (const tagBUTTON& button : kToolBar) {
        if (button.nId == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        // Buttons of our own, so that the style of each (text or not) stays as set.
        auto* pButton = new QToolButton(m_pToolBar);
        pButton->setDefaultAction(Action(button.nId));
        pButton->setAutoRaise(true);
        pButton->setIconSize(m_pToolBar->iconSize());
        pButton->setToolButtonStyle(button.bText ? Qt::ToolButtonTextBesideIcon
                                                 : Qt::ToolButtonIconOnly);
        if (button.nId == App::ID_ADD_FILES) {
            pButton->setMenu(m_pAddFilesMenu);
            pButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        m_pToolBar->addWidget(pButton);
        m_mapToolButtons[button.nId] = pButton;
    }
    m_pToolBar->addSeparator();
    m_pFilterField = new CFilterField(m_pToolBar);
    m_pToolBar->addWidget(m_pFilterField);
}

void CMainFrame::UpdateCommandUI() {
    if (!m_pView) {
        return;
    }
    for (const tagCOMMAND& command : kCommands) {
        QAction* pAction = Action(command.nId);
        switch (command.nId) {
        case App::ID_CREATE_ARTIST_FOLDER:
            pAction->setChecked(m_app.IsCreateArtistFolder());
            break;
        case App::ID_CREATE_ALBUM_FOLDER:
            pAction->setChecked(m_app.IsCreateAlbumFolder());
            pAction->setEnabled(m_app.IsCreateArtistFolder());
            break;
        case App::ID_VIEW_STATUS_BAR:
            pAction->setChecked(!m_pStatusBar->isHidden());
            break;
        case App::ID_EDIT_UNDO:
            pAction->setEnabled(m_pUndoStack->canUndo());
            break;
        case App::ID_EDIT_REDO:
            pAction->setEnabled(m_pUndoStack->canRedo());
            break;
        default:
            if (CFileView::IsViewCommand(command.nId)) {
                pAction->setEnabled(IsCommandEnabled(m_rows, command.nId));
            }
            break;
        }
    }
}

bool CMainFrame::OnFrameCommand(unsigned nId) {
    switch (nId) {
    case App::ID_FILE_NEW:
        OnFileNew();
        return true;
    case App::ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case App::ID_FILE_SAVE:
        SaveList();
        return true;
    case App::ID_FILE_SAVE_AS:
        SaveListAs();
        return true;
    case App::ID_FILE_CLEAR_RECENT:
        ClearRecentLists();
        return true;
    case App::ID_CREATE_ARTIST_FOLDER:
        m_app.SetCreateArtistFolder(!m_app.IsCreateArtistFolder());
        return true;
    case App::ID_CREATE_ALBUM_FOLDER:
        m_app.SetCreateAlbumFolder(!m_app.IsCreateAlbumFolder());
        return true;
    case App::ID_APP_EXIT:
        close();
        return true;
    case App::ID_VIEW_STATUS_BAR:
        m_pStatusBar->setHidden(!m_pStatusBar->isHidden());
        return true;
    case App::ID_EDIT_UNDO:
    case App::ID_EDIT_REDO:
        UndoRedo(nId == App::ID_EDIT_UNDO);
        return true;
    case App::ID_COLLAPSE_ALL:
        m_pView->CollapseAll();
        return true;
    case App::ID_EXPAND_ALL:
        m_pView->ExpandAll();
        return true;
    case App::ID_FIND:
        m_pFilterField->setFocus(Qt::ShortcutFocusReason);
        m_pFilterField->selectAll();
        return true;
    default:
        if (nId >= App::ID_FILE_RECENT_FIRST && nId <= App::ID_FILE_RECENT_LAST) {
            OpenRecentList(nId - App::ID_FILE_RECENT_FIRST);
            return true;
        }
        return false;
    }
}

void CMainFrame::UndoRedo(bool bUndo) {
    if (bUndo) {
        m_pUndoStack->undo();
    } else {
        m_pUndoStack->redo();
    }
    const int nRow = m_rows.GetCurrentRow();
    if (nRow >= 0) {
        m_pView->EnsureRowVisible(nRow);
    }
}

void CMainFrame::UpdateUndoTexts() {
    // The shortcut after the tab, as the other menu texts show theirs.
    const QString strUndo = m_pUndoStack->undoText();
    Action(App::ID_EDIT_UNDO)
        ->setText((strUndo.isEmpty() ? App::Translate("&Undo")
                                     : App::Translate("&Undo %1").arg(strUndo)) +
                  u"\tCtrl+Z"_qs);
    const QString strRedo = m_pUndoStack->redoText();
    Action(App::ID_EDIT_REDO)
        ->setText((strRedo.isEmpty() ? App::Translate("&Redo")
                                     : App::Translate("&Redo %1").arg(strRedo)) +
                  u"\tCtrl+Shift+Z"_qs);
}
