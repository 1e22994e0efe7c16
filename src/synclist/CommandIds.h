#pragma once

class CRowStore;

// Command ids of the file view and the enabling rule that every menu, toolbar button and
// shortcut of these commands shares.
inline constexpr unsigned ID_EDIT_NEWFOLDER = 310;
inline constexpr unsigned ID_EDIT_ADDFILES = 311;
inline constexpr unsigned ID_EDIT_REMOVE = 312;
inline constexpr unsigned ID_EDIT_CUT = 313;
inline constexpr unsigned ID_EDIT_COPY = 314;
inline constexpr unsigned ID_EDIT_PASTE = 315;
inline constexpr unsigned ID_EDIT_MOVEUP = 316;
inline constexpr unsigned ID_EDIT_MOVEDOWN = 317;
inline constexpr unsigned ID_FILE_PROPERTIES = 319;
inline constexpr unsigned ID_FILE_PLAY = 320;
inline constexpr unsigned ID_FILE_SYNC = 321;
inline constexpr unsigned ID_EDIT_RENAME = 322;
inline constexpr unsigned ID_FILE_OPENLOCATION = 323;
inline constexpr unsigned ID_EDIT_SELECTALL = 324;
inline constexpr unsigned ID_FILE_CREATEPLAYLIST = 32779;
inline constexpr unsigned ID_COLUMNS_CHOOSE = 32771;
inline constexpr unsigned ID_COLUMNS_SIZETOFIT = 32772;
inline constexpr unsigned ID_COLUMNS_RESET = 32773;

// Whether command `id` is enabled for the rows, selection and move buffer of `store`. Ids that
// are not commands of the file view are never enabled.
bool IsCommandEnabled(const CRowStore& store, unsigned id);
