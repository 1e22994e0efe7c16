#include "tags/AudioFile.h"

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace Fixture;

// An MP3 file, whatever it is called, is read by the MPEG reader with the ID3v2 tag first; the
// bytes read to find the format are not lost to the reader (the tag at 0 is still read).
TEST(OpenAudioFileTest, ReadsMpegAudioWithTheId3v2TagFirst) {
    CTempDir dir;
    CId3v2TagOptions padded;
    padded.m_nPadding = 6000; // the tag ends past the first block read
    const QByteArray id3v2 =
        Id3v2Tag(3, Id3v2Frame(3, "TIT2", Id3v2TextBody(0, {u"Two"_qs})), padded);
    for (const QString& name : {u"a.mp3"_qs, u"a.flac"_qs, u"noext"_qs}) {
        const QString path = dir.WriteFile(name, id3v2 + FirstFrame() + AudioFiller(4000) +
                                                     Id3v1Tag("One", "A", "B"));
        const std::unique_ptr<Tags::CAudioFile> file = Tags::OpenAudioFile(path);
        ASSERT_TRUE(file->IsOpen()) << name.toStdString();
        EXPECT_EQ(file->GetFormat(), Tags::EAudioFormat::Mp3) << name.toStdString();
        ASSERT_EQ(file->GetTags().size(), 2u) << name.toStdString();
        EXPECT_EQ(file->GetTags()[0]->GetTitle(), u"Two"_qs) << name.toStdString();
        EXPECT_EQ(file->GetTags()[1]->GetTitle(), u"One"_qs) << name.toStdString();
        ASSERT_NE(file->GetAudioProperties(), nullptr);
        EXPECT_EQ(file->GetAudioProperties()->GetSampleRate(), 44100) << name.toStdString();
    }
}

TEST(OpenAudioFileTest, AFileThatCannotBeOpenedKeepsItsPathAndReason) {
    CTempDir dir;
    QString error;
    const std::unique_ptr<Tags::CAudioFile> file =
        Tags::OpenAudioFile(dir.Path() + u"/gone.mp3"_qs, &error);
    EXPECT_FALSE(file->IsOpen());
    EXPECT_FALSE(file->HasFacts());
    EXPECT_EQ(file->GetFileName(), u"gone.mp3"_qs);
    EXPECT_EQ(file->GetFileFolder(), dir.Path());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(file->GetTags().empty());
}
