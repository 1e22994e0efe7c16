#include "tags/EmbeddedCover.h"

#include "tags/ByteOrder.h"

namespace Tags {
namespace {

// Reads the 32-bit big-endian number at `at`, moving past it; false when the block ends first.
bool TakeNumber(QByteArrayView block, qsizetype& at, quint32& number) {
    if (block.size() - at < 4)
        return false;
    number = BigEndian32(block.data() + at);
    at += 4;
    return true;
}

// Reads a length and the bytes it counts; false when the block does not hold them.
bool TakeCounted(QByteArrayView block, qsizetype& at, QByteArrayView& bytes) {
    quint32 length = 0;
    if (!TakeNumber(block, at, length) || quint64(length) > quint64(block.size() - at))
        return false;
    bytes = block.sliced(at, length);
    at += length;
    return true;
}

} // namespace

std::optional<tagEMBEDDED_COVER> ParseFlacPicture(QByteArrayView block) {
    qsizetype at = 0;
    quint32 type = 0;
    QByteArrayView mime;
    QByteArrayView description;
    QByteArrayView data;
    constexpr qsizetype kImageFigures = 16; // width, height, colour depth, palette size
    if (!TakeNumber(block, at, type) || !TakeCounted(block, at, mime) ||
        !TakeCounted(block, at, description) || block.size() - at < kImageFigures)
        return std::nullopt;
    at += kImageFigures;
    if (!TakeCounted(block, at, data) || data.isEmpty() || data.size() > kMaxCoverBytes)
        return std::nullopt;
    return tagEMBEDDED_COVER{data.toByteArray(), QString::fromLatin1(mime), type};
}

void KeepBetterCover(std::optional<tagEMBEDDED_COVER>& kept, tagEMBEDDED_COVER&& found) {
    if (!kept || (!kept->IsFrontCover() && found.IsFrontCover()))
        kept = std::move(found);
}

} // namespace Tags
