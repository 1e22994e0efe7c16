#include "tags/ogg/OggFile.h"

#include "tags/ByteOrder.h"
#include "tags/ogg/OggPacketReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tags {
namespace {

// The identification headers: "\x01vorbis", version, channels, sample rate, three bit rates,
// block sizes and framing (30 bytes); "OpusHead", version, channels, pre-skip, input sample
// rate, gain and mapping family (19 bytes).
constexpr qint64 kVorbisIdSize = 30;
constexpr qint64 kOpusHeadSize = 19;
// Opus always decodes at 48 kHz, whatever the input rate was; granules count those samples.
constexpr quint32 kOpusGranuleRate = 48000;
// The tail read first: the last page of most files lies within it.
constexpr qint64 kShortTail = 8192;
// The largest page: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr qint64 kMaxOggPageSize = 27 + 255 + 255 * 255;

bool HasMagic(const uchar* bytes, qint64 count, QByteArrayView magic) {
    return count >= magic.size() && QByteArrayView(bytes, magic.size()) == magic;
}

} // namespace

COggFile::COggFile(CFileEx& opened) {
    TakeOverFile(opened);
    if (IsOpen())
        ReadAll();
}

COggFile::~COggFile() = default;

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
    ReadIdentification(packets);
    if (m_eFormat == EAudioFormat::Unknown)
        return;

    // The audio begins on the page after the last header packet: the comment for Opus, the
    // setup header after it for Vorbis. Without those headers no byte counts as audio.
    const auto length = static_cast<qint64>(GetLength());
    qint64 audioStart = length;
    if (packets.NextPacket()) {
        const bool vorbis = m_eFormat == EAudioFormat::Vorbis;
        ReadComment(packets, vorbis ? QByteArrayView("\x03vorbis") : QByteArrayView("OpusTags"));
        if ((!vorbis || packets.NextPacket()) && packets.FinishPacket())
            audioStart = std::min(packets.GetPageEnd(), length);
    }

    const qint64 granule = FindLastGranule(packets.GetSerial());
    const quint64 samples =
        granule > 0 && quint64(granule) > m_nPreSkip ? quint64(granule) - m_nPreSkip : 0;
    m_pProperties->SetDuration(samples, m_nGranuleRate, quint64(length - audioStart));
}

void COggFile::ReadIdentification(COggPacketReader& packets) {
    uchar id[kVorbisIdSize];
    const qint64 count = packets.Read(reinterpret_cast<char*>(id), kVorbisIdSize);
    int channels = 0;
    int sampleRate = 0;
    if (count == kVorbisIdSize && HasMagic(id, count, "\x01vorbis")) {
        m_eFormat = EAudioFormat::Vorbis;
        channels = id[11];
        m_nGranuleRate = LittleEndian32(id + 12);
        sampleRate = int(std::min<quint32>(m_nGranuleRate, std::numeric_limits<int>::max()));
    } else if (count >= kOpusHeadSize && HasMagic(id, count, "OpusHead")) {
        m_eFormat = EAudioFormat::Opus;
        channels = id[9];
        m_nPreSkip = LittleEndian16(id + 10);
        m_nGranuleRate = kOpusGranuleRate;
        // The rate the audio had before encoding; 0 when the encoder did not say.
        const quint32 inputRate = LittleEndian32(id + 12);
        sampleRate = inputRate == 0
                         ? int(kOpusGranuleRate)
                         : int(std::min<quint32>(inputRate, std::numeric_limits<int>::max()));
    } else {
        return;
    }
    m_pProperties = std::make_unique<CStreamProperties>();
    m_pProperties->SetChannels(channels);
    m_pProperties->SetSampleRate(sampleRate);
}

void COggFile::ReadComment(COggPacketReader& packets, QByteArrayView magic) {
    uchar head[8];
    const qint64 count = packets.Read(reinterpret_cast<char*>(head), magic.size());
    if (!HasMagic(head, count, magic))
        return;
    auto comment = std::make_unique<CVorbisComment>();
    // A comment cut short keeps the fields read before the damage.
    comment->Parse(packets);
    m_pComment = std::move(comment);
}

qint64 COggFile::FindLastGranule(quint32 serial) {
    const auto length = static_cast<qint64>(GetLength());
    // A short tail first; when the last page is larger, one that holds any page whole.
    for (const qint64 tailSize : {kShortTail, kMaxOggPageSize + kShortTail}) {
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
            if (QByteArrayView(page, 4) != QByteArrayView("OggS") || page[4] != 0 ||
                LittleEndian32(page + 14) != serial)
                continue;
            const int count = page[26];
            const qint64 left = tail.size() - i - COggPacketReader::kPageHeaderSize;
            if (count > left)
                continue;
            qint64 bodySize = 0;
            for (int s = 0; s < count; ++s)
                bodySize += page[COggPacketReader::kPageHeaderSize + s];
            const auto granule = static_cast<qint64>(LittleEndian64(page + 6));
            // -1: no packet ends on the page.
            if (bodySize <= left - count && granule >= 0)
                return granule;
        }
        if (start == 0)
            break;
    }
    return -1;
}

} // namespace Tags
