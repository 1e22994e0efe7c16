/*
 * Tests for the Ogg reader, through the generic opener, on Vorbis, Opus and FLAC streams built
 * byte by byte by the fixture builders. Each test writes a file to a temporary directory, opens it
 * with OpenAudioFile and checks the format, the single comment tag and the length, bit rate,
 * sample rate and channel figures. The cases cover single and chained streams, headers spread over
 * many pages, truncated or contradictory files, and comment values that are too long or repeated
 * too often.
 */
#include "tags/AudioFile.h"

#include "OggBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "VorbisCommentBuilder.h"

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// The returned file keeps reading from the path written here, so the CTempDir must outlive it;
// each test declares the directory before using the result.
std::unique_ptr<Tags::CAudioFile> Open(const CTempDir& dir, const QByteArray& bytes,
                                       const QString& name = u"a.ogg"_qs) {
    return Tags::OpenAudioFile(dir.WriteFile(name, bytes));
}

// Field names differ in case ("artist" and "ARTIST"), so ExpectTags only passes if names are
// matched without regard to case and repeated fields are joined.
const QByteArray kComment =
    VorbisCommentData({"TITLE=Song", "artist=Band", "ALBUM=Disc", "DATE=2001-05-03",
                       "TRACKNUMBER=3/12", "GENRE=Rock", "COMMENT=Fine", "ARTIST=Guest"});

// segmentsPerPage caps the lacing values on each header page; 255 is the most one Ogg page can
// hold, while small values spread the three packets over many pages.
QByteArray VorbisHeaders(const QByteArray& comment = kComment, int segmentsPerPage = 255) {
    return OggHeaders(VorbisIdPacket(2, 44100), {VorbisCommentPacket(comment), VorbisSetupPacket()},
                      segmentsPerPage);
}

// OpusHeadPacket is given 6 channels and a pre-skip of 312, which the length checks below subtract
// from the last granule position.
QByteArray OpusHeaders(const QByteArray& comment = kComment, quint32 inputRate = 44100) {
    return OggHeaders(OpusHeadPacket(6, 312, inputRate), {OpusTagsPacket(comment)});
}

// ASSERT_EQ stops this helper early on a wrong tag count, so the field checks never index an empty
// list.
void ExpectTags(const Tags::CAudioFile& file) {
    ASSERT_EQ(file.GetTags().size(), 1u);
    const Tags::CTagBase& tag = *file.GetTags()[0];
    EXPECT_EQ(tag.GetTitle(), u"Song"_qs);
    // The two artist fields come out in file order, joined by "; ".
    EXPECT_EQ(tag.GetArtist(), u"Band; Guest"_qs);
    EXPECT_EQ(tag.GetAlbum(), u"Disc"_qs);
    EXPECT_EQ(tag.GetYear(), u"2001-05-03"_qs);
    EXPECT_EQ(tag.GetTrack(), 3);
    EXPECT_EQ(tag.GetGenre(), u"Rock"_qs);
    EXPECT_EQ(tag.GetComment(), u"Fine"_qs);
}

} // namespace

// Codec, tags and figures of whole files: the length from the last granule position (Opus:
// less the pre-skip, at 48 kHz), the bit rate from the bytes after the header pages.
TEST(OggFileTest, ReadsVorbisAndOpusStreams) {
    struct tagCase {
        const char* m_szName;
        QByteArray m_baHeaders;
        qint64 m_nGranule;
        Tags::EAudioFormat m_eFormat;
        int m_nLength, m_nSampleRate, m_nChannels;
    };
    const QByteArray picture = "METADATA_BLOCK_PICTURE=" + QByteArray(20000, 'A');
    const QByteArray commentWithPicture =
        VorbisCommentData({"TITLE=Song", "artist=Band", picture, "ALBUM=Disc", "DATE=2001-05-03",
                           "TRACKNUMBER=3/12", "GENRE=Rock", "COMMENT=Fine", "ARTIST=Guest"});
    // Worked lengths: 485099 ÷ 44100 = 10.99, truncated to 10; Opus 480312 − 312 = 480000 ÷ 48000
    // = 10; without an input rate 479999 ÷ 48000 = 9.99 gives 9 and the reported rate falls back
    // to 48000.
    const tagCase cases[] = {
        {"vorbis", VorbisHeaders(), 441000, Tags::EAudioFormat::Vorbis, 10, 44100, 2},
        {"vorbis headers over many small pages", VorbisHeaders(kComment, 2), 441000 + 44099,
         Tags::EAudioFormat::Vorbis, 10, 44100, 2},
        {"a large field before the last ones", VorbisHeaders(commentWithPicture), 441000,
         Tags::EAudioFormat::Vorbis, 10, 44100, 2},
        {"opus", OpusHeaders(), 480000 + 312, Tags::EAudioFormat::Opus, 10, 44100, 6},
        {"opus without an input rate", OpusHeaders(kComment, 0), 480000 + 311,
         Tags::EAudioFormat::Opus, 9, 48000, 6},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        // 50000 bytes of audio pages whose last granule position is the case's value.
        const QByteArray audio = OggAudio(50000, c.m_nGranule);
        const auto file = Open(dir, c.m_baHeaders + audio);
        ASSERT_EQ(file->GetFormat(), c.m_eFormat);
        ExpectTags(*file);
        const Tags::CAudioProperties* properties = file->GetAudioProperties();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetLength(), c.m_nLength);
        EXPECT_EQ(properties->GetSampleRate(), c.m_nSampleRate);
        EXPECT_EQ(properties->GetChannels(), c.m_nChannels);
        // The expected seconds repeat the reader's rule (Opus: less pre-skip, at 48 kHz), so the
        // bit rate counts only the audio pages' bytes, truncated to whole kbit/s.
        const double seconds =
            double(c.m_nGranule - (c.m_eFormat == Tags::EAudioFormat::Opus ? 312 : 0)) /
            (c.m_eFormat == Tags::EAudioFormat::Opus ? 48000 : 44100);
        EXPECT_EQ(properties->GetBitrate(), int(audio.size() * 8 / seconds / 1000));
    }
}

// Damaged or unusual files give what was read safely.
TEST(OggFileTest, ReadsWhatIsSafeFromDamagedFiles) {
    struct tagCase {
        const char* m_szName;
        QByteArray m_baBytes;
        Tags::EAudioFormat m_eFormat;
        QString m_strTitle;
        // Properties must exist exactly when this is zero or more.
        int m_nLength; // -1: no stream figures
    };
    // 441000 samples at 44100 Hz: 10 s in every case that reaches the audio.
    const QByteArray audio = OggAudio(5000, 441000);
    COggPageFields other;
    other.m_nSerial = 99;
    // A huge granule position on serial 99: the expected length of 10 shows pages of another
    // stream are not taken into the length.
    other.m_nGranule = 0x7FFFFFFFFFFF;
    const QByteArray otherStream = OggPages({QByteArray(300, 'x')}, other);
    QByteArray lyingLacing = VorbisHeaders();
    lyingLacing.chop(1); // the setup packet's page claims one byte more than is there
    // After chop(10) the last page is incomplete, so the expected 5 s comes from the earlier
    // page's 220500 ÷ 44100.
    QByteArray cutLastPage = VorbisHeaders() + OggAudio(3000, 220500) + audio;
    cutLastPage.chop(10);
    // In the long-field case the length word 0x7FFFFFFF before "ARTIST=x" runs past the packet's
    // end; the title read before it is kept.
    const tagCase cases[] = {
        {"another codec",
         OggHeaders("\x7F"
                    "FLAC" +
                        QByteArray(40, '\0'),
                    {"x"}) +
             audio,
         Tags::EAudioFormat::Unknown,
         {},
         -1},
        {"no comment fields",
         VorbisHeaders(VorbisCommentData({})) + audio,
         Tags::EAudioFormat::Vorbis,
         {},
         10},
        {"a field longer than the packet",
         VorbisHeaders(VorbisCommentData({"TITLE=Song"}, "v", 2) + LittleEndian32(0x7FFFFFFF) +
                       "ARTIST=x") +
             audio,
         Tags::EAudioFormat::Vorbis, u"Song"_qs, 10},
        {"a page of another stream between the headers and the audio",
         VorbisHeaders() + otherStream + audio + otherStream, Tags::EAudioFormat::Vorbis,
         u"Song"_qs, 10},
        {"the last page cut short", cutLastPage, Tags::EAudioFormat::Vorbis, u"Song"_qs, 5},
        {"no audio pages", VorbisHeaders(), Tags::EAudioFormat::Vorbis, u"Song"_qs, 0},
        {"a lacing value past the file's end", lyingLacing, Tags::EAudioFormat::Vorbis, u"Song"_qs,
         0},
        {"a comment packet without its magic",
         OggHeaders(VorbisIdPacket(2, 44100), {"\x03vorbiz", VorbisSetupPacket()}) + audio,
         Tags::EAudioFormat::Vorbis,
         {},
         10},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const auto file = Open(dir, c.m_baBytes);
        // Every damaged file must still open; only the format, tags or figures fall back.
        ASSERT_TRUE(file->IsOpen());
        EXPECT_EQ(file->GetFormat(), c.m_eFormat);
        const QString title = file->GetTags().empty() ? QString() : file->GetTags()[0]->GetTitle();
        EXPECT_EQ(title, c.m_strTitle);
        const Tags::CAudioProperties* properties = file->GetAudioProperties();
        ASSERT_EQ(properties != nullptr, c.m_nLength >= 0);
        if (properties) {
            EXPECT_EQ(properties->GetLength(), c.m_nLength);
        }
    }
}

// A file cut anywhere in its headers is read without fault, and the comment only when whole.
TEST(OggFileTest, ATruncatedFileKeepsWhatWasRead) {
    // Four lacing values per page break the headers into many short pages, so the cut below lands
    // at every position inside and between pages.
    const QByteArray headers = VorbisHeaders(kComment, 4);
    const QByteArray whole = headers + OggAudio(1000, 441000);
    CTempDir dir;
    for (qsizetype size = 4; size <= headers.size(); ++size) {
        SCOPED_TRACE(size);
        // The .mp3 name makes the expected Vorbis format depend on the bytes alone.
        const auto file = Open(dir, whole.first(size), u"a.mp3"_qs);
        ASSERT_TRUE(file->IsOpen());
        // 27 bytes of Ogg page header, one lacing value, then the 30-byte Vorbis identification
        // packet: 58 bytes.
        const bool hasId = size >= 27 + 1 + 30; // the first page whole
        EXPECT_EQ(file->GetFormat(),
                  hasId ? Tags::EAudioFormat::Vorbis : Tags::EAudioFormat::Unknown);
        EXPECT_EQ(file->GetAudioProperties() != nullptr, hasId);
        // Tags are only expected from the uncut headers; at shorter sizes the comment packet is
        // incomplete.
        if (size == headers.size())
            ExpectTags(*file);
        if (file->GetAudioProperties()) {
            // No audio page survives any cut, so there are no bytes to rate.
            EXPECT_EQ(file->GetAudioProperties()->GetBitrate(), 0);
        }
    }
}

// Streams one after another (cat a.ogg b.ogg) add up: each link's last granule position, less
// its own pre-skip, at its own rate; the bit rate takes every link's bytes over that length.
TEST(OggFileTest, AddsUpTheLinksOfAChainedFile) {
    // Later links use their own serial numbers, as concatenated files do.
    constexpr quint32 kSecond = 0x5678;
    constexpr quint32 kThird = 0x9ABC;
    const QByteArray vorbis = VorbisHeaders() + OggAudio(20000, 44100 * 3);
    const QByteArray vorbis48k =
        OggHeaders(VorbisIdPacket(1, 48000), {VorbisCommentPacket(kComment), VorbisSetupPacket()},
                   255, kSecond) +
        OggAudio(12000, 48000 * 2 + 24000, kSecond);
    // Worked totals: 132300 ÷ 44100 = 3 s, 120000 ÷ 48000 = 2.5 s and 3 s again, truncated to 5
    // and 8; Opus (48312 − 312) ÷ 48000 = 1 s plus (99840 − 3840) ÷ 48000 = 2 s.
    const QByteArray vorbis3 =
        OggHeaders(VorbisIdPacket(2, 44100), {VorbisCommentPacket(kComment), VorbisSetupPacket()},
                   255, kThird) +
        OggAudio(20000, 44100 * 3, kThird);
    const QByteArray opus = OpusHeaders() + OggAudio(8000, 48000 + 312);
    const QByteArray opus2 =
        OggHeaders(OpusHeadPacket(2, 3840, 48000), {OpusTagsPacket(kComment)}, 255, kSecond) +
        OggAudio(8000, 2 * 48000 + 3840, kSecond);
    struct tagCase {
        const char* m_szName;
        QByteArray m_baBytes;
        QByteArray m_baFirstHeaders;
        double m_dSeconds;
    };
    const tagCase cases[] = {
        {"vorbis links of other rates", vorbis + vorbis48k, VorbisHeaders(), 3 + 2.5},
        {"opus links of other pre-skips", opus + opus2, OpusHeaders(), 1 + 2},
        {"three links", vorbis + vorbis48k + vorbis3, VorbisHeaders(), 3 + 2.5 + 3},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const auto file = Open(dir, c.m_baBytes);
        ExpectTags(*file);
        const Tags::CAudioProperties* properties = file->GetAudioProperties();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetLength(), int(c.m_dSeconds));
        // Only the first link's headers are excluded; the later links' header pages count as audio
        // bytes.
        const qsizetype audio = c.m_baBytes.size() - c.m_baFirstHeaders.size();
        EXPECT_EQ(properties->GetBitrate(), int(audio * 8 / c.m_dSeconds / 1000));
    }
}

// FLAC in Ogg: the STREAMINFO block in the first packet, then one metadata block a packet, the
// comment first; granule positions count samples.
TEST(OggFileTest, ReadsFlacInOgg) {
    CFlacStreamInfo info;
    info.m_nSampleRate = 48000;
    info.m_nChannels = 6;
    const QByteArray comment = FlacBlock(kFlacBlockComment, kComment);
    // The padding block is flagged as the last metadata block.
    const QByteArray padding = FlacBlock(kFlacBlockPadding, QByteArray(100, '\0'), true);
    struct tagCase {
        const char* m_szName;
        QByteArray m_baHeaders;
    };
    // With a header count of 0 the reader still has to find the comment among the packets that
    // follow.
    const tagCase cases[] = {
        {"header count given", OggHeaders(OggFlacIdPacket(info, 2), {comment, padding})},
        {"header count unknown", OggHeaders(OggFlacIdPacket(info, 0), {comment, padding})},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const QByteArray audio = OggAudio(30000, 48000 * 4);
        const auto file = Open(dir, c.m_baHeaders + audio, u"a.oga"_qs);
        EXPECT_EQ(file->GetFormat(), Tags::EAudioFormat::Flac);
        ExpectTags(*file);
        const Tags::CAudioProperties* properties = file->GetAudioProperties();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetLength(), 4);
        // 192000 samples at 48000 Hz is 4 s, so 30000 × 8 ÷ 4 ÷ 1000 = 60 kbit/s.
        EXPECT_EQ(properties->GetBitrate(), 30000 * 8 / 4 / 1000);
        EXPECT_EQ(properties->GetSampleRate(), 48000);
        EXPECT_EQ(properties->GetChannels(), 6);
    }
}

// A value past 64 KiB keeps its start, cut on a character; a field given over and over keeps
// its first values; what follows them is still read.
TEST(OggFileTest, BoundsTheCommentsValues) {
    // 40,000 two-byte characters after one byte: the bound falls inside a character.
    const QString longTitle = u"x"_qs + QString(40000, QChar(0xE9));
    // 80001 bytes of UTF-8 in the title: one ASCII byte then 40000 two-byte characters.
    QByteArrayList fields{"TITLE=" + longTitle.toUtf8()};
    for (int i = 0; i < 5000; ++i)
        fields << "ARTIST=Band " + QByteArray::number(i);
    fields << "ALBUM=Disc";
    CTempDir dir;
    // Granule 48312 less the 312 pre-skip is one second of audio.
    const auto file = Open(dir, OpusHeaders(VorbisCommentData(fields)) + OggAudio(2000, 48312));
    ASSERT_EQ(file->GetTags().size(), 1u);
    const Tags::CTagBase& tag = *file->GetTags()[0];
    // 1 + 32767 characters take 65535 bytes; the next character would end at byte 65537, past 64
    // KiB, so it is dropped whole.
    EXPECT_EQ(tag.GetTitle(), longTitle.left(1 + 65535 / 2));
    // 31 separators mean 32 artist values are kept, ending with "Band 31".
    EXPECT_EQ(tag.GetArtist().count(u';'), 31);
    EXPECT_TRUE(tag.GetArtist().endsWith(u"Band 31"_qs));
    // The album after the 5000 artist fields is still read.
    EXPECT_EQ(tag.GetAlbum(), u"Disc"_qs);
}
