#pragma once

#include <QString>

#include <cstdio>

class CRowStore;

namespace Cli {

// One line of the printed tree for `row`: two blanks per level, then a folder's name followed
// by "/", or a file's name (its full path when `bPaths`). Control characters are escaped
// (PrintableText). Levels beyond kMaxShownLevel, which only a hand-made file can hold, are
// drawn at that depth with "(level N) " in front, so a huge level cannot make a huge line.
QString FormatListRow(const CRowStore& store, int row, bool bPaths);
inline constexpr int kMaxShownLevel = 64;

// `corvalen-cli list LIST.xml [--paths]`: prints the list's rows on `out`, one a line
// (FormatListRow). Rows left out because their file cannot be read are named on `err`. Returns
// 0, or 1 when the list cannot be read.
int RunList(const QString& listPath, bool bPaths, std::FILE* out, std::FILE* err);

} // namespace Cli
