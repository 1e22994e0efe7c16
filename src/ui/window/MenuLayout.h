#pragma once

#include "app/CommandIds.h"

#include <QtGlobal>

#include <span>

// Where the commands stand: the menus, the toolbar and the file view's context menus list command
// ids in order (each command described once in CommandTable.cpp), kSeparator for a separator.
namespace Ui {

inline constexpr unsigned kSeparator = 0;
// Open Recent's place in the File menu.
inline constexpr unsigned kRecentSubmenu = 1;

inline constexpr unsigned kFileMenu[] = {
    App::ID_FILE_NEW,     App::ID_FILE_OPEN, kRecentSubmenu,          App::ID_FILE_SAVE,
    App::ID_FILE_SAVE_AS, kSeparator,        App::ID_ADD_FILES,       App::ID_ADD_FOLDER,
    kSeparator,           App::ID_SYNC,      App::ID_CREATE_PLAYLIST, kSeparator,
    App::ID_PROPERTIES,   kSeparator,        App::ID_APP_EXIT};
inline constexpr unsigned kEditMenu[] = {App::ID_EDIT_UNDO,
                                         App::ID_EDIT_REDO,
                                         kSeparator,
                                         App::ID_CUT,
                                         App::ID_COPY,
                                         App::ID_PASTE,
                                         kSeparator,
                                         App::ID_NEW_FOLDER,
                                         App::ID_RENAME,
                                         App::ID_REMOVE,
                                         App::ID_REMOVE_KEEP_CONTENTS,
                                         kSeparator,
                                         App::ID_MOVE_UP,
                                         App::ID_MOVE_DOWN,
                                         kSeparator,
                                         App::ID_SELECT_ALL,
                                         App::ID_SELECT_MISSING_FILES};
inline constexpr unsigned kViewMenu[] = {
    App::ID_VIEW_STATUS_BAR, kSeparator,  App::ID_CHOOSE_COLUMNS, kSeparator, App::ID_COLLAPSE_ALL,
    App::ID_EXPAND_ALL,      App::ID_FIND};
inline constexpr unsigned kHelpMenu[] = {App::ID_VERSION_HISTORY, App::ID_TERM_OF_USE, kSeparator,
                                         App::ID_APP_ABOUT};

// The menu bar's popups, left to right.
struct tagMENU_BAR_POPUP {
    const char* pszTitle;
    std::span<const unsigned> arrIds;
};
inline constexpr tagMENU_BAR_POPUP kMenuBar[] = {
    {QT_TRANSLATE_NOOP("Corvalen", "&File"), kFileMenu},
    {QT_TRANSLATE_NOOP("Corvalen", "&Edit"), kEditMenu},
    {QT_TRANSLATE_NOOP("Corvalen", "&View"), kViewMenu},
    {QT_TRANSLATE_NOOP("Corvalen", "&Help"), kHelpMenu},
};

// The drop-down of the toolbar's Add File(s) button.
inline constexpr unsigned kAddFilesMenu[] = {
    App::ID_ADD_FOLDER, kSeparator, App::ID_KEEP_FOLDER_STRUCTURE, App::ID_CREATE_ARTIST_FOLDER,
    App::ID_CREATE_ALBUM_FOLDER};

// The toolbar, left to right; the filter field follows its last button. A command with a button
// text shows it beside its icon.
inline constexpr unsigned kToolBar[] = {
    App::ID_NEW_FOLDER, App::ID_ADD_FILES, kSeparator,      App::ID_REMOVE,    kSeparator,
    App::ID_EDIT_UNDO,  App::ID_EDIT_REDO, kSeparator,      App::ID_CUT,       App::ID_COPY,
    App::ID_PASTE,      kSeparator,        App::ID_MOVE_UP, App::ID_MOVE_DOWN, kSeparator,
    App::ID_PROPERTIES, App::ID_PLAY,      kSeparator,      App::ID_SYNC};

// The file view's context menu of the rows, and the menu of its column header.
inline constexpr unsigned kRowsContextMenu[] = {App::ID_CUT,
                                                App::ID_COPY,
                                                App::ID_PASTE,
                                                kSeparator,
                                                App::ID_MOVE_UP,
                                                App::ID_MOVE_DOWN,
                                                kSeparator,
                                                App::ID_RENAME,
                                                App::ID_REMOVE,
                                                App::ID_REMOVE_KEEP_CONTENTS,
                                                kSeparator,
                                                App::ID_PLAY,
                                                App::ID_OPEN_FILE_LOCATION,
                                                kSeparator,
                                                App::ID_SYNC,
                                                kSeparator,
                                                App::ID_PROPERTIES};
inline constexpr unsigned kHeaderMenu[] = {App::ID_SIZE_ALL_COLUMNS_TO_FIT, kSeparator,
                                           App::ID_CHOOSE_COLUMNS,
                                           App::ID_RESET_COLUMNS_TO_DEFAULT};

} // namespace Ui
