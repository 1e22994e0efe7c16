#pragma once

#include <QDateTime>
#include <QtGlobal>

// File times are kept as the Windows count of 100-nanosecond intervals since 1601-01-01 UTC,
// the unit that sync lists and the columns work in.
namespace Platform {

using FileTime = quint64;

inline constexpr qint64 kSecondsFrom1601To1970 = 11644473600LL;

FileTime FileTimeFromUnix(qint64 seconds, quint32 nanoseconds);
QDateTime FileTimeToDateTime(FileTime time); // UTC

struct FileTimes {
    FileTime created = 0;
    FileTime accessed = 0;
    FileTime modified = 0;
};

} // namespace Platform
