#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// An in-memory file (memfd) that the readers open by path like any other file, so that each
// fuzz input costs no disk write.
class CMemoryFile {
public:
    CMemoryFile();
    ~CMemoryFile();
    // Replaces the file's contents and returns a path that opens it.
    QString Write(const std::uint8_t* data, std::size_t size);

private:
    int m_fd = -1;
};
