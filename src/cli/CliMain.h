#pragma once

#include <QStringList>

#include <cstdio>

namespace Cli {
// Runs the command line `arguments` (program name first) and returns the exit status. A write
// past the file-size limit fails from then on rather than ending the process.
int Run(const QStringList& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
} // namespace Cli
