/*
 * Decodes and renders the two counter frames: the popularimeter with its address, rating byte and
 * counter, and the play counter alone. Both write the counter as four big-endian bytes with
 * AppendBigEndian32 and read it with BigEndian32. Render therefore gives back what Parse read when
 * the stored counter was four bytes. The byte constructors cut the body with Body and pass it to
 * Parse.
 */
#include "tags/id3v2/CounterFrames.h"

#include "tags/ByteOrder.h"

#include "tags/id3v2/TextCodec.h"

namespace Tags::ID3v2Tag {
namespace {

void AppendBigEndian32(QByteArray& buffer, quint32 value) {
    // Most significant byte first: 0x01020304 gives the bytes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        buffer.append(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

CPopularimeterFrame::CPopularimeterFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPopularimeterFrame::Parse(body.data(), body.size());
}

void CPopularimeterFrame::Parse(const char* body, qsizetype size) {
    // Both fields are reset first, so a short body leaves them 0 rather than holding values from
    // an earlier parse.
    m_nRating = 0;
    m_nCounter = 0;
    qsizetype taken = 0;
    // `taken` ends up at the byte after the address and its terminator, which is where the rating
    // byte starts.
    m_strEmail = ReadTerminatedText(body, size, kEncodingLegacy, taken);
    // No byte after the address means no rating and no counter.
    if (taken >= size)
        return;
    m_nRating = static_cast<unsigned char>(body[taken]);
    // The counter needs four bytes after the rating byte: with size 10 and taken 5, four remain
    // and are read; with three remaining, the counter stays 0.
    if (size - taken - 1 >= 4)
        m_nCounter = BigEndian32(body + taken + 1);
}

QString CPopularimeterFrame::GetText() const {
    // One pass, so that a "%" in the address is never expanded.
    return u"%1 [Rating: %2 Counter: %3]"_qs.arg(m_strEmail, QString::number(m_nRating),
                                                 QString::number(m_nCounter));
}

void CPopularimeterFrame::Render(QByteArray& buffer) const {
    // Same order as Parse: the address in the legacy code page, one rating byte, then four counter
    // bytes.
    EncodeText(buffer, m_strEmail, kEncodingLegacy);
    buffer.append(static_cast<char>(m_nRating));
    AppendBigEndian32(buffer, m_nCounter);
}

std::unique_ptr<CFrame> CPopularimeterFrame::Clone() const {
    return std::make_unique<CPopularimeterFrame>(*this);
}

CPlayCounterFrame::CPlayCounterFrame(const char* bytes, qsizetype length, CFrameHeader header)
    : CFrame(std::move(header)) {
    const QByteArrayView body = Body(bytes, length, m_header);
    CPlayCounterFrame::Parse(body.data(), body.size());
}

void CPlayCounterFrame::Parse(const char* body, qsizetype size) {
    // A missing body or fewer than four bytes gives 0.
    m_nCounter = body && size >= 4 ? BigEndian32(body) : 0;
}

void CPlayCounterFrame::Render(QByteArray& buffer) const {
    AppendBigEndian32(buffer, m_nCounter);
}

std::unique_ptr<CFrame> CPlayCounterFrame::Clone() const {
    return std::make_unique<CPlayCounterFrame>(*this);
}

} // namespace Tags::ID3v2Tag
