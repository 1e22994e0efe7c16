#include "platform/FolderEntries.h"

#include "platform/CopyTemporary.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"
#include "platform/WriteAll.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool EntryError(int* pnError, int nError) {
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

// Reads until the end of the file or `nLimit` bytes; false with errno on a read error.
bool ReadUpTo(int nFd, qint64 nLimit, QByteArray* pBytes) {
    pBytes->clear();
    char buffer[65536];
    while (pBytes->size() < nLimit) {
        const qint64 nWanted = std::min<qint64>(sizeof buffer, nLimit - pBytes->size());
        const ssize_t nRead = ::read(nFd, buffer, static_cast<size_t>(nWanted));
        if (nRead < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (nRead == 0) {
            break;
        }
        pBytes->append(buffer, nRead);
    }
    return true;
}

} // namespace

bool ReadEntryBytes(const CFolderHandle& folder, const QString& strName, qint64 nMaxBytes,
                    QByteArray* pBytes, int* pnError) {
    pBytes->clear();
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return EntryError(pnError, EINVAL);
    }
    // Non-blocking, so that a FIFO at the name is not waited on before it is refused.
    CFileDescriptor fd(::openat(folder.Get(), baName.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen()) {
        return EntryError(pnError, errno);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        return EntryError(pnError, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return EntryError(pnError, EINVAL);
    }
    if (st.st_size > nMaxBytes) {
        return EntryError(pnError, EFBIG);
    }
    // One byte more than allowed tells a file that grew since the stat.
    if (!ReadUpTo(fd.Get(), nMaxBytes + 1, pBytes)) {
        return EntryError(pnError, errno);
    }
    if (pBytes->size() > nMaxBytes) {
        pBytes->clear();
        return EntryError(pnError, EFBIG);
    }
    return true;
}

bool WriteEntryAtomically(const CFolderHandle& folder, const QString& strName,
                          const QByteArray& baContents, int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return EntryError(pnError, EINVAL);
    }
    CCopyTemporary temp(folder);
    CFileDescriptor out(temp.Create(baName));
    if (!out.IsOpen() ||
        !WriteAll(out.Get(), baContents.constData(), static_cast<size_t>(baContents.size()))) {
        return EntryError(pnError, errno);
    }
    // The temporary file is its owner's alone; the entry is readable like any copied file. A
    // file system without permission bits (FAT on a player) refuses this, and needs none.
    ::fchmod(out.Get(), 0644);
    // A new entry reaches the device with the sync's final flush; one that replaces another
    // must be there before the rename, so that a power loss leaves the old one or the new one.
    struct stat st {};
    const bool bReplaces =
        ::fstatat(folder.Get(), baName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if ((bReplaces && ::fdatasync(out.Get()) != 0) || !out.Close() || !temp.Replace(baName)) {
        return EntryError(pnError, errno);
    }
    return true;
}

bool EntryHolds(const CFolderHandle& folder, const QString& strName, const QByteArray& baContents) {
    QByteArray baThere;
    return ReadEntryBytes(folder, strName, baContents.size(), &baThere) && baThere == baContents;
}

bool RemoveEntry(const CFolderHandle& folder, const QString& strName, bool bFolder, int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return EntryError(pnError, EINVAL);
    }
    if (::unlinkat(folder.Get(), baName.constData(), bFolder ? AT_REMOVEDIR : 0) != 0) {
        return EntryError(pnError, errno);
    }
    return true;
}

} // namespace Platform
