/*
 * Reads and writes PRIV bodies: an owner in the legacy code page up to its zero byte, then the
 * remaining bytes kept as they are.
 */
#include "tags/id3v2/PrivateFrame.h"

#include "tags/id3v2/TextCodec.h"

namespace Tags::ID3v2Tag {

CPrivateFrame::CPrivateFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPrivateFrame::Parse(body.data(), body.size());
}

void CPrivateFrame::Parse(const char* body, qsizetype size) {
    // Under 2 bytes, owner and data stay empty.
    if (!body || size < 2)
        return;
    qsizetype taken = 0;
    // Without a zero byte the whole body is the owner and the data is empty.
    m_strOwner = ReadTerminatedText(body, size, kEncodingLegacy, taken);
    m_baData = QByteArray(body + taken, size - taken);
}

void CPrivateFrame::Render(QByteArray& buffer) const {
    // EncodeText adds the owner's zero terminator, so the data follows it as it was read.
    EncodeText(buffer, m_strOwner, kEncodingLegacy);
    buffer.append(m_baData);
}

std::unique_ptr<CFrame> CPrivateFrame::Clone() const {
    return std::make_unique<CPrivateFrame>(*this);
}

} // namespace Tags::ID3v2Tag
