/*
 * Backs fuzz inputs with one anonymous memory file reached through its /proc/self/fd path; any
 * system-call failure aborts the run.
 */
#include "MemoryFile.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

CMemoryFile::CMemoryFile() : m_fd(::memfd_create("corvalen-fuzz", MFD_CLOEXEC)) {
    if (m_fd < 0)
        std::abort();
}

CMemoryFile::~CMemoryFile() {
    ::close(m_fd);
}

QString CMemoryFile::Write(const std::uint8_t* data, std::size_t size) {
    // Truncating first drops the tail of a longer earlier input; a short write counts as failure.
    if (::ftruncate(m_fd, 0) != 0 ||
        (size > 0 && ::pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size)))
        std::abort();
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}
