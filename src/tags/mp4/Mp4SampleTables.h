#pragma once

#include "tags/mp4/Mp4Box.h"

#include <QtGlobal>

namespace Tags {
class CFileEx;
}

namespace Tags::Mp4 {

// The bytes of a track's media: the sum of its sample sizes in an stsz box (one size for every
// sample, or one each) or an stz2 box (sizes of 4, 8 or 16 bits). 0 when the box holds none.
quint64 SumSampleSizes(CFileEx& file, const tagMP4_BOX& box);

// The duration of the samples of a track fragment run (trun), in the track's time scale: each
// sample's own duration when the run gives them, else `defaultDuration` each.
quint64 SumRunDurations(CFileEx& file, const tagMP4_BOX& box, quint32 defaultDuration);

} // namespace Tags::Mp4
