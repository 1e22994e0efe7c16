/*
 * Creates a conversion's output file exclusively and wraps its descriptor in an AVIOContext whose
 * callbacks write and seek on it directly. Open comes first; the muxer writes through Io(), and
 * Finish flushes, records the size from fstat and closes. The destructor frees the context, closes
 * any descriptor still open and unlinks a created file unless Keep was called.
 */
#include "convert/ConvertOutput.h"

#include "platform/WriteAll.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Convert {
namespace {

constexpr int kBufferSize = 64 * 1024;

} // namespace

CConvertOutput::CConvertOutput(const QString& path) : m_strPath(path) {}

CConvertOutput::~CConvertOutput() {
    if (m_pIo) {
        av_freep(&m_pIo->buffer); // the context's buffer is the caller's to free
        avio_context_free(&m_pIo);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (m_bCreated && !m_bKeep) {
        ::unlink(QFile::encodeName(m_strPath).constData());
    }
}

int CConvertOutput::Open() {
    // O_EXCL makes an existing file fail with EEXIST and leaves m_bCreated false, so the
    // destructor never removes a file this object did not create.
    m_fd = ::open(QFile::encodeName(m_strPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                  0600);
    if (m_fd < 0)
        return AVERROR(errno);
    m_bCreated = true;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (buffer) {
        m_pIo = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &WritePacket, &Seek);
    }
    if (!m_pIo) {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    return 0;
}

int CConvertOutput::Flush() {
    avio_flush(m_pIo);
    if (m_nWriteError != 0)
        return m_nWriteError;
    return m_pIo->error < 0 ? m_pIo->error : 0;
}

int CConvertOutput::Finish() {
    const int flushed = Flush();
    if (flushed < 0)
        return flushed;
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return AVERROR(errno);
    // The descriptor is cleared before close so the destructor never closes it a second time, even
    // when close fails; the size was taken while it was still open.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return AVERROR(errno);
    m_nSize = info.st_size;
    return 0;
}

int CConvertOutput::WritePacket(void* opaque, uint8_t* bytes, int count) {
    auto* self = static_cast<CConvertOutput*>(opaque);
    // A failed write stores its errno-based code, which Flush and WriteError report ahead of the
    // context's own error.
    if (!Platform::WriteAll(self->m_fd, reinterpret_cast<const char*>(bytes),
                            static_cast<size_t>(count))) {
        self->m_nWriteError = AVERROR(errno);
        return self->m_nWriteError;
    }
    return count;
}

int64_t CConvertOutput::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<CConvertOutput*>(opaque);
    if (whence == AVSEEK_SIZE) {
        struct stat info = {};
        return ::fstat(self->m_fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is a flag bit, stripped so lseek gets only the plain whence value.
    const off_t position = ::lseek(self->m_fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

} // namespace Convert
