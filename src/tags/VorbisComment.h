#pragma once

#include "tags/TagBase.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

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
// the others (a cover picture, often large) are passed over without being read. Of a kept field
// at most kMaxValuesPerField values are kept, each cut to kMaxValueBytes on a character.
class CVorbisComment : public CTagBase {
public:
    static constexpr qsizetype kMaxValuesPerField = 32;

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
    // True when none of the fields the getters use is present.
    bool IsEmpty() const override;

private:
    enum EField { Title, Artist, Album, Date, Year, Comment, Description, Track, Genre, Count };
    // The field a name stands for, or Count for one not kept.
    static EField FieldOf(QByteArrayView name);
    bool ReadField(CCommentSource& source, quint32 length);

    std::array<QStringList, Count> m_values;
};

} // namespace Tags
