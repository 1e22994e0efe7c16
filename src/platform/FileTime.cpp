/*
 * Converts Unix seconds and nanoseconds to 100-nanosecond counts since 1601, and such counts back
 * to a UTC QDateTime.
 */
#include "platform/FileTime.h"

namespace Platform {

FileTime FileTimeFromUnix(qint64 seconds, quint32 nanoseconds) {
    const qint64 since1601 = seconds + kSecondsFrom1601To1970;
    // Times before 1601 become 0 rather than wrapping the unsigned count.
    if (since1601 < 0)
        return 0;
    return static_cast<FileTime>(since1601) * 10000000ULL + nanoseconds / 100;
}

QDateTime FileTimeToDateTime(FileTime time) {
    // Dividing by 10000 drops everything below a millisecond.
    const qint64 msecsSince1601 = static_cast<qint64>(time / 10000);
    return QDateTime::fromMSecsSinceEpoch(msecsSince1601 - kSecondsFrom1601To1970 * 1000, Qt::UTC);
}

} // namespace Platform
