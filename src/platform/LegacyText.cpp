#include "platform/LegacyText.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>

namespace Platform {
namespace {

// A single-byte encoding is decoded through a 256-entry table built once per code page: it is
// on the path of every tag read and far cheaper than a converter call per field.
struct LegacyCodec {
    QString name;
    QByteArray encodingName; // for the Qt converters
    bool singleByte = false;
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
};

std::optional<LegacyCodec> BuildCodec(const QString& name) {
    const QByteArray encodingName = name.toLatin1();
    QStringDecoder probe(encodingName.constData());
    if (!probe.isValid())
        return std::nullopt;
    LegacyCodec codec;
    codec.name = name;
    codec.encodingName = encodingName;
    codec.singleByte = true;
    for (int byte = 0; byte < 256; ++byte) {
        QStringDecoder decoder(encodingName.constData());
        const char raw = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(&raw, 1));
        if (decoded.size() != 1 || decoder.hasError()) {
            codec.singleByte = false;
            break;
        }
        codec.toUnicode[byte] = decoded.at(0).unicode();
    }
    if (codec.singleByte) {
        // Reverse map; the first byte wins where two bytes decode to the same character.
        for (int byte = 255; byte >= 0; --byte)
            codec.fromUnicode.insert(codec.toUnicode[byte], static_cast<char>(byte));
    }
    return codec;
}

LegacyCodec& Current() {
    static LegacyCodec codec = *BuildCodec(QString::fromLatin1(kDefaultLegacyCodePage));
    return codec;
}

} // namespace

bool SetLegacyCodePage(const QString& name) {
    if (name.compare(Current().name, Qt::CaseInsensitive) == 0)
        return true;
    std::optional<LegacyCodec> codec = BuildCodec(name);
    if (!codec)
        return false;
    Current() = std::move(*codec);
    return true;
}

QString LegacyCodePage() {
    return Current().name;
}

QString DecodeLegacy(const char* bytes, qsizetype size) {
    const LegacyCodec& codec = Current();
    if (size <= 0)
        return {};
    if (!codec.singleByte) {
        QStringDecoder decoder(codec.encodingName.constData());
        return decoder.decode(QByteArrayView(bytes, size));
    }
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(codec.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return text;
}

QByteArray EncodeLegacy(const QString& text) {
    const LegacyCodec& codec = Current();
    QByteArray out;
    out.reserve(text.size());
    if (codec.singleByte) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i; // one "?" for the whole character
            const auto found = codec.fromUnicode.constFind(ch.unicode());
            out.append(found == codec.fromUnicode.cend() || ch.isSurrogate() ? '?' : *found);
        }
        return out;
    }
    // Multi-byte code pages: convert one character at a time so that each character the code
    // page lacks becomes exactly one "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        QStringEncoder encoder(codec.encodingName.constData());
        const QByteArray piece = encoder.encode(QStringView(text).mid(i, length));
        out.append(encoder.hasError() || piece.isEmpty() ? QByteArray("?") : piece);
        i += length - 1;
    }
    return out;
}

} // namespace Platform
