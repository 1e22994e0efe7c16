#pragma once

#include "tags/TagBase.h"

#include <QString>

namespace Tags {

class CFileEx;

namespace ID3v1Tag {

// The 128-byte ID3v1 tag at the end of a file, with the ID3v1.1 track number.
class CID3v1 : public CTagBase {
public:
    static constexpr int kNoGenre = 255;
    // The tag's size: the last 128 bytes of the file.
    static constexpr qint64 kSize = 128;

    // An empty tag: empty texts, track 0, no genre.
    CID3v1() = default;

    // Reads the tag from the last 128 bytes of `file`. False when there is no tag or the file
    // cannot be read; the tag then stays as it was.
    bool Parse(CFileEx& file);

    QString GetTitle() const override { return m_strTitle; }
    QString GetAlbum() const override { return m_strAlbum; }
    QString GetArtist() const override { return m_strArtist; }
    QString GetYear() const override { return m_strYear; }
    QString GetComment() const override { return m_strComment; }
    int GetTrack() const override { return m_nTrack; }
    // The genre name for a value of 0 to 147; empty for any other.
    QString GetGenre() const override;
    bool IsEmpty() const override;

    // The raw genre byte, 0 to 255; 255 means none.
    int GetGenreIndex() const { return m_nGenre; }

private:
    QString m_strTitle;
    QString m_strAlbum;
    QString m_strArtist;
    QString m_strYear;
    QString m_strComment;
    int m_nTrack = 0;
    int m_nGenre = kNoGenre;
};

} // namespace ID3v1Tag
} // namespace Tags
