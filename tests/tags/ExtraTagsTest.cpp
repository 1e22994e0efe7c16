// The values beyond the seven common ones, and the embedded cover, that a converted copy carries:
// read from a FLAC file, an Ogg Opus file and an M4A file built byte by byte.
#include "tags/AudioFile.h"

#include "FlacBuilder.h"
#include "Id3v2Builder.h"
#include "Mp4Builder.h"
#include "MpegBuilder.h"
#include "OggBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "VorbisCommentBuilder.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace Fixture;

// The two payloads differ, so the expected cover shows which picture the reader chose. Each length
// covers its whole literal: 4 leading bytes plus the text.
const QByteArray kFront = QByteArray("\xFF\xD8\xFF\xE0 front cover", 16);
const QByteArray kBack = QByteArray("\xFF\xD8\xFF\xE0 back cover", 15);

// Writes the value most significant byte first, so 4 becomes the bytes 00 00 00 04. This is the
// integer form used by both the FLAC picture body and the MP4 boxes below.
QByteArray BigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A FLAC PICTURE block's body.
QByteArray Picture(quint32 type, const QByteArray& data, const QByteArray& mime = "image/jpeg") {
    // The layout is: picture type, MIME length and MIME, description length 4 and "desc", four
    // fixed 32-bit numbers, then the data length and the data. With empty data, the length field
    // is 0.
    return BigEndian(type) + BigEndian(mime.size()) + mime + BigEndian(4) + "desc" +
           BigEndian(500) + BigEndian(500) + BigEndian(24) + BigEndian(0) + BigEndian(data.size()) +
           data;
}

// The field names come in mixed case ("discnumber"), and track and disc are written as "n/m". The
// FLAC case expects its totals 12 and 2 from the part after the slash.
const QByteArrayList kCommentFields = {
    "TITLE=Song",
    "ALBUMARTIST=Various Artists",
    "TRACKNUMBER=3/12",
    "discnumber=1/2",
    "REPLAYGAIN_TRACK_GAIN=-6.50 dB",
    "REPLAYGAIN_TRACK_PEAK=0.988000",
    "REPLAYGAIN_ALBUM_GAIN=-7.25 dB",
    "REPLAYGAIN_ALBUM_PEAK=1.000000",
};

// The back cover (type 4) comes before the front cover (type 3), so the reader has to choose by
// type rather than by order. The comment block is flagged as the last block, and filler bytes
// follow it.
QByteArray FlacWithPictures() {
    return "fLaC" + FlacBlock(kFlacBlockStreamInfo, FlacStreamInfo()) +
           FlacBlock(6, Picture(4, kBack)) + FlacBlock(6, Picture(3, kFront)) +
           FlacBlock(kFlacBlockComment, VorbisCommentData(kCommentFields), true) +
           QByteArray(1000, '\x55');
}

// The test expects 14 and 3 here, not 12 and 2 from "3/12" and "1/2". The picture travels as
// base64 text in a comment field.
QByteArray OpusWithPicture() {
    QByteArrayList fields = kCommentFields;
    // Another writer's spelling of the totals: separate fields win over "n/m".
    fields << "TRACKTOTAL=14"
           << "DISCTOTAL=3";
    fields << "METADATA_BLOCK_PICTURE=" + Picture(3, kFront).toBase64();
    return OggHeaders(OpusHeadPacket(2, 312, 48000), {OpusTagsPacket(VorbisCommentData(fields))}) +
           OggAudio(400, 48000 + 312);
}

// The data box holds a 32-bit type, a zero 32-bit word, then the value.
QByteArray Mp4Data(quint32 type, const QByteArray& value) {
    return Mp4Box("data", BigEndian(type) + BigEndian(0) + value);
}

// A "----" item is built from mean, name and data boxes. The four names below vary in case, and
// all four values are expected.
QByteArray Mp4Freeform(const QByteArray& name, const QByteArray& value) {
    return Mp4Box("----", Mp4FullBox("mean", 0, "com.apple.iTunes") + Mp4FullBox("name", 0, name) +
                              Mp4Data(1, value));
}

QByteArray M4aWithCover() {
    const QByteArray items = Mp4Utf8Item("\xA9nam", "Song") +
                             Mp4Utf8Item("aART", "Various Artists") + Mp4TrackNumber(3, 12) +
                             Mp4DataItem("disk", 0, QByteArray("\0\0\0\x01\0\x02", 6)) +
                             Mp4Box("covr", Mp4Data(13, kFront) + Mp4Data(14, kBack)) +
                             Mp4Freeform("replaygain_track_gain", "-6.50 dB") +
                             Mp4Freeform("REPLAYGAIN_TRACK_PEAK", "0.988000") +
                             Mp4Freeform("REPLAYGAIN_ALBUM_GAIN", "-7.25 dB") +
                             Mp4Freeform("REPLAYGAIN_ALBUM_PEAK", "1.000000");
    return Mp4File(Mp4Track(), Mp4ItemList(items));
}

// The totals are per case because the Opus file overrides them.
struct tagEXTRA_CASE {
    const char* szName;
    QByteArray baFile;
    int nTrackTotal;
    int nDiscTotal;
};

// Lets SCOPED_TRACE print just the name instead of the file's bytes.
void PrintTo(const tagEXTRA_CASE& test, std::ostream* os) {
    *os << test.szName;
}

TEST(ExtraTagsTest, EveryFormatGivesTheValuesAConvertedCopyCarriesAndItsFrontCover) {
    const tagEXTRA_CASE cases[] = {
        {"song.flac", FlacWithPictures(), 12, 2},
        {"song.opus", OpusWithPicture(), 14, 3},
        {"song.m4a", M4aWithCover(), 12, 2},
    };
    CTempDir dir;
    for (const tagEXTRA_CASE& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test));
        const QString path = dir.WriteFile(QString::fromUtf8(test.szName), test.baFile);
        // ECoverRead::Keep asks for the cover to be kept. The default open at the end of the loop
        // must give no cover.
        const auto file = Tags::OpenAudioFile(path, nullptr, Tags::ECoverRead::Keep);
        // ASSERT, not EXPECT, because front() on an empty list would be undefined.
        ASSERT_FALSE(file->GetTags().empty());
        EXPECT_EQ(file->GetTags().front()->GetTitle(), u"Song"_qs);
        const Tags::tagEXTRA_TAGS extra = file->GetTags().front()->GetExtraTags();
        EXPECT_EQ(extra.strAlbumArtist, u"Various Artists"_qs);
        EXPECT_EQ(extra.nTrackTotal, test.nTrackTotal);
        EXPECT_EQ(extra.nDisc, 1);
        EXPECT_EQ(extra.nDiscTotal, test.nDiscTotal);
        EXPECT_EQ(extra.strTrackGain, u"-6.50 dB"_qs);
        EXPECT_EQ(extra.strTrackPeak, u"0.988000"_qs);
        EXPECT_EQ(extra.strAlbumGain, u"-7.25 dB"_qs);
        EXPECT_EQ(extra.strAlbumPeak, u"1.000000"_qs);
        ASSERT_NE(file->GetCover(), nullptr);
        EXPECT_EQ(file->GetCover()->baData, kFront);
        EXPECT_EQ(file->GetCover()->strMime, u"image/jpeg"_qs);

        // The list's reading passes over the picture's bytes.
        EXPECT_EQ(Tags::OpenAudioFile(path)->GetCover(), nullptr);
    }
}

// An APIC frame's body: text encoding, MIME type, picture type, description, data.
QByteArray Apic(quint8 type, const QByteArray& data) {
    // The fields are: an encoding byte of 0, the NUL-terminated MIME type, a type byte, the
    // NUL-terminated description, then the data.
    return QByteArray(1, '\0') + "image/jpeg" + '\0' + char(type) + "desc" + '\0' + data;
}

TEST(ExtraTagsTest, AnMp3FileGivesItsFrontCoverOfSeveralPictures) {
    // As in the FLAC case, the back picture comes first, so the reader has to pick by type.
    const QByteArray frames =
        Id3v2Frame(3, "APIC", Apic(4, kBack)) + Id3v2Frame(3, "APIC", Apic(3, kFront));
    CTempDir dir;
    const QString path =
        dir.WriteFile(u"song.mp3"_qs, Id3v2Tag(3, frames) + FirstFrame() + AudioFiller(4000));
    const auto file = Tags::OpenAudioFile(path);
    ASSERT_NE(file->GetCover(), nullptr);
    EXPECT_EQ(file->GetCover()->baData, kFront);
    EXPECT_EQ(file->GetCover()->strMime, u"image/jpeg"_qs);
}

TEST(ExtraTagsTest, APictureThatIsCutShortOrNotBase64IsNoCover) {
    const QByteArray whole = Picture(3, kFront);
    // The three fields are: a picture missing its last 4 bytes, so its data length claims more
    // than is there; text that is not base64; and a well-formed picture with zero-length data.
    const QByteArrayList fields[] = {
        {"METADATA_BLOCK_PICTURE=" + whole.first(whole.size() - 4).toBase64()},
        {"METADATA_BLOCK_PICTURE=not base64 at all!"},
        {"METADATA_BLOCK_PICTURE=" + Picture(3, {}).toBase64()},
    };
    CTempDir dir;
    for (const QByteArrayList& comment : fields) {
        const QByteArray bytes = OggHeaders(OpusHeadPacket(2, 312, 48000),
                                            {OpusTagsPacket(VorbisCommentData(comment))}) +
                                 OggAudio(400, 48000 + 312);
        const QString path = dir.WriteFile(u"bad.opus"_qs, bytes);
        EXPECT_EQ(Tags::OpenAudioFile(path, nullptr, Tags::ECoverRead::Keep)->GetCover(), nullptr);
    }
}

} // namespace
