#pragma once

#include <utility>

#include <unistd.h>

namespace Platform {

// Owns one file descriptor and closes it when it goes out of scope; moves, never copies.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int nFd = -1) : m_nFd(nFd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_nFd(other.Release()) {}
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            m_nFd = other.Release();
        }
        return *this;
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_nFd; }
    bool IsOpen() const { return m_nFd >= 0; }
    // Gives up ownership: the caller closes the descriptor.
    int Release() { return std::exchange(m_nFd, -1); }
    // Closes now and tells whether the close succeeded (a late write error shows up here).
    bool Close() {
        if (m_nFd < 0) {
            return true;
        }
        return ::close(std::exchange(m_nFd, -1)) == 0;
    }

private:
    int m_nFd;
};

} // namespace Platform
