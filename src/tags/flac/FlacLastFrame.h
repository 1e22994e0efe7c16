#pragma once

#include <QtGlobal>

namespace Tags {

class CFileEx;

// What STREAMINFO says that a frame header is checked against.
struct tagFLAC_STREAM {
    quint32 m_nMinBlockSize = 0; // samples; the block size of every frame but the last in a
                                 // stream of fixed block size
    int m_nChannels = 0;
    int m_nBitsPerSample = 0;
};

// The sample count of a FLAC stream whose STREAMINFO leaves it 0 (encoded from a pipe): the
// first sample of its last frame plus that frame's block size. The last frame's header is
// searched for backwards in a bounded block at the end of the audio, which begins at `audioStart`:
// its sync code, fields that agree with `stream` and its CRC-8. 0 when none is found.
quint64 SamplesFromLastFrame(CFileEx& file, qint64 audioStart, const tagFLAC_STREAM& stream);

} // namespace Tags
