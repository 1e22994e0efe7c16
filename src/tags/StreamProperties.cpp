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
    m_nLength = 0;
    m_nBitrate = 0;
    if (samplesPerSecond == 0)
        return;
    const double duration = double(samples) / samplesPerSecond;
    m_nLength = CappedInt(duration);
    if (m_nLength >= 1)
        m_nBitrate = CappedInt(double(audioBytes) * 8 / duration / 1000);
}

} // namespace Tags
