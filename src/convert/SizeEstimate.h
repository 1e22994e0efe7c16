#pragma once

#include "convert/ConvertSettings.h"

#include <QtGlobal>

namespace Convert {

// The average bit rate in kbit/s of a file encoded under `settings`: the constant or target rate,
// or for MP3 VBR levels LAME's typical average for stereo music (V0 245 .. V9 65). 0 for None.
int AverageBitrate(const tagCONVERT_SETTINGS& settings);

// The size a file of `seconds` of audio is expected to have once converted under `settings`, with
// `tagBytes` of tags and cover on top: the average bit rate over the length, plus the container's
// share (frame and page headers, sample tables) with some margin, so that a free-space check made
// from it errs on the safe side. 0 for None.
quint64 EstimateConvertedSize(double seconds, const tagCONVERT_SETTINGS& settings,
                              quint64 tagBytes = 0);

} // namespace Convert
