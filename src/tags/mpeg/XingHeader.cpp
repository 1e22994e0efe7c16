#include "tags/mpeg/XingHeader.h"

#include "tags/ByteOrder.h"

#include <cstring>

namespace Tags {
namespace {

constexpr uchar kFramesFlag = 0x01;
constexpr uchar kBytesFlag = 0x02;

} // namespace

CXingHeader::CXingHeader(const uchar* bytes) {
    if (std::memcmp(bytes, "Xing", 4) != 0 && std::memcmp(bytes, "Info", 4) != 0)
        return;
    // Only the low byte of the big-endian flags word is looked at.
    const uchar flags = bytes[7];
    if ((flags & kFramesFlag) == 0 || (flags & kBytesFlag) == 0)
        return;
    m_nFrameCount = BigEndian32(bytes + 8);
    m_nByteCount = BigEndian32(bytes + 12);
    m_bPresent = true;
}

} // namespace Tags
