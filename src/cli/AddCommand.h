#pragma once

#include "synclist/AddFiles.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace Cli {

// `corvalen-cli add LIST.xml [--artist-folders] [--album-folders] [--flat] PATH...`: reads the
// list when the file exists (else starts with an empty one), adds `paths` (files, M3U/M3U8
// playlists and folders, whose audio files are added in path order) at the end as Add File(s)
// and Add Folder do with no row focused, in list folders that repeat the added folders or filed
// into artist and album folders as `options` say, and writes the list back (atomically). Ctrl-C
// stops the adding and leaves the file as it was.
//
// Prints the number of files added on `out`; on `err` every path that could not be added (a
// folder that could not be read among them) and every row of the old list whose file cannot be
// opened (such a row is kept and written back as it was). Returns 0 when every path was added, 1
// when some could not be or the list cannot be read or written, 130 after Ctrl-C.
int RunAdd(const QString& listPath, const QStringList& paths, const tagADD_OPTIONS& options,
           std::FILE* out, std::FILE* err);

} // namespace Cli
