#include "convert/SizeEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Convert {
namespace {

// LAME's typical average bit rates of its VBR levels V0..V9 for stereo music, in kbit/s.
constexpr std::array<int, 10> kVbrAverages = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
// The container's share and a margin on top of the audio: frame, page and sample-table headers
// take about 1 %, and a VBR encoder may run above its average on dense music.
constexpr double kOverheadFactor = 1.05;
constexpr quint64 kFixedOverhead = 8192;

} // namespace

int AverageBitrate(const tagCONVERT_SETTINGS& settings) {
    if (settings.eTarget == ETargetFormat::None)
        return 0;
    if (settings.eTarget == ETargetFormat::Mp3 && settings.nVbrLevel >= 0 &&
        settings.nVbrLevel < static_cast<int>(kVbrAverages.size())) {
        return kVbrAverages[static_cast<size_t>(settings.nVbrLevel)];
    }
    return settings.nBitrate;
}

quint64 EstimateConvertedSize(double seconds, const tagCONVERT_SETTINGS& settings,
                              quint64 tagBytes) {
    const int bitrate = AverageBitrate(settings);
    if (bitrate <= 0)
        return 0;
    const double audioBytes = std::max(seconds, 0.0) * bitrate * 1000.0 / 8.0;
    return static_cast<quint64>(std::ceil(audioBytes * kOverheadFactor)) + kFixedOverhead +
           tagBytes;
}

} // namespace Convert
