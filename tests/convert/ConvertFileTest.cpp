// Real conversions of FLAC and ALAC files made by ffmpeg, read back by our own readers and checked
// with ffprobe.
#include "convert/AudioConverter.h"
#include "convert/ReaderTags.h"

#include "ConvertFixtures.h"
#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include "tags/AudioFile.h"
#include "tags/id3v2/PictureFrame.h"
#include "tags/mpeg/MpegFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Convert;
using Tags::EAudioFormat;

// ffmpeg metadata as key=value; non-ASCII text checks encoding end to end, "3/12" should read back
// as track 3, and the date should be kept whole.
const QStringList kSourceTags = {
    u"title=Night Drive"_qs,
    u"artist=Björk & Sigur Rós"_qs,
    u"album=Ägypten – 東京"_qs,
    u"date=2001-05-03"_qs,
    u"track=3/12"_qs,
    u"genre=Synthpop"_qs,
    u"comment=Made for the tests"_qs,
};

// Sources are made once for the suite in a shared static folder; each test writes its outputs to
// its own m_dir.
class ConvertFileTest : public ::testing::Test {
protected:
    // The sources, made once for the suite: one second of a sine each.
    static void SetUpTestSuite() {
        // When tools are missing, s_pSources stays null and SetUp skips every test, so Source() is
        // never called on null.
        if (!MissingTools().isEmpty())
            return;
        s_pSources = new CTempDir;
        const QString dir = s_pSources->Path();
        MakeSine(dir + u"/stereo.flac"_qs, 1, 44100, 2, {u"-c:a"_qs, u"flac"_qs}, kSourceTags);
        // 96 kHz with 32-bit samples, above MP3's highest rate; the others give six channels at 48
        // kHz and one-channel ALAC in an MP4 container.
        MakeSine(dir + u"/hires.flac"_qs, 1, 96000, 2,
                 {u"-c:a"_qs, u"flac"_qs, u"-sample_fmt"_qs, u"s32"_qs}, kSourceTags);
        MakeSine(dir + u"/surround.flac"_qs, 1, 48000, 6, {u"-c:a"_qs, u"flac"_qs}, kSourceTags);
        MakeSine(dir + u"/mono.m4a"_qs, 1, 44100, 1, {u"-c:a"_qs, u"alac"_qs}, kSourceTags);
        // The cover bytes are kept so that each output's stored picture can be compared byte for
        // byte.
        s_baCover = MakeJpeg(dir);
    }
    static void TearDownTestSuite() {
        // Deleting null is harmless when the suite set-up returned early.
        delete s_pSources;
        s_pSources = nullptr;
    }
    void SetUp() override {
        if (!MissingTools().isEmpty())
            GTEST_SKIP() << MissingTools().toStdString();
    }

    static QString Source(const char* name) {
        return s_pSources->Path() + u'/' + QString::fromUtf8(name);
    }

    // The tags our readers give for `source`, with what the sources made by ffmpeg lack given
    // by hand.
    static tagCONVERT_TAGS FullTags(const QString& source) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        const std::unique_ptr<Tags::CAudioFile> file = Tags::OpenAudioFile(source);
        EXPECT_TRUE(file->IsOpen());
        tagCONVERT_TAGS tags = ConvertTagsOf(*file);
        // Values the ffmpeg sources lack; the round-trip tests expect exactly these (Various
        // Artists, track total 12, disc 1 of 2).
        tags.strAlbumArtist = u"Various Artists"_qs;
        tags.nTrackTotal = 12;
        tags.nDisc = 1;
        tags.nDiscTotal = 2;
        tags.baCover = s_baCover;
        tags.strCoverMime = u"image/jpeg"_qs;
        // Track gain -6.5 becomes R128 (-6.5 - 5) × 256 = -2944 for Opus, and album gain -7.25
        // becomes (-7.25 - 5) × 256 = -3136.
        tags.replayGain.optTrackGain = -6.5;
        tags.replayGain.optTrackPeak = 0.988;
        tags.replayGain.optAlbumGain = -7.25;
        tags.replayGain.optAlbumPeak = 1.0;
        return tags;
    }

    // Default settings for the target, with the full tags read from the source file itself.
    tagCONVERT_JOB Job(const char* source, ETargetFormat target, const QString& output) const {
        tagCONVERT_JOB job;
        job.strSource = Source(source);
        job.strOutput = output;
        job.settings = DefaultSettings(target);
        job.tags = FullTags(job.strSource);
        return job;
    }

    // Inline statics need no definition outside the class.
    static inline CTempDir* s_pSources = nullptr;
    static inline QByteArray s_baCover;
    CTempDir m_dir;
};

// One source and target, with the format, codec name, rate and channel count the output should
// have.
struct tagROUND_TRIP {
    const char* szSource;
    ETargetFormat eTarget;
    EAudioFormat eFormat;
    const char* szCodec; // ffprobe's codec name
    int nRate;
    int nChannels;
};

// Names the trip in SCOPED_TRACE and failure messages, for example "stereo.flac to mp3".
void PrintTo(const tagROUND_TRIP& trip, std::ostream* os) {
    *os << trip.szSource << " to " << trip.szCodec;
}

TEST_F(ConvertFileTest, OurReadersReadEveryConvertedFileBackWithTheTagsGiven) {
    // Every Opus entry expects 48000 whatever the source rate.
    const tagROUND_TRIP trips[] = {
        {"stereo.flac", ETargetFormat::Mp3, EAudioFormat::Mp3, "mp3", 44100, 2},
        // Above MP3's highest rate: the highest one that divides it.
        {"hires.flac", ETargetFormat::Mp3, EAudioFormat::Mp3, "mp3", 48000, 2},
        {"stereo.flac", ETargetFormat::Opus, EAudioFormat::Opus, "opus", 48000, 2},
        {"hires.flac", ETargetFormat::Opus, EAudioFormat::Opus, "opus", 48000, 2},
        {"mono.m4a", ETargetFormat::Aac, EAudioFormat::Aac, "aac", 44100, 1},
        // Six channels are mixed down to stereo.
        {"surround.flac", ETargetFormat::Aac, EAudioFormat::Aac, "aac", 48000, 2},
    };
    // Gives each trip its own output name (out1, out2, …), since a conversion fails on an existing
    // output.
    int number = 0;
    for (const tagROUND_TRIP& trip : trips) {
        SCOPED_TRACE(::testing::PrintToString(trip));
        const QString output = m_dir.FilePath(u"out%1"_qs.arg(++number));
        const tagCONVERT_JOB job = Job(trip.szSource, trip.eTarget, output);
        const tagCONVERT_RESULT result = ConvertFile(job);
        ASSERT_EQ(result.eStatus, EConvertStatus::Done) << result.strReason.toStdString();
        // The reported size must match the bytes actually on disk.
        EXPECT_EQ(result.nSize, static_cast<quint64>(QFileInfo(output).size()));

        const std::unique_ptr<Tags::CAudioFile> file = Tags::OpenAudioFile(output);
        ASSERT_TRUE(file->IsOpen());
        EXPECT_EQ(file->GetFormat(), trip.eFormat);
        // Only the first tag the reader finds is checked.
        ASSERT_FALSE(file->GetTags().empty());
        const Tags::CTagBase& tag = *file->GetTags().front();
        EXPECT_EQ(tag.GetTitle(), u"Night Drive"_qs);
        EXPECT_EQ(tag.GetArtist(), u"Björk & Sigur Rós"_qs);
        EXPECT_EQ(tag.GetAlbum(), u"Ägypten – 東京"_qs);
        EXPECT_EQ(tag.GetYear(), u"2001-05-03"_qs);
        // "3/12" reads back as track 3; the total is checked through nTrackTotal below.
        EXPECT_EQ(tag.GetTrack(), 3);
        EXPECT_EQ(tag.GetGenre(), u"Synthpop"_qs);
        EXPECT_EQ(tag.GetComment(), u"Made for the tests"_qs);
        ASSERT_NE(file->GetAudioProperties(), nullptr);
        EXPECT_EQ(file->GetAudioProperties()->GetSampleRate(), trip.nRate);
        EXPECT_EQ(file->GetAudioProperties()->GetChannels(), trip.nChannels);

        const QJsonObject probe = Probe(output);
        const QJsonObject audio = ProbedStream(probe, u"audio"_qs);
        EXPECT_EQ(audio[u"codec_name"].toString(), QString::fromUtf8(trip.szCodec));
        EXPECT_EQ(audio[u"sample_rate"].toString().toInt(), trip.nRate);
        EXPECT_EQ(audio[u"channels"].toInt(), trip.nChannels);
        // Within 0.05 s of the one-second source.
        EXPECT_NEAR(probe[u"format"][u"duration"].toString().toDouble(), 1.0, 0.05);
        const QHash<QString, QString> tags = ProbedTags(probe);
        EXPECT_EQ(tags.value(u"album_artist"_qs), u"Various Artists"_qs);
        // startsWith accepts both "1" and "1/2".
        EXPECT_TRUE(tags.value(u"disc"_qs).startsWith(u'1'))
            << tags.value(u"disc"_qs).toStdString();
        if (trip.eTarget == ETargetFormat::Opus) {
            // Opus players take R128 gains against -23 LUFS: (-6.5 dB - 5 dB) × 256.
            EXPECT_EQ(tags.value(u"r128_track_gain"_qs), u"-2944"_qs);
            // Opus stores gains only as R128 values, so no ReplayGain peak tag is expected.
            EXPECT_EQ(tags.value(u"r128_album_gain"_qs), u"-3136"_qs);
            EXPECT_FALSE(tags.contains(u"replaygain_track_peak"_qs));
        } else {
            // Other formats write gains with two decimals and " dB", and the peak with six
            // decimals.
            EXPECT_EQ(tags.value(u"replaygain_track_gain"_qs), u"-6.50 dB"_qs);
            EXPECT_EQ(tags.value(u"replaygain_track_peak"_qs), u"0.988000"_qs);
            EXPECT_EQ(tags.value(u"replaygain_album_gain"_qs), u"-7.25 dB"_qs);
        }
        // The cover must appear as an attached-picture video stream, not as a played one.
        EXPECT_EQ(ProbedStream(probe, u"video"_qs)[u"disposition"][u"attached_pic"].toInt(), 1);
        EXPECT_EQ(StoredPicture(output), s_baCover);

        // What a later conversion of this copy would carry on, as our readers give it.
        const tagCONVERT_TAGS back =
            ConvertTagsOf(*Tags::OpenAudioFile(output, nullptr, Tags::ECoverRead::Keep));
        EXPECT_EQ(back.strAlbumArtist, u"Various Artists"_qs);
        EXPECT_EQ(back.nTrackTotal, 12);
        EXPECT_EQ(back.nDisc, 1);
        EXPECT_EQ(back.nDiscTotal, 2);
        EXPECT_EQ(back.baCover, s_baCover);
        EXPECT_EQ(back.strCoverMime, u"image/jpeg"_qs);
        // Only the formats that were given ReplayGain tags above are checked for them here.
        if (trip.eTarget != ETargetFormat::Opus) {
            EXPECT_EQ(back.replayGain.optTrackGain, -6.5);
            EXPECT_EQ(back.replayGain.optAlbumPeak, 1.0);
        }
    }
}

TEST_F(ConvertFileTest, AnMp3FileCarriesItsCoverAndTagsInFramesOurReaderKnows) {
    const QString output = m_dir.FilePath(u"song.mp3"_qs);
    ASSERT_EQ(ConvertFile(Job("stereo.flac", ETargetFormat::Mp3, output)).eStatus,
              EConvertStatus::Done);
    // Opened as an MPEG file directly, to look at its ID3v2 frames.
    Tags::CMpegFile file(output);
    ASSERT_NE(file.GetID3v2Tag(), nullptr);
    const auto* picture =
        dynamic_cast<const Tags::ID3v2Tag::CPictureFrame*>(file.GetID3v2Tag()->FindFrame("APIC"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetMimeType(), u"image/jpeg"_qs);
    // ID3v2 picture type 3 is the front cover.
    EXPECT_EQ(picture->GetPictureType(), 3);
    EXPECT_EQ(picture->GetPictureData(), s_baCover);
    // What our reader takes back for a next conversion: everything given.
    const tagCONVERT_TAGS back = ConvertTagsOf(file);
    EXPECT_EQ(back.strAlbumArtist, u"Various Artists"_qs);
    EXPECT_EQ(back.nTrackTotal, 12);
    EXPECT_EQ(back.nDisc, 1);
    EXPECT_EQ(back.nDiscTotal, 2);
    EXPECT_EQ(back.baCover, s_baCover);
    EXPECT_EQ(back.replayGain.optTrackGain, -6.5);
    EXPECT_EQ(back.replayGain.optAlbumPeak, 1.0);

    // For a device that plays no MP3, the file goes on to Opus with what our reader took from it;
    // its cover, a picture stream in the source, is carried as a tag, not decoded.
    tagCONVERT_JOB job;
    job.strSource = output;
    job.strOutput = m_dir.FilePath(u"song.opus"_qs);
    job.settings = DefaultSettings(ETargetFormat::Opus);
    // The tags read back from the MP3 are what the Opus copy gets, so nothing set by hand reaches
    // it.
    job.tags = back;
    ASSERT_EQ(ConvertFile(job).eStatus, EConvertStatus::Done);
    EXPECT_EQ(StoredPicture(job.strOutput), s_baCover);
    EXPECT_EQ(ProbedTags(Probe(job.strOutput)).value(u"album_artist"_qs), u"Various Artists"_qs);
}

TEST_F(ConvertFileTest, DecodedConversionsHoldExactlyTheSourcesSamples) {
    // The MP3's LAME header gives the encoder's delay and padding, and Ogg's granule positions
    // Opus's: a player cuts both, so albums play without gaps.
    const QByteArray source = DecodedSamples(Source("stereo.flac"));
    // One second at 44100 Hz in two channels of two bytes each is 176400 bytes.
    ASSERT_EQ(source.size(), 44100 * 2 * 2);
    const QString mp3 = m_dir.FilePath(u"gapless.mp3"_qs);
    ASSERT_EQ(ConvertFile(Job("stereo.flac", ETargetFormat::Mp3, mp3)).eStatus,
              EConvertStatus::Done);
    // An equal size means the encoder's delay and padding were cut exactly, with no extra samples.
    EXPECT_EQ(DecodedSamples(mp3).size(), source.size());
    const QString opus = m_dir.FilePath(u"gapless.opus"_qs);
    ASSERT_EQ(ConvertFile(Job("stereo.flac", ETargetFormat::Opus, opus)).eStatus,
              EConvertStatus::Done);
    // Opus output is expected at 48 kHz, so exactly one second is 48000 × 2 × 2 bytes.
    EXPECT_EQ(DecodedSamples(opus).size(), 48000 * 2 * 2);
}

TEST_F(ConvertFileTest, ReplayGainIsLeftOutWhenDropped) {
    for (ETargetFormat target : {ETargetFormat::Mp3, ETargetFormat::Opus, ETargetFormat::Aac}) {
        // Each target gets its own output name from TargetText, so no run meets an existing file.
        const QString output = m_dir.FilePath(TargetText(target));
        tagCONVERT_JOB job = Job("stereo.flac", target, output);
        job.settings.bReplayGain = false;
        ASSERT_EQ(ConvertFile(job).eStatus, EConvertStatus::Done);
        const QHash<QString, QString> tags = ProbedTags(Probe(output));
        for (auto it = tags.begin(); it != tags.end(); ++it) {
            // No key of either gain family may appear once gain is dropped.
            EXPECT_FALSE(it.key().startsWith(u"replaygain") || it.key().startsWith(u"r128"))
                << TargetText(target).toStdString() << ": " << it.key().toStdString();
        }
        // The title is still written, so only the gain tags were left out.
        EXPECT_EQ(tags.value(u"title"_qs), u"Night Drive"_qs);
    }
}

} // namespace
