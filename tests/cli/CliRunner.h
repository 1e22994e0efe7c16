#pragma once

#include "cli/CliMain.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>

// Runs corvalen-cli in the test's own process and catches what it writes.
struct CliResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline QByteArray ReadAndCloseStream(std::FILE* file) {
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(got));
    std::fclose(file);
    return bytes;
}

// `args` without the program name.
inline CliResult RunCli(const QStringList& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliResult result;
    result.status = Cli::Run(QStringList{QStringLiteral("corvalen-cli")} + args, out, err);
    result.out = ReadAndCloseStream(out);
    result.err = ReadAndCloseStream(err);
    return result;
}
