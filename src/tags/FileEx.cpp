#include "tags/FileEx.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tags {
namespace {

Platform::FileTime ToFileTime(const struct statx_timestamp& ts) {
    return Platform::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

// Most paths are absolute already and hold no "//", "/." or trailing "/": nothing to resolve.
bool IsCleanAbsolutePath(const QString& path) {
    const QChar* text = path.constData();
    const qsizetype size = path.size();
    if (size == 0 || text[0] != u'/' || (size > 1 && text[size - 1] == u'/'))
        return false;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (text[i] == u'/' && (text[i + 1] == u'/' || text[i + 1] == u'.'))
            return false;
    }
    return true;
}

} // namespace

CFileEx::~CFileEx() {
    Close();
}

QString CFileEx::FullPath(const QString& path) {
    if (path.isEmpty())
        return path;
    if (IsCleanAbsolutePath(path))
        return path;
    QString full =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // ".." at the root stays at the root, as the full-path rule has it; cleanPath keeps it.
    while (full.startsWith(u"/.."_qs) && (full.size() == 3 || full.at(3) == u'/'))
        full = full.size() == 3 ? u"/"_qs : full.mid(3);
    return full;
}

QString CFileEx::FolderOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QString() : path.left(slash);
}

namespace {
constexpr unsigned kFactsMask = STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
} // namespace

bool CFileEx::TakeFacts(const struct ::statx& info, QString* error) {
    if (!S_ISREG(info.stx_mode)) {
        if (error)
            *error = Platform::NotRegularFileReason(info.stx_mode);
        return false;
    }
    m_nLength = info.stx_size;
    m_times.modified = ToFileTime(info.stx_mtime);
    m_times.accessed = ToFileTime(info.stx_atime);
    // Creation is the birth time where the file system reports one, else the last write.
    m_times.created = (info.stx_mask & STATX_BTIME) ? ToFileTime(info.stx_btime) : m_times.modified;
    m_bHasFacts = true;
    return true;
}

bool CFileEx::ReadFacts(const QString& path, QString* error) {
    Close();
    m_strPath = FullPath(path);
    const QByteArray native = QFile::encodeName(m_strPath);
    struct statx info {};
    if (native.isEmpty() || ::statx(AT_FDCWD, native.constData(), 0, kFactsMask, &info) != 0) {
        if (error)
            *error = Platform::GetSystemErrorText(native.isEmpty() ? ENOENT : errno);
        return false;
    }
    return TakeFacts(info, error);
}

bool CFileEx::OpenFile(const QString& path, QString* error) {
    Close();
    m_strPath = FullPath(path);
    const QByteArray native = QFile::encodeName(m_strPath);
    if (native.isEmpty()) {
        if (error)
            *error = Platform::GetSystemErrorText(ENOENT);
        return false;
    }
    // O_NONBLOCK keeps a FIFO given by mistake from blocking the open; only regular files
    // are read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (error)
            *error = Platform::GetSystemErrorText(errno);
        return false;
    }
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, kFactsMask, &info) != 0) {
        const int code = errno;
        ::close(fd);
        if (error)
            *error = Platform::GetSystemErrorText(code);
        return false;
    }
    if (!TakeFacts(info, error)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_nPosition = 0;
    m_nReadOnly = -1;
    m_nReadAheadSize = 0;
    m_bPrefetched = false;
    return true;
}

bool CFileEx::IsReadOnly() const {
    if (m_nReadOnly < 0)
        m_nReadOnly = ::access(QFile::encodeName(m_strPath).constData(), W_OK) == 0 ? 0 : 1;
    return m_nReadOnly == 1;
}

QString CFileEx::GetFileName() const {
    return m_strPath.mid(m_strPath.lastIndexOf(u'/') + 1);
}

QString CFileEx::GetFileFolder() const {
    return FolderOfPath(m_strPath);
}

bool CFileEx::Seek(qint64 offset, SeekOrigin origin) {
    if (!IsOpen())
        return false;
    const qint64 target = origin == begin ? offset : static_cast<qint64>(m_nLength) + offset;
    if (target < 0)
        return false;
    m_nPosition = target;
    return true;
}

qint64 CFileEx::ReadDirect(char* buffer, qint64 count, qint64 position) const {
    // Nothing is asked past the length seen at opening: that would cost a call that reads 0.
    // (Files of the kernel's own file systems report a length of 0 and are read to their end.)
    if (m_nLength > 0)
        count = std::min(count, std::max<qint64>(0, static_cast<qint64>(m_nLength) - position));
    qint64 total = 0;
    while (total < count) {
        const ssize_t got = ::pread(m_fd, buffer + total, static_cast<size_t>(count - total),
                                    static_cast<off_t>(position + total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool CFileEx::IsCached(qint64 position, qint64 count) const {
    const qint64 blockEnd = m_nReadAheadStart + m_nReadAheadSize;
    if (m_nReadAheadSize == 0 || position < m_nReadAheadStart || position > blockEnd)
        return false;
    return position + count <= blockEnd || m_bReadAheadAtEnd;
}

namespace {

// The block a closed file gave back, for the next file this thread opens: reading one file
// after another then costs no allocation of its block (nor the page faults of fresh memory).
struct tagSPARE_BLOCK {
    std::unique_ptr<char[]> pBytes;
    qint64 nCapacity = 0;
};
thread_local tagSPARE_BLOCK t_spareBlock;

// The capacity a block is given at least: a tag in front with the first frames behind it, or a
// block of a frame walk, fits without a larger one.
constexpr qint64 kMinBlockCapacity = 128 * 1024;

} // namespace

void CFileEx::ReserveBlock(qint64 size, qint64 keep) {
    if (size <= m_nBlockCapacity)
        return;
    std::unique_ptr<char[]> bytes;
    qint64 capacity = 0;
    if (t_spareBlock.nCapacity >= size) {
        bytes = std::move(t_spareBlock.pBytes);
        capacity = std::exchange(t_spareBlock.nCapacity, 0);
    } else {
        capacity = std::max(size, kMinBlockCapacity);
        bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
    }
    if (keep > 0)
        std::memcpy(bytes.get(), m_pBlock.get(), static_cast<size_t>(keep));
    m_pBlock = std::move(bytes);
    m_nBlockCapacity = capacity;
}

void CFileEx::ReleaseBlock() {
    m_nReadAheadSize = 0;
    if (m_nBlockCapacity > t_spareBlock.nCapacity && m_nBlockCapacity <= kMaxPrefetch) {
        t_spareBlock.pBytes = std::move(m_pBlock);
        t_spareBlock.nCapacity = m_nBlockCapacity;
    }
    m_pBlock.reset();
    m_nBlockCapacity = 0;
}

bool CFileEx::Prefetch(qint64 position, qint64 count, bool hold) {
    if (!IsOpen() || position < 0 || count <= 0)
        return IsOpen();
    if (IsCached(position, count)) {
        m_bPrefetched = m_bPrefetched || hold;
        return true;
    }
    if (count > kMaxPrefetch)
        return true;
    // Bytes held from where the block starts up to `position` are kept, and only the rest is
    // read, when the whole stays within the bound.
    const qint64 blockEnd = m_nReadAheadStart + m_nReadAheadSize;
    const bool extend = m_nReadAheadSize > 0 && !m_bReadAheadAtEnd &&
                        position >= m_nReadAheadStart && position <= blockEnd &&
                        position + count - m_nReadAheadStart <= kMaxPrefetch;
    const qint64 start = extend ? m_nReadAheadStart : position;
    const qint64 kept = extend ? m_nReadAheadSize : 0;
    const qint64 total = position + count - start;
    ReserveBlock(total, kept);
    const qint64 got = ReadDirect(m_pBlock.get() + kept, total - kept, start + kept);
    if (got < 0) {
        m_nReadAheadSize = 0;
        return false;
    }
    m_nReadAheadStart = start;
    m_nReadAheadSize = kept + got;
    m_bReadAheadAtEnd = got < total - kept;
    m_bPrefetched = m_bPrefetched || hold;
    return true;
}

const char* CFileEx::HeldBytes(qint64 position, qint64& count) const {
    const qint64 blockEnd = m_nReadAheadStart + m_nReadAheadSize;
    count = 0;
    if (!IsOpen() || m_nReadAheadSize == 0 || position < m_nReadAheadStart || position >= blockEnd)
        return nullptr;
    count = blockEnd - position;
    return m_pBlock.get() + (position - m_nReadAheadStart);
}

qint64 CFileEx::Read(void* buffer, qint64 count) {
    if (!IsOpen() || count < 0)
        return -1;
    auto* out = static_cast<char*>(buffer);
    if (!IsCached(m_nPosition, count) && (count > kReadAheadSize || m_bPrefetched)) {
        const qint64 got = ReadDirect(out, count, m_nPosition);
        if (got > 0)
            m_nPosition += got;
        return got;
    }
    if (!IsCached(m_nPosition, count)) {
        ReserveBlock(kReadAheadSize);
        const qint64 got = ReadDirect(m_pBlock.get(), kReadAheadSize, m_nPosition);
        if (got < 0) {
            // The block may reach bytes that cannot be read while the ones asked for can.
            m_nReadAheadSize = 0;
            const qint64 direct = ReadDirect(out, count, m_nPosition);
            if (direct > 0)
                m_nPosition += direct;
            return direct;
        }
        m_nReadAheadStart = m_nPosition;
        m_nReadAheadSize = got;
        m_bReadAheadAtEnd = got < kReadAheadSize;
    }
    const qint64 available = m_nReadAheadStart + m_nReadAheadSize - m_nPosition;
    const qint64 served = std::min(count, available);
    std::memcpy(out, m_pBlock.get() + (m_nPosition - m_nReadAheadStart),
                static_cast<size_t>(served));
    m_nPosition += served;
    return served;
}

void CFileEx::TakeOverFile(CFileEx& other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_bHasFacts = std::exchange(other.m_bHasFacts, false);
    m_strPath = other.m_strPath;
    m_nLength = other.m_nLength;
    m_nPosition = other.m_nPosition;
    m_times = other.m_times;
    m_nReadOnly = other.m_nReadOnly;
    m_nReadAheadStart = other.m_nReadAheadStart;
    m_nReadAheadSize = std::exchange(other.m_nReadAheadSize, 0);
    m_bReadAheadAtEnd = other.m_bReadAheadAtEnd;
    m_bPrefetched = std::exchange(other.m_bPrefetched, false);
    m_pBlock = std::move(other.m_pBlock);
    m_nBlockCapacity = std::exchange(other.m_nBlockCapacity, 0);
}

void CFileEx::Close() {
    m_bHasFacts = false;
    ReleaseBlock();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace Tags
