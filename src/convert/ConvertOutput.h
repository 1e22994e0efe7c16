#pragma once

#include <QString>

#include <cstdint>

struct AVIOContext;

namespace Convert {

// The file a conversion writes: created new at its path and written through an I/O context of our
// own over the file's descriptor, so the muxer can seek back (the MP3 muxer fills in its
// Xing/LAME header at the end, the MP4 muxer its sizes) and write errors carry the system's code.
// The file is removed when the object goes, unless Finish() succeeded and Keep() was called.
class CConvertOutput {
public:
    explicit CConvertOutput(const QString& path);
    ~CConvertOutput();
    CConvertOutput(const CConvertOutput&) = delete;
    CConvertOutput& operator=(const CConvertOutput&) = delete;

    // Creates the file (it must not exist yet) and the I/O context; 0, or a negative FFmpeg
    // error code (AVERROR of errno).
    int Open();
    AVIOContext* Io() const { return m_pIo; }
    // The file's descriptor, open for reading and writing, until Finish().
    int Descriptor() const { return m_fd; }
    // Writes out what the I/O context holds; 0, or the first write error met on the way.
    int Flush();
    // The first error a write into the file met; 0 when none did.
    int WriteError() const { return m_nWriteError; }
    // Flushes and closes the file; 0 or the error. Its size is then Size().
    int Finish();
    qint64 Size() const { return m_nSize; }
    // The file stays when the object goes.
    void Keep() { m_bKeep = true; }

private:
    static int WritePacket(void* opaque, uint8_t* bytes, int count);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    QString m_strPath;
    int m_fd = -1;
    AVIOContext* m_pIo = nullptr;
    int m_nWriteError = 0;
    qint64 m_nSize = 0;
    bool m_bCreated = false; // the file at the path is ours to remove
    bool m_bKeep = false;
};

} // namespace Convert
