// Inputs kept from fuzzing the FLAC and Ogg readers: each must be read without a fault (the
// sanitizers of the test build watch every byte), and every value asked for.
#include "tags/flac/FlacFile.h"
#include "tags/ogg/OggFile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

void ReadEveryValue(const Tags::CAudioFile& reader) {
    for (const Tags::CTagBase* tag : reader.GetTags()) {
        (void)tag->GetTitle(), (void)tag->GetAlbum(), (void)tag->GetArtist();
        (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
        (void)tag->GetGenre(), (void)tag->IsEmpty();
    }
    if (const Tags::CAudioProperties* properties = reader.GetAudioProperties()) {
        EXPECT_GE(properties->GetLength(), 0);
        EXPECT_GE(properties->GetBitrate(), 0);
        EXPECT_GE(properties->GetSampleRate(), 0);
        EXPECT_GE(properties->GetChannels(), 0);
    }
}

template <typename Reader> void ReadCorpus(const char* folder) {
    const QDir corpus(QStringLiteral(CORVALEN_TEST_DATA_DIR "/") + QLatin1String(folder));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "the fuzz corpus " << folder << " is missing";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Tags::CFileEx file;
        ASSERT_TRUE(file.OpenFile(corpus.filePath(name)));
        const Reader reader(file);
        ASSERT_TRUE(reader.IsOpen());
        ReadEveryValue(reader);
    }
}

} // namespace

TEST(FlacOggFuzzCorpusTest, EveryKeptInputIsReadSafely) {
    ReadCorpus<Tags::CFlacFile>("fuzz-flac");
    ReadCorpus<Tags::COggFile>("fuzz-ogg");
}
