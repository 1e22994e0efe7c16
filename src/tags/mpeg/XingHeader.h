#pragma once

#include <QtGlobal>

namespace Tags {

// The Xing or Info header that a variable-bit-rate encoder puts in the first frame.
class CXingHeader {
public:
    static constexpr int kSize = 16;

    // Nothing found: not present, both counts 0.
    CXingHeader() = default;
    // Looks at the kSize bytes at `bytes`; present only with the "Xing" or "Info" mark and
    // both the frame-count and byte-count flags set.
    explicit CXingHeader(const uchar* bytes);

    bool IsPresent() const { return m_bPresent; }
    quint32 GetFrameCount() const { return m_nFrameCount; }
    quint32 GetByteCount() const { return m_nByteCount; }

private:
    bool m_bPresent = false;
    quint32 m_nFrameCount = 0;
    quint32 m_nByteCount = 0;
};

} // namespace Tags
