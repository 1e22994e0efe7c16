/*
 * Reads and writes text information frames as a list of strings. The body's first byte picks the
 * encoding; the rest is split at that encoding's terminators and each piece is decoded on its own.
 * Render writes the encoding byte and then each string with its terminator, so a terminator also
 * follows the last string. TXXX frames share this parsing and differ only in how their text is
 * shown.
 */
#include "tags/id3v2/TextFrame.h"

#include "tags/TextValues.h"
#include "tags/id3v2/TextCodec.h"

#include <algorithm>

namespace Tags::ID3v2Tag {

CTextFrame::CTextFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CTextFrame::Parse(body.data(), body.size());
}

QString CTextFrame::GetText() const {
    return JoinTextValues(m_listStrings);
}

std::unique_ptr<CFrame> CTextFrame::Clone() const {
    return std::make_unique<CTextFrame>(*this);
}

void CTextFrame::Parse(const char* body, qsizetype size) {
    if (!body || size <= 1)
        return;
    m_nEncoding = static_cast<unsigned char>(body[0]);
    const int unit = EncodingUnit(m_nEncoding);
    const char* text = body + 1;
    const qsizetype available = size - 1;
    // Trailing terminators go; a UTF-16 unit whose high byte is zero is then made whole
    // again, as far as the body reaches.
    qsizetype length = available;
    while (length > 0 && text[length - 1] == 0)
        --length;
    // For UTF-16 "A" stored as 41 00 00 00, stripping zeros leaves 1 byte, and rounding up to 2
    // restores the unit 41 00.
    if (length % unit != 0)
        length = std::min(length + unit - length % unit, available);
    // Cleared only once the body holds text, so each Parse replaces the list rather than adding to
    // it.
    m_listStrings.clear();
    ForEachSplitPiece(text, length, unit, [this](const char* piece, qsizetype pieceLength) {
        m_listStrings.append(DecodeText(piece, pieceLength, m_nEncoding));
    });
}

void CTextFrame::Render(QByteArray& buffer) const {
    buffer.append(static_cast<char>(m_nEncoding));
    for (const QString& text : m_listStrings)
        EncodeText(buffer, text, m_nEncoding);
}

QString CUserTextFrame::GetText() const {
    QString text = u"["_qs;
    if (!m_listStrings.isEmpty())
        text += m_listStrings.first();
    text += u"] "_qs;
    if (m_listStrings.size() >= 2)
        text += JoinTextValues(m_listStrings.sliced(1));
    return text;
}

std::unique_ptr<CFrame> CUserTextFrame::Clone() const {
    return std::make_unique<CUserTextFrame>(*this);
}

} // namespace Tags::ID3v2Tag
