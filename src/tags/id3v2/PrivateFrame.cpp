#include "tags/id3v2/PrivateFrame.h"

#include "tags/id3v2/TextCodec.h"

#include <cstring>

namespace Tags::ID3v2Tag {

CPrivateFrame::CPrivateFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPrivateFrame::Parse(body.data(), body.size());
}

void CPrivateFrame::Parse(const char* body, qsizetype size) {
    if (!body || size < 2)
        return;
    const auto* zero = static_cast<const char*>(std::memchr(body, 0, static_cast<size_t>(size)));
    if (!zero) {
        m_strOwner = DecodeText(body, size, kEncodingLegacy);
        return;
    }
    const qsizetype ownerLength = zero - body;
    m_strOwner = DecodeText(body, ownerLength, kEncodingLegacy);
    m_baData = QByteArray(zero + 1, size - ownerLength - 1);
}

void CPrivateFrame::Render(QByteArray& buffer) const {
    EncodeText(buffer, m_strOwner, kEncodingLegacy);
    buffer.append(m_baData);
}

std::unique_ptr<CFrame> CPrivateFrame::Clone() const {
    auto copy = std::make_unique<CPrivateFrame>();
    copy->m_header = CloneHeader();
    copy->m_strOwner = m_strOwner;
    copy->m_baData = m_baData;
    return copy;
}

} // namespace Tags::ID3v2Tag
