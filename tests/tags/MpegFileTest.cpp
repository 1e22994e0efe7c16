/*
 * Builds MP3 files byte by byte in a temporary folder and checks what the MPEG reader makes of
 * them. A file can have an ID3v2 tag in front, then frames or filler, then an ID3v1 tag at the
 * end. Each test opens its file with Tags::CMpegFile and compares which tags were found, where the
 * audio starts and the stream figures. The last test opens every file twice, once through
 * Tags::OpenAudioFile and once directly, and requires both readers to agree.
 */
#include "tags/mpeg/MpegFile.h"
#include "tags/AudioFile.h"

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Fixture;

namespace {

// Major version 2 uses three-letter frame IDs, so the title frame is TT2 there and TIT2 for
// versions 3 and 4. The options pass through unchanged to set the tag's size, padding or footer.
QByteArray TitleTag(int major, const QString& title, const CId3v2TagOptions& options = {}) {
    return Id3v2Tag(
        major, Id3v2Frame(major, major == 2 ? "TT2" : "TIT2", Id3v2TextBody(0, {title})), options);
}

} // namespace

TEST(MpegFileTest, ReadsBothTagsAndTheStreamBetweenThem) {
    CTempDir dir;
    const QByteArray id3v2 = TitleTag(3, u"Two"_qs);
    const QString path = dir.WriteFile(u"a.mp3"_qs, id3v2 + FirstFrame() + AudioFiller(4000) +
                                                        Id3v1Tag("One", "Artist", "Album"));
    const Tags::CMpegFile file(path);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.HasID3v2());
    ASSERT_TRUE(file.HasID3v1());
    // The audio start must equal the ID3v2 tag's byte count, so the stream is looked for straight
    // after the tag.
    EXPECT_EQ(file.GetAudioStart(), quint32(id3v2.size()));
    EXPECT_EQ(file.GetID3v2Tag()->GetTitle(), u"Two"_qs);
    EXPECT_EQ(file.GetID3v1Tag()->GetTitle(), u"One"_qs);
    ASSERT_NE(file.GetProperties(), nullptr);
    // FirstFrame carries the common header that decodes to 128 kbit/s, 44100 Hz and joint stereo,
    // hence two channels.
    EXPECT_EQ(file.GetProperties()->GetBitrate(), 128);
    EXPECT_EQ(file.GetProperties()->GetSampleRate(), 44100);
    EXPECT_EQ(file.GetProperties()->GetChannels(), 2);
    EXPECT_EQ(file.GetFileName(), u"a.mp3"_qs);
    EXPECT_EQ(file.GetFileFolder(), dir.Path());
}

TEST(MpegFileTest, AudioStartCountsTheFooter) {
    CTempDir dir;
    for (const bool footer : {false, true}) {
        CId3v2TagOptions options;
        // The tag body is set to 1000 bytes. With the 10-byte header the audio starts at 1010, and
        // a version 4 footer adds 10 more, giving 1020.
        options.m_nSize = 1000;
        options.m_bFooter = footer;
        const QString path =
            dir.WriteFile(u"f.mp3"_qs, TitleTag(4, u"x"_qs, options) + AudioFiller(2000));
        const Tags::CMpegFile file(path);
        ASSERT_TRUE(file.HasID3v2());
        EXPECT_EQ(file.GetAudioStart(), footer ? 1020u : 1010u);
    }
}

TEST(MpegFileTest, TruncatedId3v2DataStillCountsAsATag) {
    CTempDir dir;
    CId3v2TagOptions options;
    // The header claims 5000 bytes, but the file ends long before them. The tag still counts, with
    // no frames, and the audio start is still 10 + 5000 = 5010, past the end, so no frame supplies
    // channels.
    options.m_nSize = 5000;
    const QString path = dir.WriteFile(u"t.mp3"_qs, TitleTag(3, u"x"_qs, options));
    const Tags::CMpegFile file(path);
    ASSERT_TRUE(file.HasID3v2());
    EXPECT_TRUE(file.GetID3v2Tag()->GetFrames().empty());
    EXPECT_EQ(file.GetAudioStart(), 5010u);
    EXPECT_EQ(file.GetProperties()->GetChannels(), 0);
}

TEST(MpegFileTest, FileOfOnlyAnId3v1TagHasNoStream) {
    CTempDir dir;
    const QString path = dir.WriteFile(u"v1.mp3"_qs, Id3v1Tag("Title", "Artist", "Album"));
    const Tags::CMpegFile file(path);
    ASSERT_TRUE(file.HasID3v1());
    EXPECT_FALSE(file.HasID3v2());
    // With no frame the properties object still exists; all five figures must be zero, checked
    // here as one sum.
    const Tags::CMpegProperties* properties = file.GetProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetLength() + properties->GetBitrate() + properties->GetSampleRate() +
                  properties->GetChannels() + properties->GetLayer(),
              0);
}

TEST(MpegFileTest, UnopenableFileGivesAnEmptyObjectAndTheReason) {
    CTempDir dir;
    QString error;
    const Tags::CMpegFile missing(dir.FilePath(u"missing.mp3"_qs), &error);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.HasID3v1() || missing.HasID3v2());
    EXPECT_EQ(missing.GetProperties(), nullptr);
    // The reason comes back through the optional out-parameter. A folder fails to open just as a
    // missing file does, each with its own system text.
    EXPECT_EQ(error, u"No such file or directory"_qs);

    const Tags::CMpegFile folder(dir.Path(), &error);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(error, u"Is a directory"_qs);
}

// OpenAudioFile reads an MP3 file's tag in front and the first frames behind it into one held
// block (the whole file when little is left after them) and walks a variable stream through
// it; a reader that opens the file itself reads piece by piece. Both give the same results,
// wherever the tag, the frames and the end of the file fall around that block.
TEST(MpegFileTest, ReadingThroughTheHeldBlockGivesTheSameResults) {
    auto frame = [](int bitrateIndex) {
        CFrameFields fields;
        fields.m_nBitrateIndex = bitrateIndex;
        return Layer3Frame(fields);
    };
    QByteArray variable;
    for (int i = 0; i < 300; ++i)
        variable += frame(std::array{14, 9, 5, 7}[i % 4]);
    auto tag = [](qsizetype padding) {
        CId3v2TagOptions options;
        options.m_nPadding = padding;
        return TitleTag(3, u"Two"_qs, options);
    };
    const QByteArray id3v1 = Id3v1Tag("One", "Artist", "Album", "1999", "c", 3);
    // Each case puts the tag, the first frame or the file's end on a different side of the held
    // block's bounds. The last case holds a tag whose claimed size runs past the file.
    const struct {
        const char* szWhat;
        QByteArray baBytes;
    } cases[] = {
        {"a small file, read whole", tag(100) + FirstFrame() + AudioFiller(2000) + id3v1},
        {"just past the whole-file bound", tag(100) + FirstFrame() + AudioFiller(5200) + id3v1},
        {"a frame behind junk past the first kilobyte",
         tag(0) + AudioFiller(3000) + FirstFrame() + AudioFiller(9000) + id3v1},
        {"a variable stream", tag(5000) + variable + id3v1},
        {"a long variable stream", tag(5000) + variable.repeated(10) + id3v1},
        {"a tag larger than a held block", tag(1100 * 1024) + variable + id3v1},
        {"no tag in front", FirstFrame() + AudioFiller(20000) + id3v1},
        {"a tag cut short", tag(40000).left(30000)},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        const QString path = dir.WriteFile(u"a.mp3"_qs, c.baBytes);
        const std::unique_ptr<Tags::CAudioFile> held = Tags::OpenAudioFile(path);
        const Tags::CMpegFile plain(path);
        // The factory must have picked the MPEG reader. The ID3v1 values are checked against the
        // known text and track 3, so both readers are held to the right answer.
        const auto* file = dynamic_cast<const Tags::CMpegFile*>(held.get());
        ASSERT_NE(file, nullptr) << c.szWhat;
        EXPECT_EQ(file->HasID3v2(), plain.HasID3v2()) << c.szWhat;
        EXPECT_EQ(file->HasID3v1(), plain.HasID3v1()) << c.szWhat;
        EXPECT_EQ(file->GetAudioStart(), plain.GetAudioStart()) << c.szWhat;
        // Titles are compared only when the direct reader found a tag, so a case without one
        // checks presence alone.
        if (plain.HasID3v2()) {
            EXPECT_EQ(file->GetID3v2Tag()->GetTitle(), plain.GetID3v2Tag()->GetTitle()) << c.szWhat;
        }
        if (plain.HasID3v1()) {
            EXPECT_EQ(file->GetID3v1Tag()->GetTitle(), u"One"_qs) << c.szWhat;
            EXPECT_EQ(file->GetID3v1Tag()->GetTrack(), 3) << c.szWhat;
        }
        const Tags::CMpegProperties* got = file->GetProperties();
        const Tags::CMpegProperties* expected = plain.GetProperties();
        ASSERT_NE(got, nullptr) << c.szWhat;
        EXPECT_EQ(got->GetLength(), expected->GetLength()) << c.szWhat;
        EXPECT_EQ(got->GetBitrate(), expected->GetBitrate()) << c.szWhat;
        EXPECT_EQ(got->GetSampleRate(), expected->GetSampleRate()) << c.szWhat;
        EXPECT_EQ(got->GetChannelMode(), expected->GetChannelMode()) << c.szWhat;
    }
}
