#include "tags/mpeg/MpegFile.h"

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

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
    EXPECT_EQ(file.GetAudioStart(), quint32(id3v2.size()));
    EXPECT_EQ(file.GetID3v2Tag()->GetTitle(), u"Two"_qs);
    EXPECT_EQ(file.GetID3v1Tag()->GetTitle(), u"One"_qs);
    ASSERT_NE(file.GetProperties(), nullptr);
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
    EXPECT_EQ(error, u"No such file or directory"_qs);

    const Tags::CMpegFile folder(dir.Path(), &error);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(error, u"Is a directory"_qs);
}
