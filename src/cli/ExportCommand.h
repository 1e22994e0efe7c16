#pragma once

#include <QString>

#include <cstdio>

namespace Cli {

enum class EPlaylistEncoding {
    ByName, // legacy 8-bit for a name ending in ".m3u", UTF-8 for any other
    Legacy, // chosen knowingly: names it cannot hold are written with "?"
    Utf8,
};

// `corvalen-cli export LIST.xml OUT [--legacy-encoding|--utf8]`: writes every file of the list
// to the playlist OUT (replacing it as a whole), in `eEncoding`. Refuses to write over the list
// file itself. Files that cannot be opened are left out of the playlist and named on `err`.
// When the name chose the legacy encoding and it cannot hold some files' paths, nothing is
// written and those paths are named on `err` (string 241). Returns 0, or 1 when the list
// cannot be read, the encoding cannot hold a path, or the playlist cannot be written (string
// 154 on `err`).
int RunExport(const QString& listPath, const QString& outPath, EPlaylistEncoding eEncoding,
              std::FILE* err);

} // namespace Cli
