/*
 * Reads a file's kind, size and modification time with one stat, either by path following links or
 * by name in an open folder without following one; both feed FactsFromStat. IsSameModificationTime
 * compares two such times within FAT's two-second step.
 */
#include "platform/FileFacts.h"

#include "platform/FolderHandle.h"

#include <QFile>
#include <QtNumeric>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {

constexpr qint64 kTimeToleranceSeconds = 2;
constexpr qint64 kNanosecondsPerSecond = 1000000000;

// On failure errno still holds the stat call's error, since nothing runs in between; pFacts is
// then left untouched.
bool FactsFromStat(int nResult, const struct stat& st, tagFILE_FACTS* pFacts, int* pnError) {
    if (nResult != 0) {
        if (pnError) {
            *pnError = errno;
        }
        return false;
    }
    pFacts->eKind = S_ISREG(st.st_mode)   ? EFileKind::Regular
                    : S_ISDIR(st.st_mode) ? EFileKind::Directory
                                          : EFileKind::Other;
    pFacts->nSize = static_cast<quint64>(st.st_size);
    pFacts->modified = {qint64{st.st_mtim.tv_sec}, qint64{st.st_mtim.tv_nsec}};
    return true;
}

} // namespace

bool ReadFileFacts(const QString& strPath, tagFILE_FACTS* pFacts, int* pnError) {
    struct stat st {};
    const int nResult = ::stat(QFile::encodeName(strPath).constData(), &st);
    return FactsFromStat(nResult, st, pFacts, pnError);
}

bool ReadEntryFacts(const CFolderHandle& folder, const QString& strName, tagFILE_FACTS* pFacts,
                    int* pnError) {
    struct stat st {};
    const int nResult =
        ::fstatat(folder.Get(), QFile::encodeName(strName).constData(), &st, AT_SYMLINK_NOFOLLOW);
    return FactsFromStat(nResult, st, pFacts, pnError);
}

bool IsSameModificationTime(const tagFILE_TIME& time, const tagFILE_TIME& other) {
    // Whole seconds first, so that times far apart cannot overflow the nanoseconds.
    qint64 nSeconds = 0;
    // Allows a three-second gap here because the nanoseconds may pull it back: 10 s 0 ns against 7
    // s 500000000 ns gives 2500000000 ns, not the same; against 8 s 0 ns, exactly two seconds, the
    // same.
    if (qSubOverflow(time.nSeconds, other.nSeconds, &nSeconds) ||
        nSeconds < -kTimeToleranceSeconds - 1 || nSeconds > kTimeToleranceSeconds + 1) {
        return false;
    }
    const qint64 nNanoseconds =
        nSeconds * kNanosecondsPerSecond + (time.nNanoseconds - other.nNanoseconds);
    return std::abs(nNanoseconds) <= kTimeToleranceSeconds * kNanosecondsPerSecond;
}

} // namespace Platform
