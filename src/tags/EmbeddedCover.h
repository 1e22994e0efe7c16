#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Tags {

// Whether a reader keeps an embedded cover's bytes. The list never shows a cover, so its
// readers pass over the bytes unread; a converted copy carries the cover and asks for it.
enum class ECoverRead { Skip, Keep };

// The largest cover kept; a bigger picture is passed over as if there were none.
inline constexpr qint64 kMaxCoverBytes = 16 * 1024 * 1024;

// An embedded picture's bytes and MIME type ("image/jpeg", "image/png").
struct tagEMBEDDED_COVER {
    QByteArray baData;
    QString strMime;
    // The picture's kind as FLAC and ID3v2 number it: 3 is the front cover.
    quint32 nPictureType = 0;

    bool IsFrontCover() const { return nPictureType == kFrontCover; }
    static constexpr quint32 kFrontCover = 3;
};

// A FLAC PICTURE block's body, which Ogg files also carry base64-encoded in the comment
// METADATA_BLOCK_PICTURE: picture type, MIME type, description, four figures of the image,
// then the data, lengths and numbers in 32-bit big-endian. Nothing when the block is cut
// short, names no data, or holds more than kMaxCoverBytes.
std::optional<tagEMBEDDED_COVER> ParseFlacPicture(QByteArrayView block);

// Keeps `found` in `kept` when it is the better choice: the first picture, unless a later one
// is the front cover and the first is not.
void KeepBetterCover(std::optional<tagEMBEDDED_COVER>& kept, tagEMBEDDED_COVER&& found);

} // namespace Tags
