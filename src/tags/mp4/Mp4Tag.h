#pragma once

#include "tags/EmbeddedCover.h"
#include "tags/TagBase.h"

#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace Tags::Mp4 {

// The iTunes-style item list (moov/udta/meta/ilst) of an MP4 file: the items that carry the
// seven common values, each from the `data` boxes inside it. An item with several data boxes,
// or an item given twice, has several values, joined as a multi-string ID3v2 frame joins them.
class CMp4Tag : public CTagBase {
public:
    // Whether the reader needs the item of type `item`: the others are skipped unread, and so
    // is the cover art (covr) unless `cover` asks for it.
    static bool TakesItem(quint32 item, ECoverRead cover);
    // Whether the item's value may be larger than a text's bound: the cover's.
    static bool IsCoverItem(quint32 item);

    // Takes one data box of the item `item`: `dataType` is its type code (1 UTF-8 text, 0 the
    // binary form of trkn and gnre) and `value` the bytes after its type and locale. A text is
    // cut to kMaxValueBytes on a character boundary; invalid UTF-8 becomes U+FFFD; trailing
    // zero bytes and empty values are dropped.
    void AddData(quint32 item, quint32 dataType, QByteArrayView value);
    // Takes a data box of a freeform item (----) whose name box said `name`: the ReplayGain
    // values that taggers write as com.apple.iTunes:REPLAYGAIN_* items.
    void AddFreeform(QByteArrayView name, quint32 dataType, QByteArrayView value);

    QString GetTitle() const override;
    QString GetAlbum() const override;
    QString GetArtist() const override;
    // ©day as written ("2001" or "2001-05-03T07:00:00Z"), as the ID3v2 path keeps TDRC.
    QString GetYear() const override;
    QString GetComment() const override;
    // The track number of trkn (binary, or a text "n/m" giving n); 0 without one.
    int GetTrack() const override { return m_nTrack; }
    // ©gen, else the ID3v1 genre that gnre (index + 1) names.
    QString GetGenre() const override;
    // aART; the totals of trkn and disk; disk's number; the ReplayGain freeform items.
    tagEXTRA_TAGS GetExtraTags() const override { return m_extra; }
    // The covr item's first JPEG, PNG or BMP image, when the reader asked for covers.
    const std::optional<tagEMBEDDED_COVER>& GetCover() const { return m_cover; }
    bool IsEmpty() const override;

private:
    QStringList m_listTitle;
    QStringList m_listArtist;
    QStringList m_listAlbum;
    QStringList m_listYear;
    QStringList m_listComment;
    QStringList m_listGenre;
    QString m_strIndexedGenre;
    int m_nTrack = 0;
    QStringList m_listAlbumArtist;
    tagEXTRA_TAGS m_extra;
    std::optional<tagEMBEDDED_COVER> m_cover;
};

} // namespace Tags::Mp4
