#pragma once

#include "tags/AudioProperties.h"

#include <QtGlobal>

namespace Tags {

// The stream figures of a file whose container states its sample count (FLAC, Ogg): the
// length from the samples, the bit rate from the bytes of audio data over that length.
class CStreamProperties : public CAudioProperties {
public:
    int GetLength() const override { return m_nLength; }
    int GetBitrate() const override { return m_nBitrate; }
    int GetSampleRate() const override { return m_nSampleRate; }
    int GetChannels() const override { return m_nChannels; }

    void SetSampleRate(int sampleRate) { m_nSampleRate = sampleRate; }
    void SetChannels(int channels) { m_nChannels = channels; }
    // `samples` played at `samplesPerSecond` from `audioBytes` bytes. Both figures are cut to
    // whole units as the MPEG reader cuts them, and the bit rate is left 0 below one second, as
    // there; a rate of 0 leaves both 0.
    void SetDuration(quint64 samples, quint32 samplesPerSecond, quint64 audioBytes);
    // `seconds` of audio from `audioBytes` bytes, cut and capped as above.
    void SetSeconds(double seconds, quint64 audioBytes);

private:
    int m_nLength = 0;
    int m_nBitrate = 0;
    int m_nSampleRate = 0;
    int m_nChannels = 0;
};

} // namespace Tags
