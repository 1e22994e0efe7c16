/*
 * Turns an MP4 stream's duration, time scale and media byte count into whole seconds and kilobits
 * per second.
 */
#include "tags/mp4/Mp4Properties.h"

#include <algorithm>
#include <limits>

namespace Tags::Mp4 {
namespace {

int ClampedToInt(double value) {
    return static_cast<int>(std::min(value, double(std::numeric_limits<int>::max())));
}

} // namespace

CMp4Properties::CMp4Properties(const tagMP4_STREAM& stream)
    : m_nSampleRate(stream.m_nSampleRate), m_nChannels(stream.m_nChannels) {
    if (stream.m_nDuration == 0 || stream.m_nTimeScale == 0)
        return;
    const double seconds = double(stream.m_nDuration) / stream.m_nTimeScale;
    m_nLength = ClampedToInt(seconds);
    // Example: 4,000,000 bytes over 200 seconds gives 32,000,000 bits / 200 / 1000 = 160.
    m_nBitrate = ClampedToInt(double(stream.m_nMediaBytes) * 8 / seconds / 1000);
}

} // namespace Tags::Mp4
