#include "tags/mp4/Mp4SampleEntry.h"

#include "tags/ByteOrder.h"
#include "tags/mp4/Mp4AacConfig.h"
#include "tags/mp4/Mp4Box.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Tags::Mp4 {
namespace {

// The description's version, flags and entry count come before the first entry.
constexpr qsizetype kEntriesOffset = 8;
// Offsets in an audio sample entry, from the entry's start (its size field).
constexpr qsizetype kSoundVersion = 16;
constexpr qsizetype kChannelCount = 24;
constexpr qsizetype kSampleRate = 32; // 16.16 fixed point; the whole part is enough
constexpr qsizetype kVersion2Rate = 40;
constexpr qsizetype kVersion2Channels = 48;
// Where the boxes inside the entry begin, by sound description version 0, 1 and 2.
constexpr qsizetype kChildBoxes[] = {36, 52, 72};
// The ALAC cookie box's contents: version and flags, then the decoder configuration.
constexpr qsizetype kCookieChannels = 13;
constexpr qsizetype kCookieRate = 24;
constexpr qsizetype kCookieSize = 28;

quint32 BigEndian16(const char* bytes) {
    return ByteAt(bytes, 0) << 8 | ByteAt(bytes, 1);
}

// A rate given as a big-endian 64-bit float, when it is a sensible one.
int RateFromDouble(const char* bytes) {
    const quint64 bits = quint64(BigEndian32(bytes)) << 32 | BigEndian32(bytes + 4);
    const double rate = std::bit_cast<double>(bits);
    return std::isfinite(rate) && rate >= 1 && rate < 1e9 ? static_cast<int>(rate) : 0;
}

// The contents of the first box of `type` among the boxes in `boxes`, or an empty view.
QByteArrayView FindChildBox(QByteArrayView boxes, quint32 type) {
    while (boxes.size() >= 8) {
        const quint32 size = BigEndian32(boxes.data());
        if (size < 8 || size > quint64(boxes.size()))
            return {};
        if (BigEndian32(boxes.data() + 4) == type)
            return boxes.sliced(8, size - 8);
        boxes = boxes.sliced(size);
    }
    return {};
}

// Takes the rate and channels from an ALAC magic cookie among `boxes`.
void ReadAlacCookie(QByteArrayView boxes, tagMP4_AUDIO_ENTRY& entry) {
    const QByteArrayView cookie = FindChildBox(boxes, FourCC("alac"));
    if (cookie.size() < kCookieSize)
        return;
    const quint32 rate = BigEndian32(cookie.data() + kCookieRate);
    if (rate > 0 && rate < 1000000000)
        entry.m_nSampleRate = static_cast<int>(rate);
    if (const quint32 channels = ByteAt(cookie.data(), kCookieChannels); channels > 0)
        entry.m_nChannels = static_cast<int>(channels);
}

// Takes the channels, and the rate where the entry has none, from an AAC decoder
// configuration among `boxes`: MP4 writers may leave the entry's channel count at 2 for any
// stream, and its 16-bit rate cannot hold rates above 65535 Hz.
void ReadAacEsds(QByteArrayView boxes, tagMP4_AUDIO_ENTRY& entry) {
    tagAAC_CONFIG config;
    if (!ReadAacConfig(FindChildBox(boxes, FourCC("esds")), config))
        return;
    if (config.m_nChannels > 0)
        entry.m_nChannels = config.m_nChannels;
    if (entry.m_nSampleRate == 0)
        entry.m_nSampleRate = config.m_nSampleRate;
}

} // namespace

bool ParseAudioSampleEntry(QByteArrayView contents, tagMP4_AUDIO_ENTRY& entry) {
    if (contents.size() < kEntriesOffset + kChildBoxes[0])
        return false;
    const char* start = contents.data() + kEntriesOffset;
    // An entry larger than what was read is taken as far as it goes.
    const qsizetype size =
        std::min<qsizetype>(BigEndian32(start), contents.size() - kEntriesOffset);
    if (size < kChildBoxes[0])
        return false;
    const quint32 version = BigEndian16(start + kSoundVersion);
    const qsizetype children = version <= 2 ? kChildBoxes[version] : kChildBoxes[0];
    if (children > size)
        return false;
    entry = {};
    entry.m_nCodec = BigEndian32(start + 4);
    if (version == 2) {
        entry.m_nSampleRate = RateFromDouble(start + kVersion2Rate);
        const quint32 channels = BigEndian32(start + kVersion2Channels);
        entry.m_nChannels = channels < 65536 ? static_cast<int>(channels) : 0;
    } else {
        entry.m_nSampleRate = static_cast<int>(BigEndian16(start + kSampleRate));
        entry.m_nChannels = static_cast<int>(BigEndian16(start + kChannelCount));
    }
    const QByteArrayView boxes(start + children, size - children);
    if (entry.m_nCodec == FourCC("alac"))
        ReadAlacCookie(boxes, entry);
    else if (entry.m_nCodec == FourCC("mp4a"))
        ReadAacEsds(boxes, entry);
    return true;
}

} // namespace Tags::Mp4
