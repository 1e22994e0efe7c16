#pragma once

#include "tags/AudioProperties.h"

#include <QtGlobal>

namespace Tags {

class CFileEx;
class CMpegHeader;

// The stream figures of an MPEG audio file, taken from its first frame header and, when the
// first frame carries one, its Xing or Info header. Without that header the length is estimated
// from the first frame's bit rate, unless the next frames show another rate: such a variable
// stream has its frames counted, header by header. Every figure is 0 when no frame is found or
// the file cannot be read.
class CMpegProperties : public CAudioProperties {
public:
    // Reads the audio in [start, end) of `file`: a handful of small reads, and a pass over the
    // frame headers only for a variable stream without a Xing header.
    CMpegProperties(CFileEx& file, quint32 start, quint32 end);

    int GetLength() const override { return m_nLength; }
    int GetBitrate() const override { return m_nBitrate; }
    int GetSampleRate() const override { return m_nSampleRate; }
    int GetChannels() const override { return m_nChannels; }

    int GetVersion() const { return m_nVersion; }         // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int GetLayer() const { return m_nLayer; }             // 1 to 3; 0 for the reserved code
    int GetChannelMode() const { return m_nChannelMode; } // 0 stereo, 1 joint, 2 dual, 3 single
    int GetEmphasis() const { return m_nEmphasis; }       // 0 none, 1 50/15 us, 3 CCITT J.17
    bool IsProtected() const { return m_nProtected != 0; }
    bool IsCopyrighted() const { return m_nCopyrighted != 0; }
    bool IsOriginal() const { return m_nOriginal != 0; }

private:
    void Read(CFileEx& file, quint32 start, quint32 end);
    void TakeHeader(const CMpegHeader& header);

    int m_nLength = 0;
    int m_nBitrate = 0;
    int m_nSampleRate = 0;
    int m_nChannels = 0;
    int m_nLayer = 0;
    int m_nVersion = 0;
    int m_nChannelMode = 0;
    int m_nEmphasis = 0;
    int m_nProtected = 0;
    int m_nCopyrighted = 0;
    int m_nOriginal = 0;
};

} // namespace Tags
