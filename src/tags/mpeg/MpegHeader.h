#pragma once

#include <QtGlobal>

namespace Tags {

// One decoded 4-byte MPEG audio frame header.
class CMpegHeader {
public:
    // Nothing decoded: every field 0 except emphasis, which starts at 1.
    CMpegHeader() = default;
    // Decodes the four bytes at `bytes`, whether or not they form a usable header.
    explicit CMpegHeader(const uchar* bytes);

    // True once the sample rate is known.
    bool IsValid() const { return m_bValid; }
    int GetVersion() const { return m_nVersion; }          // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int GetLayer() const { return m_nLayer; }              // 1 to 3; 0 for the reserved code
    bool IsProtected() const { return m_nProtected != 0; } // frames carry a CRC
    int GetBitrate() const { return m_nBitrate; }          // kbit/s; 0 for free or forbidden
    int GetSampleRate() const { return m_nSampleRate; }    // Hz
    int GetPadding() const { return m_nPadding; }
    int GetChannelMode() const { return m_nChannelMode; }
    bool IsCopyrighted() const { return m_nCopyright != 0; }
    bool IsOriginal() const { return m_nOriginal != 0; }
    int GetEmphasis() const { return m_nEmphasis; }
    int GetFrameLength() const { return m_nFrameLength; } // bytes
    int GetSamplesPerFrame() const { return m_nSamplesPerFrame; }

private:
    bool m_bValid = false;
    int m_nVersion = 0;
    int m_nLayer = 0;
    int m_nProtected = 0;
    int m_nBitrate = 0;
    int m_nSampleRate = 0;
    int m_nPadding = 0;
    int m_nChannelMode = 0;
    int m_nCopyright = 0;
    int m_nOriginal = 0;
    int m_nEmphasis = 1;
    int m_nFrameLength = 0;
    int m_nSamplesPerFrame = 0;
};

} // namespace Tags
