/*
 * Gathers the values of an MP4 item list for CMp4Tag. The reader asks TakesItem which items to
 * read, then passes each data box to AddData, or to AddFreeform for a freeform item. Text values
 * are appended to one list per field, and the getters join those lists. The track and disc
 * numbers, the indexed genre, the ReplayGain fields and the cover keep only the first value they
 * get.
 */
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

// The type codes of a data box this file handles: text is read only under code 1, and trkn, disk
// and gnre only under code 0.
constexpr quint32 kUtf8Data = 1;
constexpr quint32 kBinaryData = 0;

// The type of an item whose name is the byte 0xA9 and three letters (the "©nam" family).
constexpr quint32 CopyrightSignItem(const char (&name)[4]) {
    // The top byte is 0xA9, followed by the first three characters in order. `name` has four chars
    // because it includes the literal's terminating zero, which is not used.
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
constexpr quint32 kAlbumArtistItem = FourCC("aART");
constexpr quint32 kDiscItem = FourCC("disk");
constexpr quint32 kCoverItem = FourCC("covr");
constexpr quint32 kFreeformItem = FourCC("----");

// covr data types.
constexpr quint32 kJpegData = 13;
constexpr quint32 kPngData = 14;
constexpr quint32 kBmpData = 27;

// trkn and disk hold two zero bytes, the number, the count (and trkn two more zero bytes).
constexpr qsizetype kTrackOffset = 2;
constexpr qsizetype kTotalOffset = 4;

// Reads a big-endian 16-bit number at `offset`, or gives 0 when the value is too short. For
// example, a 4-byte disk value yields its number, but its total is 0 because 4 + 2 > 4.
int Number16At(QByteArrayView value, qsizetype offset) {
    return value.size() >= offset + 2 ? static_cast<int>(ByteAt(value.data(), offset) << 8 |
                                                         ByteAt(value.data(), offset + 1))
                                      : 0;
}

// Compares `name` with an upper-case `wanted` without regard to case, so "replaygain_track_gain"
// matches too.
bool NameIs(QByteArrayView name, QByteArrayView wanted) {
    return name.size() == wanted.size() && name.toByteArray().toUpper() == wanted;
}

// Gives the leading number of a text such as "3/12", here 3. A text without one gives 0, and the
// result is clamped to 0 through INT_MAX.
int TrackFromText(const QString& text) {
    qsizetype pos = 0;
    const qint64 number = ID3v2Tag::ReadLeadingNumber(text, pos).value_or(0);
    return static_cast<int>(std::clamp<qint64>(number, 0, std::numeric_limits<int>::max()));
}

} // namespace

bool CMp4Tag::IsCoverItem(quint32 item) {
    return item == kCoverItem;
}

// The cover item is decided first, by `cover` alone.
bool CMp4Tag::TakesItem(quint32 item, ECoverRead cover) {
    if (item == kCoverItem)
        return cover == ECoverRead::Keep;
    switch (item) {
    case kTitleItem:
    case kArtistItem:
    case kAlbumItem:
    case kDayItem:
    case kCommentItem:
    case kGenreItem:
    case kTrackItem:
    case kGenreIndexItem:
    case kAlbumArtistItem:
    case kDiscItem:
    case kFreeformItem:
        return true;
    default:
        return false;
    }
}

void CMp4Tag::AddData(quint32 item, quint32 dataType, QByteArrayView value) {
    // Only the first nonempty image of a known type is kept. Images of other types, and any images
    // after the first, are dropped.
    if (item == kCoverItem) {
        static constexpr std::pair<quint32, const char*> kMimes[] = {
            {kJpegData, "image/jpeg"}, {kPngData, "image/png"}, {kBmpData, "image/bmp"}};
        for (const auto& [type, mime] : kMimes) {
            if (dataType == type && !m_cover && !value.isEmpty())
                m_cover = tagEMBEDDED_COVER{value.toByteArray(), QString::fromLatin1(mime),
                                            tagEMBEDDED_COVER::kFrontCover};
        }
        return;
    }
    if (dataType == kBinaryData) {
        // Because the check is on the number, a trkn whose number is 0 lets a later trkn replace
        // both its number and its total. The same holds for disk below.
        if (item == kTrackItem && m_nTrack == 0) {
            m_nTrack = Number16At(value, kTrackOffset);
            m_extra.nTrackTotal = Number16At(value, kTotalOffset);
        }
        if (item == kDiscItem && m_extra.nDisc == 0) {
            m_extra.nDisc = Number16At(value, kTrackOffset);
            m_extra.nDiscTotal = Number16At(value, kTotalOffset);
        }
        // gnre holds a big-endian index + 1, so a stored 1 looks up GenreNames(0).
        if (item == kGenreIndexItem && m_strIndexedGenre.isEmpty() && value.size() >= 2)
            m_strIndexedGenre =
                GenreNames(int(ByteAt(value.data(), 0) << 8 | ByteAt(value.data(), 1)) - 1);
        return;
    }
    if (dataType != kUtf8Data)
        return;
    // Trailing zeros are stripped before the empty check, so a value made only of zero bytes is
    // dropped.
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
    case kAlbumArtistItem:
        m_listAlbumArtist.append(text);
        // The joined album artist is rebuilt on each append, so m_extra always holds every value
        // seen so far.
        m_extra.strAlbumArtist = JoinedValues(m_listAlbumArtist);
        break;
    case kTrackItem:
        // A text trkn is used only when no binary trkn set a nonzero number.
        if (m_nTrack == 0)
            m_nTrack = TrackFromText(text);
        break;
    default:
        break;
    }
}

void CMp4Tag::AddFreeform(QByteArrayView name, quint32 dataType, QByteArrayView value) {
    if (dataType != kUtf8Data)
        return;
    while (!value.isEmpty() && value.back() == '\0')
        value.chop(1);
    // There is no empty check here. A value that trims to nothing is stored, but because the field
    // is still empty, a later value can replace it.
    const QString text = QString::fromUtf8(Utf8Prefix(value, kMaxValueBytes)).trimmed();
    static constexpr std::pair<const char*, QString tagEXTRA_TAGS::*> kNames[] = {
        {"REPLAYGAIN_TRACK_GAIN", &tagEXTRA_TAGS::strTrackGain},
        {"REPLAYGAIN_TRACK_PEAK", &tagEXTRA_TAGS::strTrackPeak},
        {"REPLAYGAIN_ALBUM_GAIN", &tagEXTRA_TAGS::strAlbumGain},
        {"REPLAYGAIN_ALBUM_PEAK", &tagEXTRA_TAGS::strAlbumPeak},
    };
    for (const auto& [wanted, field] : kNames) {
        if (NameIs(name, wanted) && (m_extra.*field).isEmpty())
            m_extra.*field = text;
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
    // Any ©gen text takes precedence over the gnre index.
    return m_listGenre.isEmpty() ? m_strIndexedGenre : JoinedValues(m_listGenre);
}

// The album artist, the extra tags and the cover do not count here.
bool CMp4Tag::IsEmpty() const {
    return m_listTitle.isEmpty() && m_listArtist.isEmpty() && m_listAlbum.isEmpty() &&
           m_listYear.isEmpty() && m_listComment.isEmpty() && m_listGenre.isEmpty() &&
           m_strIndexedGenre.isEmpty() && m_nTrack == 0;
}

} // namespace Tags::Mp4
