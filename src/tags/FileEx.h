#pragma once

#include "platform/FileTime.h"

#include <QString>
#include <QtGlobal>

#include <memory>

struct statx;

namespace Tags {

// One audio file opened for reading. The library never writes, so the file is opened
// read-only; IsReadOnly() still tells whether the user could write it. Reads go through
// pread at a kept position, so a seek costs no system call, and reads are served from one
// held block: a small read that misses it reads a read-ahead block, so the readers' handful of
// small reads near each other (tag header, a small tag, the first frame and its Xing header)
// cost one system call, and a reader that knows which bytes it will need (a tag in front and the
// frame after it) takes them with one Prefetch. Failures are return values: a read gives -1, a
// seek false.
class CFileEx {
public:
    enum SeekOrigin { begin, end };

    CFileEx() = default;
    virtual ~CFileEx();
    CFileEx(const CFileEx&) = delete;
    CFileEx& operator=(const CFileEx&) = delete;

    // Opens an existing regular file, without waiting on a FIFO. On failure `error` (when
    // given) receives the reason, the system's text or "not a regular file" for anything but a
    // file or a folder, and the object stays closed. Nothing is ever created.
    virtual bool OpenFile(const QString& path, QString* error = nullptr);

    // Takes the path, size and times of the regular file at `path` with one stat, following
    // symbolic links, without opening it: for callers that need the facts but none of the
    // contents. Fails as OpenFile does, except that a file without read permission is not
    // noticed. The object stays closed either way.
    bool ReadFacts(const QString& path, QString* error = nullptr);
    // Whether the last OpenFile or ReadFacts succeeded, so the path, size and times are known.
    bool HasFacts() const { return m_bHasFacts; }

    bool IsOpen() const { return m_fd >= 0; }
    bool IsReadOnly() const;

    // Name part of the path, with extension.
    QString GetFileName() const;
    // The path as opened, made absolute with "." and ".." resolved (symbolic links are kept).
    QString GetFilePath() const { return m_strPath; }
    // The characters of the path before its last "/"; empty when there is none or the only
    // one is the first character.
    QString GetFileFolder() const;

    quint64 GetLength() const { return m_nLength; }
    Platform::FileTimes GetFileTimes() const { return m_times; }

    bool Seek(qint64 offset, SeekOrigin origin);
    qint64 GetPosition() const { return m_nPosition; }
    // Reads up to `count` bytes at the current position and advances it; fewer at the end of
    // the file, -1 on a read error.
    qint64 Read(void* buffer, qint64 count);

    void Close();

    // Reads `count` bytes from `position` on (fewer at the end of the file) into the held block
    // with one system call, so that the reads within them cost none; the block then stays until
    // the next Prefetch: reads outside it go straight to the file. Bytes held already are not
    // read again: a block that reaches `position` is extended while it stays within
    // kMaxPrefetch bytes. Does nothing for more than kMaxPrefetch bytes. False on a read error.
    // Without `hold` the block is a read-ahead block of that size: a miss replaces it.
    bool Prefetch(qint64 position, qint64 count, bool hold = true);
    // The bytes that the held block has from `position` on (as Prefetch leaves them), with
    // their number in `count`; null when it holds none there. Valid until the next Read,
    // Prefetch or Close.
    const char* HeldBytes(qint64 position, qint64& count) const;

    // Reads larger than this that the held block cannot serve go straight to the file.
    static constexpr qint64 kReadAheadSize = 4096;
    // The most bytes Prefetch holds.
    static constexpr qint64 kMaxPrefetch = 1024 * 1024;

    // The absolute, lexically resolved form of a path: the full-path rule of the reader.
    static QString FullPath(const QString& path);
    static QString FolderOfPath(const QString& path);

protected:
    // Takes over the file `other` has open (or the path and reason it failed on), with its facts,
    // position and read-ahead block; `other` is left closed. For a reader built on a file that
    // was opened to find out its format, so the bytes read for that are not read again.
    void TakeOverFile(CFileEx& other);

private:
    qint64 ReadDirect(char* buffer, qint64 count, qint64 position) const;
    // Makes room for `size` bytes in the held block, keeping its first `keep` bytes.
    void ReserveBlock(qint64 size, qint64 keep = 0);
    // Gives the block back for the next file of this thread to use.
    void ReleaseBlock();
    // Takes the size and times from `info`; false with the reason when it is no regular file.
    bool TakeFacts(const struct ::statx& info, QString* error);
    // Whether [position, position + count) can be served from the read-ahead block.
    bool IsCached(qint64 position, qint64 count) const;

    int m_fd = -1;
    bool m_bHasFacts = false;
    QString m_strPath;
    quint64 m_nLength = 0;
    qint64 m_nPosition = 0;
    Platform::FileTimes m_times;
    mutable int m_nReadOnly = -1; // unknown until asked
    std::unique_ptr<char[]> m_pBlock;
    qint64 m_nBlockCapacity = 0;
    qint64 m_nReadAheadStart = 0;
    qint64 m_nReadAheadSize = 0;    // 0: nothing held
    bool m_bReadAheadAtEnd = false; // the block reaches the end of the file
    bool m_bPrefetched = false;     // the block was asked for: misses do not replace it
};

} // namespace Tags
