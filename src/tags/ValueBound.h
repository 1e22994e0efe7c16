#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace Tags {

// The most bytes of one text value that a reader keeps; the rest of a longer value is passed
// over unread. Far above any real title or comment, it keeps a hostile file from costing
// memory and time in every list, view and playlist that shows the value.
constexpr qsizetype kMaxValueBytes = 65536;

// `utf8` cut to at most `limit` bytes on a character boundary: a character the cut would split
// is left out whole. To see whether the byte at `limit` continues a character, a longer value
// should be given with at least one byte past the limit. Invalid UTF-8 is cut as it stands.
inline QByteArrayView Utf8Prefix(QByteArrayView utf8, qsizetype limit) {
    if (utf8.size() <= limit)
        return utf8;
    qsizetype end = limit;
    // A character is at most four bytes: at most three continuation bytes are given back.
    for (int i = 0; i < 3 && end > 0 && (quint8(utf8[end]) & 0xC0) == 0x80; ++i)
        --end;
    return utf8.first(end);
}

} // namespace Tags
