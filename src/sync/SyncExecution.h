#pragma once

#include "app/SyncOptions.h"
#include "platform/FolderHandle.h"
#include "sync/DestinationPlaylists.h"
#include "sync/SourceFacts.h"
#include "sync/StaleFiles.h"
#include "sync/SyncPlan.h"
#include "sync/SyncView.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CRowStore;

// Copying the sync list to a destination folder: every folder row becomes a directory, every
// file row a copy of its source under the directories of its ancestor folders. Files of the
// same name are replaced unless they are unchanged, nothing in the destination is deleted (apart
// from the sync's own leftover temporary files and, when asked, the files an earlier sync of the
// list wrote that the list no longer holds). Every name becomes exactly one path component
// (DestinationComponent).

// The path of `row` below the destination under `options`: the names of its ancestor folders,
// outermost first, each followed by "/", then, when `includeSelf`, the row's own name (for
// folder rows). Empty for a top-level file.
QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf,
                              const tagSYNC_OPTIONS& options = {});

// Whether error `nError` of a call on the destination says that its device went away: the
// connection to its file system ended (ENOTCONN, ECONNABORTED: a FUSE file system whose
// program ended, an unplugged phone), the device is gone (ENODEV), or an I/O error (EIO) where
// the destination is on removable media (`bRemovable`).
bool IsDeviceGone(int nError, bool bRemovable);

// What a sync did, also when it failed or was cancelled part way.
struct tagSYNC_RESULT {
    // Whether every copied file kept its source's modification time (within FAT's two
    // seconds). False where the destination's file system does not keep such times: a file's
    // time there says when it was copied, and the next sync copies it again.
    bool bTimesKept = true;
    // How each file took its target's place (Platform::ProbeReplaceMode): other than RenameOver,
    // an interrupted sync can leave an incomplete file, which the next sync writes again.
    Platform::EReplaceMode eReplace = Platform::EReplaceMode::RenameOver;
    // What else the destination may not keep: the copies' permission bits, locks (then the
    // temporary files a killed sync left are not removed), and a flush (syncfs).
    bool bModesKept = true;
    bool bLocksKept = true;
    bool bFlushed = true;
    int nCopied = 0;
    int nSkipped = 0; // unchanged files left alone
    int nFailed = 0;  // the file whose copy stopped the sync (0 or 1)
    // The file rows left out because their source is missing (options.bSkipMissing), in row
    // order; after a check, those it found.
    std::vector<int> arrMissingRows;
    // Once the copying began: the files and bytes the plan copies; -1 and 0 before.
    int nFilesToCopy = -1;
    quint64 nBytesToWrite = 0;
    // The sizes of the files copied completely, and of the playlists written.
    quint64 nBytesWritten = 0;
    // With bWritePlaylists: every playlist in place after the files, written or left unchanged,
    // in the order they were written (WriteDestinationPlaylists).
    std::vector<tagWRITTEN_PLAYLIST> arrPlaylists;
    // With options.strCoverFile: the folder images written (those found unchanged not counted).
    int nFolderImages = 0;
    // With options.bKeepPlayOrder: the folders whose entries were put in the list's order, and
    // those whose file system lists them in another order all the same.
    int nFoldersOrdered = 0;
    int nOrderNotKept = 0;
    // Whether the files no longer in the list were removed, and what that did.
    bool bStaleRemoved = false;
    tagSTALE_RESULT stale;
    // The name the destination's record was kept under because it could not be read (empty:
    // it could be, or there was none).
    QString strRecordSetAside;
};

// "n file(s) copied, n skipped, n failed, X written." for `result`, followed on the next lines
// by how many missing files were left out (223), the folder images written (331), the folders
// put in the list's order (333) and those not kept in it (334), what the removal of the files no
// longer in the list did, when it ran (StaleResultText), by one line for each thing the destination
// does not keep (280 and 281 where files were copied, 282, 283), and by 172 when the record that
// could not be read was kept aside.
QString SyncCountsText(const tagSYNC_RESULT& result);

// How a sync ended and what it did. The engine shows no message: the window and the
// command-line tool tell the user (SyncOutcomeMessage).
struct tagSYNC_OUTCOME {
    ESyncStatus eStatus = ESyncStatus::Failed;
    // What to tell of a failure or a cancel; string 0 when there is nothing to tell (a cancel
    // between rows, a No to a question).
    tagSYNC_FAILURE failure;
    // Whether the list passed its check and the sync itself began: `result` says what it did.
    bool bStarted = false;
    tagSYNC_RESULT result;
};

// The message that tells the user `outcome`: for a completed sync 153 with the information icon,
// or 155 when the destination did not keep the files' modification times, both with the counts
// (SyncCountsText); for a cancel once the copying began, 226 with the files copied of those to
// copy and the bytes written (information icon); for a failure once the copying began, 227: the
// failure's text with the files copied of those to copy; else the failure. The rows stay the
// failure's.
[[nodiscard]] tagSYNC_FAILURE SyncOutcomeMessage(const tagSYNC_OUTCOME& outcome);

// Asked before files no longer in the list are removed (there are some to remove): true to go on.
using FnConfirmRemoval = std::function<bool(const tagSTALE_PLAN& stale)>;

// Where a sync goes and how.
struct tagSYNC_REQUEST {
    QString strDestination;
    tagSYNC_OPTIONS options;
    // Not a choice of the user's: whether the caller has just read the sources' facts.
    ESourceFacts eSources = ESourceFacts::Read;
    // The window asks before removing files; none: the command-line tool's flag is the user's
    // answer already.
    FnConfirmRemoval fnConfirmRemoval = {};
};

// Copies the list to `request.strDestination` under `request.options`, in the busy state
// (cancellable, "Sync in progress...", bar 0..100). Nothing is made, replaced or removed outside
// the destination: every directory and target is reached from the destination without following
// a symbolic link, and a link where a folder goes counts as a file standing there.
//
// The sync locks the destination folder while it runs; when another sync holds the lock it
// fails with 156 before anything is written. Holding the lock, it makes the plan
// (BuildSyncPlan) and fails with 164 when the files do not fit in the free space, nothing
// written. It then follows the plan row by row: each row is marked with the arrow image while it
// is done (the view scrolls to it and repaints at once); the progress pane names a folder, or a
// file with its number among the files to copy, the bytes written so far and the time left once
// it can be estimated (CSyncProgress), and the bar shows the share of the whole sync's bytes
// written. Unchanged files are passed over without being opened. It
// removes the temporary files that a killed sync left in each folder it opens; where the file
// system keeps no locks it goes on without that clean-up. With options.bWritePlaylists it then
// writes the playlists (WriteDestinationPlaylists; one that cannot be written fails with 151),
// then with options.strCoverFile the folder images (WriteFolderImages), and with
// options.bKeepPlayOrder puts every folder's entries in the list's order (KeepPlayOrder; 332
// when an entry cannot be moved).
// Every flush of the destination's file system shows "Writing to the device..." with the bar at
// its end; the device can be unplugged once the sync reports success.
//
// When the options ask for it, the files that an earlier sync of the list wrote and that the list
// no longer holds (the plan's stale files) are removed last. When there are such files to remove
// and `request.fnConfirmRemoval` is set, it is asked first; No ends the sync (Declined) before
// anything is written. After the last row and playlist the sync flushes the destination, then
// records at the destination's root what it wrote, and what earlier syncs of the list wrote that
// it found unchanged, in the list's section (SyncManifestListPath, WriteSyncManifest); only then
// does it remove the stale files, pumping between two removals (a cancel stops there), record
// again what is left, and flush again. So a failure or cancel before the removals removes
// nothing and keeps the old record as it was, a sync killed while removing leaves a record that
// still names every file not yet removed, and a failure or cancel after removals says which files
// went (171). A record that cannot be read whole is kept aside under a name of its own
// (SetManifestAside) before the next is written, its readable sections carried over, and nothing
// is removed. A record that cannot be written fails the sync (170).
//
// A source that vanished since the list was checked stops the sync before anything is written
// (221 with its path, its row selected and focused, as validation does), and one that vanishes
// while the sync runs stops it there (221); with options.bSkipMissing both are left out instead,
// counted in result.arrMissingRows, and once the sync completed those rows are selected, the
// first focused and shown. Either way their files are marked missing; what an earlier sync of
// the list wrote for them stays recorded as the list's. A directory that cannot be created
// (149), a source that cannot be read (157) or changed while it was copied (158), a target that
// cannot be written (151) or a flush that failed (166) fails the sync, all with the error icon;
// where the error says the destination's device went away (IsDeviceGone, EIO counting where
// the destination is on removable media) the failure is 228 instead, naming the destination.
// The row the sync stopped at is selected, focused and shown. A cancel during a copy ends it
// with 152 (information icon), a cancel between rows with no message; SyncOutcomeMessage adds
// the counts. An empty destination fails at once with no message. Rows are not changed apart
// from the marker, the selection and the missing marks.
[[nodiscard]] tagSYNC_OUTCOME SyncToFolder(CRowStore& store, const tagSYNC_REQUEST& request,
                                           const tagSYNC_VIEW& view = {});

// The same for a sync to `strDestination` under `options`, asking nothing.
[[nodiscard]] tagSYNC_OUTCOME SyncToFolder(CRowStore& store, const QString& strDestination,
                                           const tagSYNC_VIEW& view = {},
                                           const tagSYNC_OPTIONS& options = {});

// The text above the folder choice of the Sync command.
QString SyncDestinationPrompt();

// Asked once the list has passed its check: may change the destination and the options (the
// window's Sync dialog). False, or an empty destination, stops the command without a message.
using FnChooseSync = std::function<bool(tagSYNC_REQUEST& request)>;

// The Sync command: empties the move buffer and clears the cut marks, validates the list under
// `request`'s options and source facts (ValidateSyncList; with `fnChoose` missing files pass,
// since the choice may be to skip them), lets `fnChoose` change the request (none: the request
// stands as given; false or an empty destination: Declined), validates again when the choice
// changed how names are written, or leaves missing files to stop the sync, and syncs
// (SyncToFolder). The caller shows the
// outcome (SyncOutcomeMessage).
[[nodiscard]] tagSYNC_OUTCOME RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                                             const tagSYNC_REQUEST& request,
                                             const FnChooseSync& fnChoose);
