#include "tags/ogg/OggCodec.h"

#include "tags/ByteOrder.h"

#include <QByteArrayView>

#include <algorithm>
#include <limits>

namespace Tags {
namespace {

// The identification headers: "\x01vorbis", version, channels, sample rate, three bit rates,
// block sizes and framing (30 bytes); "OpusHead", version, channels, pre-skip, input sample
// rate, gain and mapping family (19 bytes); "\x7FFLAC", the mapping's version, the count of
// header packets, "fLaC", and the STREAMINFO block with its 4-byte header (51 bytes).
constexpr qint64 kVorbisIdSize = 30;
constexpr qint64 kOpusHeadSize = 19;
constexpr qint64 kFlacIdSize = 51;
constexpr qint64 kStreamInfoOffset = 17; // where the STREAMINFO body begins
// Opus always decodes at 48 kHz, whatever the input rate was; granules count those samples.
constexpr quint32 kOpusGranuleRate = 48000;

bool HasMagicAt(const uchar* bytes, qint64 count, QByteArrayView magic, qint64 offset = 0) {
    return count >= offset + magic.size() && QByteArrayView(bytes + offset, magic.size()) == magic;
}

int ShownRate(quint32 rate) {
    return int(std::min<quint32>(rate, std::numeric_limits<int>::max()));
}

} // namespace

bool ReadOggCodec(const uchar* bytes, qint64 count, tagOGG_CODEC& codec) {
    codec = {};
    if (count >= kVorbisIdSize && HasMagicAt(bytes, count, "\x01vorbis")) {
        codec.m_eFormat = EAudioFormat::Vorbis;
        codec.m_nChannels = bytes[11];
        codec.m_nGranuleRate = LittleEndian32(bytes + 12);
        codec.m_nSampleRate = ShownRate(codec.m_nGranuleRate);
    } else if (count >= kOpusHeadSize && HasMagicAt(bytes, count, "OpusHead")) {
        codec.m_eFormat = EAudioFormat::Opus;
        codec.m_nChannels = bytes[9];
        codec.m_nPreSkip = LittleEndian16(bytes + 10);
        codec.m_nGranuleRate = kOpusGranuleRate;
        // The rate the audio had before encoding; 0 when the encoder did not say.
        const quint32 inputRate = LittleEndian32(bytes + 12);
        codec.m_nSampleRate = ShownRate(inputRate == 0 ? kOpusGranuleRate : inputRate);
    } else if (count >= kFlacIdSize &&
               HasMagicAt(bytes, count,
                          "\x7F"
                          "FLAC") &&
               HasMagicAt(bytes, count, "fLaC", 9) && (bytes[13] & 0x7F) == 0) {
        // STREAMINFO: after the block and frame sizes (10 bytes), 20 bits sample rate and
        // 3 bits channels - 1. Granule positions count samples.
        const uchar* info = bytes + kStreamInfoOffset;
        codec.m_eFormat = EAudioFormat::Flac;
        codec.m_nGranuleRate = BigEndian24(info + 10) >> 4;
        codec.m_nSampleRate = ShownRate(codec.m_nGranuleRate);
        codec.m_nChannels = ((info[12] >> 1) & 0x07) + 1;
        codec.m_nHeaderPackets = int(bytes[7]) << 8 | bytes[8];
    }
    return codec.m_eFormat != EAudioFormat::Unknown;
}

} // namespace Tags
