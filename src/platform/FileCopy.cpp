#include "platform/FileCopy.h"

#include "platform/CopyTemporary.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFacts.h"
#include "platform/FolderHandle.h"
#include "platform/WriteAll.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Bytes per read and write when the kernel cannot copy between the files itself.
constexpr quint64 kFallbackBufferBytes = quint64{1} << 20;

// Copies the bytes from the source's to the target's file position, one chunk between two
// progress calls, and tells on failure which of the two files failed.
class CChunkCopier {
public:
    CChunkCopier(int nIn, int nOut, quint64 nChunkBytes)
        : m_nIn(nIn), m_nOut(nOut), m_nChunkBytes(std::max<quint64>(nChunkBytes, 1)) {}

    // Copies the next chunk of at most `nWanted` bytes: the bytes copied (0 at the end of the
    // source), or -1 with errno and FailedSide().
    qint64 Next(quint64 nWanted) {
        const size_t nBytes = static_cast<size_t>(std::min(m_nChunkBytes, nWanted));
        while (m_bKernelCopy) {
            const ssize_t nCopied = ::copy_file_range(m_nIn, nullptr, m_nOut, nullptr, nBytes, 0);
            if (nCopied > 0) {
                return nCopied;
            }
            if (nCopied < 0 && errno == EINTR) {
                continue;
            }
            // Some file systems report no bytes before the end, some cannot copy between these
            // two files at all, and an error does not say which file it came from: read and
            // write decide from here on.
            m_bKernelCopy = false;
        }
        return ReadWriteChunk(nBytes);
    }

    ECopyFailure FailedSide() const { return m_eFailedSide; }

private:
    qint64 ReadWriteChunk(size_t nBytes) {
        const size_t nBufferBytes = std::min<size_t>(nBytes, kFallbackBufferBytes);
        m_arrBuffer.resize(nBufferBytes);
        for (;;) {
            const ssize_t nRead = ::read(m_nIn, m_arrBuffer.data(), nBufferBytes);
            if (nRead < 0 && errno == EINTR) {
                continue;
            }
            if (nRead < 0) {
                m_eFailedSide = ECopyFailure::Source;
                return -1;
            }
            if (nRead == 0) {
                return 0;
            }
            if (!WriteAll(m_nOut, m_arrBuffer.data(), static_cast<size_t>(nRead))) {
                m_eFailedSide = ECopyFailure::Target;
                return -1;
            }
            return nRead;
        }
    }

    int m_nIn;
    int m_nOut;
    quint64 m_nChunkBytes;
    bool m_bKernelCopy = true;
    ECopyFailure m_eFailedSide = ECopyFailure::None;
    std::vector<char> m_arrBuffer;
};

// Opens the source for reading; only a regular file is copied (a pipe or a device could block
// or never end). -1 with errno on failure.
int OpenSource(const QByteArray& baSource, struct stat& st) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
    CFileDescriptor fd(::open(baSource.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0) {
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int nFlags = ::fcntl(fd.Get(), F_GETFL);
    if (nFlags < 0 || ::fcntl(fd.Get(), F_SETFL, nFlags & ~O_NONBLOCK) != 0) {
        return -1;
    }
    // Read-ahead for one pass from start to end, as cp asks for; only a hint.
    ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd.Release();
}

bool IsSameInstant(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the source is still what it was when the copy started, with all its bytes copied.
bool IsSourceUnchanged(const struct stat& stStart, const struct stat& stEnd, quint64 nCopied) {
    return nCopied == static_cast<quint64>(stStart.st_size) && stEnd.st_size == stStart.st_size &&
           IsSameInstant(stEnd.st_mtim, stStart.st_mtim);
}

// Kept within FAT's two seconds.
bool HoldsModificationTime(int nFolder, const QByteArray& baName, const struct timespec& time) {
    struct stat st {};
    return ::fstatat(nFolder, baName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           IsSameModificationTime({st.st_mtim.tv_sec, st.st_mtim.tv_nsec},
                                  {time.tv_sec, time.tv_nsec});
}

// Whether anything stands at the target's name, which the rename would replace.
bool TargetExists(int nFolder, const QByteArray& baName) {
    struct stat st {};
    return ::fstatat(nFolder, baName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the target holds the modification time its copy was given. Some drivers do not keep
// it over the rename (fusefat stamps a renamed file with the time of the rename); the times are
// then given once more by name, without following a link, and checked again.
bool KeepTimes(int nFolder, const QByteArray& baName, const struct timespec times[2]) {
    if (HoldsModificationTime(nFolder, baName, times[1])) {
        return true;
    }
    ::utimensat(nFolder, baName.constData(), times, AT_SYMLINK_NOFOLLOW);
    return HoldsModificationTime(nFolder, baName, times[1]);
}

bool Fail(tagCOPY_RESULT* pResult, ECopyFailure eFailure, int nError) {
    if (pResult) {
        pResult->eFailure = eFailure;
        pResult->nError =
            eFailure == ECopyFailure::Source || eFailure == ECopyFailure::Target ? nError : 0;
        pResult->bTimeKept = false;
    }
    return false;
}

} // namespace

bool CopyFileWithProgress(const QString& strSource, const CFolderHandle& folder,
                          const QString& strName, const FnCopyProgress& fnProgress,
                          tagCOPY_RESULT* pResult, quint64 nChunkBytes) {
    struct stat st {};
    CFileDescriptor in(OpenSource(QFile::encodeName(strSource), st));
    if (!in.IsOpen()) {
        return Fail(pResult, ECopyFailure::Source, errno);
    }
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return Fail(pResult, ECopyFailure::Target, EINVAL);
    }
    CCopyTemporary temp(folder);
    CFileDescriptor out(temp.Create(baName));
    if (!out.IsOpen()) {
        return Fail(pResult, ECopyFailure::Target, errno);
    }

    // Never more than the size at the start: a source that keeps growing ends the copy too.
    const quint64 nTotal = static_cast<quint64>(st.st_size);
    quint64 nCopied = 0;
    if (fnProgress && !fnProgress(nCopied, nTotal)) {
        return Fail(pResult, ECopyFailure::Cancelled, 0);
    }
    CChunkCopier copier(in.Get(), out.Get(), nChunkBytes);
    while (nCopied < nTotal) {
        const qint64 nChunk = copier.Next(nTotal - nCopied);
        if (nChunk < 0) {
            return Fail(pResult, copier.FailedSide(), errno);
        }
        if (nChunk == 0) {
            break;
        }
        nCopied += static_cast<quint64>(nChunk);
        if (fnProgress && !fnProgress(nCopied, nTotal)) {
            return Fail(pResult, ECopyFailure::Cancelled, 0);
        }
    }
    struct stat stEnd {};
    if (::fstat(in.Get(), &stEnd) != 0) {
        return Fail(pResult, ECopyFailure::Source, errno);
    }
    if (!IsSourceUnchanged(st, stEnd, nCopied)) {
        return Fail(pResult, ECopyFailure::SourceChanged, 0);
    }

    // Permission bits and times where the target's file system keeps them; the copy is good
    // without them (FAT on a player, a phone). Both times are given: FAT and exFAT drivers
    // accept a UTIME_OMIT access time and then set neither.
    const bool bModeKept = ::fchmod(out.Get(), st.st_mode & 0777) == 0;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.Get(), times);
    // Before the copy replaces a file, its bytes are on the device: a power cut or an unplug
    // right after the rename then leaves the old file or the new one, never a torn one. A new
    // file replaces nothing; the sync's final flush writes it out with the rest.
    if (temp.Mode() != EReplaceMode::WriteInPlace && TargetExists(folder.Get(), baName) &&
        ::fdatasync(out.Get()) != 0) {
        return Fail(pResult, ECopyFailure::Target, errno);
    }
    if (!out.Close() || !temp.Replace(baName)) {
        return Fail(pResult, ECopyFailure::Target, errno);
    }
    const bool bTimeKept = KeepTimes(folder.Get(), baName, times);
    // What the destination holds now: a driver that lost bytes on the way is caught here.
    tagFILE_FACTS target;
    int nError = 0;
    if (!ReadEntryFacts(folder, strName, &target, &nError)) {
        return Fail(pResult, ECopyFailure::Target, nError);
    }
    if (target.eKind != EFileKind::Regular || target.nSize != nCopied) {
        return Fail(pResult, ECopyFailure::Target, EIO);
    }
    if (pResult) {
        *pResult = tagCOPY_RESULT{};
        pResult->bTimeKept = bTimeKept;
        pResult->bModeKept = bModeKept;
        pResult->source = {EFileKind::Regular, nCopied, {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
        pResult->target = target;
    }
    return true;
}

bool CopyFileWithProgress(const QString& strSource, const QString& strTarget,
                          const FnCopyProgress& fnProgress, tagCOPY_RESULT* pResult,
                          quint64 nChunkBytes) {
    const QFileInfo target(strTarget);
    CFolderHandle folder;
    int nError = 0;
    if (!folder.Open(target.path(), &nError)) {
        return Fail(pResult, ECopyFailure::Target, nError);
    }
    return CopyFileWithProgress(strSource, folder, target.fileName(), fnProgress, pResult,
                                nChunkBytes);
}

} // namespace Platform
