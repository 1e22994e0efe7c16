#pragma once

#include "platform/FileTime.h"

#include <QString>
#include <QtGlobal>

struct statx;

namespace Tags {

// One audio file opened for reading. The library never writes, so the file is opened
// read-only; IsReadOnly() still tells whether the user could write it. Reads go through
// pread at a kept position, so a seek costs no system call, and small reads are served from
// one read-ahead block: the readers' handful of small reads near each other (tag header, a
// small tag, the first frame and its Xing header) cost one system call. Failures are return
// values: a read gives -1, a seek false.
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

    // Reads larger than this bypass the read-ahead block.
    static constexpr qint64 kReadAheadSize = 4096;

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
    char m_readAhead[kReadAheadSize];
    qint64 m_nReadAheadStart = 0;
    qint64 m_nReadAheadSize = 0;    // 0: nothing held
    bool m_bReadAheadAtEnd = false; // the block reaches the end of the file
};

} // namespace Tags
