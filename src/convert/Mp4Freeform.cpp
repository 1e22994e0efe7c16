/*
 * Adds iTunes freeform items to an MP4 file already written to disk. It first walks the top-level
 * boxes to check that moov is the last one. It then reads all of moov into memory and finds its
 * udta/meta/ilst chain. The new items are inserted at the end of ilst, and moov, udta, meta and
 * ilst each grow by their size. The enlarged moov is written back at its old offset, so it runs
 * past the old end of the file and nothing before it moves.
 */
#include "convert/Mp4Freeform.h"

#include <QByteArray>
#include <QtEndian>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Convert {
namespace {

constexpr qint64 kBoxHeaderSize = 8;
// The size also marks where a meta box's children begin.
constexpr qint64 kFullBoxHeaderSize = 12; // a meta box has a version and flags after its header
// A moov box this large is no muxer's: the converter writes one audio track and a cover.
constexpr qint64 kLargestMoov = 256 * 1024 * 1024;

// A box's offset, within the file or within the moov buffer, and its total size including the
// header.
struct tagBOX {
    qint64 nStart = 0;
    qint64 nSize = 0;
};

bool Fail(int* error, int value) {
    *error = value;
    return false;
}

// Repeats pread until `count` bytes have been read, and retries after EINTR. Hitting end of file
// sets errno to EINVAL, so a short file reads as a malformed layout.
bool ReadAt(int fd, char* buffer, qint64 count, qint64 position) {
    while (count > 0) {
        const ssize_t done = ::pread(fd, buffer, static_cast<size_t>(count), position);
        if (done <= 0) {
            if (done == 0) {
                errno = EINVAL;
            }
            if (done < 0 && errno == EINTR)
                continue;
            return false;
        }
        buffer += done;
        count -= done;
        position += done;
    }
    return true;
}

// Repeats pwrite until everything is written, and retries after EINTR.
bool WriteAt(int fd, const char* buffer, qint64 count, qint64 position) {
    while (count > 0) {
        const ssize_t done = ::pwrite(fd, buffer, static_cast<size_t>(count), position);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        buffer += done;
        count -= done;
        position += done;
    }
    return true;
}

// The child box of `type` among the boxes of `bytes` in [from, to), by 32-bit sizes as the muxer
// writes them.
std::optional<tagBOX> FindChild(const QByteArray& bytes, qint64 from, qint64 to, const char* type) {
    qint64 position = from;
    while (position + kBoxHeaderSize <= to) {
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + position);
        if (size < kBoxHeaderSize || position + size > to)
            return std::nullopt;
        if (bytes.mid(position + 4, 4) == type)
            return tagBOX{position, size};
        position += size;
    }
    return std::nullopt;
}

void AppendBox(QByteArray& bytes, const char* type, const QByteArray& body) {
    char size[4];
    qToBigEndian<quint32>(static_cast<quint32>(kBoxHeaderSize + body.size()), size);
    bytes.append(size, 4);
    bytes.append(type, 4);
    bytes += body;
}

// Builds the box "----" around "mean", "name" and "data". mean and name are full boxes with 4 zero
// bytes of version and flags. For a 21-byte name, the name box takes 8 + 4 + 21 = 33 bytes.
QByteArray FreeformItem(const tagTAG_FIELD& field) {
    const QByteArray noFlags(4, '\0');
    QByteArray item;
    AppendBox(item, "mean", noFlags + "com.apple.iTunes");
    AppendBox(item, "name", noFlags + field.baName);
    // Type 1 (UTF-8 text), then a locale of 0.
    AppendBox(item, "data", QByteArray("\0\0\0\x01\0\0\0\0", 8) + field.baValue);
    QByteArray box;
    AppendBox(box, "----", item);
    return box;
}

// Adds `added` to the 32-bit size at the start of a box. The box must carry a plain 32-bit size.
void GrowBox(QByteArray& bytes, qint64 start, qint64 added) {
    char* size = bytes.data() + start;
    qToBigEndian<quint32>(static_cast<quint32>(qFromBigEndian<quint32>(size) + added), size);
}

// The moov box, when it is the file's last top-level box.
std::optional<tagBOX> FindLastMoov(int fd, qint64 fileSize) {
    qint64 position = 0;
    while (position + kBoxHeaderSize <= fileSize) {
        char header[16];
        if (!ReadAt(fd, header, kBoxHeaderSize, position))
            return std::nullopt;
        qint64 size = qFromBigEndian<quint32>(header);
        if (size == 1) {
            if (!ReadAt(fd, header + kBoxHeaderSize, 8, position + kBoxHeaderSize))
                return std::nullopt;
            size = qFromBigEndian<qint64>(header + kBoxHeaderSize);
        } else if (size == 0) {
            size = fileSize - position;
        }
        if (size < kBoxHeaderSize || position + size > fileSize)
            return std::nullopt;
        if (QByteArrayView(header + 4, 4) == "moov") {
            if (position + size != fileSize)
                return std::nullopt;
            return tagBOX{position, size};
        }
        position += size;
    }
    return std::nullopt;
}

} // namespace

bool AppendFreeformItems(int fd, const std::vector<tagTAG_FIELD>& fields, int* error) {
    // Empty `fields` succeed without touching the file.
    if (fields.empty())
        return true;
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return Fail(error, errno);
    // Preset because FindLastMoov sets no errno when it rejects a layout. A failed read overwrites
    // it with the real cause.
    errno = EINVAL;
    const std::optional<tagBOX> moov = FindLastMoov(fd, info.st_size);
    // The cap bounds the buffer allocated next.
    if (!moov || moov->nSize > kLargestMoov)
        return Fail(error, errno);
    // Left uninitialized because ReadAt fills the whole buffer or fails.
    QByteArray bytes(moov->nSize, Qt::Uninitialized);
    if (!ReadAt(fd, bytes.data(), moov->nSize, moov->nStart))
        return Fail(error, errno);
    // The sizes below grow as 32-bit fields: a moov with a 64-bit size is not the muxer's.
    if (qFromBigEndian<quint32>(bytes.constData()) != moov->nSize)
        return Fail(error, EINVAL);
    const auto udta = FindChild(bytes, kBoxHeaderSize, moov->nSize, "udta");
    const auto meta =
        udta ? FindChild(bytes, udta->nStart + kBoxHeaderSize, udta->nStart + udta->nSize, "meta")
             : std::nullopt;
    // meta is a full box, so its children start after 12 bytes, not 8.
    const auto ilst = meta ? FindChild(bytes, meta->nStart + kFullBoxHeaderSize,
                                       meta->nStart + meta->nSize, "ilst")
                           : std::nullopt;
    // A missing udta, meta or ilst is not created; the file is rejected. A found ilst implies udta
    // and meta were found too, which the code below relies on.
    if (!ilst)
        return Fail(error, EINVAL);
    QByteArray items;
    for (const tagTAG_FIELD& field : fields) {
        items += FreeformItem(field);
    }
    bytes.insert(ilst->nStart + ilst->nSize, items);
    // Every box in the chain, moov at buffer offset 0 included, encloses the point of insertion,
    // so each grows by the same amount.
    for (qint64 start : {qint64{0}, udta->nStart, meta->nStart, ilst->nStart}) {
        GrowBox(bytes, start, items.size());
    }
    // moov goes back at its own offset, and the file grows by the items' size. mdat lies before
    // moov and does not move, so the chunk offsets stay valid.
    if (!WriteAt(fd, bytes.constData(), bytes.size(), moov->nStart))
        return Fail(error, errno);
    return true;
}

} // namespace Convert
