#pragma once

#include "sync/SyncView.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CRowStore;

// Copying the sync list to a destination folder: every folder row becomes a directory, every
// file row a copy of its source under the directories of its ancestor folders. Files of the
// same name are replaced, nothing in the destination is deleted. Every name becomes exactly one
// path component (SafePathComponent), so nothing is written outside the destination.

// The path of `row` below the destination: the names of its ancestor folders, outermost first,
// each followed by "/", then, when `includeSelf`, the row's own name (for folder rows). Empty
// for a top-level file.
QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf);

// The bar's position for `nCopied` of `nTotal` bytes: the percentage truncated toward zero,
// 0 for an empty file, never more than 100.
int CopyProgressPercent(quint64 nCopied, quint64 nTotal);

// Copies the list to `strDestination`, in the busy state (cancellable, "Sync in progress...",
// bar 0..100). Each row is marked with the arrow image while it is done (the view scrolls to it
// and repaints at once); the progress pane names the folder or file, and the bar shows the
// percentage of the current file. A directory that cannot be created (149) or a file that
// cannot be copied (151) stops the sync with an error message, a cancel during a copy with 152
// (information icon), a cancel between rows without a message. True when every row was done;
// false after a failure or cancel, or when `strDestination` is empty (then nothing happens).
// Rows are not changed apart from the marker.
bool SyncToFolder(CRowStore& store, const QString& strDestination, const tagSYNC_VIEW& view = {});

// The text above the folder choice of the Sync command.
QString SyncDestinationPrompt();

// The Sync command: empties the move buffer and clears the cut marks, validates the list
// (ValidateSyncList), asks `fnChooseDestination` for the folder (an empty answer stops without
// a message), syncs to it, and shows 153 with the information icon when the sync completed.
// The window passes a folder dialog with SyncDestinationPrompt(); the command-line tool the
// folder it was given. True when the sync completed.
bool RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                    const std::function<QString()>& fnChooseDestination);
