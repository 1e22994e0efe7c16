#pragma once

#include "app/SyncOptions.h"
#include "sync/SyncView.h"

#include <QString>

#include <cstdio>

namespace Cli {

// The choices of `corvalen-cli sync`.
struct tagSYNC_COMMAND {
    // --keep-names turns portable names off, --all sets bCopyAll, --playlists bWritePlaylists,
    // --remove-stale bRemoveStale, --skip-missing bSkipMissing; --convert-to, --quality and
    // --keep-formats the conversion (options.convert).
    tagSYNC_OPTIONS options;
    bool bDryRun = false; // --dry-run
};

// `corvalen-cli sync LIST.xml DEST`: the Sync command on the list with DEST as the chosen
// folder, under `command.options`. DEST must be an existing directory (it is not made). The list
// is read without the files' tags (a sync needs only their paths, sizes and times), unless
// playlists are written (their entries hold each file's length, artist and title) or files are
// converted (which needs each file's format and length). A file row
// whose file cannot be read is reported as a missing source (string 148 with its path) and
// nothing is copied: the reader would drop the row silently and the sync would report success
// without that file. With --skip-missing such files are left out instead, and each is named
// after the message ("skipped: PATH: reason"), as is each file found missing during the sync.
//
// Progress goes to `err` (a bar on a terminal, else one line per folder and copied file) and so
// do the messages. Ctrl-C cancels as Escape does. After a failed check the rows that caused it
// are named, every pair of rows for names written twice; once the list has passed its check, a
// failed or cancelled sync ends with the counts of what it did (the success message holds them
// already).
//
// With `command.bDryRun` the list is checked and the plan printed on `out`: one line per folder
// to make and per file to copy or overwrite, with --remove-stale one per file to remove and per
// changed file kept, then the totals (PlanSummary); nothing is written.
//
// The list's file name names its section of the destination's record of synced files; with
// --remove-stale the files no longer in the list are removed without a question (the flag is
// the user's answer), and the report names the changed files that were kept.
// `view` lets a test act while a row is being synced.
//
// Returns 0 when the sync completed (or the plan was printed), 1 when it failed or could not
// start, 128 plus the signal's number after Ctrl-C (130), SIGTERM or SIGHUP.
int RunSync(const QString& listPath, const QString& destination, const tagSYNC_COMMAND& command,
            std::FILE* out, std::FILE* err, const tagSYNC_VIEW& view = {});

} // namespace Cli
