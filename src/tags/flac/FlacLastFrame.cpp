#include "tags/flac/FlacLastFrame.h"

#include "tags/FileEx.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace Tags {
namespace {

// The tails searched: a short one holds the last frame of most streams; a longer one a frame
// of the largest block sizes at high resolution.
constexpr qint64 kTails[] = {64 * 1024, 1024 * 1024};
// The longest frame header: sync and codes (4), a 7-byte number, 2 bytes of block size, 2 of
// sample rate and the CRC-8.
constexpr qint64 kMaxHeaderSize = 16;

quint8 Crc8(const uchar* bytes, qint64 count) {
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> entries{};
        for (int i = 0; i < 256; ++i) {
            quint8 r = quint8(i);
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80) ? quint8((r << 1) ^ 0x07) : quint8(r << 1);
            entries[i] = r;
        }
        return entries;
    }();
    quint8 crc = 0;
    for (qint64 i = 0; i < count; ++i)
        crc = table[crc ^ bytes[i]];
    return crc;
}

// The bits per sample a sample-size code stands for; 0 for "as STREAMINFO says", -1 reserved.
int BitsOfCode(int code) {
    static constexpr int kBits[8] = {0, 8, 12, -1, 16, 20, 24, 32};
    return kBits[code];
}

// The frame header at `bytes` (`count` bytes available): the first sample of the frame and its
// block size added, when it is a header of `stream`.
std::optional<quint64> FrameEnd(const uchar* bytes, qint64 count, const tagFLAC_STREAM& stream) {
    if (count < 6 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xF8)
        return std::nullopt;
    const bool variable = (bytes[1] & 1) != 0;
    const int blockCode = bytes[2] >> 4;
    const int rateCode = bytes[2] & 0x0F;
    const int channelCode = bytes[3] >> 4;
    const int bits = BitsOfCode((bytes[3] >> 1) & 0x07);
    if (blockCode == 0 || rateCode == 15 || channelCode > 10 || (bytes[3] & 1) != 0 || bits < 0)
        return std::nullopt;
    if ((channelCode <= 7 ? channelCode + 1 : 2) != stream.m_nChannels ||
        (bits != 0 && bits != stream.m_nBitsPerSample))
        return std::nullopt;
    // The frame or sample number, coded as UTF-8 is, up to 36 bits in 7 bytes.
    qint64 at = 4;
    const uchar lead = bytes[at++];
    int more = 0;
    quint64 number = lead;
    if (lead >= 0x80) {
        while (more < 7 && (lead & (0x80 >> (more + 1))) != 0)
            ++more;
        if (more == 0 || more == 7)
            return std::nullopt;
        number = lead & (0x7F >> (more + 1));
    }
    for (int i = 0; i < more; ++i) {
        if (at >= count || (bytes[at] & 0xC0) != 0x80)
            return std::nullopt;
        number = number << 6 | (bytes[at++] & 0x3F);
    }
    quint32 blockSize = 0;
    if (blockCode == 1)
        blockSize = 192;
    else if (blockCode <= 5)
        blockSize = 576u << (blockCode - 2);
    else if (blockCode >= 8)
        blockSize = 256u << (blockCode - 8);
    const int blockBytes = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
    const int rateBytes = rateCode == 12 ? 1 : rateCode >= 13 ? 2 : 0;
    if (at + blockBytes + rateBytes + 1 > count)
        return std::nullopt;
    if (blockBytes > 0) {
        quint32 value = 0;
        for (int i = 0; i < blockBytes; ++i)
            value = value << 8 | bytes[at++];
        blockSize = value + 1;
    }
    at += rateBytes;
    if (Crc8(bytes, at) != bytes[at])
        return std::nullopt;
    const quint64 first = variable ? number : number * stream.m_nMinBlockSize;
    return first + blockSize;
}

} // namespace

quint64 SamplesFromLastFrame(CFileEx& file, qint64 audioStart, const tagFLAC_STREAM& stream) {
    const auto length = static_cast<qint64>(file.GetLength());
    for (const qint64 tailSize : kTails) {
        const qint64 start = std::max(audioStart, length - tailSize);
        if (start >= length)
            return 0;
        QByteArray tail(length - start, Qt::Uninitialized);
        if (!file.Seek(start, CFileEx::begin) || file.Read(tail.data(), tail.size()) != tail.size())
            return 0;
        const auto* bytes = reinterpret_cast<const uchar*>(tail.constData());
        for (qint64 i = tail.size() - 2; i >= 0; --i) {
            const void* found = ::memrchr(bytes, 0xFF, size_t(i) + 1);
            if (!found)
                break;
            i = static_cast<const uchar*>(found) - bytes;
            const qint64 available = std::min<qint64>(kMaxHeaderSize, tail.size() - i);
            if (const std::optional<quint64> end = FrameEnd(bytes + i, available, stream))
                return *end;
        }
        if (start == audioStart)
            break;
    }
    return 0;
}

} // namespace Tags
