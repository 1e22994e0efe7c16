#include "platform/FolderFiles.h"

#include "platform/CopyTemporary.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool FileError(int* pnError, int nError) {
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

// Writes all of `baBytes`; false with errno on failure.
bool WriteAll(int nFd, const QByteArray& baBytes) {
    const char* pData = baBytes.constData();
    size_t nLeft = static_cast<size_t>(baBytes.size());
    while (nLeft > 0) {
        const ssize_t nWritten = ::write(nFd, pData, nLeft);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten < 0) {
            return false;
        }
        pData += nWritten;
        nLeft -= static_cast<size_t>(nWritten);
    }
    return true;
}

// Reads exactly `nSize` bytes, or fewer at the end of the file; false with errno on failure.
bool ReadUpTo(int nFd, qsizetype nSize, QByteArray& baBytes) {
    baBytes.resize(nSize);
    qsizetype nHave = 0;
    while (nHave < nSize) {
        const ssize_t nRead =
            ::read(nFd, baBytes.data() + nHave, static_cast<size_t>(nSize - nHave));
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return false;
        }
        if (nRead == 0) {
            break;
        }
        nHave += nRead;
    }
    baBytes.truncate(nHave);
    return true;
}

} // namespace

bool ReplaceFileInFolder(const CFolderHandle& folder, const QString& strName,
                         const QByteArray& baContents, int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return FileError(pnError, EINVAL);
    }
    CCopyTemporary temp(folder);
    CFileDescriptor out(temp.Create(baName));
    if (!out.IsOpen() || !WriteAll(out.Get(), baContents)) {
        return FileError(pnError, errno);
    }
    // The temporary file is its owner's alone; what the sync puts on a player is for all to read.
    ::fchmod(out.Get(), 0644);
    struct stat st {};
    const bool bReplaces =
        ::fstatat(folder.Get(), baName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (bReplaces && ::fdatasync(out.Get()) != 0) {
        return FileError(pnError, errno);
    }
    if (!out.Close() || !temp.RenameOver(baName)) {
        return FileError(pnError, errno);
    }
    return true;
}

bool FileInFolderHolds(const CFolderHandle& folder, const QString& strName,
                       const QByteArray& baContents) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return false;
    }
    // O_NONBLOCK: a FIFO at the name must not wait for a writer.
    CFileDescriptor in(
        ::openat(folder.Get(), baName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!in.IsOpen() || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != baContents.size()) {
        return false;
    }
    // One byte more than expected tells a file that grew since the stat.
    QByteArray baThere;
    return ReadUpTo(in.Get(), baContents.size() + 1, baThere) && baThere == baContents;
}

} // namespace Platform
