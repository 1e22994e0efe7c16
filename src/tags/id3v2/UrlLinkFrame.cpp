/*
 * Reads and writes URL link frames: plain W frames hold only a URL in the legacy code page, while
 * WXXX puts an encoding byte and a terminated description before it. Each constructor parses the
 * body cut out by Body through its own class's Parse.
 */
#include "tags/id3v2/UrlLinkFrame.h"

#include "tags/id3v2/TextCodec.h"

namespace Tags::ID3v2Tag {

CUrlLinkFrame::CUrlLinkFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CUrlLinkFrame::Parse(body.data(), body.size());
}

void CUrlLinkFrame::Parse(const char* body, qsizetype size) {
    // DecodeText drops one trailing zero byte; a null or empty body gives an empty URL.
    m_strUrl = DecodeText(body, size, kEncodingLegacy);
}

void CUrlLinkFrame::Render(QByteArray& buffer) const {
    EncodeText(buffer, m_strUrl, kEncodingLegacy);
}

std::unique_ptr<CFrame> CUrlLinkFrame::Clone() const {
    return std::make_unique<CUrlLinkFrame>(*this);
}

CUserUrlLinkFrame::CUserUrlLinkFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CUrlLinkFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CUserUrlLinkFrame::Parse(body.data(), body.size());
}

void CUserUrlLinkFrame::Parse(const char* body, qsizetype size) {
    if (!body || size < 2) {
        // Too short for an encoding and a description: the bytes are the URL.
        CUrlLinkFrame::Parse(body, size);
        return;
    }
    m_nEncoding = static_cast<unsigned char>(body[0]);
    qsizetype taken = 0;
    // taken includes the description's terminator; without one the rest of the body is the
    // description and the URL is empty.
    m_strDescription = ReadTerminatedText(body + 1, size - 1, m_nEncoding, taken);
    m_strUrl = DecodeText(body + 1 + taken, size - 1 - taken, kEncodingLegacy);
}

QString CUserUrlLinkFrame::GetText() const {
    if (m_strDescription.isEmpty())
        return m_strUrl;
    return u"[%1] %2"_qs.arg(m_strDescription, m_strUrl);
}

void CUserUrlLinkFrame::Render(QByteArray& buffer) const {
    buffer.append(static_cast<char>(m_nEncoding));
    EncodeText(buffer, m_strDescription, m_nEncoding);
    // The URL is written with a zero terminator, which Parse drops again when it reads the URL.
    EncodeText(buffer, m_strUrl, kEncodingLegacy);
}

std::unique_ptr<CFrame> CUserUrlLinkFrame::Clone() const {
    return std::make_unique<CUserUrlLinkFrame>(*this);
}

} // namespace Tags::ID3v2Tag
