#include "tags/mp4/Mp4Tag.h"

#include "tags/ByteOrder.h"
#include "tags/GenreNames.h"
#include "tags/JoinedValues.h"
#include "tags/ValueBound.h"
#include "tags/id3v2/LeadingNumber.h"
#include "tags/mp4/Mp4Box.h"

#include <algorithm>
#include <limits>

namespace Tags::Mp4 {
namespace {

constexpr quint32 kUtf8Data = 1;
constexpr quint32 kBinaryData = 0;

// The type of an item whose name is the byte 0xA9 and three letters (the "©nam" family).
constexpr quint32 CopyrightSignItem(const char (&name)[4]) {
    return 0xA9u << 24 | quint32(quint8(name[0])) << 16 | quint32(quint8(name[1])) << 8 |
           quint32(quint8(name[2]));
}

constexpr quint32 kTitleItem = CopyrightSignItem("nam");
constexpr quint32 kArtistItem = CopyrightSignItem("ART");
constexpr quint32 kAlbumItem = CopyrightSignItem("alb");
constexpr quint32 kDayItem = CopyrightSignItem("day");
constexpr quint32 kCommentItem = CopyrightSignItem("cmt");
constexpr quint32 kGenreItem = CopyrightSignItem("gen");
constexpr quint32 kTrackItem = FourCC("trkn");
constexpr quint32 kGenreIndexItem = FourCC("gnre");

// trkn holds two zero bytes, the track number, the track count and two zero bytes.
constexpr qsizetype kTrackOffset = 2;

int TrackFromText(const QString& text) {
    qsizetype pos = 0;
    const qint64 number = ID3v2Tag::ReadLeadingNumber(text, pos).value_or(0);
    return static_cast<int>(std::clamp<qint64>(number, 0, std::numeric_limits<int>::max()));
}

} // namespace

bool CMp4Tag::TakesItem(quint32 item) {
    switch (item) {
    case kTitleItem:
    case kArtistItem:
    case kAlbumItem:
    case kDayItem:
    case kCommentItem:
    case kGenreItem:
    case kTrackItem:
    case kGenreIndexItem:
        return true;
    default:
        return false;
    }
}

void CMp4Tag::AddData(quint32 item, quint32 dataType, QByteArrayView value) {
    if (dataType == kBinaryData) {
        if (item == kTrackItem && m_nTrack == 0 && value.size() >= kTrackOffset + 2)
            m_nTrack = static_cast<int>(ByteAt(value.data(), kTrackOffset) << 8 |
                                        ByteAt(value.data(), kTrackOffset + 1));
        if (item == kGenreIndexItem && m_strIndexedGenre.isEmpty() && value.size() >= 2)
            m_strIndexedGenre =
                GenreNames(int(ByteAt(value.data(), 0) << 8 | ByteAt(value.data(), 1)) - 1);
        return;
    }
    if (dataType != kUtf8Data)
        return;
    while (!value.isEmpty() && value.back() == '\0')
        value.chop(1);
    if (value.isEmpty())
        return;
    const QString text = QString::fromUtf8(Utf8Prefix(value, kMaxValueBytes));
    switch (item) {
    case kTitleItem:
        m_listTitle.append(text);
        break;
    case kArtistItem:
        m_listArtist.append(text);
        break;
    case kAlbumItem:
        m_listAlbum.append(text);
        break;
    case kDayItem:
        m_listYear.append(text);
        break;
    case kCommentItem:
        m_listComment.append(text);
        break;
    case kGenreItem:
        m_listGenre.append(text);
        break;
    case kTrackItem:
        if (m_nTrack == 0)
            m_nTrack = TrackFromText(text);
        break;
    default:
        break;
    }
}

QString CMp4Tag::GetTitle() const {
    return JoinedValues(m_listTitle);
}

QString CMp4Tag::GetAlbum() const {
    return JoinedValues(m_listAlbum);
}

QString CMp4Tag::GetArtist() const {
    return JoinedValues(m_listArtist);
}

QString CMp4Tag::GetYear() const {
    return JoinedValues(m_listYear);
}

QString CMp4Tag::GetComment() const {
    return JoinedValues(m_listComment);
}

QString CMp4Tag::GetGenre() const {
    return m_listGenre.isEmpty() ? m_strIndexedGenre : JoinedValues(m_listGenre);
}

bool CMp4Tag::IsEmpty() const {
    return m_listTitle.isEmpty() && m_listArtist.isEmpty() && m_listAlbum.isEmpty() &&
           m_listYear.isEmpty() && m_listComment.isEmpty() && m_listGenre.isEmpty() &&
           m_strIndexedGenre.isEmpty() && m_nTrack == 0;
}

} // namespace Tags::Mp4
