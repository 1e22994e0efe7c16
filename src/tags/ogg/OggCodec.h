#pragma once

#include "tags/AudioFile.h"

#include <QtGlobal>

namespace Tags {

// What the identification packet of an Ogg stream says: the codec, channels and rates.
struct tagOGG_CODEC {
    EAudioFormat m_eFormat = EAudioFormat::Unknown;
    int m_nChannels = 0;
    int m_nSampleRate = 0;      // as shown: Opus gives the rate before encoding
    quint32 m_nGranuleRate = 0; // granule positions per second
    quint64 m_nPreSkip = 0;     // granule positions before the first sample (Opus)
    int m_nHeaderPackets = 0;   // header packets after this one that FLAC announces; 0 unknown
};

// The most bytes of an identification packet that the codec needs.
constexpr qint64 kOggIdentificationSize = 51;

// Reads the first `count` bytes of an identification packet: "\x01vorbis" (Vorbis), "OpusHead"
// (Opus), or "\x7FFLAC" with the STREAMINFO block behind the native "fLaC" marker (FLAC in
// Ogg). False, with the format Unknown, for any other codec or a packet cut short.
bool ReadOggCodec(const uchar* bytes, qint64 count, tagOGG_CODEC& codec);

} // namespace Tags
