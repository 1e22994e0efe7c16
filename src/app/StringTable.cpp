/*
 * Maps message and command numbers to their English texts and returns those texts translated. The
 * texts sit in one constant array sorted by number, and that order is checked at compile time, so
 * LoadString can find an entry by binary search and returns an empty string for a number the table
 * lacks. Each text is marked with QT_TRANSLATE_NOOP so Qt's translation tools can collect it, and
 * Translate looks it up at run time under the same context. Command entries hold two parts split
 * at the first line break, which CommandPrompt and CommandTooltip take apart. Message entries
 * carry %n markers that ShowMessage fills in through FillArguments.
 */
#include "app/StringTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace App {

namespace {

// The translation context used for every lookup. It has to equal the context written in each
// QT_TRANSLATE_NOOP of the table, because Qt matches a loaded translation by context and source
// text together. If the two differed, Translate would find nothing and every string would come
// back in English.
constexpr const char* kContext = "Corvalen";

// One row of the table: a number, and the untranslated source text, which is also the key under
// which its translation is found.
struct CStringEntry {
    // The number callers pass in. The compile-time check below requires each number to appear once
    // at most, and in strictly ascending order.
    unsigned nId;
    // Points at a string literal, so an entry needs no storage of its own and the whole array can
    // stay constexpr. A command entry holds a line break between its prompt and its tooltip. A
    // message entry may hold %1 to %9 markers, and several entries hold line breaks of their own
    // that are shown as part of the message.
    const char* pszText;
};

// Kept in ascending order of number; the lookup relies on it.
constexpr std::array kStrings{
    CStringEntry{IDR_MAINFRAME, QT_TRANSLATE_NOOP("Corvalen", "Corvalen")},
    CStringEntry{IDS_INVALID_NAME,
                 QT_TRANSLATE_NOOP("Corvalen",
                                   "A file name can't contain any of the following characters:\n"
                                   "\\ / : * ? \" < > |")},
    CStringEntry{IDS_NAME_EXISTS,
                 QT_TRANSLATE_NOOP("Corvalen", "A folder or file named '%1' already exists here. "
                                               "Type another name.")},
    CStringEntry{IDS_ADDING_FILES, QT_TRANSLATE_NOOP("Corvalen", "Adding file(s)...")},
    CStringEntry{IDS_REMOVING, QT_TRANSLATE_NOOP("Corvalen", "Removing...")},
    CStringEntry{IDS_PLEASE_WAIT, QT_TRANSLATE_NOOP("Corvalen", "Please wait...")},
    CStringEntry{IDS_CANNOT_PASTE_IN_CUT,
                 QT_TRANSLATE_NOOP("Corvalen", "Items cannot be pasted into the items being cut.")},
    CStringEntry{IDS_FAILED_TO_COPY, QT_TRANSLATE_NOOP("Corvalen", "Failed to copy.")},
    CStringEntry{IDS_FAILED_TO_READ, QT_TRANSLATE_NOOP("Corvalen", "Could not read '%1'.")},
    // Names no particular player: the program starts whatever the desktop associates.
    CStringEntry{IDS_PLAY_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen",
                                   "Could not write the playlist or play the file. Make sure a "
                                   "media player or another suitable application is installed.")},
    CStringEntry{IDS_SELECT_FILES_TO_PLAY, QT_TRANSLATE_NOOP("Corvalen", "Select files to play.")},
    CStringEntry{IDS_SAVE_CURRENT_LIST,
                 QT_TRANSLATE_NOOP("Corvalen", "Do you want to save the current sync list?")},
    CStringEntry{IDS_LOADING, QT_TRANSLATE_NOOP("Corvalen", "Loading...")},
    CStringEntry{IDS_FAILED_TO_LOAD, QT_TRANSLATE_NOOP("Corvalen", "Failed to load '%1'.")},
    // %2: why, usually the system's text for the error.
    CStringEntry{IDS_FAILED_TO_SAVE, QT_TRANSLATE_NOOP("Corvalen", "Failed to save '%1'.\n\n%2")},
    CStringEntry{IDS_SAVING, QT_TRANSLATE_NOOP("Corvalen", "Saving...")},
    CStringEntry{IDS_PREPARING, QT_TRANSLATE_NOOP("Corvalen", "Preparing...")},
    CStringEntry{
        IDS_SYNC_WRONG_ITEM,
        QT_TRANSLATE_NOOP("Corvalen",
                          "Sync failed because the list holds an item that cannot be synced.")},
    CStringEntry{IDS_SYNC_SOURCE_MISSING,
                 QT_TRANSLATE_NOOP("Corvalen", "The source file of the item does not exist.")},
    CStringEntry{IDS_SYNC_CREATE_DIRECTORY_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not create directory "
                                               "'%1'.\n\nSystem error:\n%2")},
    CStringEntry{IDS_SYNC_IN_PROGRESS, QT_TRANSLATE_NOOP("Corvalen", "Sync in progress...")},
    CStringEntry{IDS_SYNC_COPY_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen",
                                   "Sync failed. Could not copy file '%1'.\n\nSystem error:\n%2")},
    CStringEntry{IDS_SYNC_ABORTED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync operation aborted by user.")},
    // %1: what the sync did (IDS_SYNC_COUNTS).
    CStringEntry{IDS_SYNC_COMPLETED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync operation completed successfully.\n\n%1")},
    CStringEntry{IDS_WRITE_FILE_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Could not write the file '%1'.\n\n%2")},
    // %1: what the sync did (IDS_SYNC_COUNTS).
    CStringEntry{IDS_SYNC_TIMES_NOT_KEPT,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync operation completed successfully.\n\n%1\n\n"
                                               "The destination does not keep the files' "
                                               "modification times, so they show when the files "
                                               "were copied.")},
    CStringEntry{IDS_SYNC_DESTINATION_BUSY,
                 QT_TRANSLATE_NOOP("Corvalen", "Another sync is writing to '%1'. Try again when "
                                               "it has finished.")},
    CStringEntry{IDS_SYNC_READ_SOURCE_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not read source file "
                                               "'%1'.\n\nSystem error:\n%2")},
    CStringEntry{IDS_SYNC_SOURCE_CHANGED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The source file '%1' changed while "
                                               "it was copied.")},
    CStringEntry{IDS_OPEN_LOCATION_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Could not open the folder '%1'. Make sure a file "
                                               "manager is installed.")},
    CStringEntry{IDS_CLOSE_WHILE_BUSY,
                 QT_TRANSLATE_NOOP("Corvalen", "Corvalen is still working. Do you want to stop "
                                               "and close it?")},
    // The status bar after a list was opened; %1: how many of its file rows are missing.
    CStringEntry{IDS_FILES_MISSING,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 file(s) of the list are missing.")},
    // The progress pane while a file is copied; %1: its name, %2 of %3: its number among the files
    // to copy, %4 of %5: the bytes written of those to write.
    CStringEntry{IDS_SYNC_FILE_PROGRESS,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 (file %2 of %3, %4 of %5 written)")},
    CStringEntry{
        IDS_SYNC_COUNTS,
        QT_TRANSLATE_NOOP("Corvalen", "%1 file(s) copied, %2 skipped, %3 failed, %4 written.")},
    // %1: the destination; %2: the space the sync needs; %3: the free space.
    CStringEntry{IDS_SYNC_NO_SPACE,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. There is not enough free space in "
                                               "'%1'.\n\nThe files to copy need %2, and %3 is "
                                               "free. Nothing was copied.")},
    CStringEntry{IDS_SYNC_FLUSHING, QT_TRANSLATE_NOOP("Corvalen", "Writing to the device...")},
    CStringEntry{IDS_SYNC_FLUSH_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not finish writing to "
                                               "'%1'.\n\nSystem error:\n%2")},
    // What a sync would do; sizes in the units of the Size column.
    CStringEntry{IDS_SYNC_PLAN_SUMMARY,
                 QT_TRANSLATE_NOOP("Corvalen", "New files: %1\nFiles to overwrite: %2\nUnchanged "
                                               "files to skip: %3\nSize to write: %4\nFree "
                                               "space: %5")},
    CStringEntry{IDS_SYNC_PLAN_NO_SPACE,
                 QT_TRANSLATE_NOOP("Corvalen", "Not enough free space: the sync needs %1.")},
    // %1: how many files; %2: their size.
    CStringEntry{IDS_SYNC_CONFIRM_REMOVE,
                 QT_TRANSLATE_NOOP("Corvalen", "The sync will remove %1 file(s) (%2) that were "
                                               "synced before but are no longer in the list.\n\n"
                                               "Do you want to go on?")},
    // %1: the record of the synced files at the destination.
    CStringEntry{IDS_SYNC_RECORD_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not write the record of the "
                                               "synced files '%1'.\n\nSystem error:\n%2")},
    // %1: why the sync stopped; %2: what the removal of the files no longer in the list did.
    CStringEntry{IDS_SYNC_STOPPED_AFTER_REMOVALS,
                 QT_TRANSLATE_NOOP("Corvalen", "%1\n\nBefore it stopped, the sync removed files "
                                               "no longer in the list:\n%2")},
    // %1: the name the unreadable record was kept under.
    CStringEntry{IDS_SYNC_RECORD_SET_ASIDE,
                 QT_TRANSLATE_NOOP("Corvalen", "The record of the synced files could not be "
                                               "read, so no files were removed. It was kept as "
                                               "'%1'.")},
    // %1: the name of the list's file.
    CStringEntry{IDS_SAVE_CHANGES,
                 QT_TRANSLATE_NOOP("Corvalen", "Do you want to save the changes to '%1'?")},
    // Why a file or folder that exists cannot be read: its name on disk is not UTF-8.
    CStringEntry{IDS_NAME_NOT_UTF8,
                 QT_TRANSLATE_NOOP(
                     "Corvalen", "the name is not valid UTF-8; rename it so that it can be read")},
    // Why Sync is disabled for the destination last used: it is on another file system now.
    CStringEntry{IDS_SYNC_VOLUME_CHANGED,
                 QT_TRANSLATE_NOOP("Corvalen", "This folder is no longer on the device it was on "
                                               "at the last sync; the device may have been "
                                               "unplugged. Connect it, or choose this folder "
                                               "again with Browse... to sync to it as it is.")},
    // %1: the name as it would be written; %2: its length in bytes; %3: the most the
    // destination takes.
    CStringEntry{IDS_SYNC_NAME_TOO_LONG,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The name '%1' is too long for the "
                                               "destination: it takes %2 bytes, and the "
                                               "destination takes at most %3. Nothing was "
                                               "copied.")},
    CStringEntry{IDS_SYNC_LINE_BREAK_IN_NAME,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The name of the item holds a line "
                                               "break, which would split its line in the "
                                               "playlists. Rename the item, or sync with portable "
                                               "names. Nothing was copied.")},
    // %1: the path in the destination.
    CStringEntry{IDS_SYNC_NOT_A_FOLDER,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Something that is not a folder "
                                               "stands at '%1', where the sync puts a folder. "
                                               "Nothing was copied.")},
    // %1: the path in the destination.
    CStringEntry{IDS_SYNC_NOT_A_FILE,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. A folder stands at '%1', where the "
                                               "sync puts a file. Nothing was copied.")},
    // %1: the destination; %2: the files and folders the sync makes; %3: how many more the
    // destination takes.
    CStringEntry{IDS_SYNC_TOO_MANY_ENTRIES,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. '%1' cannot take as many files and "
                                               "folders as the sync makes: it needs room for %2, "
                                               "and there is room for %3. Nothing was copied.")},
    CStringEntry{IDS_SYNC_PLAN_ENTRIES_UNKNOWN,
                 QT_TRANSLATE_NOOP("Corvalen", "How many files and folders the destination can "
                                               "take is not known.")},
    // %1: the playlist's path in the destination; %2: the other list's file.
    CStringEntry{IDS_SYNC_PLAYLIST_TAKEN,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The playlist '%1' was written by the "
                                               "sync of another list, '%2', and would be "
                                               "overwritten. Give this list's file another name, "
                                               "or sync it to another folder. Nothing was "
                                               "copied.")},
    // %1: the name as it would be written.
    CStringEntry{IDS_SYNC_NAME_OF_THE_SYNC,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The item would be written as '%1', a "
                                               "name the sync keeps for its own files. Rename the "
                                               "item. Nothing was copied.")},
    CStringEntry{ID_REMOVE_KEEP_CONTENTS,
                 QT_TRANSLATE_NOOP("Corvalen", "Remove the selected folders and keep the files "
                                               "and folders in them\nRemove Folder, Keep "
                                               "Contents")},
    // %1: how many rows share their name in the destination with another row of their folder.
    CStringEntry{IDS_SYNC_DUPLICATES,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. %1 item(s) would be written under "
                                               "the same name as another item of their folder. "
                                               "They are selected: rename, move or remove them. "
                                               "Nothing was copied.")},
    // %1: the source file's path.
    CStringEntry{IDS_SYNC_SOURCE_GONE,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The source file '%1' does not exist. "
                                               "Choose \"Skip missing files\" to sync the other "
                                               "files.")},
    // %1: the first missing source file's path; %2: how many are missing in all.
    CStringEntry{IDS_SYNC_SOURCES_GONE,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The source files of %2 items do not "
                                               "exist, the first '%1'. They are selected. Choose "
                                               "\"Skip missing files\" to sync the other "
                                               "files.")},
    // Part of what a sync did; %1: how many files it left out because their source is missing.
    CStringEntry{IDS_SYNC_MISSING_SKIPPED,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 missing file(s) skipped.")},
    CStringEntry{IDS_SYNC_MISSING_SELECTED,
                 QT_TRANSLATE_NOOP("Corvalen", "The skipped files are selected; Select Missing "
                                               "Files finds them again.")},
    // A line of the plan's figures; %1: how many files it leaves out.
    CStringEntry{IDS_SYNC_PLAN_MISSING, QT_TRANSLATE_NOOP("Corvalen", "Missing files to skip: %1")},
    // %1 of %2: the files copied of those to copy; %3 of %4: the bytes written of those to
    // write.
    CStringEntry{IDS_SYNC_CANCELLED_COUNTS,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync cancelled. %1 of %2 file(s) copied, %3 of %4 "
                                               "written. The files copied so far stay on the "
                                               "destination.")},
    // %1: why the sync stopped; %2 of %3: the files copied of those to copy.
    CStringEntry{IDS_SYNC_STOPPED_COUNTS,
                 QT_TRANSLATE_NOOP("Corvalen", "%1\n\n%2 of %3 file(s) were copied before the "
                                               "sync stopped.")},
    // %1: the destination; %2: the system's text for the error.
    CStringEntry{IDS_SYNC_DISCONNECTED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. The device of '%1' was disconnected "
                                               "while the sync wrote to it. Connect it again and "
                                               "sync once more.\n\nSystem error:\n%2")},
    // The progress pane while a file is copied: IDS_SYNC_FILE_PROGRESS with %6, the time left.
    CStringEntry{IDS_SYNC_PROGRESS_TIME_LEFT,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 (file %2 of %3, %4 of %5 written, about %6 "
                                               "left)")},
    // Create Playlist with the legacy type chosen. %1: how many files; %2: the encoding's
    // name; %3: the first of them; %4: the playlist's name in UTF-8.
    CStringEntry{IDS_PLAYLIST_LEGACY_UNFIT,
                 QT_TRANSLATE_NOOP("Corvalen", "The legacy encoding (%2) cannot hold the names of "
                                               "%1 file(s) of the playlist, such as '%3'. They "
                                               "would be written with \"?\", and no player "
                                               "would find them.\n\nDo you want to write the "
                                               "playlist in UTF-8 instead, as '%4'?")},
    // corvalen-cli export to a .m3u name. %1: how many files; %2: the encoding's name; %3: their
    // paths, one per line.
    CStringEntry{IDS_PLAYLIST_LEGACY_UNFIT_CLI,
                 QT_TRANSLATE_NOOP("Corvalen", "The legacy encoding (%2) cannot hold the names of "
                                               "%1 file(s), which the playlist would name with "
                                               "\"?\":\n%3\nNothing was written. Name the "
                                               "playlist .m3u8 or add --utf8 to write UTF-8, or "
                                               "add --legacy-encoding to write the legacy "
                                               "encoding anyway.")},
    // The status bar while a filter is set. %1: the files shown; %2: the files of the list.
    CStringEntry{IDS_FILES_SHOWN, QT_TRANSLATE_NOOP("Corvalen", "%1 of %2 files shown")},
    // The same with the shown files' size (%3) and playing time (%4).
    CStringEntry{IDS_FILES_SHOWN_FIGURES,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 of %2 files shown, %3, %4")},
    // The empty view. %1 and %2: the shortcuts of Add Folder and Add File(s).
    CStringEntry{IDS_EMPTY_LIST_HINT,
                 QT_TRANSLATE_NOOP("Corvalen", "The list is empty.\n\nAdd Folder (%1) adds a "
                                               "folder of music with everything in it.\nAdd "
                                               "File(s) (%2) adds single files or playlists.\n"
                                               "Or drop files and folders here from the file "
                                               "manager.")},
    CStringEntry{IDS_ADD_PROGRESS, QT_TRANSLATE_NOOP("Corvalen", "Files found: %1, added: %2")},
    CStringEntry{IDS_SYNC_WRITTEN_WITHOUT_RENAME,
                 QT_TRANSLATE_NOOP("Corvalen", "The destination cannot rename a file over another, "
                                               "so each file was written under its own name. If a "
                                               "sync there is interrupted, a file can be left "
                                               "incomplete; the next sync writes it again.")},
    CStringEntry{IDS_SYNC_MODES_NOT_KEPT,
                 QT_TRANSLATE_NOOP("Corvalen", "The destination does not keep the files' "
                                               "permissions.")},
    CStringEntry{IDS_SYNC_LOCKS_NOT_KEPT,
                 QT_TRANSLATE_NOOP("Corvalen", "The destination does not keep locks, so temporary "
                                               "files that an interrupted sync left there are not "
                                               "removed.")},
    CStringEntry{IDS_SYNC_FLUSH_NOT_KEPT,
                 QT_TRANSLATE_NOOP("Corvalen", "The destination cannot be told to write everything "
                                               "out: let the device finish before you unplug "
                                               "it.")},
    // The plan's line of the files to convert: how many, and their estimated size.
    CStringEntry{IDS_SYNC_PLAN_CONVERT,
                 QT_TRANSLATE_NOOP("Corvalen", "Files to convert: %1 (estimated %2)")},
    // The dry run's line of a file to convert: its path below the destination, its estimate.
    CStringEntry{IDS_SYNC_PLAN_CONVERT_LINE,
                 QT_TRANSLATE_NOOP("Corvalen", "convert     %1 (about %2)")},
    // %1: the source; %2: why the library could not decode or encode it.
    CStringEntry{IDS_SYNC_CONVERT_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not convert file '%1'.\n\n%2")},
    // %1: the destination; %2: the file; %3: its size once converted; %4: the free space.
    CStringEntry{IDS_SYNC_NO_LONGER_FITS,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync stopped. There is no longer enough free space "
                                               "in '%1' for '%2'.\n\nThe converted file needs "
                                               "%3, and %4 is free. It was not written.")},
    // The progress pane while a file waits for its conversion: %1 the file; %2 of %3 converted.
    CStringEntry{IDS_SYNC_CONVERTING,
                 QT_TRANSLATE_NOOP("Corvalen", "Converting %1 (%2 of %3 files converted)")},
    CStringEntry{IDS_SYNC_CONVERT_FOLDER_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "Sync failed. Could not make the folder for the "
                                               "converted files.\n\n%1")},
    // The progress pane while files are converted: %1 the copy's progress; %2 of %3 converted.
    CStringEntry{IDS_SYNC_CONVERTED_PROGRESS,
                 QT_TRANSLATE_NOOP("Corvalen", "%1, %2 of %3 converted")},
    CStringEntry{ID_NEW_FOLDER,
                 QT_TRANSLATE_NOOP("Corvalen", "Create new folder in the selected location\nNew "
                                               "Folder (Ctrl+Shift+N)")},
    CStringEntry{ID_ADD_FILES,
                 QT_TRANSLATE_NOOP("Corvalen",
                                   "Add file(s) to the selected location\nAdd File(s) (Insert)")},
    CStringEntry{ID_REMOVE,
                 QT_TRANSLATE_NOOP("Corvalen", "Remove the selected items\nRemove (Delete)")},
    CStringEntry{ID_CUT, QT_TRANSLATE_NOOP("Corvalen", "Cut the selection and keep it for "
                                                       "Paste\nCut (Ctrl+X)")},
    CStringEntry{ID_COPY, QT_TRANSLATE_NOOP("Corvalen", "Copy the selection and keep it for "
                                                        "Paste\nCopy (Ctrl+C)")},
    CStringEntry{ID_PASTE,
                 QT_TRANSLATE_NOOP("Corvalen", "Insert the cut or copied items\nPaste (Ctrl+V)")},
    CStringEntry{ID_MOVE_UP, QT_TRANSLATE_NOOP("Corvalen", "Move the selected items up among "
                                                           "their siblings\nMove Up (Alt+Up)")},
    CStringEntry{ID_MOVE_DOWN, QT_TRANSLATE_NOOP("Corvalen", "Move the selected items down "
                                                             "among their siblings\nMove Down "
                                                             "(Alt+Down)")},
    CStringEntry{ID_PROPERTIES, QT_TRANSLATE_NOOP("Corvalen", "Show the properties of the selected "
                                                              "file\nProperties (Alt+Enter)")},
    CStringEntry{ID_PLAY, QT_TRANSLATE_NOOP("Corvalen", "Play the selected file\nPlay")},
    CStringEntry{ID_SYNC,
                 QT_TRANSLATE_NOOP("Corvalen", "Start the sync operation\nSync (Ctrl+Shift+Y)")},
    CStringEntry{ID_RENAME,
                 QT_TRANSLATE_NOOP("Corvalen", "Rename the selected folder\nRename (F2)")},
    CStringEntry{
        ID_OPEN_FILE_LOCATION,
        QT_TRANSLATE_NOOP("Corvalen", "Open the folder that holds this file\nOpen File Location")},
    CStringEntry{IDS_SYNC_PLAN_FOLDER_IMAGES,
                 QT_TRANSLATE_NOOP("Corvalen", "Folder images to write: %1")},
    CStringEntry{IDS_SYNC_FOLDER_IMAGES_WRITTEN,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 folder image(s) written.")},
    CStringEntry{IDS_SYNC_ORDER_FAILED,
                 QT_TRANSLATE_NOOP("Corvalen", "The files in %1 could not be put in the "
                                               "list's order:\n%2")},
    CStringEntry{IDS_SYNC_FOLDERS_ORDERED,
                 QT_TRANSLATE_NOOP("Corvalen", "%1 folder(s) put in the list's order.")},
    CStringEntry{IDS_SYNC_ORDER_NOT_KEPT,
                 QT_TRANSLATE_NOOP("Corvalen", "The destination does not keep the list's order "
                                               "in %1 folder(s): a player may play their files "
                                               "in another order.")},
    CStringEntry{ID_CHOOSE_COLUMNS,
                 QT_TRANSLATE_NOOP("Corvalen", "Choose the columns that the file view "
                                               "shows\nChoose Columns")},
    CStringEntry{
        ID_CREATE_ARTIST_FOLDER,
        QT_TRANSLATE_NOOP("Corvalen", "Create a folder for each artist\nCreate Artist Folder")},
    CStringEntry{
        ID_CREATE_ALBUM_FOLDER,
        QT_TRANSLATE_NOOP("Corvalen", "Create a folder for each album\nCreate Album Folder")},
    CStringEntry{ID_KEEP_FOLDER_STRUCTURE,
                 QT_TRANSLATE_NOOP("Corvalen", "Add a folder with its subfolders as folders of "
                                               "the list\nKeep Folder Structure")},
    CStringEntry{
        ID_CREATE_PLAYLIST,
        QT_TRANSLATE_NOOP("Corvalen", "Write the list's files into a playlist\nCreate Playlist")},
    CStringEntry{
        ID_VERSION_HISTORY,
        QT_TRANSLATE_NOOP("Corvalen", "Show the program's version history\nVersion History")},
    CStringEntry{ID_TERM_OF_USE,
                 QT_TRANSLATE_NOOP("Corvalen", "Show the program's terms of use\nTerms of Use")},
    CStringEntry{ID_SELECT_MISSING_FILES,
                 QT_TRANSLATE_NOOP("Corvalen", "Select the files of the list that are missing\n"
                                               "Select Missing Files")},
    CStringEntry{ID_ADD_FOLDER,
                 QT_TRANSLATE_NOOP("Corvalen", "Add the audio files of a folder and "
                                               "its subfolders to the selected "
                                               "location\nAdd Folder (Ctrl+Shift+O)")},
    CStringEntry{ID_FILE_SAVE,
                 QT_TRANSLATE_NOOP("Corvalen", "Save the current sync list to its file\nSave "
                                               "(Ctrl+S)")},
    CStringEntry{ID_FILE_CLEAR_RECENT,
                 QT_TRANSLATE_NOOP("Corvalen", "Empty the list of recently opened sync "
                                               "lists\nClear Recent")},
    CStringEntry{IDS_READY, QT_TRANSLATE_NOOP("Corvalen", "Ready")},
    CStringEntry{ID_FILE_NEW, QT_TRANSLATE_NOOP("Corvalen", "Create a new sync list\nNew")},
    CStringEntry{ID_FILE_OPEN, QT_TRANSLATE_NOOP("Corvalen", "Open an existing sync list\nOpen")},
    CStringEntry{
        ID_FILE_SAVE_AS,
        QT_TRANSLATE_NOOP("Corvalen", "Save the current sync list as a new file\nSave As")},
    CStringEntry{ID_APP_ABOUT,
                 QT_TRANSLATE_NOOP("Corvalen", "Show the program's information, version number and "
                                               "copyright\nAbout")},
    CStringEntry{
        ID_APP_EXIT,
        QT_TRANSLATE_NOOP("Corvalen", "Quit Corvalen; asks first to save unsaved changes\nExit")},
    CStringEntry{ID_VIEW_STATUS_BAR,
                 QT_TRANSLATE_NOOP("Corvalen", "Show or hide the status bar\nToggle Status Bar")},
    CStringEntry{ID_INDICATOR_CANCEL, QT_TRANSLATE_NOOP("Corvalen", "Press Esc to cancel")},
    CStringEntry{ID_INDICATOR_PROGRESS, QT_TRANSLATE_NOOP("Corvalen", " ")},
};

// Checked while compiling. Being sorted and having no two equal neighbours together mean strictly
// ascending order, which the binary search in LoadString depends on. A row added in the wrong
// place, or a number given twice, stops the build instead of making lookups return the wrong text
// or nothing. The rows have to follow the numeric values of the constants, whatever order their
// names suggest. This only works because std::is_sorted and std::adjacent_find may run in a
// constant expression, as they can since C++20.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const CStringEntry& a, const CStringEntry& b) {
                                 // Less-than on the number alone; the text plays no part in the
                                 // order.
                                 return a.nId < b.nId;
                             }) &&
                  std::adjacent_find(kStrings.begin(), kStrings.end(),
                                     [](const CStringEntry& a, const CStringEntry& b) {
                                         // Looks for two neighbours with the same number. In a
                                         // sorted table equal numbers would stand next to each
                                         // other, so finding none here rules out duplicates
                                         // anywhere in the table.
                                         return a.nId == b.nId;
                                     }) == kStrings.end(),
              "string table must be in strictly ascending order of number");

} // namespace

// Translates a source text under the program's context. When no translator is installed, or none
// holds this text, QCoreApplication::translate returns the text as given, so the English string is
// shown.
QString Translate(const char* pszText) {
    // The text must be exactly the source text the translation was made from. A text built at run
    // time, or changed by even one character, has no entry and comes back unchanged.
    return QCoreApplication::translate(kContext, pszText);
}

// Returns the translated text for a number, or an empty string when the table has no such number.
// ShowMessage passes the result straight to FillArguments, so an unknown number reaches the host
// as an empty message instead of failing. CommandPrompt and CommandTooltip build on this function
// and return empty strings in the same case.
QString LoadString(unsigned nId) {
    // Binary search over the sorted table: lower_bound gives the first entry whose number is not
    // less than nId. The comparator takes the entry first and the bare number second, the order in
    // which lower_bound calls it, so the search can compare against a plain unsigned without
    // building a CStringEntry.
    const auto it =
        std::lower_bound(kStrings.begin(), kStrings.end(), nId,
                         [](const CStringEntry& entry, unsigned nKey) { return entry.nId < nKey; });
    // When nId is absent, lower_bound still returns a position: the next larger number, or end
    // when nId is above every number. With entries 10 and 12 and nId 11, it stops at 12, and the
    // second test rejects it. The end test has to come first so that it is never dereferenced.
    if (it == kStrings.end() || it->nId != nId) {
        return {};
    }
    // Translated on every call, not cached, so the result follows whichever translators the
    // application holds at the moment of the lookup.
    return Translate(it->pszText);
}

// Returns the part of a command entry before its first line break, or the whole entry when there
// is no break. For the Remove command, "Remove the selected items", a line break, then "Remove
// (Delete)" gives "Remove the selected items". An unknown number gives an empty string, because
// LoadString does.
QString CommandPrompt(unsigned nCommandId) {
    // The split works on the translated text. A translation therefore has to keep the line break,
    // or its whole text becomes the prompt and the tooltip comes out empty.
    const QString strEntry = LoadString(nCommandId);
    // Only the first break counts; any later break stays inside the second part.
    const qsizetype nBreak = strEntry.indexOf(u'\n');
    // indexOf returns -1 when there is no break, and the whole text is then returned, as for
    // IDS_READY, which gives "Ready". left(nBreak) takes the nBreak characters before the break
    // and leaves the break itself out.
    return nBreak < 0 ? strEntry : strEntry.left(nBreak);
}

// Returns the part of a command entry after its first line break: the short name with its
// shortcut. For the Remove command that is "Remove (Delete)".
QString CommandTooltip(unsigned nCommandId) {
    // Loads and translates the entry again instead of sharing work with CommandPrompt. The two
    // functions are independent, and either may be called alone.
    const QString strEntry = LoadString(nCommandId);
    // The same first-break rule as CommandPrompt, so the two parts always meet at the same
    // position and together cover the whole entry apart from the break.
    const qsizetype nBreak = strEntry.indexOf(u'\n');
    // An entry without a break, such as IDS_READY, gives an empty tooltip, and so does an unknown
    // number. mid(nBreak + 1) starts just past the break. A break that is the last character also
    // gives an empty string, the same as no break.
    return nBreak < 0 ? QString() : strEntry.mid(nBreak + 1);
}

} // namespace App
