#include "tags/ogg/OggFile.h"

#include "tags/ByteOrder.h"
#include "tags/ogg/OggChain.h"
#include "tags/ogg/OggPacketReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tags {
namespace {

// The tail read first: the last page of most files lies within it.
constexpr qint64 kShortTail = 8192;
// The largest page: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr qint64 kMaxOggPageSize = 27 + 255 + 255 * 255;
// FLAC metadata blocks read at most when the first packet does not count them.
constexpr int kMaxFlacHeaders = 64;
constexpr int kOggFlacBlockHeader = 4;
constexpr uchar kOggFlacLastBlock = 0x80;
constexpr int kOggFlacComment = 4;

bool HasMagic(const uchar* bytes, qint64 count, QByteArrayView magic) {
    return count >= magic.size() && QByteArrayView(bytes, magic.size()) == magic;
}

} // namespace

COggFile::COggFile(CFileEx& opened, ECoverRead cover) : m_eCover(cover) {
    TakeOverFile(opened);
    if (IsOpen())
        ReadAll();
}

COggFile::~COggFile() = default;

const tagEMBEDDED_COVER* COggFile::GetCover() const {
    return m_pComment && m_pComment->GetCover() ? &*m_pComment->GetCover() : nullptr;
}

std::vector<const CTagBase*> COggFile::GetTags() const {
    std::vector<const CTagBase*> tags;
    if (m_pComment)
        tags.push_back(m_pComment.get());
    return tags;
}

void COggFile::ReadAll() {
    COggPacketReader packets(*this);
    if (!packets.NextPacket())
        return;
    uchar id[kOggIdentificationSize];
    tagOGG_CODEC codec;
    const qint64 count = packets.Read(reinterpret_cast<char*>(id), kOggIdentificationSize);
    if (!ReadOggCodec(id, count, codec))
        return;
    m_eFormat = codec.m_eFormat;
    m_pProperties = std::make_unique<CStreamProperties>();
    m_pProperties->SetChannels(codec.m_nChannels);
    m_pProperties->SetSampleRate(codec.m_nSampleRate);

    const auto length = static_cast<qint64>(GetLength());
    const quint64 audioBytes = quint64(length - ReadHeaders(packets, codec));
    bool chained = false;
    const qint64 granule = FindLastGranule(packets.GetSerial(), chained);
    if (chained) {
        m_pProperties->SetSeconds(ChainedSeconds(*this), audioBytes);
        return;
    }
    const quint64 samples = granule > 0 && quint64(granule) > codec.m_nPreSkip
                                ? quint64(granule) - codec.m_nPreSkip
                                : 0;
    m_pProperties->SetDuration(samples, codec.m_nGranuleRate, audioBytes);
}

qint64 COggFile::ReadHeaders(COggPacketReader& packets, const tagOGG_CODEC& codec) {
    if (codec.m_eFormat == EAudioFormat::Flac)
        return ReadFlacHeaders(packets, codec);
    // The audio begins on the page after the last header packet: the comment for Opus, the
    // setup header after it for Vorbis. Without those headers no byte counts as audio.
    const auto length = static_cast<qint64>(GetLength());
    if (!packets.NextPacket())
        return length;
    const bool vorbis = codec.m_eFormat == EAudioFormat::Vorbis;
    const QByteArrayView magic = vorbis ? QByteArrayView("\x03vorbis") : QByteArrayView("OpusTags");
    uchar head[8];
    if (HasMagic(head, packets.Read(reinterpret_cast<char*>(head), magic.size()), magic))
        ReadComment(packets);
    if ((!vorbis || packets.NextPacket()) && packets.FinishPacket())
        return std::min(packets.GetPageEnd(), length);
    return length;
}

qint64 COggFile::ReadFlacHeaders(COggPacketReader& packets, const tagOGG_CODEC& codec) {
    // Each header packet is one metadata block; the one flagged last ends them, and so does the
    // count the first packet gives.
    const auto length = static_cast<qint64>(GetLength());
    const int count = codec.m_nHeaderPackets > 0 ? std::min(codec.m_nHeaderPackets, kMaxFlacHeaders)
                                                 : kMaxFlacHeaders;
    for (int i = 0; i < count; ++i) {
        uchar block[kOggFlacBlockHeader];
        if (!packets.NextPacket() || packets.Read(reinterpret_cast<char*>(block),
                                                  kOggFlacBlockHeader) != kOggFlacBlockHeader)
            return length;
        if ((block[0] & ~kOggFlacLastBlock) == kOggFlacComment && !m_pComment)
            ReadComment(packets);
        if ((block[0] & kOggFlacLastBlock) || i + 1 == codec.m_nHeaderPackets)
            return packets.FinishPacket() ? std::min(packets.GetPageEnd(), length) : length;
    }
    return length;
}

void COggFile::ReadComment(COggPacketReader& packets) {
    auto comment = std::make_unique<CVorbisComment>(m_eCover);
    // A comment cut short keeps the fields read before the damage.
    comment->Parse(packets);
    m_pComment = std::move(comment);
}

qint64 COggFile::FindLastGranule(quint32 serial, bool& chained) {
    chained = false;
    const auto length = static_cast<qint64>(GetLength());
    // A short tail first; when the last page is larger, one that holds any page whole.
    bool lastSeen = false; // the file's last whole page was found
    for (const qint64 tailSize : {kShortTail, kMaxOggPageSize + kShortTail}) {
        lastSeen = false;
        const qint64 start = std::max<qint64>(0, length - tailSize);
        QByteArray tail(length - start, Qt::Uninitialized);
        if (!Seek(start, begin) || Read(tail.data(), tail.size()) != tail.size())
            return -1;
        const auto* bytes = reinterpret_cast<const uchar*>(tail.constData());
        // The last page that is whole in the file and belongs to the stream; a page cut short
        // by a truncation gives way to the one before it.
        for (qint64 i = tail.size() - COggPacketReader::kPageHeaderSize; i >= 0; --i) {
            // The pages' payload is most of the tail: the library's search finds each "O".
            const void* found = ::memrchr(bytes, 'O', static_cast<size_t>(i) + 1);
            if (!found)
                break;
            i = static_cast<const uchar*>(found) - bytes;
            const uchar* page = bytes + i;
            if (QByteArrayView(page, 4) != QByteArrayView("OggS") || page[4] != 0)
                continue;
            const int count = page[26];
            const qint64 left = tail.size() - i - COggPacketReader::kPageHeaderSize;
            if (count > left)
                continue;
            qint64 bodySize = 0;
            for (int s = 0; s < count; ++s)
                bodySize += page[COggPacketReader::kPageHeaderSize + s];
            if (bodySize > left - count)
                continue;
            // The file's last whole page: when another stream's, the file is a chain of them.
            if (!lastSeen && LittleEndian32(page + 14) != serial) {
                chained = true;
                return -1;
            }
            lastSeen = true;
            const auto granule = static_cast<qint64>(LittleEndian64(page + 6));
            // -1: no packet ends on the page.
            if (LittleEndian32(page + 14) == serial && granule >= 0)
                return granule;
        }
        if (start == 0)
            break;
    }
    return -1;
}

} // namespace Tags
