#include "tags/mpeg/MpegProperties.h"

#include "tags/FileEx.h"
#include "tags/mpeg/FrameWalk.h"
#include "tags/mpeg/MpegHeader.h"
#include "tags/mpeg/XingHeader.h"

#include <algorithm>
#include <cstring>

namespace Tags {
namespace {

constexpr qint64 kChunkSize = 1024;
// Bytes carried from one chunk to the next, so a header split between two chunks is found.
constexpr qint64 kCarried = 4;
constexpr int kSingleChannel = 3;

// Finds the first byte pair in [start, end) that looks like a frame sync and copies the four
// bytes there. Only that first candidate counts, valid header or not. False when there is
// none or the file cannot be read.
bool FindFirstCandidate(CFileEx& file, quint32 start, quint32 end, qint64& position, uchar* bytes) {
    if (start >= end || !file.Seek(start, CFileEx::begin))
        return false;
    uchar buffer[kCarried + kChunkSize] = {};
    qint64 chunkPosition = start;
    for (;;) {
        const qint64 size = std::min(kChunkSize, qint64(end) - chunkPosition);
        if (size == 0)
            return false;
        const qint64 count = file.Read(buffer + kCarried, size);
        if (count < kCarried) // a read error (-1) included
            return false;
        // The carried bytes and every new byte but the last four.
        for (qint64 i = 0; i < count; ++i) {
            if (buffer[i] == 0xFF && buffer[i + 1] != 0xFF && (buffer[i + 1] & 0xE0) == 0xE0) {
                position = chunkPosition - kCarried + i;
                std::memcpy(bytes, buffer + i, 4);
                return true;
            }
        }
        std::memmove(buffer, buffer + count, kCarried);
        chunkPosition += count;
    }
}

// Where a Xing or Info header sits in the first frame: behind the header and the Layer III
// side information. The two CRC bytes of a protected frame are not allowed for.
qint64 SideInformationOffset(const CMpegHeader& header) {
    const bool single = header.GetChannelMode() == kSingleChannel;
    if (header.GetVersion() == 0)
        return single ? 21 : 36;
    return single ? 13 : 21;
}

// Reads the Xing or Info header of the frame at `framePosition`. A short read means there is
// none; false only when the file cannot be read.
bool ReadXing(CFileEx& file, qint64 framePosition, const CMpegHeader& header, CXingHeader& xing) {
    if (!file.Seek(framePosition + SideInformationOffset(header), CFileEx::begin))
        return false;
    uchar bytes[CXingHeader::kSize];
    const qint64 count = file.Read(bytes, CXingHeader::kSize);
    if (count < 0)
        return false;
    if (count == CXingHeader::kSize)
        xing = CXingHeader(bytes);
    return true;
}

} // namespace

CMpegProperties::CMpegProperties(CFileEx& file, quint32 start, quint32 end) {
    Read(file, start, end);
}

void CMpegProperties::Read(CFileEx& file, quint32 start, quint32 end) {
    qint64 framePosition = 0;
    uchar bytes[4];
    if (!FindFirstCandidate(file, start, end, framePosition, bytes))
        return;
    const CMpegHeader header(bytes);

    CXingHeader xing;
    if (header.IsValid() && !ReadXing(file, framePosition, header, xing))
        return;

    if (xing.IsPresent() && xing.GetFrameCount() != 0 && xing.GetByteCount() != 0) {
        // A Xing header is only read behind a valid header, so the sample rate is known. At
        // 1152 samples and 8000 Hz, 2^32 frames are still well within an int of seconds.
        const double duration =
            double(header.GetSamplesPerFrame()) / header.GetSampleRate() * xing.GetFrameCount();
        m_nLength = static_cast<int>(duration);
        if (m_nLength >= 1) {
            // In 64 bits: the byte count of a stream of 512 MiB or more times 8 overflows 32.
            const double bits = double(quint64(xing.GetByteCount()) * 8);
            m_nBitrate = static_cast<int>(bits / duration / 1000);
        }
    } else if (header.IsValid() && header.GetFrameLength() > 0 && header.GetBitrate() > 0) {
        // A variable stream without a header that counts its frames has them counted here.
        tagMPEG_FRAMES counted;
        if (StartsWithVariableBitrate(file, framePosition, end, header) &&
            CountFrames(file, framePosition, end, header, counted) && counted.m_nSamples > 0) {
            const double duration = double(counted.m_nSamples) / header.GetSampleRate();
            m_nLength = static_cast<int>(duration);
            if (m_nLength >= 1)
                m_nBitrate = static_cast<int>(double(counted.m_nBytes) * 8 / duration / 1000);
            TakeHeader(header);
            return;
        }
        // The range rounded up to whole frames, divided by the byte rate. In 64 bits, as a
        // range near 4 GiB rounded up passes 2^32.
        const quint64 frameLength = quint64(header.GetFrameLength());
        const quint64 frames = (quint64(end) - start) / frameLength + 1;
        const quint64 byteRate = quint64(header.GetBitrate()) * 125;
        m_nLength = static_cast<int>(frameLength * frames / byteRate);
        m_nBitrate = header.GetBitrate();
    }
    TakeHeader(header);
}

void CMpegProperties::TakeHeader(const CMpegHeader& header) {
    m_nSampleRate = header.GetSampleRate();
    m_nChannels = header.GetChannelMode() == kSingleChannel ? 1 : 2;
    m_nVersion = header.GetVersion();
    m_nLayer = header.GetLayer();
    m_nProtected = header.IsProtected() ? 1 : 0;
    m_nChannelMode = header.GetChannelMode();
    m_nCopyrighted = header.IsCopyrighted() ? 1 : 0;
    m_nOriginal = header.IsOriginal() ? 1 : 0;
    m_nEmphasis = header.GetEmphasis();
}

} // namespace Tags
