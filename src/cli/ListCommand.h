#pragma once

#include <QString>

#include <cstdio>

class CRowStore;

namespace Cli {

// One line of the printed tree for `row`: two blanks per level, then a folder's name followed
// by "/", or a file's name (its full path when `bPaths`), followed by kMissingMark when the
// file could not be opened as the list was read. Control characters are escaped
// (PrintableText). Levels beyond kMaxShownLevel, which only a hand-made file can hold, are
// drawn at that depth with "(level N) " in front, so a huge level cannot make a huge line.
QString FormatListRow(const CRowStore& store, int row, bool bPaths);
inline constexpr int kMaxShownLevel = 64;
inline constexpr char16_t kMissingMark[] = u"  (missing)";

// `corvalen-cli list LIST.xml [--paths]`: prints the list's rows on `out`, one a line
// (FormatListRow). Returns 0, or 1 when the list cannot be read.
int RunList(const QString& listPath, bool bPaths, std::FILE* out, std::FILE* err);

} // namespace Cli
