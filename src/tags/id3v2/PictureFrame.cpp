/*
 * Reads and writes attached-picture bodies: APIC, with a terminated MIME type, and ID3v2.2 PIC,
 * whose fixed three-byte image format becomes a MIME type. Each constructor cuts the body out of
 * the frame bytes with Body and then calls its own class's Parse by name. Both forms render in the
 * APIC layout, so a PIC frame is written back as APIC.
 */
#include "tags/id3v2/PictureFrame.h"

#include "tags/id3v2/TextCodec.h"

namespace Tags::ID3v2Tag {
namespace {

// The APIC header that stands in for a decoded PIC header.
CFrameHeader AsApicHeader(const CFrameHeader& pic) {
    CFrameHeader header = pic;
    header.m_baId = "APIC";
    return header;
}

} // namespace

CPictureFrame::CPictureFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPictureFrame::Parse(body.data(), body.size());
}

void CPictureFrame::Parse(const char* body, qsizetype size) {
    // A body under 5 bytes leaves every field at its default: encoding 0, picture type 3, empty
    // strings and no data.
    if (!body || size < 5)
        return;
    m_nEncoding = static_cast<unsigned char>(body[0]);
    qsizetype pos = 1;
    qsizetype taken = 0;
    // The MIME type is read in the legacy code page whatever the encoding byte says; taken
    // includes its zero terminator.
    m_strMimeType = ReadTerminatedText(body + pos, size - pos, kEncodingLegacy, taken);
    pos += taken;
    // A body that ends inside the MIME type keeps picture type 3, no description and no data.
    if (pos >= size)
        return;
    m_nPictureType = static_cast<unsigned char>(body[pos++]);
    m_strDescription = ReadTerminatedText(body + pos, size - pos, m_nEncoding, taken);
    pos += taken;
    // All bytes after the description's terminator are the image; without a terminator the
    // description took them all and the data is empty.
    m_baPictureData = QByteArray(body + pos, size - pos);
}

QString CPictureFrame::GetText() const {
    return u"[%1] %2"_qs.arg(m_strMimeType, m_strDescription);
}

void CPictureFrame::Render(QByteArray& buffer) const {
    buffer.append(static_cast<char>(m_nEncoding));
    EncodeText(buffer, m_strMimeType, kEncodingLegacy);
    buffer.append(static_cast<char>(m_nPictureType));
    EncodeText(buffer, m_strDescription, m_nEncoding);
    buffer.append(m_baPictureData);
}

std::unique_ptr<CFrame> CPictureFrame::Clone() const {
    return std::make_unique<CPictureFrame>(*this);
}

CPictureFrameV22::CPictureFrameV22(const char* bytes, qsizetype length, const CFrameHeader& header)
    : CPictureFrame(AsApicHeader(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPictureFrameV22::Parse(body.data(), body.size());
}

void CPictureFrameV22::Parse(const char* body, qsizetype size) {
    if (!body || size < 5)
        return;
    m_nEncoding = static_cast<unsigned char>(body[0]);
    // The three bytes after the encoding name the format: "jpg" gives image/jpeg, and an unlisted
    // "GIF" gives image/GIF with its case kept.
    const QString format = DecodeText(body + 1, 3, kEncodingLegacy);
    if (format.compare(u"JPG", Qt::CaseInsensitive) == 0)
        m_strMimeType = u"image/jpeg"_qs;
    else if (format.compare(u"PNG", Qt::CaseInsensitive) == 0)
        m_strMimeType = u"image/png"_qs;
    else
        m_strMimeType = u"image/"_qs + format;
    // Byte 4 always exists here, since shorter bodies returned above.
    m_nPictureType = static_cast<unsigned char>(body[4]);
    qsizetype taken = 0;
    m_strDescription = ReadTerminatedText(body + 5, size - 5, m_nEncoding, taken);
    m_baPictureData = QByteArray(body + 5 + taken, size - 5 - taken);
}

} // namespace Tags::ID3v2Tag
