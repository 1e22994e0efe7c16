/*
 * Converts between ID3v2 text bytes and QString for the four encodings: the legacy code page and
 * UTF-8 go through the platform and Qt converters, while UTF-16 is packed and unpacked here one
 * unit at a time. Readers use DecodeText for bytes of known length, ReadTerminatedText to find
 * where one string ends inside a larger body, and SplitText for lists of strings. EncodeText is
 * the reverse and always ends with a terminator of EncodingUnit bytes, so its output can be read
 * back by the readers here.
 */
#include "tags/id3v2/TextCodec.h"

#include "platform/LegacyText.h"

#include <QStringDecoder>

#include <cstring>

namespace Tags::ID3v2Tag {
namespace {

// 16-bit units up to the first 0000 unit. A little-endian odd last byte is a unit of its
// own with a zero high byte; a big-endian one is ignored.
QString DecodeUtf16(const unsigned char* bytes, qsizetype size, bool bigEndian) {
    const qsizetype units = size / 2;
    QString text;
    text.reserve(units + 1);
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char first = bytes[2 * i];
        const unsigned char second = bytes[2 * i + 1];
        // The same two bytes give different units: 41 00 is U+0041 little-endian and U+4100
        // big-endian.
        const char16_t unit =
            bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
    // Reached only when no 0000 unit ended the text; an odd last byte of 0 is dropped like a
    // terminator.
    if (!bigEndian && size % 2 != 0 && bytes[size - 1] != 0)
        text.append(QChar(char16_t(bytes[size - 1])));
    return text;
}

void AppendUtf16(QByteArray& buffer, const QString& text, bool bigEndian) {
    for (const QChar ch : text) {
        // Each QChar is one UTF-16 unit, so a surrogate pair is written as its two units
        // unchanged.
        const char16_t unit = ch.unicode();
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        buffer.append(bigEndian ? high : low);
        buffer.append(bigEndian ? low : high);
    }
}

} // namespace

int EncodingUnit(int encoding) {
    return encoding == kEncodingLegacy || encoding == kEncodingUtf8 ? 1 : 2;
}

QString DecodeText(const char* bytes, qsizetype size, int encoding) {
    if (!bytes || size <= 0)
        return {};
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    switch (encoding) {
    case kEncodingLegacy:
    case kEncodingUtf8: {
        // Only one trailing zero byte counts as the terminator; any earlier zero is passed on to
        // the converter.
        const qsizetype length = raw[size - 1] == 0 ? size - 1 : size;
        if (encoding == kEncodingLegacy)
            return Platform::DecodeLegacy(bytes, length);
        // A byte-order mark stays in the text as U+FEFF, as the system conversion keeps it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes, length));
    }
    case kEncodingUtf16:
        // FF FE means little-endian and FE FF big-endian; the two mark bytes are skipped. Without
        // a mark, little-endian is taken.
        if (size >= 2 && raw[0] == 0xFF && raw[1] == 0xFE)
            return DecodeUtf16(raw + 2, size - 2, false);
        if (size >= 2 && raw[0] == 0xFE && raw[1] == 0xFF)
            return DecodeUtf16(raw + 2, size - 2, true);
        return DecodeUtf16(raw, size, false);
    case kEncodingUtf16BE:
        return DecodeUtf16(raw, size, true);
    default:
        return {};
    }
}

QString ReadTerminatedText(const char* bytes, qsizetype available, int encoding, qsizetype& taken) {
    taken = 0;
    if (!bytes || available <= 0)
        return {};
    qsizetype end = available;
    if (EncodingUnit(encoding) == 1) {
        // end counts the zero byte itself, so taken includes the terminator.
        if (const void* zero = std::memchr(bytes, 0, static_cast<size_t>(available)))
            end = static_cast<const char*>(zero) - bytes + 1;
    } else {
        // Only pairs at even offsets count: in 41 00 00 42 the zeros at offsets 1 and 2 belong to
        // different units and end nothing.
        for (qsizetype i = 0; i + 1 < available; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0) {
                end = i + 2;
                break;
            }
        }
    }
    taken = end;
    // The terminator is passed on too; DecodeText drops it.
    return DecodeText(bytes, end, encoding);
}

std::vector<_SPLITINFO> SplitText(const char* bytes, qsizetype size, int unit) {
    std::vector<_SPLITINFO> pieces;
    ForEachSplitPiece(bytes, size, unit, [&pieces](const char* piece, qsizetype length) {
        pieces.push_back({QByteArray(piece, length)});
    });
    return pieces;
}

void EncodeText(QByteArray& buffer, const QString& text, int encoding) {
    if (!text.isEmpty()) {
        switch (encoding) {
        case kEncodingLegacy:
            buffer.append(Platform::EncodeLegacy(text));
            break;
        case kEncodingUtf16:
            // A text already starting with U+FEFF gets no second mark, since AppendUtf16 writes
            // that character as FF FE.
            if (!text.startsWith(QChar(0xFEFF)))
                buffer.append("\xFF\xFE", 2);
            AppendUtf16(buffer, text, false);
            break;
        case kEncodingUtf16BE:
            AppendUtf16(buffer, text, true);
            break;
        case kEncodingUtf8:
            buffer.append(text.toUtf8());
            break;
        default:
            break;
        }
    }
    // Empty text still gets its terminator: encoding 1 with an empty string writes only 00 00,
    // with no mark.
    buffer.append(EncodingUnit(encoding), '\0');
}

} // namespace Tags::ID3v2Tag
