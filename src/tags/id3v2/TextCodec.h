#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace Tags {

// One piece of text cut out by SplitText: a copy of its bytes, empty for an empty piece.
struct _SPLITINFO {
    QByteArray m_baData;
};

namespace ID3v2Tag {

// The text encodings of ID3v2 bodies: the byte that starts most frame bodies.
enum : int {
    kEncodingLegacy = 0,  // the legacy 8-bit code page
    kEncodingUtf16 = 1,   // UTF-16 with a byte-order mark
    kEncodingUtf16BE = 2, // UTF-16 big-endian without a mark
    kEncodingUtf8 = 3,
};

// Bytes per character unit and per terminator: 1 for encodings 0 and 3, 2 for every other.
int EncodingUnit(int encoding);

// Turns `size` encoded bytes into a string. Encodings 0 and 3 leave out one trailing zero
// byte; the UTF-16 encodings end before the first 0000 unit. Encoding 1 is little-endian
// unless the text starts with the mark FE FF; either mark is dropped. An unknown encoding
// gives an empty string.
QString DecodeText(const char* bytes, qsizetype size, int encoding);

// Decodes the text at `bytes` up to and including its terminator (the first zero byte for
// encodings 0 and 3, else the first 00 00 pair at an even distance), never looking past
// `available` bytes. `taken` receives the number of bytes used, terminator included; without
// a terminator all the available bytes are used.
QString ReadTerminatedText(const char* bytes, qsizetype available, int encoding, qsizetype& taken);

// Cuts `size` bytes into pieces at every terminator of `unit` zero bytes aligned on the unit
// from the start of the current piece. The piece after the last terminator is always added,
// even when empty; an incomplete zero terminator at the very end is not part of it. Fewer
// bytes than one unit give no pieces.
std::vector<_SPLITINFO> SplitText(const char* bytes, qsizetype size, int unit);

// The same cut without copies: calls `piece(start, length)` for every piece, in order.
template <typename PieceFunction>
void ForEachSplitPiece(const char* bytes, qsizetype size, int unit, PieceFunction piece) {
    if (!bytes || unit < 1 || size < unit)
        return;
    auto isZeroRun = [bytes](qsizetype from, qsizetype count) {
        for (qsizetype i = from; i < from + count; ++i) {
            if (bytes[i] != 0)
                return false;
        }
        return true;
    };
    qsizetype start = 0;
    qsizetype pos = 0;
    for (; pos + unit <= size; pos += unit) {
        if (isZeroRun(pos, unit)) {
            piece(bytes + start, pos - start);
            start = pos + unit;
        }
    }
    // Bytes short of a whole unit at the end: an incomplete terminator is dropped.
    const qsizetype end = pos < size && isZeroRun(pos, size - pos) ? pos : size;
    piece(bytes + start, end - start);
}

// Appends `text` in `encoding` and its terminator to `buffer`. Encoding 1 is written with the
// mark FF FE and little-endian units, encoding 2 as big-endian units. An unknown encoding
// has no way to hold text, so only its terminator is written.
void EncodeText(QByteArray& buffer, const QString& text, int encoding);

} // namespace ID3v2Tag
} // namespace Tags
