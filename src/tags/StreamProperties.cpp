#include "tags/StreamProperties.h"

#include <algorithm>
#include <limits>

namespace Tags {
namespace {

// A figure from a file can exceed an int (a sample count of 2^36, a huge file over one
// second); it is capped rather than wrapped.
int CappedInt(double value) {
    return static_cast<int>(std::min(value, double(std::numeric_limits<int>::max())));
}

} // namespace

void CStreamProperties::SetDuration(quint64 samples, quint32 samplesPerSecond, quint64 audioBytes) {
    SetSeconds(samplesPerSecond == 0 ? 0 : double(samples) / samplesPerSecond, audioBytes);
}

void CStreamProperties::SetSeconds(double seconds, quint64 audioBytes) {
    m_nLength = CappedInt(seconds);
    m_nBitrate = m_nLength >= 1 ? CappedInt(double(audioBytes) * 8 / seconds / 1000) : 0;
}

} // namespace Tags
