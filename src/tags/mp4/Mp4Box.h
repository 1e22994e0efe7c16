#pragma once

#include <QtGlobal>

namespace Tags {
class CFileEx;
}

namespace Tags::Mp4 {

// A box type's four characters as one big-endian number: FourCC("moov").
constexpr quint32 FourCC(const char (&type)[5]) {
    return quint32(quint8(type[0])) << 24 | quint32(quint8(type[1])) << 16 |
           quint32(quint8(type[2])) << 8 | quint32(quint8(type[3]));
}

// Where one box lies in the file.
struct tagMP4_BOX {
    quint32 m_nType = 0;
    qint64 m_nContent = 0; // the first byte after the header
    qint64 m_nEnd = 0;     // the first byte after the box
};

// Reads the header of the box at `position` inside a parent that ends at `parentEnd`: the
// 32-bit size and type, and the 64-bit size that follows when the size is 1. A size of 0 runs
// the box to `parentEnd`; a size the parent cannot hold is cut to `parentEnd`, as a truncated
// file leaves its last box. False when the header does not fit in the parent, the file cannot
// be read, or the size is smaller than the header.
bool ReadBoxHeader(CFileEx& file, qint64 position, qint64 parentEnd, tagMP4_BOX& box);

// Reads `count` bytes at `position`; false unless all of them were read.
bool ReadBytesAt(CFileEx& file, qint64 position, void* buffer, qint64 count);

} // namespace Tags::Mp4
