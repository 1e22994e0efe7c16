/*
 * Default hooks for frames without an encoding or body parsing, and the offset from a stored frame
 * to its body, e.g. 10 + 4 = 14 for a flagged ID3v2.4 frame.
 */
#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

void CFrame::SetEncoding(int) {}

void CFrame::Parse(const char*, qsizetype) {}

QByteArrayView CFrame::Body(const char* bytes, qsizetype length, const CFrameHeader& header) {
    qsizetype start = header.GetHeaderSize();
    if (header.m_nVersion >= 3 && (header.m_bCompression || header.m_bDataLengthIndicator))
        start += 4;
    if (!bytes || length <= start)
        return {};
    return QByteArrayView(bytes + start, length - start);
}

} // namespace Tags::ID3v2Tag
