/*
 * Keeps a copy of the body of a frame no other class reads and writes it back unchanged.
 */
#include "tags/id3v2/UnknowFrame.h"

namespace Tags::ID3v2Tag {

CUnknowFrame::CUnknowFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CUnknowFrame::Parse(body.data(), body.size());
}

void CUnknowFrame::Parse(const char* body, qsizetype size) {
    // A null or empty body gives empty data.
    m_baData = body && size > 0 ? QByteArray(body, size) : QByteArray();
}

std::unique_ptr<CFrame> CUnknowFrame::Clone() const {
    return std::make_unique<CUnknowFrame>(*this);
}

} // namespace Tags::ID3v2Tag
