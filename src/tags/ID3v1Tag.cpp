#include "tags/ID3v1Tag.h"

#include "platform/LegacyText.h"
#include "tags/FileEx.h"
#include "tags/GenreNames.h"

#include <cstring>

namespace Tags::ID3v1Tag {
namespace {

// Field offsets and widths in the tag.
constexpr int kTitle = 3;
constexpr int kArtist = 33;
constexpr int kAlbum = 63;
constexpr int kYear = 93;
constexpr int kComment = 97;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;
constexpr int kShortCommentWidth = 28; // ID3v1.1: the track takes the last two bytes
constexpr int kTrackMarker = 125;
constexpr int kTrack = 126;
constexpr int kGenre = 127;

// A text field in the legacy code page, cut at its first NUL, trailing white space removed;
// leading white space stays.
QString DecodeField(const char* bytes, int width) {
    // A NUL byte decodes to U+0000 in every legacy code page and is never part of a
    // multi-byte character, so the field can be cut before it is decoded.
    const void* nul = std::memchr(bytes, 0, static_cast<size_t>(width));
    const qsizetype length = nul ? static_cast<const char*>(nul) - bytes : width;
    QString text = Platform::DecodeLegacy(bytes, length);
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1).isSpace())
        --size;
    text.truncate(size);
    return text;
}

} // namespace

bool CID3v1::Parse(CFileEx& file) {
    if (file.GetLength() < quint64(kSize) || !file.Seek(-kSize, CFileEx::end))
        return false;
    char tag[kSize];
    if (file.Read(tag, kSize) != kSize || std::memcmp(tag, "TAG", 3) != 0)
        return false;

    m_strTitle = DecodeField(tag + kTitle, kTextWidth);
    m_strArtist = DecodeField(tag + kArtist, kTextWidth);
    m_strAlbum = DecodeField(tag + kAlbum, kTextWidth);
    m_strYear = DecodeField(tag + kYear, kYearWidth);
    if (tag[kTrackMarker] != 0) {
        m_strComment = DecodeField(tag + kComment, kTextWidth);
        m_nTrack = 0;
    } else {
        m_strComment = DecodeField(tag + kComment, kShortCommentWidth);
        m_nTrack = static_cast<uchar>(tag[kTrack]);
    }
    m_nGenre = static_cast<uchar>(tag[kGenre]);
    return true;
}

QString CID3v1::GetGenre() const {
    return GenreNames(m_nGenre);
}

bool CID3v1::IsEmpty() const {
    return m_strTitle.isEmpty() && m_strAlbum.isEmpty() && m_strArtist.isEmpty() &&
           m_strYear.isEmpty() && m_strComment.isEmpty() && m_nTrack == 0 && m_nGenre == kNoGenre;
}

} // namespace Tags::ID3v1Tag
