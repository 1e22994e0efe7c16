// Inputs kept from fuzzing the reader: each must be read without a fault (the sanitizers of the
// test build watch every byte), and every frame it yields must decode, render and clone.
#include "tags/mpeg/MpegFile.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(FuzzCorpusTest, EveryKeptInputIsReadSafely) {
    const QDir corpus(QStringLiteral(CORVALEN_TEST_DATA_DIR "/fuzz"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "the fuzz corpus is missing";
    for (const QString& name : names) {
        const Tags::CMpegFile file(corpus.filePath(name));
        ASSERT_TRUE(file.IsOpen()) << name.toStdString();
        if (const auto* tag = file.GetID3v2Tag()) {
            (void)tag->GetTitle(), (void)tag->GetYear(), (void)tag->GetTrack();
            (void)tag->GetGenre(), (void)tag->GetComment();
            for (const auto& frame : tag->GetFrames()) {
                QByteArray rendered;
                frame->Render(rendered);
                EXPECT_FALSE(frame->Clone()->GetFrameHeader().GetId().isEmpty());
                (void)frame->GetText();
            }
        }
        if (const auto* tag = file.GetID3v1Tag())
            (void)tag->GetTitle(), (void)tag->GetGenre();
        ASSERT_NE(file.GetProperties(), nullptr);
    }
}
