#include "tags/mp4/Mp4File.h"
#include "tags/AudioFile.h"
#include "tags/GenreNames.h"

#include "Id3v2Builder.h"
#include "Mp4Builder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Fixture;
using Tags::EAudioFormat;
using Tags::Mp4::CMp4File;

namespace {

// The moov box of a file whose mvhd gives `seconds` at time scale 1000.
QByteArray Moov(const QByteArray& children, quint32 seconds = 10) {
    return Mp4Box("moov", Mp4Duration("mvhd", 1000, seconds * 1000ull) + children);
}

QByteArray Media(int size) {
    return Mp4Box("mdat", QByteArray(size, '\x5A'));
}

CMp4TrackFields Alac(quint32 rate, quint16 channels, quint32 cookieRate, quint8 cookieChannels) {
    CMp4TrackFields fields;
    fields.m_baCodec = "alac";
    fields.m_nSampleRate = rate;
    fields.m_nChannels = channels;
    fields.m_nCookieRate = cookieRate;
    fields.m_nCookieChannels = cookieChannels;
    return fields;
}

CMp4TrackFields Track(const QByteArray& codec, const QByteArray& handler, quint32 rate,
                      quint16 channels) {
    CMp4TrackFields fields;
    fields.m_baCodec = codec;
    fields.m_baHandler = handler;
    fields.m_nSampleRate = rate;
    fields.m_nChannels = channels;
    return fields;
}

// An AAC track whose sample entry says `rate` and `channels` and whose decoder configuration is
// `audioSpecificConfig`.
CMp4TrackFields Aac(quint32 rate, quint16 channels, const QByteArray& audioSpecificConfig) {
    CMp4TrackFields fields = Track("mp4a", "soun", rate, channels);
    fields.m_baAacConfig = audioSpecificConfig;
    return fields;
}

struct tagFIGURES_CASE {
    const char* m_pszName;
    QByteArray m_baFile;
    EAudioFormat m_eFormat;
    int m_nLength;
    int m_nBitrate;
    int m_nSampleRate;
    int m_nChannels;
};

} // namespace

// The stream figures from each place they can come from; the bit rate is the media bytes over
// the length, cut to whole kbit/s as the MPEG reader cuts it.
TEST(Mp4FileTest, ReadsTheStreamFigures) {
    CMp4TrackFields version2;
    version2.m_nSoundVersion = 2;
    version2.m_nSampleRate = 192000;
    version2.m_nChannels = 6;
    CMp4TrackFields trackLength;
    trackLength.m_nTimeScale = 48000;
    trackLength.m_nDuration = 48000 * 7;
    const QByteArray track = Mp4Track();
    const tagFIGURES_CASE cases[] = {
        {"aac", Mp4File(track, {}, 10, 16000), EAudioFormat::Aac, 10, 12, 44100, 2},
        {"alac with cookie", Mp4File(Mp4Track(Alac(0, 2, 96000, 6)), {}), EAudioFormat::Alac, 10,
         12, 96000, 6},
        {"alac without cookie", Mp4File(Mp4Track(Alac(48000, 1, 0, 0)), {}), EAudioFormat::Alac, 10,
         12, 48000, 1},
        {"quicktime sound version 2", Mp4File(Mp4Track(version2), {}), EAudioFormat::Aac, 10, 12,
         192000, 6},
        {"mvhd version 1",
         Mp4Ftyp() + Mp4Box("moov", Mp4Duration("mvhd", 44100, 44100ull * 200, 1) + track) +
             Media(1000000),
         EAudioFormat::Aac, 200, 40, 44100, 2},
        {"length from mdhd without mvhd",
         Mp4Ftyp() + Mp4Box("moov", Mp4Track(trackLength)) + Media(7000), EAudioFormat::Aac, 7, 8,
         44100, 2},
        {"moov after a 64-bit mdat",
         Mp4Ftyp() + Mp4LargeBox("mdat", QByteArray(20000, 'x')) + Moov(track), EAudioFormat::Aac,
         10, 16, 44100, 2},
        {"mdat of size 0 to the end",
         Mp4Ftyp() + Moov(track) + BigEndian(0, 4) + "mdat" + QByteArray(8000, 'x'),
         EAudioFormat::Aac, 10, 6, 44100, 2},
        // AAC-LC, 48 kHz, one channel: the configuration wins over the entry's template 2.
        {"aac channels from the decoder configuration",
         Mp4File(Mp4Track(Aac(48000, 2, QByteArray::fromHex("1188"))), {}), EAudioFormat::Aac, 10,
         12, 48000, 1},
        // AAC-LC, 96 kHz, two channels, with no rate in the entry.
        {"aac rate from the decoder configuration",
         Mp4File(Mp4Track(Aac(0, 2, QByteArray::fromHex("1010"))), {}), EAudioFormat::Aac, 10, 12,
         96000, 2},
        // HE-AAC v2: a 24 kHz mono core, SBR to 48 kHz, parametric stereo.
        {"aac with SBR and parametric stereo",
         Mp4File(Mp4Track(Aac(0, 1, QByteArray::fromHex("eb0980"))), {}), EAudioFormat::Aac, 10, 12,
         48000, 2},
        {"video track before the audio",
         Mp4File(Mp4Track(Track("avc1", "vide", 8000, 9)) + track, {}), EAudioFormat::Aac, 10, 12,
         44100, 2},
        {"another audio codec", Mp4File(Mp4Track(Track("Opus", "soun", 48000, 2)), {}),
         EAudioFormat::Unknown, 10, 12, 48000, 2},
    };
    CTempDir dir;
    for (const tagFIGURES_CASE& c : cases) {
        const CMp4File file(dir.WriteFile(QString::fromUtf8(c.m_pszName), c.m_baFile));
        ASSERT_TRUE(file.IsOpen()) << c.m_pszName;
        EXPECT_EQ(file.GetFormat(), c.m_eFormat) << c.m_pszName;
        const Tags::CAudioProperties* properties = file.GetAudioProperties();
        ASSERT_NE(properties, nullptr) << c.m_pszName;
        EXPECT_EQ(properties->GetLength(), c.m_nLength) << c.m_pszName;
        EXPECT_EQ(properties->GetBitrate(), c.m_nBitrate) << c.m_pszName;
        EXPECT_EQ(properties->GetSampleRate(), c.m_nSampleRate) << c.m_pszName;
        EXPECT_EQ(properties->GetChannels(), c.m_nChannels) << c.m_pszName;
    }
}

namespace {

struct tagTAGS_CASE {
    const char* m_pszName;
    QByteArray m_baItems;
    QString m_strTitle;
    QString m_strArtist;
    QString m_strAlbum;
    QString m_strYear;
    QString m_strComment;
    int m_nTrack;
    QString m_strGenre;
};

} // namespace

TEST(Mp4FileTest, ReadsTheItemList) {
    const QByteArray plain = Mp4TextItem("\xA9nam", {u"Title"_qs}) +
                             Mp4TextItem("\xA9"
                                         "ART",
                                         {u"Artist"_qs}) +
                             Mp4TextItem("\xA9"
                                         "alb",
                                         {u"Album"_qs}) +
                             Mp4TextItem("\xA9"
                                         "day",
                                         {u"2001-05-03T07:00:00Z"_qs}) +
                             Mp4TextItem("\xA9"
                                         "cmt",
                                         {u"Note"_qs}) +
                             Mp4TrackNumber(3, 12) + Mp4TextItem("\xA9gen", {u"Jazz"_qs});
    const QByteArray cover = Mp4DataItem("covr", 13, QByteArray(3000, '\xFF'));
    const tagTAGS_CASE cases[] = {
        {"plain", plain, u"Title"_qs, u"Artist"_qs, u"Album"_qs, u"2001-05-03T07:00:00Z"_qs,
         u"Note"_qs, 3, u"Jazz"_qs},
        {"several values",
         Mp4TextItem("\xA9"
                     "ART",
                     {u"One"_qs, u"Two"_qs}) +
             Mp4TextItem("\xA9nam", {u"A"_qs}) + cover + Mp4TextItem("\xA9nam", {u"B"_qs}),
         u"A; B"_qs,
         u"One; Two"_qs,
         {},
         {},
         {},
         0,
         {}},
        {"non-ASCII, invalid UTF-8 and trailing zeros",
         Mp4TextItem("\xA9nam", {u"Café – 東京"_qs}) +
             Mp4Utf8Item("\xA9"
                         "alb",
                         "\xC3(ok") +
             Mp4Utf8Item("\xA9"
                         "cmt",
                         QByteArray("Hi\0\0", 4)),
         u"Café – 東京"_qs,
         {},
         u"\uFFFD(ok"_qs,
         {},
         u"Hi"_qs,
         0,
         {}},
        {"gnre as ID3v1 index plus one, text track number",
         Mp4DataItem("gnre", 0, BigEndian(9, 2)) + Mp4Utf8Item("trkn", "7/9"),
         {},
         {},
         {},
         {},
         {},
         7,
         Tags::GenreNames(8)},
        {"©gen wins over gnre, other data types ignored",
         Mp4DataItem("gnre", 0, BigEndian(9, 2)) + Mp4TextItem("\xA9gen", {u"Folk"_qs}) +
             Mp4DataItem("\xA9nam", 13, "jpeg"),
         {},
         {},
         {},
         {},
         {},
         0,
         u"Folk"_qs},
        {"gnre out of range",
         Mp4DataItem("gnre", 0, BigEndian(0, 2)) + Mp4TrackNumber(0, 4),
         {},
         {},
         {},
         {},
         {},
         0,
         {}},
    };
    CTempDir dir;
    for (const tagTAGS_CASE& c : cases) {
        const CMp4File file(dir.WriteFile(QString::fromUtf8(c.m_pszName),
                                          Mp4File(Mp4Track(), Mp4ItemList(c.m_baItems))));
        ASSERT_EQ(file.GetTags().size(), 1u) << c.m_pszName;
        const Tags::CTagBase* tag = file.GetTags().front();
        EXPECT_EQ(tag->GetTitle(), c.m_strTitle) << c.m_pszName;
        EXPECT_EQ(tag->GetArtist(), c.m_strArtist) << c.m_pszName;
        EXPECT_EQ(tag->GetAlbum(), c.m_strAlbum) << c.m_pszName;
        EXPECT_EQ(tag->GetYear(), c.m_strYear) << c.m_pszName;
        EXPECT_EQ(tag->GetComment(), c.m_strComment) << c.m_pszName;
        EXPECT_EQ(tag->GetTrack(), c.m_nTrack) << c.m_pszName;
        EXPECT_EQ(tag->GetGenre(), c.m_strGenre) << c.m_pszName;
        EXPECT_EQ(tag->IsEmpty(), c.m_nTrack == 0 && c.m_strGenre.isEmpty() &&
                                      c.m_strTitle.isEmpty() && c.m_strComment.isEmpty())
            << c.m_pszName;
    }
}

// Where the item list may stand and what happens without one.
TEST(Mp4FileTest, FindsTheItemListWhereWritersPutIt) {
    const QByteArray title = Mp4TextItem("\xA9nam", {u"T"_qs});
    const QByteArray ilst = Mp4Box("ilst", title);
    const QByteArray hdlr =
        Mp4FullBox("hdlr", 0, QByteArray(4, '\0') + "mdirappl" + QByteArray(9, '\0'));
    CTempDir dir;

    const CMp4File none(dir.WriteFile(u"none.m4a"_qs, Mp4File(Mp4Track(), {})));
    EXPECT_TRUE(none.GetTags().empty());
    EXPECT_EQ(none.GetFormat(), EAudioFormat::Aac);

    // QuickTime's meta box has no version and flags; some writers put meta straight into moov.
    for (const QByteArray& list :
         {Mp4Box("udta", Mp4Box("meta", hdlr + ilst)), Mp4FullBox("meta", 0, hdlr + ilst)}) {
        const CMp4File file(dir.WriteFile(u"a.m4a"_qs, Mp4File(Mp4Track(), list)));
        ASSERT_EQ(file.GetTags().size(), 1u);
        EXPECT_EQ(file.GetTags().front()->GetTitle(), u"T"_qs);
    }
}

// Damaged files give what was read safely and never read outside a box's parent.
TEST(Mp4FileTest, ADamagedFileGivesWhatWasReadSafely) {
    const QByteArray items = Mp4TextItem("\xA9nam", {u"Title"_qs}) + Mp4TextItem("\xA9"
                                                                                 "ART",
                                                                                 {u"Artist"_qs});
    const QByteArray whole = Mp4File(Mp4Track(), Mp4ItemList(items), 10, 4000);
    CTempDir dir;

    // Every cut up to the media data opens and reads without a fault (a new file each time:
    // truncating one file over and over costs a disk flush each).
    const qsizetype media = whole.size() - 4000;
    for (qsizetype size = 0; size <= media; ++size) {
        const CMp4File file(dir.WriteFile(u"cut%1.m4a"_qs.arg(size), whole.left(size)));
        ASSERT_TRUE(file.IsOpen());
    }
    // Cut inside the media data, all but the bit rate is still known.
    const CMp4File cut(dir.WriteFile(u"cut.m4a"_qs, whole.left(media + 2000)));
    ASSERT_NE(cut.GetAudioProperties(), nullptr);
    EXPECT_EQ(cut.GetAudioProperties()->GetLength(), 10);
    EXPECT_EQ(cut.GetAudioProperties()->GetBitrate(), 1); // 2000 bytes in 10 s
    ASSERT_EQ(cut.GetTags().size(), 1u);
    EXPECT_EQ(cut.GetTags().front()->GetArtist(), u"Artist"_qs);

    // A child that claims more than its parent holds ends with the parent: the ilst claiming
    // a megabyte still gives its items, and the box after the moov is still found.
    QByteArray lying = Mp4File(Mp4Track(), Mp4ItemList(items), 10, 4000);
    const qsizetype ilst = lying.indexOf("ilst") - 4;
    lying.replace(ilst, 4, BigEndian(1 << 20, 4));
    const CMp4File claimsTooMuch(dir.WriteFile(u"lying.m4a"_qs, lying));
    ASSERT_EQ(claimsTooMuch.GetTags().size(), 1u);
    EXPECT_EQ(claimsTooMuch.GetTags().front()->GetArtist(), u"Artist"_qs);
    ASSERT_NE(claimsTooMuch.GetAudioProperties(), nullptr);
    EXPECT_EQ(claimsTooMuch.GetAudioProperties()->GetBitrate(), 3); // 4000 bytes in 10 s

    // A size smaller than its header ends the boxes of that level: the items before it stay.
    QByteArray tooSmall = lying;
    tooSmall.replace(ilst, 4, BigEndian(quint32(Mp4Box("ilst", items).size()), 4));
    const qsizetype artist = tooSmall.indexOf("\xA9"
                                              "ART") -
                             4;
    tooSmall.replace(artist, 4, BigEndian(4, 4));
    const CMp4File small(dir.WriteFile(u"small.m4a"_qs, tooSmall));
    ASSERT_EQ(small.GetTags().size(), 1u);
    EXPECT_EQ(small.GetTags().front()->GetTitle(), u"Title"_qs);
    EXPECT_TRUE(small.GetTags().front()->GetArtist().isEmpty());

    // A 64-bit size below its 16-byte header is no box.
    const QByteArray badLarge =
        Mp4Ftyp() + BigEndian(1, 4) + "moov" + BigEndian(0, 4) + BigEndian(8, 4) + Moov(Mp4Track());
    const CMp4File large(dir.WriteFile(u"large.m4a"_qs, badLarge));
    EXPECT_EQ(large.GetAudioProperties(), nullptr);
    EXPECT_EQ(large.GetFormat(), EAudioFormat::Unknown);

    // A file that does not begin with ftyp is not read as MP4 at all.
    const CMp4File noFtyp(dir.WriteFile(u"noftyp.m4a"_qs, Moov(Mp4Track()) + Media(100)));
    EXPECT_EQ(noFtyp.GetAudioProperties(), nullptr);
    EXPECT_TRUE(noFtyp.GetTags().empty());
}

// The media data is sized from its header, never read: a moov behind 5 GiB of media data (a
// sparse file) is found at once and the 64-bit size gives the bit rate.
TEST(Mp4FileTest, SkipsAHugeMediaDataBoxByItsSize) {
    constexpr quint64 kMedia = 5ull << 30;
    CTempDir dir;
    const QString path =
        dir.WriteFile(u"big.m4a"_qs, Mp4Ftyp() + BigEndian(1, 4) + "mdat" +
                                         BigEndian(quint32((kMedia + 16) >> 32), 4) +
                                         BigEndian(quint32(kMedia + 16), 4));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    if (!file.resize(file.size() + qint64(kMedia)))
        GTEST_SKIP() << "the temporary folder cannot hold a sparse 5 GiB file";
    ASSERT_TRUE(file.seek(file.size()));
    const QByteArray moov = Moov(Mp4Track(), 1000);
    ASSERT_EQ(file.write(moov), moov.size());
    file.close();

    const CMp4File mp4(path);
    ASSERT_NE(mp4.GetAudioProperties(), nullptr);
    EXPECT_EQ(mp4.GetAudioProperties()->GetLength(), 1000);
    EXPECT_EQ(mp4.GetAudioProperties()->GetBitrate(), 42949); // 5 GiB in 1000 s
}

// The factory reads MP4 content as MP4 whatever the file's name.
TEST(Mp4FileTest, TheFactoryPicksTheMp4ReaderByContent) {
    CTempDir dir;
    const QByteArray bytes =
        Mp4File(Mp4Track(Alac(44100, 2, 0, 0)), Mp4ItemList(Mp4TextItem("\xA9nam", {u"T"_qs})));
    for (const QString& name : {u"a.m4a"_qs, u"a.mp3"_qs, u"noext"_qs}) {
        const std::unique_ptr<Tags::CAudioFile> file =
            Tags::OpenAudioFile(dir.WriteFile(name, bytes));
        EXPECT_EQ(file->GetFormat(), EAudioFormat::Alac) << name.toStdString();
        ASSERT_EQ(file->GetTags().size(), 1u) << name.toStdString();
        EXPECT_EQ(file->GetTags().front()->GetTitle(), u"T"_qs) << name.toStdString();
        ASSERT_NE(file->GetAudioProperties(), nullptr);
        EXPECT_EQ(file->GetAudioProperties()->GetSampleRate(), 44100) << name.toStdString();
    }
}

// A fragmented file (ffmpeg's -movflags frag_keyframe+empty_moov) has an empty moov: its length
// is the whole movie's duration in mehd when given, else the audio track's fragments added up,
// their samples' durations taken from trun, tfhd or trex in that order; its bit rate counts
// every fragment's media data.
TEST(Mp4FileTest, AddsUpTheFragmentsOfAFragmentedFile) {
    CMp4TrackFields audioFields;
    audioFields.m_nTrackId = 2;
    audioFields.m_nDuration = 0; // an empty moov
    CMp4TrackFields videoFields = Track("avc1", "vide", 0, 0);
    videoFields.m_nDuration = 0;
    const QByteArray tracks = Mp4Track(videoFields) + Mp4Track(audioFields);
    // 44100 Hz: 43 samples of 1024 make 0.998 s.
    auto fragment = [](quint32 track, quint32 count, quint32 tfhdDuration,
                       const QList<quint32>& durations = {}) {
        CMp4FragmentFields fields;
        fields.m_nTrackId = track;
        fields.m_nSampleCount = count;
        fields.m_nDefaultDuration = tfhdDuration;
        fields.m_durations = durations;
        fields.m_nMediaBytes = 4000;
        return Mp4Fragment(fields);
    };
    auto file = [&](const QByteArray& mvex, const QByteArray& fragments) {
        return Mp4Ftyp() + Mp4Box("moov", Mp4Duration("mvhd", 1000, 0) + tracks + mvex) + fragments;
    };
    const QByteArray trexOnly = fragment(2, 43, 0) + fragment(2, 43, 0) + fragment(2, 43, 0);
    const QList<quint32> ownDurations(86, 1024);
    const tagFIGURES_CASE cases[] = {
        // 3 × 43 × 1024 samples: 2.99 s; 12000 bytes over it: 32 kbit/s.
        {"durations from trex", file(Mp4Mvex(2, 1024), trexOnly), EAudioFormat::Aac, 2, 32, 44100,
         2},
        // The video track's fragments do not count, whatever they say.
        {"durations from tfhd and trun, other tracks' fragments between",
         file(Mp4Mvex(2, 1),
              fragment(2, 43, 1024) + fragment(1, 50, 90000) + fragment(2, 86, 0, ownDurations)),
         EAudioFormat::Aac, 2, 32, 44100, 2},
        {"the movie's duration in mehd", file(Mp4Mvex(2, 1024, 7000), trexOnly), EAudioFormat::Aac,
         7, 13, 44100, 2},
    };
    CTempDir dir;
    for (const tagFIGURES_CASE& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        const CMp4File mp4(dir.WriteFile(u"frag.m4a"_qs, c.m_baFile));
        EXPECT_EQ(mp4.GetFormat(), c.m_eFormat);
        const Tags::CAudioProperties* properties = mp4.GetAudioProperties();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetLength(), c.m_nLength);
        EXPECT_EQ(properties->GetBitrate(), c.m_nBitrate);
    }
}

// Beside another track (a cover stored as a video track) only the audio track's own samples
// count toward the bit rate, not every byte of the media data.
TEST(Mp4FileTest, TheBitRateOfAFileOfSeveralTracksCountsTheAudioSamplesOnly) {
    CMp4TrackFields cover = Track("mp4v", "vide", 0, 0);
    cover.m_sampleSizes = {300000};
    CMp4TrackFields audio;
    audio.m_nTrackId = 2;
    audio.m_sampleSizes = QList<quint32>(431, 371); // 159,901 bytes in 10 s: 127 kbit/s
    CTempDir dir;
    const CMp4File mp4(dir.WriteFile(
        u"cover.m4a"_qs, Mp4File(Mp4Track(cover) + Mp4Track(audio), {}, 10, 300000 + 159901)));
    ASSERT_NE(mp4.GetAudioProperties(), nullptr);
    EXPECT_EQ(mp4.GetAudioProperties()->GetBitrate(), 127);
    EXPECT_EQ(mp4.GetAudioProperties()->GetLength(), 10);
}

// A text past 64 KiB keeps its start, cut on a character boundary rather than inside one.
TEST(Mp4FileTest, ALongTextIsCutOnACharacter) {
    // Two bytes, then characters of three: the bound falls inside one.
    const QString title = u"xy"_qs + QString(40000, QChar(0x6771));
    CTempDir dir;
    const CMp4File mp4(dir.WriteFile(
        u"long.m4a"_qs, Mp4File(Mp4Track(), Mp4ItemList(Mp4TextItem("\xA9nam", {title})))));
    ASSERT_EQ(mp4.GetTags().size(), 1u);
    EXPECT_EQ(mp4.GetTags().front()->GetTitle(), title.left(2 + 65534 / 3));
}
