#include "platform/FileCopy.h"

#include <QByteArray>
#include <QFile>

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
// A name component may have 255 bytes; the temporary name adds "." and ".corvalen-XXXXXX".
constexpr qsizetype kMaxNameBytes = 255;
constexpr char kTempSuffix[] = ".corvalen-XXXXXX";
constexpr qsizetype kTempSuffixBytes = sizeof(kTempSuffix) - 1;

// Closes its descriptor when it goes out of scope.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int nFd = -1) : m_nFd(nFd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_nFd; }
    bool IsOpen() const { return m_nFd >= 0; }
    // Gives up ownership: the caller closes the descriptor.
    int Release() {
        const int nFd = m_nFd;
        m_nFd = -1;
        return nFd;
    }
    // Closes now and tells whether the close succeeded (a late write error shows up here).
    bool Close() {
        if (m_nFd < 0) {
            return true;
        }
        const int nResult = ::close(m_nFd);
        m_nFd = -1;
        return nResult == 0;
    }

private:
    int m_nFd;
};

// The temporary file beside the target; removed when it goes out of scope unless released.
class CTempFile {
public:
    ~CTempFile() {
        if (!m_baPath.isEmpty()) {
            const int nSavedErrno = errno;
            ::unlink(m_baPath.constData());
            errno = nSavedErrno;
        }
    }

    // Creates ".<name>.corvalen-XXXXXX" in the target's folder; -1 with errno on failure.
    int Create(const QByteArray& baTarget) {
        const qsizetype nSlash = baTarget.lastIndexOf('/');
        const QByteArray baFolder = nSlash < 0 ? QByteArray(".") : baTarget.left(nSlash);
        const QByteArray baName = baTarget.mid(nSlash + 1);
        // Keep the temporary name within one component's limit; its prefix only has to be
        // recognisable.
        const qsizetype nRoom = kMaxNameBytes - 1 - kTempSuffixBytes;
        QByteArray baTemplate = baFolder + "/." + baName.left(nRoom) + kTempSuffix;
        const int nFd = ::mkostemp(baTemplate.data(), O_CLOEXEC);
        if (nFd >= 0) {
            m_baPath = baTemplate;
        }
        return nFd;
    }

    const QByteArray& Path() const { return m_baPath; }
    void Release() { m_baPath.clear(); }

private:
    QByteArray m_baPath;
};

bool IsCopyRangeUnsupported(int nError) {
    return nError == EXDEV || nError == ENOSYS || nError == EINVAL || nError == EOPNOTSUPP;
}

// Writes all `nSize` bytes; false with errno on failure.
bool WriteAll(int nFd, const char* pData, size_t nSize) {
    while (nSize > 0) {
        const ssize_t nWritten = ::write(nFd, pData, nSize);
        if (nWritten < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        pData += nWritten;
        nSize -= static_cast<size_t>(nWritten);
    }
    return true;
}

// Copies the bytes from the source's to the target's file position, one chunk between two
// progress calls.
class CChunkCopier {
public:
    CChunkCopier(int nIn, int nOut, quint64 nChunkBytes, quint64 nExpected)
        : m_nIn(nIn), m_nOut(nOut), m_nChunkBytes(std::max<quint64>(nChunkBytes, 1)),
          m_nExpected(nExpected) {}

    // Copies the next chunk: the bytes copied (0 at the end of the source), -1 with errno.
    qint64 Next(quint64 nCopiedSoFar) {
        while (m_bKernelCopy) {
            const ssize_t nCopied = ::copy_file_range(m_nIn, nullptr, m_nOut, nullptr,
                                                      static_cast<size_t>(m_nChunkBytes), 0);
            if (nCopied > 0) {
                return nCopied;
            }
            if (nCopied == 0 && nCopiedSoFar >= m_nExpected) {
                return 0;
            }
            if (nCopied < 0 && errno == EINTR) {
                continue;
            }
            // Some file systems report no bytes before the end, or cannot copy between these
            // two files at all: read and write decide from here on.
            if (nCopied < 0 && !IsCopyRangeUnsupported(errno)) {
                return -1;
            }
            m_bKernelCopy = false;
        }
        return ReadWriteChunk();
    }

private:
    qint64 ReadWriteChunk() {
        const size_t nBufferBytes =
            static_cast<size_t>(std::min(m_nChunkBytes, kFallbackBufferBytes));
        m_arrBuffer.resize(nBufferBytes);
        for (;;) {
            const ssize_t nRead = ::read(m_nIn, m_arrBuffer.data(), nBufferBytes);
            if (nRead < 0 && errno == EINTR) {
                continue;
            }
            if (nRead <= 0) {
                return nRead;
            }
            if (!WriteAll(m_nOut, m_arrBuffer.data(), static_cast<size_t>(nRead))) {
                return -1;
            }
            return nRead;
        }
    }

    int m_nIn;
    int m_nOut;
    quint64 m_nChunkBytes;
    quint64 m_nExpected;
    bool m_bKernelCopy = true;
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

// Gives the copy the source's permission bits and modification time. The target's file
// system may not keep them (FAT on a player); the copy is still good, so failures count not.
void CopyFileFacts(int nOut, const struct stat& st) {
    ::fchmod(nOut, st.st_mode & 0777);
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::futimens(nOut, times);
}

bool Fail(tagCOPY_FAILURE* pFailure, bool bCancelled, int nError) {
    if (pFailure) {
        pFailure->bCancelled = bCancelled;
        pFailure->nError = bCancelled ? 0 : nError;
    }
    return false;
}

} // namespace

bool CopyFileWithProgress(const QString& strSource, const QString& strTarget,
                          const FnCopyProgress& fnProgress, tagCOPY_FAILURE* pFailure,
                          quint64 nChunkBytes) {
    struct stat st {};
    CFileDescriptor in(OpenSource(QFile::encodeName(strSource), st));
    if (!in.IsOpen()) {
        return Fail(pFailure, false, errno);
    }
    const QByteArray baTarget = QFile::encodeName(strTarget);
    CTempFile temp;
    CFileDescriptor out(temp.Create(baTarget));
    if (!out.IsOpen()) {
        return Fail(pFailure, false, errno);
    }

    const quint64 nTotal = static_cast<quint64>(st.st_size);
    quint64 nCopied = 0;
    if (fnProgress && !fnProgress(nCopied, nTotal)) {
        return Fail(pFailure, true, 0);
    }
    CChunkCopier copier(in.Get(), out.Get(), nChunkBytes, nTotal);
    for (;;) {
        const qint64 nChunk = copier.Next(nCopied);
        if (nChunk < 0) {
            return Fail(pFailure, false, errno);
        }
        if (nChunk == 0) {
            break;
        }
        nCopied += static_cast<quint64>(nChunk);
        if (fnProgress && !fnProgress(nCopied, nTotal)) {
            return Fail(pFailure, true, 0);
        }
    }

    CopyFileFacts(out.Get(), st);
    if (!out.Close() || ::rename(temp.Path().constData(), baTarget.constData()) != 0) {
        return Fail(pFailure, false, errno);
    }
    temp.Release();
    return true;
}

bool MakeDirectory(const QString& strPath, int* pnError) {
    const QByteArray baPath = QFile::encodeName(strPath);
    if (::mkdir(baPath.constData(), 0777) == 0) {
        return true;
    }
    const int nError = errno;
    struct stat st {};
    if (nError == EEXIST && ::stat(baPath.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

} // namespace Platform
