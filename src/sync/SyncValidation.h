#pragma once

#include "app/SyncOptions.h"
#include "sync/SourceFacts.h"
#include "sync/SyncExecution.h"
#include "sync/SyncView.h"

#include <vector>

class CRowStore;

// The preparation pass of the Sync command, run before the destination is asked for and before
// anything is written: every row must hold a folder or a file, every file's source must exist,
// and no two siblings of one kind may share a name in the destination (DestinationNameKey under
// `options`). With portable names two names are the same when they are written alike ("a:b"
// and "a_b", "x." and "x") or differ only in letter case anywhere in Unicode ("Ärger" and
// "ärger"), as FAT and exFAT would put both rows into one file; with names kept as they are,
// when their components differ only in the letters A to Z.
//
// A row may not be written under a name the sync keeps for its own files: a file named as the
// temporary file a copy is written to (".<name>.corvalen-tmp-" and six letters or digits, as
// written under `options`), which a later sync would remove as a leftover, and a top-level
// folder or file named as the record of the sync (".corvalen-sync.json", compared by
// DestinationNameKey), which the record and the row would overwrite.
//
// Runs in the busy state (cancellable, "Preparing...", indeterminate bar), pumping and stepping
// once per row. The first problem in list order stops it: for one row the kind check comes
// first, then its source, then a name of the sync's own (185, naming the name as written), then
// a duplicate among its later siblings, then (with options.bWritePlaylists) a name taken by the
// playlist of its folder (FindFirstPlaylistClash), reported as a duplicate. The offending row is
// selected, focused and scrolled into view and the outcome fails with the error icon: 146 or 185
// for that row; for a duplicate 220 with how many rows share a name, every pair of them in the
// failure (arrPairs), all of them selected (the failure's other row the first row's duplicate, or
// the folder whose playlist it is).
//
// Every file whose source is missing is marked missing (CRowStore::MarkFileMissing) and is in
// the outcome's result.arrMissingRows. With options.bSkipMissing they pass; without, the first
// stops the check, the rest of the list is only looked at for more missing sources, and the
// outcome fails with 221 naming its path (222 with how many when there are more), all of them
// selected, the first focused and shown.
//
// A cancel ends it Cancelled without a message and with no row selected. Completed when the
// list may be synced; no row is then selected. A source exists when a stat finds it (a folder
// counts), or with ESourceFacts::FromItems when its item is not missing.
[[nodiscard]] tagSYNC_OUTCOME ValidateSyncList(CRowStore& store, const tagSYNC_VIEW& view = {},
                                               const tagSYNC_OPTIONS& options = {},
                                               ESourceFacts eSources = ESourceFacts::Read);

// For every row i, the first later row j that is compared with it and has the same name in the
// destination under `options`: the same level and kind, within the subtree of i's parent folder
// (to the end of the list for a row without parent). -1 when there is none. Rows that are
// neither folders nor files take part in no comparison. Linear in the rows (one name key and one
// hash lookup each).
std::vector<int> FindFirstDuplicates(const CRowStore& store, const tagSYNC_OPTIONS& options = {});
