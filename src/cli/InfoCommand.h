#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace Cli {

// One line of JSON with every fact the program reads from the file at `path`; false with
// `error` set when the file cannot be opened.
bool DescribeFile(const QString& path, QByteArray& line, QString& error);

// `corvalen-cli info FILE...`: a line per file on `out`, a line per unreadable file on `err`.
// Returns the exit status: 0, or 1 when any file could not be read.
int RunInfo(const QStringList& paths, std::FILE* out, std::FILE* err);

} // namespace Cli
