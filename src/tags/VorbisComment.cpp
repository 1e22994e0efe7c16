#include "tags/VorbisComment.h"

#include "tags/ByteOrder.h"
#include "tags/JoinedValues.h"
#include "tags/ValueBound.h"
#include "tags/id3v2/LeadingNumber.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

namespace Tags {
namespace {

struct tagFieldName {
    const char* m_szName;
    int m_nField;
};

// The longest kept name with its "=" ("METADATA_BLOCK_PICTURE="): the bytes read from the
// start of each field to tell whether it is kept.
constexpr qint64 kLongestName = 23;
// A base64 picture of kMaxCoverBytes, with room for the block's other fields.
constexpr qint64 kMaxPictureValue = (kMaxCoverBytes + 4096) / 3 * 4 + 4;

bool ReadLittleEndian32(CCommentSource& source, quint32& value) {
    char bytes[4];
    if (source.Read(bytes, 4) != 4)
        return false;
    value = LittleEndian32(bytes);
    return true;
}

bool NameMatches(QByteArrayView name, const char* wanted) {
    qsizetype i = 0;
    for (; wanted[i] != 0; ++i) {
        if (i >= name.size())
            return false;
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != wanted[i])
            return false;
    }
    return i == name.size();
}

// The number at the start of `text` from `pos` on, held within int; 0 without one.
int NumberIn(const QString& text, qsizetype pos = 0) {
    const qint64 number = ID3v2Tag::ReadLeadingNumber(text, pos).value_or(0);
    return static_cast<int>(std::clamp<qint64>(number, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// The first value of `values` as a number; 0 without one.
int FirstNumber(const QStringList& values) {
    return values.isEmpty() ? 0 : NumberIn(values.first());
}

// The count after the slash of "3/12"; 0 without one.
int TotalAfterSlash(const QStringList& values) {
    if (values.isEmpty())
        return 0;
    const qsizetype slash = values.first().indexOf(u'/');
    return slash < 0 ? 0 : NumberIn(values.first(), slash + 1);
}

QString FirstValue(const QStringList& values) {
    return values.isEmpty() ? QString() : values.first();
}

} // namespace

CVorbisComment::EField CVorbisComment::FieldOf(QByteArrayView name) {
    static constexpr tagFieldName kNames[] = {
        {"TITLE", Title},
        {"ARTIST", Artist},
        {"ALBUM", Album},
        {"DATE", Date},
        {"YEAR", Year},
        {"COMMENT", Comment},
        {"DESCRIPTION", Description},
        {"TRACKNUMBER", Track},
        {"GENRE", Genre},
        {"ALBUMARTIST", AlbumArtist},
        {"ALBUM ARTIST", AlbumArtist},
        {"TRACKTOTAL", TrackTotal},
        {"TOTALTRACKS", TrackTotal},
        {"DISCNUMBER", Disc},
        {"DISCTOTAL", DiscTotal},
        {"TOTALDISCS", DiscTotal},
        {"REPLAYGAIN_TRACK_GAIN", TrackGain},
        {"REPLAYGAIN_TRACK_PEAK", TrackPeak},
        {"REPLAYGAIN_ALBUM_GAIN", AlbumGain},
        {"REPLAYGAIN_ALBUM_PEAK", AlbumPeak},
        {"METADATA_BLOCK_PICTURE", Picture},
    };
    for (const tagFieldName& entry : kNames) {
        if (NameMatches(name, entry.m_szName))
            return static_cast<EField>(entry.m_nField);
    }
    return Count;
}

bool CVorbisComment::Parse(CCommentSource& source) {
    for (QStringList& values : m_values)
        values.clear();
    m_cover.reset();
    quint32 vendorLength = 0;
    if (!ReadLittleEndian32(source, vendorLength) || !source.Skip(vendorLength))
        return false;
    quint32 count = 0;
    if (!ReadLittleEndian32(source, count))
        return false;
    // Every field takes at least its four length bytes, so a count the data cannot hold ends
    // at the data's end.
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!ReadLittleEndian32(source, length) || !ReadField(source, length))
            break;
    }
    return true;
}

bool CVorbisComment::ReadField(CCommentSource& source, quint32 length) {
    char head[kLongestName];
    const qint64 headSize = std::min<qint64>(length, kLongestName);
    if (source.Read(head, headSize) != headSize)
        return false;
    const QByteArrayView headView(head, headSize);
    const qsizetype equals = headView.indexOf('=');
    EField field = equals < 0 ? Count : FieldOf(headView.first(equals));
    if (field == Picture && m_eCover == ECoverRead::Skip)
        field = Count;
    if (field == Count)
        return source.Skip(qint64(length) - headSize);
    if (field == Picture)
        return ReadPicture(source, headView.sliced(equals + 1), qint64(length) - equals - 1);

    // Past the bound only the start of a value is kept, and a field given over and over keeps
    // only its first values; the rest is passed over unread. The part kept is allocated only
    // once the source is seen to hold it, with one byte past the bound to cut on a character.
    if (m_values[field].size() >= kMaxValuesPerField)
        return source.Skip(qint64(length) - headSize);
    const QByteArrayView inHead = headView.sliced(equals + 1);
    const qint64 valueSize = qint64(length) - equals - 1;
    const qint64 wanted = std::min<qint64>(valueSize, kMaxValueBytes + 1);
    const qint64 rest = wanted - inHead.size();
    if (rest > source.Remaining())
        return false;
    QByteArray value(inHead.toByteArray());
    value.resize(wanted);
    if (source.Read(value.data() + inHead.size(), rest) != rest || !source.Skip(valueSize - wanted))
        return false;
    // Invalid UTF-8 becomes U+FFFD.
    m_values[field].append(QString::fromUtf8(Utf8Prefix(value, kMaxValueBytes)));
    return true;
}

bool CVorbisComment::ReadPicture(CCommentSource& source, QByteArrayView inHead, qint64 valueSize) {
    if (valueSize > kMaxPictureValue || valueSize - inHead.size() > source.Remaining())
        return source.Skip(valueSize - inHead.size());
    QByteArray value(inHead.toByteArray());
    value.resize(valueSize);
    const qint64 rest = valueSize - inHead.size();
    if (source.Read(value.data() + inHead.size(), rest) != rest)
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) {
        if (std::optional<tagEMBEDDED_COVER> cover = ParseFlacPicture(*decoded))
            KeepBetterCover(m_cover, std::move(*cover));
    }
    return true;
}

QString CVorbisComment::GetTitle() const {
    return JoinedValues(m_values[Title]);
}

QString CVorbisComment::GetAlbum() const {
    return JoinedValues(m_values[Album]);
}

QString CVorbisComment::GetArtist() const {
    return JoinedValues(m_values[Artist]);
}

QString CVorbisComment::GetYear() const {
    return JoinedValues(m_values[m_values[Date].isEmpty() ? Year : Date]);
}

QString CVorbisComment::GetComment() const {
    return JoinedValues(m_values[m_values[Comment].isEmpty() ? Description : Comment]);
}

int CVorbisComment::GetTrack() const {
    return FirstNumber(m_values[Track]);
}

QString CVorbisComment::GetGenre() const {
    return JoinedValues(m_values[Genre]);
}

tagEXTRA_TAGS CVorbisComment::GetExtraTags() const {
    tagEXTRA_TAGS extra;
    extra.strAlbumArtist = JoinedValues(m_values[AlbumArtist]);
    extra.nTrackTotal = m_values[TrackTotal].isEmpty() ? TotalAfterSlash(m_values[Track])
                                                       : FirstNumber(m_values[TrackTotal]);
    extra.nDisc = FirstNumber(m_values[Disc]);
    extra.nDiscTotal = m_values[DiscTotal].isEmpty() ? TotalAfterSlash(m_values[Disc])
                                                     : FirstNumber(m_values[DiscTotal]);
    extra.strTrackGain = FirstValue(m_values[TrackGain]);
    extra.strTrackPeak = FirstValue(m_values[TrackPeak]);
    extra.strAlbumGain = FirstValue(m_values[AlbumGain]);
    extra.strAlbumPeak = FirstValue(m_values[AlbumPeak]);
    return extra;
}

bool CVorbisComment::IsEmpty() const {
    return std::all_of(m_values.begin(), m_values.begin() + AlbumArtist,
                       [](const QStringList& values) { return values.isEmpty(); });
}

} // namespace Tags
