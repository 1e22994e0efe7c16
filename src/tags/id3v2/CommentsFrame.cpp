/*
 * Decodes and re-encodes the bodies of frames that carry an encoding byte and a three-byte
 * language before their text: the description-plus-text layout shared by comments and lyrics, and
 * the single-text terms-of-use frame. Each byte constructor cuts the body out of the stored frame
 * with Body and hands it to Parse, which fills the fields. Render writes the fields back in the
 * order Parse reads them. Clone goes through the copy constructors, which replace a language that
 * is not three bytes long with the default.
 */
#include "tags/id3v2/CommentsFrame.h"

#include "tags/id3v2/TextCodec.h"

#include <algorithm>

namespace Tags::ID3v2Tag {
namespace {

// Bytes 1-3 of the body up to the first zero byte.
QByteArray ReadLanguage(const char* body) {
    // Parse calls this only with at least four bytes of body, so bytes 1-3 exist; a language
    // stored as "en" plus a zero byte comes back as "en".
    QByteArray language(body + 1, 3);
    const qsizetype zero = language.indexOf('\0');
    if (zero >= 0)
        language.truncate(zero);
    return language;
}

// Always three bytes on disk; a shorter language is padded with zero bytes.
void AppendLanguage(QByteArray& buffer, const QByteArray& language) {
    // Together the two appends write exactly three bytes: "en" gives 'e', 'n' and one zero byte;
    // "ENGL" is cut to "ENG" with no padding.
    buffer.append(language.left(3));
    buffer.append(3 - std::min<qsizetype>(language.size(), 3), '\0');
}

// The language a copy of a frame gets: the same when it has three letters, else the default.
QByteArray CopiedLanguage(const QByteArray& language) {
    // A language read as "en" becomes "ENG" in the copy, while the original frame keeps "en".
    return language.size() == 3 ? language : QByteArray("ENG");
}

} // namespace

CLanguageTextFrame::CLanguageTextFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    // When the stored frame is no longer than its header plus flag bytes, the view is empty and
    // Parse's size check leaves every field at its default.
    const QByteArrayView body = Body(bytes, length, m_header);
    // The qualified call names this class's Parse; during construction a virtual call would not
    // reach a derived override anyway.
    CLanguageTextFrame::Parse(body.data(), body.size());
}

void CLanguageTextFrame::Parse(const char* body, qsizetype size) {
    // Five bytes is the least that holds the encoding, the three language bytes and one byte of
    // text.
    if (!body || size < 5)
        return;
    m_nEncoding = static_cast<unsigned char>(body[0]);
    m_baLanguage = ReadLanguage(body);
    // SplitText cuts everything after byte 4 at the encoding's terminator; the first piece is the
    // description and the second is the text. On the early return below, encoding and language are
    // already set.
    const std::vector<_SPLITINFO> pieces = SplitText(body + 4, size - 4, EncodingUnit(m_nEncoding));
    // Without a terminator after the description there is no telling the two apart.
    if (pieces.size() < 2)
        return;
    m_strDescription =
        DecodeText(pieces[0].m_baData.constData(), pieces[0].m_baData.size(), m_nEncoding);
    m_strText = DecodeText(pieces[1].m_baData.constData(), pieces[1].m_baData.size(), m_nEncoding);
}

void CLanguageTextFrame::Render(QByteArray& buffer) const {
    // Same order as Parse: encoding byte, three language bytes, then description and text, each
    // written with the frame's encoding.
    buffer.append(static_cast<char>(m_nEncoding));
    AppendLanguage(buffer, m_baLanguage);
    EncodeText(buffer, m_strDescription, m_nEncoding);
    EncodeText(buffer, m_strText, m_nEncoding);
}

CLanguageTextFrame::CLanguageTextFrame(const CLanguageTextFrame& other)
    : CFrame(other), m_nEncoding(other.m_nEncoding),
      m_baLanguage(CopiedLanguage(other.m_baLanguage)), m_strDescription(other.m_strDescription),
      m_strText(other.m_strText) {}

std::unique_ptr<CFrame> CCommentsFrame::Clone() const {
    return std::make_unique<CCommentsFrame>(*this);
}

std::unique_ptr<CFrame> CUnsynchronizedLyricsFrame::Clone() const {
    return std::make_unique<CUnsynchronizedLyricsFrame>(*this);
}

CTermOfUseFrame::CTermOfUseFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CTermOfUseFrame::Parse(body.data(), body.size());
}

void CTermOfUseFrame::Parse(const char* body, qsizetype size) {
    // Unlike the two-text layout, no terminator is needed here: everything after byte 4 is decoded
    // as the one text.
    if (!body || size < 4)
        return;
    m_nEncoding = static_cast<unsigned char>(body[0]);
    m_baLanguage = ReadLanguage(body);
    m_strText = DecodeText(body + 4, size - 4, m_nEncoding);
}

void CTermOfUseFrame::Render(QByteArray& buffer) const {
    buffer.append(static_cast<char>(m_nEncoding));
    AppendLanguage(buffer, m_baLanguage);
    EncodeText(buffer, m_strText, m_nEncoding);
}

CTermOfUseFrame::CTermOfUseFrame(const CTermOfUseFrame& other)
    : CFrame(other), m_nEncoding(other.m_nEncoding),
      m_baLanguage(CopiedLanguage(other.m_baLanguage)), m_strText(other.m_strText) {}

std::unique_ptr<CFrame> CTermOfUseFrame::Clone() const {
    return std::make_unique<CTermOfUseFrame>(*this);
}

} // namespace Tags::ID3v2Tag
