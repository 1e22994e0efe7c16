#pragma once

#include "app/CommandIds.h"

#include <QString>

// The numbered texts of the program: messages, busy-state messages, status-bar pane labels and the
// "prompt\ntooltip" entries of the commands (their menu texts are in the command table of the
// window). Texts are marked for translation in the context "Corvalen" and translated when they are
// loaded.
namespace App {

// Title string of the main window.
inline constexpr unsigned IDR_MAINFRAME = 128;

// Messages.
inline constexpr unsigned IDS_INVALID_NAME = 129;
inline constexpr unsigned IDS_NAME_EXISTS = 130;
inline constexpr unsigned IDS_ADDING_FILES = 131;
inline constexpr unsigned IDS_REMOVING = 132;
inline constexpr unsigned IDS_PLEASE_WAIT = 133;
inline constexpr unsigned IDS_CANNOT_PASTE_IN_CUT = 134;
inline constexpr unsigned IDS_FAILED_TO_COPY = 135;
inline constexpr unsigned IDS_FAILED_TO_READ = 136;
inline constexpr unsigned IDS_PLAY_FAILED = 137;
inline constexpr unsigned IDS_SELECT_FILES_TO_PLAY = 138;
inline constexpr unsigned IDS_SAVE_CURRENT_LIST = 139;
inline constexpr unsigned IDS_LOADING = 140;
inline constexpr unsigned IDS_FAILED_TO_LOAD = 141;
inline constexpr unsigned IDS_FAILED_TO_SAVE = 142;
inline constexpr unsigned IDS_SAVING = 143;
inline constexpr unsigned IDS_PREPARING = 145;
inline constexpr unsigned IDS_SYNC_WRONG_ITEM = 146;
inline constexpr unsigned IDS_SYNC_SOURCE_MISSING = 148;
inline constexpr unsigned IDS_SYNC_CREATE_DIRECTORY_FAILED = 149;
inline constexpr unsigned IDS_SYNC_IN_PROGRESS = 150;
inline constexpr unsigned IDS_SYNC_COPY_FAILED = 151;
inline constexpr unsigned IDS_SYNC_ABORTED = 152;
inline constexpr unsigned IDS_SYNC_COMPLETED = 153;
inline constexpr unsigned IDS_WRITE_FILE_FAILED = 154;
inline constexpr unsigned IDS_SYNC_TIMES_NOT_KEPT = 155;
inline constexpr unsigned IDS_SYNC_DESTINATION_BUSY = 156;
inline constexpr unsigned IDS_SYNC_READ_SOURCE_FAILED = 157;
inline constexpr unsigned IDS_SYNC_SOURCE_CHANGED = 158;
inline constexpr unsigned IDS_OPEN_LOCATION_FAILED = 159;
inline constexpr unsigned IDS_CLOSE_WHILE_BUSY = 160;
inline constexpr unsigned IDS_FILES_MISSING = 161;
inline constexpr unsigned IDS_SYNC_FILE_PROGRESS = 162;
inline constexpr unsigned IDS_SYNC_COUNTS = 163;
inline constexpr unsigned IDS_SYNC_NO_SPACE = 164;
inline constexpr unsigned IDS_SYNC_FLUSHING = 165;
inline constexpr unsigned IDS_SYNC_FLUSH_FAILED = 166;
inline constexpr unsigned IDS_SYNC_PLAN_SUMMARY = 167;
inline constexpr unsigned IDS_SYNC_PLAN_NO_SPACE = 168;
inline constexpr unsigned IDS_SYNC_CONFIRM_REMOVE = 169;
inline constexpr unsigned IDS_SYNC_RECORD_FAILED = 170;
inline constexpr unsigned IDS_SYNC_STOPPED_AFTER_REMOVALS = 171;
inline constexpr unsigned IDS_SYNC_RECORD_SET_ASIDE = 172;
inline constexpr unsigned IDS_SAVE_CHANGES = 175;
inline constexpr unsigned IDS_NAME_NOT_UTF8 = 176;
inline constexpr unsigned IDS_SYNC_VOLUME_CHANGED = 177;
inline constexpr unsigned IDS_SYNC_NAME_TOO_LONG = 178;
inline constexpr unsigned IDS_SYNC_LINE_BREAK_IN_NAME = 179;
inline constexpr unsigned IDS_SYNC_NOT_A_FOLDER = 180;
inline constexpr unsigned IDS_SYNC_NOT_A_FILE = 181;
inline constexpr unsigned IDS_SYNC_TOO_MANY_ENTRIES = 182;
inline constexpr unsigned IDS_SYNC_PLAN_ENTRIES_UNKNOWN = 183;
inline constexpr unsigned IDS_SYNC_PLAYLIST_TAKEN = 184;
inline constexpr unsigned IDS_SYNC_NAME_OF_THE_SYNC = 185;
inline constexpr unsigned IDS_SYNC_DUPLICATES = 220;
inline constexpr unsigned IDS_SYNC_SOURCE_GONE = 221;
inline constexpr unsigned IDS_SYNC_SOURCES_GONE = 222;
inline constexpr unsigned IDS_SYNC_MISSING_SKIPPED = 223;
inline constexpr unsigned IDS_SYNC_MISSING_SELECTED = 224;
inline constexpr unsigned IDS_SYNC_PLAN_MISSING = 225;
inline constexpr unsigned IDS_SYNC_CANCELLED_COUNTS = 226;
inline constexpr unsigned IDS_SYNC_STOPPED_COUNTS = 227;
inline constexpr unsigned IDS_SYNC_DISCONNECTED = 228;
inline constexpr unsigned IDS_SYNC_PROGRESS_TIME_LEFT = 229;
inline constexpr unsigned IDS_PLAYLIST_LEGACY_UNFIT = 240;
inline constexpr unsigned IDS_PLAYLIST_LEGACY_UNFIT_CLI = 241;
inline constexpr unsigned IDS_FILES_SHOWN = 242;
inline constexpr unsigned IDS_FILES_SHOWN_FIGURES = 243;
inline constexpr unsigned IDS_EMPTY_LIST_HINT = 244;
// The progress of an add: files found so far, and how many of them are in the list.
inline constexpr unsigned IDS_ADD_PROGRESS = 270;
inline constexpr unsigned IDS_SYNC_WRITTEN_WITHOUT_RENAME = 280;
inline constexpr unsigned IDS_SYNC_MODES_NOT_KEPT = 281;
inline constexpr unsigned IDS_SYNC_LOCKS_NOT_KEPT = 282;
inline constexpr unsigned IDS_SYNC_FLUSH_NOT_KEPT = 283;
// Converting files on the way to a destination.
inline constexpr unsigned IDS_SYNC_PLAN_CONVERT = 300;
inline constexpr unsigned IDS_SYNC_PLAN_CONVERT_LINE = 301;
inline constexpr unsigned IDS_SYNC_CONVERT_FAILED = 302;
inline constexpr unsigned IDS_SYNC_NO_LONGER_FITS = 303;
inline constexpr unsigned IDS_SYNC_CONVERTING = 304;
inline constexpr unsigned IDS_SYNC_CONVERT_FOLDER_FAILED = 305;
inline constexpr unsigned IDS_SYNC_CONVERTED_PROGRESS = 306;
// Folder images, play order and device profiles of a sync (320 to 324 are commands' texts).
inline constexpr unsigned IDS_SYNC_PLAN_FOLDER_IMAGES = 330;
inline constexpr unsigned IDS_SYNC_FOLDER_IMAGES_WRITTEN = 331;
inline constexpr unsigned IDS_SYNC_ORDER_FAILED = 332;
inline constexpr unsigned IDS_SYNC_FOLDERS_ORDERED = 333;
inline constexpr unsigned IDS_SYNC_ORDER_NOT_KEPT = 334;
inline constexpr unsigned IDS_READY = 57345;

// Status-bar panes; their labels are the strings of the same number.
inline constexpr unsigned ID_INDICATOR_CANCEL = 65533;
inline constexpr unsigned ID_INDICATOR_PROGRESS = 65534;

// The program's own text `pszText`, translated (every text of the program is in one
// translation context).
QString Translate(const char* pszText);

// The text of string `nId`, translated; empty for a number without a text.
QString LoadString(unsigned nId);

// The status-bar prompt of a command: its string up to the first line break.
QString CommandPrompt(unsigned nCommandId);
// The tooltip of a command: its string after the first line break; empty when there is none.
QString CommandTooltip(unsigned nCommandId);

} // namespace App
