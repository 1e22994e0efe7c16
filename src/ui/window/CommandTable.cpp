// Every command of the window in one table: a new command is one row here, its number in
// app/CommandIds.h, its prompt and tooltip in the string table, and its place in MenuLayout.h.
#include "ui/window/CommandTable.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "synclist/CommandEnabling.h"
#include "ui/fileview/DialogCommands.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/FilterField.h"
#include "ui/window/MainFrame.h"
#include "ui/window/ProgressStatusBar.h"

#include <QDialog>
#include <QUndoStack>

#include <algorithm>

namespace Ui {

// The using declarations let each row name its rule briefly. The table is built once, and every
// caller, Find included, walks it in the order written here.
std::span<const tagCOMMAND> CCommandTable::Commands() {
    using CommandRules::Always;
    using CommandRules::HasMissingFiles;
    using CommandRules::HasMoveBuffer;
    using CommandRules::HasRows;
    using CommandRules::HasSelectedFolder;
    using CommandRules::HasSelection;
    using CommandRules::IsCurrentFile;
    using CommandRules::IsCurrentFolder;
    // The lambdas capture nothing, so each one converts to the plain function pointer its field
    // holds, and the whole table can be constexpr. Designated initializers must follow the member
    // order of tagCOMMAND, or the table will not compile. A field that a row leaves out keeps its
    // default: no text, no keys, no icon, nMenuImage -1, and null rules and handlers. Each row
    // here sets exactly one of fnRowsRule or fnWindowRule, and exactly one of fnView or fnWindow.
    // Each checkable row also has fnChecked.
    static constexpr tagCOMMAND kCommands[] = {
        // The list's file.
        {.nId = App::ID_FILE_NEW,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&New"),
         .arrKeys = {Qt::CTRL | Qt::Key_N},
         .eIcon = EIcon::NewList,
         .nMenuImage = 0,
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.OnFileNew(); }},
        {.nId = App::ID_FILE_OPEN,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Open..."),
         .arrKeys = {Qt::CTRL | Qt::Key_O},
         .eIcon = EIcon::OpenList,
         .nMenuImage = 1,
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.OnFileOpen(); }},
        {.nId = App::ID_FILE_SAVE,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Save"),
         .arrKeys = {Qt::CTRL | Qt::Key_S},
         .eIcon = EIcon::SaveList,
         .nMenuImage = 12,
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.SaveList(); }},
        {.nId = App::ID_FILE_SAVE_AS,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Save &As..."),
         .arrKeys = {Qt::CTRL | Qt::SHIFT | Qt::Key_S},
         .eIcon = EIcon::SaveListAs,
         .nMenuImage = 2,
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.SaveListAs(); }},
        {.nId = App::ID_FILE_CLEAR_RECENT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Clear Recent"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.ClearRecentLists(); }},
        {.nId = App::ID_CREATE_PLAYLIST,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Create Play&list..."),
         .eIcon = EIcon::CreatePlaylist,
         .nMenuImage = 3,
         .fnRowsRule = HasRows,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { CreatePlaylist(context); }},
        {.nId = App::ID_PROPERTIES,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Properties"),
         .pszContextText = QT_TRANSLATE_NOOP("Corvalen", "Propert&ies"),
         .arrKeys = {Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter},
         .eIcon = EIcon::Properties,
         .nMenuImage = 4,
         .fnRowsRule = IsCurrentFile,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { ShowFileProperties(context); }},
        {.nId = App::ID_APP_EXIT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "E&xit"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.close(); }},
        // The window.
        {.nId = App::ID_VIEW_STATUS_BAR,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Status Bar"),
         .fnRowsRule = Always,
         .fnChecked = [](const CMainFrame& frame) { return !frame.StatusBar().isHidden(); },
         .fnWindow =
             [](CMainFrame& frame) { frame.StatusBar().setHidden(!frame.StatusBar().isHidden()); }},
        {.nId = App::ID_CHOOSE_COLUMNS,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "C&hoose Columns..."),
         .pszContextText = QT_TRANSLATE_NOOP("Corvalen", "Choose Columns..."),
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.ChooseColumns(); }},
        {.nId = App::ID_SELECT_MISSING_FILES,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Select &Missing Files"),
         .fnRowsRule = HasMissingFiles,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.SelectMissingFiles(); }},
        // Help.
        {.nId = App::ID_VERSION_HISTORY,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Version History"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.m_app.ShowVersionHistory(); }},
        {.nId = App::ID_TERM_OF_USE,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Terms of Use"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.m_app.ShowTermOfUse(); }},
        {.nId = App::ID_APP_ABOUT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&About Corvalen..."),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { CCorvalenApp::CreateAboutDialog(&frame)->exec(); }},
        // Editing the rows.
        {.nId = App::ID_NEW_FOLDER,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "New Folder"),
         .pszButtonText = QT_TRANSLATE_NOOP("Corvalen", "New Folder"),
         .arrKeys = {Qt::CTRL | Qt::SHIFT | Qt::Key_N},
         .eIcon = EIcon::NewFolder,
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.NewFolder(); }},
        {.nId = App::ID_ADD_FILES,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Add File(s)"),
         .arrKeys = {Qt::Key_Insert},
         .eIcon = EIcon::AddFiles,
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.AddFiles(); }},
        {.nId = App::ID_ADD_FOLDER,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Add &Folder..."),
         .arrKeys = {Qt::CTRL | Qt::SHIFT | Qt::Key_O},
         .eIcon = EIcon::AddFolder,
         .nMenuImage = 15,
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.AddFolder(); }},
        {.nId = App::ID_REMOVE,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Remove"),
         .arrKeys = {Qt::Key_Delete},
         .eIcon = EIcon::Remove,
         .nMenuImage = 5,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.RemoveSelection(false); }},
        {.nId = App::ID_REMOVE_KEEP_CONTENTS,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Remove Folder, &Keep Contents"),
         .fnRowsRule = HasSelectedFolder,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.RemoveSelection(true); }},
        {.nId = App::ID_CUT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Cu&t"),
         .arrKeys = {Qt::CTRL | Qt::Key_X},
         .eIcon = EIcon::Cut,
         .nMenuImage = 6,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.CutOrCopy(true); }},
        {.nId = App::ID_COPY,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Copy"),
         .arrKeys = {Qt::CTRL | Qt::Key_C},
         .eIcon = EIcon::Copy,
         .nMenuImage = 7,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.CutOrCopy(false); }},
        {.nId = App::ID_PASTE,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Paste"),
         .arrKeys = {Qt::CTRL | Qt::Key_V},
         .eIcon = EIcon::Paste,
         .nMenuImage = 8,
         .fnRowsRule = HasMoveBuffer,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.Paste(); }},
        {.nId = App::ID_MOVE_UP,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Move &Up"),
         .arrKeys = {Qt::ALT | Qt::Key_Up},
         .eIcon = EIcon::MoveUp,
         .nMenuImage = 9,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.MoveRows(true); }},
        {.nId = App::ID_MOVE_DOWN,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Move &Down"),
         .arrKeys = {Qt::ALT | Qt::Key_Down},
         .eIcon = EIcon::MoveDown,
         .nMenuImage = 10,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.MoveRows(false); }},
        {.nId = App::ID_PLAY,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Play"),
         .pszButtonText = QT_TRANSLATE_NOOP("Corvalen", "Play"),
         .eIcon = EIcon::Play,
         .nMenuImage = 11,
         .fnRowsRule = HasSelection,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { PlaySelection(context); }},
        {.nId = App::ID_SYNC,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "S&ync..."),
         .pszButtonText = QT_TRANSLATE_NOOP("Corvalen", "Sync..."),
         .arrKeys = {Qt::CTRL | Qt::SHIFT | Qt::Key_Y},
         .eIcon = EIcon::Sync,
         .fnRowsRule = HasRows,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { RunSync(context); }},
        {.nId = App::ID_RENAME,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Rena&me"),
         .arrKeys = {Qt::Key_F2},
         .fnRowsRule = IsCurrentFolder,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.Rename(); }},
        {.nId = App::ID_OPEN_FILE_LOCATION,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Open File Location"),
         .fnRowsRule = IsCurrentFile,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { OpenFileLocation(context); }},
        {.nId = App::ID_SELECT_ALL,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Select All"),
         .arrKeys = {Qt::CTRL | Qt::Key_A},
         .fnRowsRule = Always,
         .fnView = [](CFileView&, const tagVIEW_CONTEXT& context) { context.pStore->SelectAll(); }},
        // The columns.
        {.nId = App::ID_SIZE_ALL_COLUMNS_TO_FIT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Size All Columns to Fit"),
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.SizeAllColumnsToFit(); }},
        {.nId = App::ID_RESET_COLUMNS_TO_DEFAULT,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Reset to Default"),
         .fnRowsRule = Always,
         .fnView = [](CFileView& view, const tagVIEW_CONTEXT&) { view.ResetColumnsToDefault(); }},
        // The options of adding files: the folders of an added folder kept, unless artist
        // folders take their place.
        {.nId = App::ID_KEEP_FOLDER_STRUCTURE,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Keep Folder Structure"),
         .fnWindowRule =
             [](const CMainFrame& frame) { return !frame.m_app.IsCreateArtistFolder(); },
         .fnChecked = [](const CMainFrame& frame) { return frame.m_app.IsKeepFolderStructure(); },
         .fnWindow =
             [](CMainFrame& frame) {
                 // This row is enabled only while Create Artist Folder is off. The setter writes
                 // the option to the settings at once, so the next add reads the new value.
                 frame.m_app.SetKeepFolderStructure(!frame.m_app.IsKeepFolderStructure());
             }},
        {.nId = App::ID_CREATE_ARTIST_FOLDER,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Create &Artist Folder"),
         .fnRowsRule = Always,
         .fnChecked = [](const CMainFrame& frame) { return frame.m_app.IsCreateArtistFolder(); },
         .fnWindow =
             [](CMainFrame& frame) {
                 // Flipping this switches which of the other two options can be used. Keep Folder
                 // Structure needs it off and Create Album Folder needs it on, and both keep their
                 // own checked state in the meantime.
                 frame.m_app.SetCreateArtistFolder(!frame.m_app.IsCreateArtistFolder());
             }},
        {.nId = App::ID_CREATE_ALBUM_FOLDER,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Create A&lbum Folder"),
         .fnWindowRule = [](const CMainFrame& frame) { return frame.m_app.IsCreateArtistFolder(); },
         .fnChecked = [](const CMainFrame& frame) { return frame.m_app.IsCreateAlbumFolder(); },
         .fnWindow =
             [](CMainFrame& frame) {
                 // This row is enabled only while Create Artist Folder is on. For example, with
                 // the artist folder off, the album option stays greyed out but keeps its stored
                 // value.
                 frame.m_app.SetCreateAlbumFolder(!frame.m_app.IsCreateAlbumFolder());
             }},
        // Undo and Redo; their texts name the step they would take (CMainFrame::UpdateUndoTexts).
        {.nId = App::ID_EDIT_UNDO,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Undo"),
         .arrKeys = {Qt::CTRL | Qt::Key_Z},
         .eIcon = EIcon::Undo,
         .nMenuImage = 13,
         .fnWindowRule = [](const CMainFrame& frame) { return frame.UndoStack().canUndo(); },
         .fnWindow = [](CMainFrame& frame) { frame.UndoRedo(true); }},
        {.nId = App::ID_EDIT_REDO,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "&Redo"),
         .arrKeys = {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
         .eIcon = EIcon::Redo,
         .nMenuImage = 14,
         .fnWindowRule = [](const CMainFrame& frame) { return frame.UndoStack().canRedo(); },
         .fnWindow = [](CMainFrame& frame) { frame.UndoRedo(false); }},
        // Folders and the filter.
        {.nId = App::ID_COLLAPSE_ALL,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Collapse All"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.FileView().CollapseAll(); }},
        {.nId = App::ID_EXPAND_ALL,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Expand All"),
         .fnRowsRule = Always,
         .fnWindow = [](CMainFrame& frame) { frame.FileView().ExpandAll(); }},
        {.nId = App::ID_FIND,
         .pszText = QT_TRANSLATE_NOOP("Corvalen", "Filter"),
         .arrKeys = {Qt::CTRL | Qt::Key_F},
         .fnRowsRule = Always,
         .fnWindow =
             [](CMainFrame& frame) {
                 // Moving the focus here goes through CFilterField::focusInEvent, which emits
                 // focused(), just as a click into the field does.
                 frame.FilterField().setFocus(Qt::ShortcutFocusReason);
                 // Selecting the old filter lets the next typed character replace it. Pressing
                 // Ctrl+F again while the field already has the focus selects the text once more.
                 frame.FilterField().selectAll();
             }},
    };
    // The span points at the static array, so it and any pointer taken from it stay valid for the
    // rest of the program.
    return kCommands;
}

// The table is searched from the top on every call, with no index kept. Adding a row therefore
// needs no other registration here.
const tagCOMMAND* CCommandTable::Find(unsigned id) {
    const std::span<const tagCOMMAND> commands = Commands();
    // The search compares only nId. If two rows share an id, the first one wins and the later row
    // is never returned.
    const auto found = std::ranges::find(commands, id, &tagCOMMAND::nId);
    // The pointer points into the static table, so a caller may keep it. It is null for an id that
    // has no row, and callers must check for that.
    return found == commands.end() ? nullptr : &*found;
}

// The text is translated at call time; QT_TRANSLATE_NOOP in the table only marks the strings.
// Every row here sets pszText, so it is never null when it gets here.
QString CommandText(const tagCOMMAND& command) {
    return App::Translate(command.pszText);
}

// Falls back to the main text. For example, Properties shows "Propert&ies" in the context menu,
// while Remove shows its own "&Remove" there too.
QString ContextMenuText(const tagCOMMAND& command) {
    return App::Translate(command.pszContextText ? command.pszContextText : command.pszText);
}

// The keys are kept in table order, so arrKeys[0] is the shortcut the menus show. For example,
// Redo gives Ctrl+Shift+Z and then Ctrl+Y, New Folder gives one sequence, and Exit gives an empty
// list.
QList<QKeySequence> CommandShortcuts(const tagCOMMAND& command) {
    QList<QKeySequence> shortcuts;
    for (const QKeyCombination key : command.arrKeys) {
        // A default QKeyCombination marks a slot the row left unused. Turning it into a sequence
        // would give an empty shortcut, so it is skipped.
        if (key != QKeyCombination()) {
            shortcuts.append(QKeySequence(key));
        }
    }
    return shortcuts;
}

} // namespace Ui
