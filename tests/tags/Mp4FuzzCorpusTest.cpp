// Inputs kept from fuzzing the MP4 reader: each must be read without a fault (the sanitizers of
// the test build watch every byte), and every value it yields must be readable.
#include "tags/mp4/Mp4File.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(Mp4FuzzCorpusTest, EveryKeptInputIsReadSafely) {
    const QDir corpus(QStringLiteral(CORVALEN_TEST_DATA_DIR "/fuzz-mp4"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "the MP4 fuzz corpus is missing";
    for (const QString& name : names) {
        const Tags::Mp4::CMp4File file(corpus.filePath(name));
        ASSERT_TRUE(file.IsOpen()) << name.toStdString();
        for (const Tags::CTagBase* tag : file.GetTags()) {
            (void)tag->GetTitle(), (void)tag->GetArtist(), (void)tag->GetAlbum();
            (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
            (void)tag->GetGenre(), (void)tag->IsEmpty();
        }
        if (const Tags::CAudioProperties* properties = file.GetAudioProperties()) {
            EXPECT_GE(properties->GetLength(), 0) << name.toStdString();
            EXPECT_GE(properties->GetBitrate(), 0) << name.toStdString();
        }
    }
}
