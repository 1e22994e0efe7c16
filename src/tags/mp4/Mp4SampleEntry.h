#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace Tags::Mp4 {

// What the first sample entry of a track's sample description says about its audio.
struct tagMP4_AUDIO_ENTRY {
    quint32 m_nCodec = 0; // the entry's type: "mp4a" for AAC, "alac" for ALAC
    int m_nSampleRate = 0;
    int m_nChannels = 0;
};

// Reads the first sample entry of the `stsd` box whose contents (after the box header) begin
// `contents` as an audio sample entry: version 0, or the QuickTime versions 1 and 2 with their
// longer layouts. An ALAC entry's magic cookie, when present, gives the rate and channels,
// since the entry's 16-bit rate cannot hold rates above 65535 Hz; an AAC entry's decoder
// configuration (esds) gives the channels, and the rate when the entry has none. False when
// the bytes hold no whole audio sample entry.
bool ParseAudioSampleEntry(QByteArrayView contents, tagMP4_AUDIO_ENTRY& entry);

} // namespace Tags::Mp4
