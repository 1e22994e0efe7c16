#include "tags/mp4/Mp4AacConfig.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace Tags::Mp4 {
namespace {

constexpr quint8 kEsDescriptor = 0x03;
constexpr quint8 kDecoderConfigDescriptor = 0x04;
constexpr quint8 kDecoderSpecificInfo = 0x05;
// The decoder configuration's fixed fields: object type, stream type, buffer size, bit rates.
constexpr qsizetype kDecoderConfigFields = 13;
constexpr int kEscapedObjectType = 31;
constexpr int kSbrObjectType = 5;
constexpr int kParametricStereoObjectType = 29;
constexpr int kEscapedRate = 15;
constexpr int kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                             22050, 16000, 12000, 11025, 8000,  7350};

// The descriptor with `tag` at `pos`: its size (one to four bytes of seven bits) and body.
bool ReadDescriptor(QByteArrayView bytes, qsizetype pos, quint8 tag, QByteArrayView& body) {
    if (pos >= bytes.size() || quint8(bytes[pos]) != tag)
        return false;
    ++pos;
    qsizetype size = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= bytes.size())
            return false;
        const auto byte = quint8(bytes[pos++]);
        size = size << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            break;
    }
    // A size past the end is taken as far as the bytes go: only the first few are needed.
    body = bytes.sliced(pos, std::min(size, bytes.size() - pos));
    return true;
}

// Reads bit fields, most significant bit first; reading past the end gives false.
class CBitReader {
public:
    explicit CBitReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool Read(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++m_nBit) {
            if (m_nBit / 8 >= m_bytes.size())
                return false;
            value = value << 1 | ((quint8(m_bytes[m_nBit / 8]) >> (7 - m_nBit % 8)) & 1);
        }
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_nBit = 0;
};

bool ReadRate(CBitReader& bits, int& rate) {
    int index = 0;
    if (!bits.Read(4, index))
        return false;
    if (index == kEscapedRate)
        return bits.Read(24, rate);
    rate = index < int(std::size(kAacRates)) ? kAacRates[index] : 0;
    return true;
}

int ChannelsOfConfiguration(int configuration) {
    if (configuration >= 1 && configuration <= 6)
        return configuration;
    return configuration == 7 ? 8 : 0;
}

} // namespace

bool ReadAacConfig(QByteArrayView esds, tagAAC_CONFIG& config) {
    constexpr qsizetype kFullBoxPrefix = 4;
    QByteArrayView stream;
    if (esds.size() < kFullBoxPrefix ||
        !ReadDescriptor(esds, kFullBoxPrefix, kEsDescriptor, stream))
        return false;
    // The stream id, then flags that announce a dependency id, a URL and an OCR stream id.
    if (stream.size() < 3)
        return false;
    const auto flags = quint8(stream[2]);
    qsizetype pos = 3;
    if (flags & 0x80)
        pos += 2;
    if ((flags & 0x40) && pos < stream.size())
        pos += 1 + quint8(stream[pos]);
    if (flags & 0x20)
        pos += 2;
    QByteArrayView decoder;
    QByteArrayView specific;
    if (!ReadDescriptor(stream, pos, kDecoderConfigDescriptor, decoder) ||
        !ReadDescriptor(decoder, kDecoderConfigFields, kDecoderSpecificInfo, specific))
        return false;
    CBitReader bits(specific);
    int objectType = 0;
    int rate = 0;
    int channels = 0;
    if (!bits.Read(5, objectType))
        return false;
    if (objectType == kEscapedObjectType) {
        int extended = 0;
        if (!bits.Read(6, extended))
            return false;
        objectType = 32 + extended;
    }
    if (!ReadRate(bits, rate) || !bits.Read(4, channels))
        return false;
    config.m_nSampleRate = rate;
    config.m_nChannels = ChannelsOfConfiguration(channels);
    if (objectType == kSbrObjectType || objectType == kParametricStereoObjectType) {
        int extensionRate = 0;
        if (ReadRate(bits, extensionRate) && extensionRate > 0)
            config.m_nSampleRate = extensionRate;
        // Parametric stereo makes two channels of the one coded.
        if (objectType == kParametricStereoObjectType)
            config.m_nChannels = 2;
    }
    return true;
}

} // namespace Tags::Mp4
