#pragma once

#include "sync/SyncView.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CRowStore;

// Copying the sync list to a destination folder: every folder row becomes a directory, every
// file row a copy of its source under the directories of its ancestor folders. Files of the
// same name are replaced, nothing in the destination is deleted (apart from the sync's own
// leftover temporary files). Every name becomes exactly one path component (SafePathComponent).

// The path of `row` below the destination: the names of its ancestor folders, outermost first,
// each followed by "/", then, when `includeSelf`, the row's own name (for folder rows). Empty
// for a top-level file.
QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf);

// The bar's position for `nCopied` of `nTotal` bytes: the percentage truncated toward zero,
// 0 for an empty file, never more than 100.
int CopyProgressPercent(quint64 nCopied, quint64 nTotal);

// What a completed sync found out about its destination.
struct tagSYNC_RESULT {
    // Whether every copied file kept its source's modification time (within FAT's two
    // seconds). False where the destination's file system does not keep such times: a file's
    // time there says when it was copied.
    bool bTimesKept = true;
};

// Copies the list to `strDestination`, in the busy state (cancellable, "Sync in progress...",
// bar 0..100). Each row is marked with the arrow image while it is done (the view scrolls to it
// and repaints at once); the progress pane names the folder or file, and the bar shows the
// percentage of the current file. Nothing is made, replaced or removed outside the destination:
// every directory and target is reached from the destination without following a symbolic
// link, and a link where a folder goes counts as a file standing there.
//
// The sync locks the destination folder while it runs; when another sync holds the lock it
// refuses with 156 (error icon) before anything is written. Holding the lock, it removes the
// temporary files that a killed sync left in each folder it opens; where the file system keeps
// no locks it goes on without that clean-up.
//
// A directory that cannot be created (149), a source that cannot be read (157) or changed while
// it was copied (158), or a target that cannot be written (151) stops the sync with an error
// message, a cancel during a copy with 152 (information icon), a cancel between rows without a
// message. True when every row was done, with `pResult` filled in; false after a failure or
// cancel, or when `strDestination` is empty (then nothing happens). Rows are not changed apart
// from the marker.
bool SyncToFolder(CRowStore& store, const QString& strDestination, const tagSYNC_VIEW& view = {},
                  tagSYNC_RESULT* pResult = nullptr);

// The text above the folder choice of the Sync command.
QString SyncDestinationPrompt();

// The Sync command: empties the move buffer and clears the cut marks, validates the list
// (ValidateSyncList), asks `fnChooseDestination` for the folder (an empty answer stops without
// a message), syncs to it, and when the sync completed shows 153 with the information icon, or
// 155 when the destination did not keep the files' modification times.
// The window passes a folder dialog with SyncDestinationPrompt(); the command-line tool the
// folder it was given. True when the sync completed.
bool RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                    const std::function<QString()>& fnChooseDestination);
