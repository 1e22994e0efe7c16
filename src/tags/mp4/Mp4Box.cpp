/*
 * Turns the 8- or 16-byte header at a file position into a tagMP4_BOX bounded by its parent, using
 * ReadBytesAt to seek and read an exact byte count.
 */
#include "tags/mp4/Mp4Box.h"

#include "tags/ByteOrder.h"
#include "tags/FileEx.h"

namespace Tags::Mp4 {
namespace {

constexpr qint64 kHeaderSize = 8;
constexpr qint64 kLargeHeaderSize = 16;

} // namespace

bool ReadBytesAt(CFileEx& file, qint64 position, void* buffer, qint64 count) {
    return file.Seek(position, CFileEx::begin) && file.Read(buffer, count) == count;
}

bool ReadBoxHeader(CFileEx& file, qint64 position, qint64 parentEnd, tagMP4_BOX& box) {
    // Room for the 64-bit form; only 8 bytes are read unless the size is 1.
    uchar header[kLargeHeaderSize];
    if (position < 0 || parentEnd - position < kHeaderSize ||
        !ReadBytesAt(file, position, header, kHeaderSize))
        return false;
    quint64 size = BigEndian32(header);
    qint64 headerSize = kHeaderSize;
    if (size == 1) {
        headerSize = kLargeHeaderSize;
        if (parentEnd - position < kLargeHeaderSize ||
            !ReadBytesAt(file, position + kHeaderSize, header + kHeaderSize, kHeaderSize))
            return false;
        size = quint64(BigEndian32(header + 8)) << 32 | BigEndian32(header + 12);
    }
    // A box at 100 in a parent ending at 150 that claims 80 bytes is cut to 50, ending at 150.
    const quint64 room = quint64(parentEnd - position);
    if (size == 0 || size > room)
        size = room;
    if (size < quint64(headerSize))
        return false;
    box.m_nType = BigEndian32(header + 4);
    box.m_nContent = position + headerSize;
    box.m_nEnd = position + qint64(size);
    return true;
}

} // namespace Tags::Mp4
