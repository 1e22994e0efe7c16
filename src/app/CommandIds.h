#pragma once

// The numbers of the commands, shared by the menus, the toolbar, the string table and the
// enabling rules.
namespace App {

// Commands. Those with a string carry "prompt\ntooltip" under their own number.
inline constexpr unsigned ID_REMOVE_KEEP_CONTENTS = 200;
inline constexpr unsigned ID_NEW_FOLDER = 310;
inline constexpr unsigned ID_ADD_FILES = 311;
inline constexpr unsigned ID_REMOVE = 312;
inline constexpr unsigned ID_CUT = 313;
inline constexpr unsigned ID_COPY = 314;
inline constexpr unsigned ID_PASTE = 315;
inline constexpr unsigned ID_MOVE_UP = 316;
inline constexpr unsigned ID_MOVE_DOWN = 317;
inline constexpr unsigned ID_PROPERTIES = 319;
inline constexpr unsigned ID_PLAY = 320;
inline constexpr unsigned ID_SYNC = 321;
inline constexpr unsigned ID_RENAME = 322;
inline constexpr unsigned ID_OPEN_FILE_LOCATION = 323;
inline constexpr unsigned ID_SELECT_ALL = 324;
inline constexpr unsigned ID_CHOOSE_COLUMNS = 32771;
inline constexpr unsigned ID_SIZE_ALL_COLUMNS_TO_FIT = 32772;
inline constexpr unsigned ID_RESET_COLUMNS_TO_DEFAULT = 32773;
inline constexpr unsigned ID_CREATE_ARTIST_FOLDER = 32776;
inline constexpr unsigned ID_CREATE_ALBUM_FOLDER = 32777;
inline constexpr unsigned ID_KEEP_FOLDER_STRUCTURE = 32778;
inline constexpr unsigned ID_CREATE_PLAYLIST = 32779;
inline constexpr unsigned ID_VERSION_HISTORY = 32809;
inline constexpr unsigned ID_TERM_OF_USE = 32810;
inline constexpr unsigned ID_SELECT_MISSING_FILES = 32811;
inline constexpr unsigned ID_EDIT_UNDO = 32812;
inline constexpr unsigned ID_EDIT_REDO = 32813;
inline constexpr unsigned ID_ADD_FOLDER = 32820;
inline constexpr unsigned ID_COLLAPSE_ALL = 32830;
inline constexpr unsigned ID_EXPAND_ALL = 32831;
inline constexpr unsigned ID_FIND = 32832;
inline constexpr unsigned ID_FILE_SAVE = 32840;
// The entries of Open Recent, most recent first, and the command that empties it.
inline constexpr unsigned ID_FILE_RECENT_FIRST = 32841;
inline constexpr unsigned kRecentListCount = 8;
inline constexpr unsigned ID_FILE_RECENT_LAST = ID_FILE_RECENT_FIRST + kRecentListCount - 1;
inline constexpr unsigned ID_FILE_CLEAR_RECENT = 32849;
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

} // namespace App
