#pragma once

#include "tags/EmbeddedCover.h"
#include "tags/TagBase.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace Tags {

// The bytes of a Vorbis comment, in order, from wherever the container keeps them: a FLAC
// metadata block, or an Ogg packet spread over pages.
class CCommentSource {
public:
    virtual ~CCommentSource() = default;
    // Reads up to `count` bytes; fewer where the comment data ends, -1 when the file cannot be
    // read.
    virtual qint64 Read(char* buffer, qint64 count) = 0;
    // Passes over `count` bytes; false when fewer are left or the file cannot be read.
    virtual bool Skip(qint64 count) = 0;
    // At most this many bytes are left: what is allocated for one value is checked against it.
    virtual qint64 Remaining() const = 0;
};

// A Vorbis comment (FLAC, Ogg Vorbis, Ogg Opus): a vendor string, then fields "NAME=value" in
// UTF-8 with names matched case-insensitively. Only the fields the tag getters use are kept;
// the others are passed over without being read, and so is a cover picture
// (METADATA_BLOCK_PICTURE, often large) unless the reader asks for it. Of a kept field at most
// kMaxValuesPerField values are kept, each cut to kMaxValueBytes on a character.
class CVorbisComment : public CTagBase {
public:
    static constexpr qsizetype kMaxValuesPerField = 32;

    explicit CVorbisComment(ECoverRead cover = ECoverRead::Skip) : m_eCover(cover) {}

    // Reads the comment from `source`: the vendor string's length and bytes, the field count
    // and the fields, lengths in 32-bit little-endian. A field the source does not hold in full
    // ends the reading, keeping the fields before it. False when the source cannot be read.
    bool Parse(CCommentSource& source);

    QString GetTitle() const override;
    QString GetAlbum() const override;
    QString GetArtist() const override;
    // DATE as written ("2001-05-03" stays whole, as an ID3v2 recording time does); YEAR
    // without a DATE.
    QString GetYear() const override;
    // COMMENT; DESCRIPTION without a COMMENT.
    QString GetComment() const override;
    // The integer at the start of the first TRACKNUMBER ("3/12" gives 3); 0 without one.
    int GetTrack() const override;
    QString GetGenre() const override;
    // ALBUMARTIST (or "ALBUM ARTIST"); TRACKTOTAL (or TOTALTRACKS, or the "/12" of
    // TRACKNUMBER); DISCNUMBER; DISCTOTAL (or TOTALDISCS, or the "/2" of DISCNUMBER); the
    // REPLAYGAIN_* fields as written.
    tagEXTRA_TAGS GetExtraTags() const override;
    // The cover picture, when the reader asked for covers and the comment holds a readable one:
    // the front cover, else the first.
    const std::optional<tagEMBEDDED_COVER>& GetCover() const { return m_cover; }
    // True when none of the fields of the seven common values is present.
    bool IsEmpty() const override;

private:
    enum EField {
        Title,
        Artist,
        Album,
        Date,
        Year,
        Comment,
        Description,
        Track,
        Genre,
        AlbumArtist,
        TrackTotal,
        Disc,
        DiscTotal,
        TrackGain,
        TrackPeak,
        AlbumGain,
        AlbumPeak,
        Picture,
        Count
    };
    // The field a name stands for, or Count for one not kept.
    static EField FieldOf(QByteArrayView name);
    bool ReadField(CCommentSource& source, quint32 length);
    // Reads a METADATA_BLOCK_PICTURE value of `valueSize` bytes, the first of them in `inHead`.
    bool ReadPicture(CCommentSource& source, QByteArrayView inHead, qint64 valueSize);

    ECoverRead m_eCover;
    std::array<QStringList, Picture> m_values;
    std::optional<tagEMBEDDED_COVER> m_cover;
};

} // namespace Tags
