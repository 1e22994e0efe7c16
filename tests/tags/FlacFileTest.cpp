#include "tags/flac/FlacFile.h"
#include "tags/AudioFile.h"

#include "FlacBuilder.h"
#include "Id3v2Builder.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "VorbisCommentBuilder.h"

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

std::unique_ptr<Tags::CAudioFile> Open(const CTempDir& dir, const QByteArray& bytes,
                                       const QString& name = u"a.flac"_qs) {
    return Tags::OpenAudioFile(dir.WriteFile(name, bytes));
}

struct tagCommentCase {
    const char* m_szName;
    QByteArray m_baComment;
    QString m_strTitle, m_strArtist, m_strAlbum, m_strYear, m_strComment, m_strGenre;
    int m_nTrack;
};

} // namespace

// The comment's fields become the tag values, whatever the case of their names; several values
// of one field are joined, and a field the data cannot hold ends the fields.
TEST(FlacFileTest, ReadsTheVorbisComment) {
    const QByteArray badUtf8 = "TITLE=a\xFF"
                               "b";
    const tagCommentCase cases[] = {
        {"plain",
         VorbisCommentData({"TITLE=Song", "ARTIST=Band", "ALBUM=Disc", "DATE=2001-05-03",
                            "COMMENT=Fine", "TRACKNUMBER=3/12", "GENRE=Rock"}),
         u"Song"_qs, u"Band"_qs, u"Disc"_qs, u"2001-05-03"_qs, u"Fine"_qs, u"Rock"_qs, 3},
        {"names in any case, fall-back fields",
         VorbisCommentData(
             {"title=Song", "Artist=Band", "year=1999", "DESCRIPTION=Desc", "tracknumber= 7"}),
         u"Song"_qs,
         u"Band"_qs,
         {},
         u"1999"_qs,
         u"Desc"_qs,
         {},
         7},
        {"several values",
         VorbisCommentData({"ARTIST=One", "GENRE=Jazz", "artist=Two", "GENRE=Soul", "TRACKNUMBER=4",
                            "TRACKNUMBER=9", "DATE=2001", "YEAR=1999"}),
         {},
         u"One; Two"_qs,
         {},
         u"2001"_qs,
         {},
         u"Jazz; Soul"_qs,
         4},
        {"non-ASCII and invalid UTF-8",
         VorbisCommentData({"ARTIST=Bj\xC3\xB6rk \xE6\x97\xA5", badUtf8, "NOEQUALS", "=empty name",
                            "TRACKNUMBER=x"}),
         u"a\uFFFDb"_qs,
         u"Björk 日"_qs,
         {},
         {},
         {},
         {},
         0},
        {"a count larger than the fields",
         VorbisCommentData({"TITLE=Song"}, "v", 1000000),
         u"Song"_qs,
         {},
         {},
         {},
         {},
         {},
         0},
        {"a field longer than the block",
         VorbisCommentData({"TITLE=Song"}, "v", 2) + LittleEndian32(0xFFFFFFF0) + "ARTIST=Band",
         u"Song"_qs,
         {},
         {},
         {},
         {},
         {},
         0},
        {"a vendor longer than the block",
         LittleEndian32(5000) + "TITLE=Song",
         {},
         {},
         {},
         {},
         {},
         {},
         0},
    };
    CTempDir dir;
    for (const tagCommentCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const auto file = Open(dir, FlacFile(c.m_baComment));
        ASSERT_EQ(file->GetFormat(), Tags::EAudioFormat::Flac);
        ASSERT_EQ(file->GetTags().size(), 1u);
        const Tags::CTagBase& tag = *file->GetTags()[0];
        EXPECT_EQ(tag.GetTitle(), c.m_strTitle);
        EXPECT_EQ(tag.GetArtist(), c.m_strArtist);
        EXPECT_EQ(tag.GetYear(), c.m_strYear);
        EXPECT_EQ(tag.GetComment(), c.m_strComment);
        EXPECT_EQ(tag.GetGenre(), c.m_strGenre);
        EXPECT_EQ(tag.GetTrack(), c.m_nTrack);
        EXPECT_EQ(tag.GetAlbum(), c.m_strAlbum);
        // The stream figures do not depend on the comment.
        ASSERT_NE(file->GetAudioProperties(), nullptr);
        EXPECT_EQ(file->GetAudioProperties()->GetLength(), 10);
    }
}

// Length from the sample count, bit rate from the bytes after the last metadata block.
TEST(FlacFileTest, ReadsTheStreamFigures) {
    struct tagCase {
        const char* m_szName;
        QByteArray m_baBytes;
        int m_nLength, m_nBitrate, m_nSampleRate, m_nChannels;
    };
    CFlacStreamInfo mono;
    mono.m_nSampleRate = 96000;
    mono.m_nChannels = 1;
    mono.m_nTotalSamples = 96000 * 3 + 95999; // 3.99 s: cut to 3
    CFlacStreamInfo six;
    six.m_nChannels = 6;
    six.m_nTotalSamples = 0; // unknown
    CFlacStreamInfo huge;
    huge.m_nSampleRate = 1;
    huge.m_nTotalSamples = 0xFFFFFFFFFULL;
    const QByteArray picture = FlacBlock(6, QByteArray(3000, 'p'));
    const tagCase cases[] = {
        {"plain", FlacFile({}, {}, 100000), 10, 80, 44100, 2},
        {"other blocks are passed over",
         "fLaC" + FlacBlock(kFlacBlockStreamInfo, FlacStreamInfo()) + picture +
             FlacBlock(kFlacBlockPadding, QByteArray(1000, '\0'), true) + QByteArray(50000, 'a'),
         10, 40, 44100, 2},
        {"a fraction of a second is cut", FlacFile({}, mono, 399000), 3, 798, 96000, 1},
        {"an unknown sample count", FlacFile({}, six), 0, 0, 44100, 6},
        {"a sample count beyond an int of seconds", FlacFile({}, huge), 2147483647, 0, 1, 2},
        {"a block larger than the file",
         "fLaC" + FlacBlock(kFlacBlockStreamInfo, FlacStreamInfo()) +
             FlacBlock(kFlacBlockPadding, QByteArray(10, '\0'), true).replace(1, 3, "\x7F\0\0"),
         10, 0, 44100, 2},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const auto file = Open(dir, c.m_baBytes);
        ASSERT_EQ(file->GetFormat(), Tags::EAudioFormat::Flac);
        EXPECT_TRUE(file->GetTags().empty()); // no comment block, no ID3v2 tag
        const Tags::CAudioProperties* properties = file->GetAudioProperties();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetLength(), c.m_nLength);
        EXPECT_EQ(properties->GetBitrate(), c.m_nBitrate);
        EXPECT_EQ(properties->GetSampleRate(), c.m_nSampleRate);
        EXPECT_EQ(properties->GetChannels(), c.m_nChannels);
    }
}

// A file cut anywhere keeps what was read before the cut, and is never refused.
TEST(FlacFileTest, ATruncatedFileKeepsWhatWasRead) {
    const QByteArray whole = FlacFile(VorbisCommentData({"TITLE=Song", "ARTIST=Band"}));
    const qsizetype commentEnd = whole.size() - 1000;
    CTempDir dir;
    for (qsizetype size = 4; size <= commentEnd; ++size) {
        SCOPED_TRACE(size);
        const auto file = Open(dir, whole.first(size));
        ASSERT_TRUE(file->IsOpen());
        const bool hasStreamInfo = size >= 4 + 4 + 34;
        ASSERT_EQ(file->GetAudioProperties() != nullptr, hasStreamInfo);
        if (hasStreamInfo) {
            EXPECT_EQ(file->GetAudioProperties()->GetLength(), 10);
        }
        if (size == commentEnd) {
            ASSERT_EQ(file->GetTags().size(), 1u);
            EXPECT_EQ(file->GetTags()[0]->GetArtist(), u"Band"_qs);
        } else {
            EXPECT_TRUE(file->GetTags().empty());
        }
    }
}

// An ID3v2 tag in front is read past: the factory finds the marker behind it whatever the
// name, and the tag fills what the comment lacks.
TEST(FlacFileTest, AnId3v2TagInFrontFillsTheCommentsGaps) {
    CId3v2TagOptions padded;
    padded.m_nPadding = 5000; // the marker lies past the first block the factory reads
    const QByteArray id3v2 = Id3v2Tag(3,
                                      Id3v2Frame(3, "TIT2", Id3v2TextBody(0, {u"Old"_qs})) +
                                          Id3v2Frame(3, "TPE1", Id3v2TextBody(0, {u"Band"_qs})),
                                      padded);
    const QByteArray flac = FlacFile(VorbisCommentData({"TITLE=New"}), {}, 100000);
    CTempDir dir;
    const auto file = Open(dir, id3v2 + flac, u"misnamed.mp3"_qs);
    ASSERT_EQ(file->GetFormat(), Tags::EAudioFormat::Flac);
    ASSERT_EQ(file->GetTags().size(), 2u);
    EXPECT_EQ(file->GetTags()[0]->GetTitle(), u"New"_qs);
    EXPECT_EQ(file->GetTags()[1]->GetTitle(), u"Old"_qs);
    EXPECT_EQ(file->GetTags()[1]->GetArtist(), u"Band"_qs);
    ASSERT_NE(file->GetAudioProperties(), nullptr);
    EXPECT_EQ(file->GetAudioProperties()->GetBitrate(), 80);
}

// A stream encoded from a pipe leaves the sample count in STREAMINFO 0: the last frame's header
// gives it, its first sample plus its block size. Sync codes in the audio that fail the header's
// checks or its CRC-8 are passed over.
TEST(FlacFileTest, TakesTheSampleCountOfAStreamWithoutOneFromItsLastFrame) {
    CFlacStreamInfo info;
    info.m_nSampleRate = 8000;
    info.m_nMinBlockSize = info.m_nMaxBlockSize = 4096;
    info.m_nTotalSamples = 0;
    const QByteArray audio(3000, '\x55');
    struct tagCase {
        const char* m_szName;
        QByteArray m_baFrames;
        int m_nLength;
    };
    QByteArray badCrc = FlacFrameHeader(9, false, 12);
    badCrc.back() = char(badCrc.back() ^ 1);
    const tagCase cases[] = {
        // Frames 0 and 3 of 4096 samples, the last one holding 1000: 13288 samples, 1.66 s.
        {"fixed block size",
         FlacFrameHeader(0, false, 12) + audio + FlacFrameHeader(3, false, 7, 1000) + audio, 1},
        // Sample 20000, then 576 << 3 = 4608 samples: 24608, 3.08 s.
        {"variable block size",
         FlacFrameHeader(0, true, 12) + audio + FlacFrameHeader(20000, true, 5) + audio, 3},
        {"a lookalike with a wrong CRC-8 after the last frame",
         FlacFrameHeader(3, false, 7, 1000) + audio + badCrc + audio, 1},
        // A first sample of 36 bits, in seven bytes, and 192 samples.
        {"the largest sample number",
         FlacFrameHeader(0, true, 12) + FlacFrameHeader(8000ull * 300000, true, 1) + audio, 300000},
        {"no frame header", audio, 0},
    };
    CTempDir dir;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const auto file = Open(dir, FlacFile({}, info, 0) + c.m_baFrames);
        ASSERT_NE(file->GetAudioProperties(), nullptr);
        EXPECT_EQ(file->GetAudioProperties()->GetLength(), c.m_nLength);
        if (c.m_nLength > 0 && c.m_nLength < 10) {
            EXPECT_GT(file->GetAudioProperties()->GetBitrate(), 0);
        }
    }
}
