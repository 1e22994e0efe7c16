#pragma once

#include "sync/SyncView.h"

#include <QString>

#include <cstdio>

namespace Cli {

// `corvalen-cli sync LIST.xml DEST`: the Sync command on the list with DEST as the chosen
// folder. DEST must be an existing directory (it is not made). A file row whose file cannot be
// read is reported as a missing source (string 148 with its path) and nothing is copied: the
// reader would drop the row silently and the sync would report success without that file.
//
// Progress goes to `err` (a bar on a terminal, else one line per folder and file) and so do the
// messages (146 to 153). Ctrl-C cancels as Escape does. After a failed check the rows that
// caused it are named. `view` lets a test act while a row is being synced.
//
// Returns 0 when the sync completed, 1 when it failed or could not start, 130 after Ctrl-C.
int RunSync(const QString& listPath, const QString& destination, std::FILE* err,
            const tagSYNC_VIEW& view = {});

} // namespace Cli
