#pragma once

#include <QStringList>

#include <cstdio>

namespace Cli {
// Runs the command line `arguments` (program name first) and returns the exit status.
int Run(const QStringList& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
} // namespace Cli
