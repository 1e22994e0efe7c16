#include "tags/mpeg/MpegHeader.h"

#include "tags/ByteOrder.h"

namespace Tags {
namespace {

enum Version { kMpeg1 = 0, kMpeg2 = 1, kMpeg25 = 2 };

// kbit/s by bit-rate index (ISO/IEC 11172-3 and 13818-3); 0 for free format and forbidden.
constexpr int kBitratesMpeg1[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // Layer III
};
constexpr int kBitratesMpeg2[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}, // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // Layer III
};

// Hz by version and sample-rate index; index 3 is reserved.
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
};

int VersionOf(quint32 code) {
    switch (code) {
    case 0:
        return kMpeg25;
    case 2:
        return kMpeg2;
    default: // 3, and the reserved code 1
        return kMpeg1;
    }
}

int LayerOf(quint32 code) {
    return code == 0 ? 0 : 4 - static_cast<int>(code);
}

} // namespace

CMpegHeader::CMpegHeader(const uchar* bytes) {
    const quint32 word = BigEndian32(bytes);
    m_nVersion = VersionOf((word >> 19) & 3);
    m_nLayer = LayerOf((word >> 17) & 3);
    m_nProtected = ((word >> 16) & 1) == 0 ? 1 : 0;

    // The reserved layer code reads the Layer I row of each table.
    const int row = m_nLayer == 0 ? 0 : m_nLayer - 1;
    const quint32 bitrateIndex = (word >> 12) & 15;
    m_nBitrate = m_nVersion == kMpeg1 ? kBitratesMpeg1[row][bitrateIndex]
                                      : kBitratesMpeg2[row][bitrateIndex];

    const quint32 sampleRateIndex = (word >> 10) & 3;
    if (sampleRateIndex == 3)
        return;
    m_nSampleRate = kSampleRates[m_nVersion][sampleRateIndex];

    m_nPadding = static_cast<int>((word >> 9) & 1);
    m_nChannelMode = static_cast<int>((word >> 6) & 3);
    m_nCopyright = static_cast<int>((word >> 3) & 1);
    m_nOriginal = static_cast<int>((word >> 2) & 1);
    m_nEmphasis = static_cast<int>(word & 3);

    if (m_nLayer == 1 || m_nLayer == 0)
        m_nSamplesPerFrame = 384;
    else if (m_nLayer == 2 || m_nVersion == kMpeg1)
        m_nSamplesPerFrame = 1152;
    else
        m_nSamplesPerFrame = 576;

    // At most 448000 bit/s, so every product fits in an int.
    // The reserved layer code takes the Layer I sample count but the general formula.
    const int bitsPerSecond = m_nBitrate * 1000;
    if (m_nLayer == 1)
        m_nFrameLength = (12 * bitsPerSecond / m_nSampleRate + m_nPadding) * 4;
    else
        m_nFrameLength = (m_nSamplesPerFrame / 8) * bitsPerSecond / m_nSampleRate + m_nPadding;

    m_bValid = true;
}

} // namespace Tags
