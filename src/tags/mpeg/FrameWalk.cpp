#include "tags/mpeg/FrameWalk.h"

#include "tags/FileEx.h"
#include "tags/mpeg/MpegHeader.h"

#include <algorithm>
#include <cstring>

namespace Tags {
namespace {

// The frames after the first that decide whether a stream is variable.
constexpr int kFramesChecked = 8;
// Bytes that hold the first frame and the frames checked after it at the highest rates, read
// with one Prefetch.
constexpr qint64 kCheckedSpan = 16 * 1024;
// The block the walk reads at a time: a hundred frames or more at typical rates.
constexpr qint64 kWalkBlock = 64 * 1024;

bool IsSync(const uchar* bytes) {
    return bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

// Whether `header` is a frame of the same stream as `first`, with a length to move on by.
bool SameStream(const CMpegHeader& header, const CMpegHeader& first) {
    return header.IsValid() && header.GetVersion() == first.GetVersion() &&
           header.GetLayer() == first.GetLayer() &&
           header.GetSampleRate() == first.GetSampleRate() && header.GetBitrate() > 0 &&
           header.GetFrameLength() > 0;
}

// A window on the file that is moved forward block by block, held by the file (its
// Prefetch), so that the bytes held already are not read again.
class CBlockReader {
public:
    CBlockReader(CFileEx& file, quint32 end) : m_file(file), m_nEnd(end) {}

    // The four bytes at `position` (before the end), read with the block that starts there
    // when they are not held yet; null at the end or on a read error (then Failed() is true).
    const uchar* HeaderAt(qint64 position) {
        if (position + 4 > m_nEnd)
            return nullptr;
        if (position < m_nStart || position + 4 > m_nStart + m_nSize) {
            const qint64 size = std::min<qint64>(kWalkBlock, qint64(m_nEnd) - position);
            if (!m_file.Prefetch(position, size))
                return Fail();
            qint64 held = 0;
            m_pBlock = reinterpret_cast<const uchar*>(m_file.HeldBytes(position, held));
            m_nStart = position;
            m_nSize = std::min(held, size);
            if (m_nSize < 4)
                return nullptr;
        }
        return m_pBlock + (position - m_nStart);
    }
    // Where the next 0xFF byte at or after `position` lies within the block held; the end of the
    // block when there is none.
    qint64 NextCandidate(qint64 position) const {
        const qint64 blockEnd = m_nStart + m_nSize;
        if (position < m_nStart || position >= blockEnd)
            return position;
        const void* found =
            std::memchr(m_pBlock + (position - m_nStart), 0xFF, size_t(blockEnd - position));
        return found ? m_nStart + (static_cast<const uchar*>(found) - m_pBlock) : blockEnd;
    }
    bool Failed() const { return m_bFailed; }

private:
    const uchar* Fail() {
        m_bFailed = true;
        return nullptr;
    }

    CFileEx& m_file;
    qint64 m_nEnd;
    const uchar* m_pBlock = nullptr;
    qint64 m_nStart = 0;
    qint64 m_nSize = 0;
    bool m_bFailed = false;
};

} // namespace

bool StartsWithVariableBitrate(CFileEx& file, qint64 position, quint32 end,
                               const CMpegHeader& first) {
    qint64 next = position + first.GetFrameLength();
    if (!file.Prefetch(position, std::min<qint64>(kCheckedSpan, qint64(end) - position)))
        return false;
    for (int i = 0; i < kFramesChecked; ++i) {
        uchar bytes[4];
        if (next + 4 > qint64(end) || !file.Seek(next, CFileEx::begin) ||
            file.Read(bytes, 4) != 4 || !IsSync(bytes))
            return false;
        const CMpegHeader header(bytes);
        if (!SameStream(header, first))
            return false;
        if (header.GetBitrate() != first.GetBitrate())
            return true;
        next += header.GetFrameLength();
    }
    return false;
}

bool CountFrames(CFileEx& file, qint64 position, quint32 end, const CMpegHeader& first,
                 tagMPEG_FRAMES& frames) {
    frames = {};
    CBlockReader reader(file, end);
    while (const uchar* bytes = reader.HeaderAt(position)) {
        if (IsSync(bytes)) {
            const CMpegHeader header(bytes);
            if (SameStream(header, first) && position + header.GetFrameLength() <= qint64(end)) {
                ++frames.m_nFrames;
                frames.m_nSamples += quint64(header.GetSamplesPerFrame());
                frames.m_nBytes += quint64(header.GetFrameLength());
                position += header.GetFrameLength();
                continue;
            }
        }
        // Not a frame of the stream: on to the next byte that may begin one.
        position = reader.NextCandidate(position + 1);
    }
    return !reader.Failed();
}

} // namespace Tags
