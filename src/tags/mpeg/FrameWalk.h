#pragma once

#include <QtGlobal>

namespace Tags {

class CFileEx;
class CMpegHeader;

// What a walk over the frame headers of an MPEG audio stream found.
struct tagMPEG_FRAMES {
    quint64 m_nFrames = 0;
    quint64 m_nSamples = 0;
    quint64 m_nBytes = 0; // the frames' bytes, headers included
};

// Whether the frames right after the first one (its header `first` at `position`) show a bit
// rate other than its own: a variable-bit-rate stream. Looks at a few frames that follow one
// another without a gap before `end`; a stream whose next frames cannot be found counts as
// constant.
bool StartsWithVariableBitrate(CFileEx& file, qint64 position, quint32 end,
                               const CMpegHeader& first);

// Counts the frames of the stream whose first header, `first`, is at `position`, up to `end`,
// by reading only their headers, in large blocks. Bytes between frames that are no header of
// the same stream (version, layer and sample rate) are passed over until the next one. False
// when the file cannot be read.
bool CountFrames(CFileEx& file, qint64 position, quint32 end, const CMpegHeader& first,
                 tagMPEG_FRAMES& frames);

} // namespace Tags
