#pragma once

#include "tags/AudioProperties.h"

#include <QtGlobal>

namespace Tags::Mp4 {

// The stream facts an MP4 file's boxes give.
struct tagMP4_STREAM {
    quint64 m_nDuration = 0;   // in units of the time scale (mvhd, else the audio track's mdhd)
    quint32 m_nTimeScale = 0;  // units per second
    quint64 m_nMediaBytes = 0; // the contents of the mdat boxes
    int m_nSampleRate = 0;
    int m_nChannels = 0;
};

// The stream figures of an MP4 file's audio track. The length and the bit rate are cut to whole
// units, as the MPEG reader cuts them; both are 0 when the duration is unknown.
class CMp4Properties : public CAudioProperties {
public:
    explicit CMp4Properties(const tagMP4_STREAM& stream);

    int GetLength() const override { return m_nLength; }
    int GetBitrate() const override { return m_nBitrate; }
    int GetSampleRate() const override { return m_nSampleRate; }
    int GetChannels() const override { return m_nChannels; }

private:
    int m_nLength = 0;
    int m_nBitrate = 0;
    int m_nSampleRate = 0;
    int m_nChannels = 0;
};

} // namespace Tags::Mp4
