#include "tags/id3v2/ID3v2Tag.h"

#include "tags/id3v2/PictureFrame.h"

#include "tags/ByteOrder.h"
#include "tags/id3v2/LeadingNumber.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tags::ID3v2Tag {
namespace {

// The header fields; size bytes with their top bit set make a header of size 0 and nothing
// else taken.
CHeader DecodeHeader(const char* bytes) {
    CHeader header;
    for (int i = 6; i < 10; ++i) {
        if (ByteAt(bytes, i) & 0x80)
            return header;
    }
    header.m_nMajorVersion = static_cast<int>(ByteAt(bytes, 3));
    header.m_nRevision = static_cast<int>(ByteAt(bytes, 4));
    const quint32 flags = ByteAt(bytes, 5);
    header.m_bUnsynchronisation = flags & 0x80;
    header.m_bExtendedHeader = flags & 0x40;
    header.m_bExperimental = flags & 0x20;
    header.m_bFooter = flags & 0x10;
    header.m_nSize = Synchsafe32(bytes + 6);
    return header;
}

// The integer at the start of `text` (0 without one); out-of-range values are clamped as the
// C library's conversion clamps them.
int LeadingInteger(const QString& text) {
    qsizetype pos = 0;
    return static_cast<int>(std::clamp<qint64>(ReadLeadingNumber(text, pos).value_or(0),
                                               std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

} // namespace

CID3v2::CID3v2() = default;

CID3v2::~CID3v2() = default;

bool CID3v2::Parse(CFileEx& file) {
    m_header = CHeader();
    m_frames.clear();
    char raw[CHeader::kSize];
    if (!file.Seek(0, CFileEx::begin) || file.Read(raw, CHeader::kSize) != CHeader::kSize)
        return false;
    if (QByteArrayView(raw, 3) != QByteArrayView("ID3"))
        return false;
    m_header = DecodeHeader(raw);
    if (m_header.m_nSize == 0)
        return true;
    // The size comes from the file and is trusted only once the file is seen to hold that
    // many bytes: a tag cut short is a tag without frames, and costs no allocation.
    if (file.GetLength() < quint64(CHeader::kSize) + m_header.m_nSize)
        return true;
    const auto size = static_cast<qsizetype>(m_header.m_nSize);
    const bool whole = m_header.m_bUnsynchronisation && m_header.m_nMajorVersion <= 3;
    // Frames copy what they keep, so a tag that the file holds in memory is parsed there.
    qint64 held = 0;
    if (const char* bytes = file.HeldBytes(CHeader::kSize, held); bytes && held >= size && !whole) {
        file.Seek(CHeader::kSize + size, CFileEx::begin);
        ParseFrames(bytes, size);
        return true;
    }
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = file.Read(data.data(), size);
    if (got < 0)
        return false;
    if (got < size)
        return true;
    // Up to version 3 unsynchronisation covers the whole tag; version 4 undoes it per frame.
    if (whole)
        data = RemoveUnsynchronisation(data.constData(), data.size());
    ParseFrames(data.constData(), data.size());
    return true;
}

QByteArray CID3v2::RemoveUnsynchronisation(const char* bytes, qsizetype size) {
    QByteArray result;
    if (!bytes || size <= 0)
        return result;
    result.reserve(size);
    result.append(bytes[0]);
    for (qsizetype i = 1; i < size; ++i) {
        if (bytes[i] == 0 && static_cast<unsigned char>(bytes[i - 1]) == 0xFF)
            continue;
        result.append(bytes[i]);
    }
    return result;
}

void CID3v2::ParseFrames(const char* data, qsizetype size) {
    const int major = m_header.m_nMajorVersion;
    const qsizetype headerSize = CFrameHeader::HeaderSize(major);
    if (size < headerSize)
        return;
    qint64 pos = 0;
    if (m_header.m_bExtendedHeader) {
        // The extended header's contents are not needed, only where the frames start.
        pos = major == 3 ? qint64(BigEndian32(data)) + 4 : qint64(Synchsafe32(data));
    }
    while (pos < size && size - pos >= headerSize + 1) {
        if (data[pos] == 0)
            break; // padding
        std::unique_ptr<CFrame> frame = CreateFrame(data + pos, size - pos, major);
        if (!frame || frame->GetFrameHeader().m_nSize == 0)
            break;
        pos += headerSize + qint64(frame->GetFrameHeader().m_nSize);
        m_frames.push_back(std::move(frame));
    }
}

const CFrame* CID3v2::FindFrame(const QString& id) const {
    for (const auto& frame : m_frames) {
        if (frame->GetFrameHeader().GetId() == id)
            return frame.get();
    }
    return nullptr;
}

const CFrame* CID3v2::FindFrame(const char* id) const {
    const auto length = static_cast<qsizetype>(std::strlen(id));
    for (const auto& frame : m_frames) {
        const QByteArray& frameId = frame->GetFrameHeader().m_baId;
        if (frameId.size() == length && std::memcmp(frameId.constData(), id, size_t(length)) == 0)
            return frame.get();
    }
    return nullptr;
}

std::optional<tagEMBEDDED_COVER> CID3v2::GetCover() const {
    std::optional<tagEMBEDDED_COVER> cover;
    for (const auto& frame : m_frames) {
        const auto* picture = dynamic_cast<const CPictureFrame*>(frame.get());
        if (picture && !picture->GetPictureData().isEmpty())
            KeepBetterCover(cover, {picture->GetPictureData(), picture->GetMimeType(),
                                    quint32(picture->GetPictureType())});
    }
    return cover;
}

QString CID3v2::TextOf(const char* id) const {
    const CFrame* frame = FindFrame(id);
    return frame ? frame->GetText() : QString();
}

QString CID3v2::GetTitle() const {
    return TextOf("TIT2");
}

QString CID3v2::GetAlbum() const {
    return TextOf("TALB");
}

QString CID3v2::GetArtist() const {
    return TextOf("TPE1");
}

QString CID3v2::GetYear() const {
    const bool recordingTime = m_header.m_nMajorVersion == 4;
    const CFrame* frame = FindFrame(recordingTime ? "TDRC" : "TYER");
    if (!frame)
        frame = FindFrame(recordingTime ? "TYER" : "TDRC");
    return frame ? frame->GetText() : QString();
}

QString CID3v2::GetComment() const {
    return TextOf("COMM");
}

int CID3v2::GetTrack() const {
    return LeadingInteger(TextOf("TRCK"));
}

QString CID3v2::GetGenre() const {
    return TextOf("TCON");
}

} // namespace Tags::ID3v2Tag
