#include "tags/mp4/Mp4SampleTables.h"

#include "tags/ByteOrder.h"
#include "tags/FileEx.h"

#include <QByteArray>

#include <algorithm>
#include <bit>

namespace Tags::Mp4 {
namespace {

// The entries of a table are read this many bytes at a time.
constexpr qint64 kTableBlock = 64 * 1024;
// trun flags: which fields come before the entries and which each entry holds.
constexpr quint32 kRunDataOffset = 0x001;
constexpr quint32 kRunFirstSampleFlags = 0x004;
constexpr quint32 kRunSampleDuration = 0x100;
constexpr quint32 kRunEntryFields = 0xF00;

// Calls `take` with the entries of `count` entries of `entryBits` bits each that begin at
// `position`, a block at a time, within the box that ends at `end`.
template <typename Take>
void ReadEntries(CFileEx& file, qint64 position, qint64 end, quint64 count, int entryBits,
                 Take take) {
    // Only as many entries as the box holds.
    const quint64 room = quint64(std::max<qint64>(0, end - position)) * 8 / quint64(entryBits);
    count = std::min(count, room);
    QByteArray block;
    while (count > 0) {
        const quint64 entries = std::min<quint64>(count, quint64(kTableBlock) * 8 / entryBits);
        const auto bytes = qint64((entries * entryBits + 7) / 8);
        block.resize(bytes);
        if (!ReadBytesAt(file, position, block.data(), bytes))
            return;
        take(reinterpret_cast<const uchar*>(block.constData()), entries);
        position += bytes;
        count -= entries;
    }
}

} // namespace

quint64 SumSampleSizes(CFileEx& file, const tagMP4_BOX& box) {
    // stsz: version and flags, the size of every sample (0: each has its own), the count, then
    // 32-bit sizes. stz2: version and flags, three reserved bytes and the field size, the count,
    // then sizes of that many bits.
    uchar head[12];
    if (box.m_nEnd - box.m_nContent < qint64(sizeof head) ||
        !ReadBytesAt(file, box.m_nContent, head, sizeof head))
        return 0;
    const quint64 count = BigEndian32(head + 8);
    const bool compact = box.m_nType == FourCC("stz2");
    const int bits = compact ? head[7] : 32;
    if (!compact && BigEndian32(head + 4) != 0)
        return quint64(BigEndian32(head + 4)) * count;
    if (bits != 4 && bits != 8 && bits != 16 && bits != 32)
        return 0;
    quint64 total = 0;
    ReadEntries(file, box.m_nContent + 12, box.m_nEnd, count, bits,
                [&](const uchar* bytes, quint64 entries) {
                    for (quint64 i = 0; i < entries; ++i) {
                        switch (bits) {
                        case 4:
                            total += (bytes[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0F;
                            break;
                        case 8:
                            total += bytes[i];
                            break;
                        case 16:
                            total += quint32(bytes[2 * i]) << 8 | bytes[2 * i + 1];
                            break;
                        default:
                            total += BigEndian32(bytes + 4 * i);
                        }
                    }
                });
    return total;
}

quint64 SumRunDurations(CFileEx& file, const tagMP4_BOX& box, quint32 defaultDuration) {
    // Version and flags, the sample count, the optional data offset and first sample's flags,
    // then per sample the duration, size, flags and time offset, each when flagged.
    uchar head[8];
    if (box.m_nEnd - box.m_nContent < qint64(sizeof head) ||
        !ReadBytesAt(file, box.m_nContent, head, sizeof head))
        return 0;
    const quint32 flags = BigEndian32(head) & 0xFFFFFF;
    const quint64 count = BigEndian32(head + 4);
    if ((flags & kRunSampleDuration) == 0)
        return count * defaultDuration;
    const qint64 entries = box.m_nContent + 8 + ((flags & kRunDataOffset) ? 4 : 0) +
                           ((flags & kRunFirstSampleFlags) ? 4 : 0);
    const int fields = std::popcount(flags & kRunEntryFields);
    quint64 total = 0;
    ReadEntries(file, entries, box.m_nEnd, count, 32 * fields,
                [&](const uchar* bytes, quint64 read) {
                    for (quint64 i = 0; i < read; ++i)
                        total += BigEndian32(bytes + 4 * fields * i);
                });
    return total;
}

} // namespace Tags::Mp4
