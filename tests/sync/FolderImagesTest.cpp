// Folder images written by a sync: from the first file's embedded cover or the source folder's
// image, baseline JPEG within the size asked, planned, recorded, left alone while unchanged and
// removed once stale.
#include "sync/FolderImages.h"

#include "sync/SyncExecution.h"
#include "sync/SyncManifest.h"
#include "sync/SyncPlan.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// A red picture of `width` × `height` in `format`.
QByteArray Picture(int width, int height, const char* format, bool progressive = false) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// An MP3 file whose ID3v2 tag holds `jpeg` as its front cover.
QByteArray Mp3WithCover(const QByteArray& jpeg) {
    const QByteArray body = QByteArray("\0image/jpeg\0\x03\0", 14) + jpeg;
    return Fixture::Id3v2Tag(3, Fixture::Id3v2Frame(3, "APIC", body)) + Fixture::FirstFrame() +
           Fixture::AudioFiller(2000);
}

QByteArray PlainMp3() {
    return Fixture::FirstFrame() + Fixture::AudioFiller(2000);
}

struct tagJPEG_FACTS {
    bool bBaseline = false; // SOF0, not SOF2
    QSize size;
};

tagJPEG_FACTS ReadJpeg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return {bytes.contains("\xFF\xC0") && !bytes.contains("\xFF\xC2"), reader.size()};
}

QString MakeFolder(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

QStringList RecordedPaths(const QString& destination) {
    QFile file(destination + u"/.corvalen-sync.json"_qs);
    tagSYNC_MANIFEST record;
    if (!file.open(QIODevice::ReadOnly) || !ParseSyncManifest(file.readAll(), &record)) {
        return {};
    }
    QStringList paths;
    for (const tagMANIFEST_LIST& list : record.arrLists) {
        for (const tagMANIFEST_FILE& recorded : list.arrFiles) {
            paths.append(recorded.strPath);
        }
    }
    paths.sort();
    return paths;
}

class FolderImagesTest : public ::testing::Test {
protected:
    // Three albums: A's first file holds a large progressive cover, B's source folder holds a
    // small PNG (a cover of A's second file is not looked at), C has no picture at all; a file
    // at the top holds a cover too, for the destination's own image.
    void SetUp() override {
        SetRows(m_store, u"F:A/0 f:a1.mp3/1 f:a2.mp3/1 F:B/0 f:b1.mp3/1 F:C/0 f:c1.mp3/1 "
                         u"f:top.mp3/0"_qs);
        Source(1, u"srcA"_qs, Mp3WithCover(Picture(1200, 800, "jpeg", true)));
        Source(2, u"srcA"_qs, PlainMp3());
        Source(4, u"srcB"_qs, Mp3WithCover(QByteArray("no picture")));
        m_dir.WriteFile(u"srcB/Folder.PNG"_qs, Picture(60, 40, "png"));
        Source(6, u"srcC"_qs, PlainMp3());
        Source(7, u"srcTop"_qs, Mp3WithCover(Picture(90, 300, "jpeg")));
        m_options.strCoverFile = u"cover.jpg"_qs;
        m_options.nCoverSize = 100;
        m_options.bRemoveStale = true;
        m_options.strListPath = m_dir.FilePath(u"list.xml"_qs);
    }

    void Source(int row, const QString& folder, const QByteArray& bytes) {
        auto* file = static_cast<CFileAssocData*>(m_store.GetItem(row));
        file->m_strFolder = m_dir.FilePath(folder);
        m_dir.WriteFile(folder + u'/' + file->m_strName, bytes);
    }

    tagSYNC_RESULT Sync() {
        tagSYNC_RESULT result;
        EXPECT_TRUE(
            ShowOutcomeFailure(SyncToFolder(m_store, m_destination, {}, m_options), &result))
            << (m_messages.m_arrMessages.isEmpty()
                    ? std::string()
                    : m_messages.m_arrMessages.back().strText.toStdString());
        return result;
    }

    QString Destination(const QString& path) const { return m_destination + u'/' + path; }

    CTempDir m_dir;
    CRecordingMessageHost m_messages;
    CRowStore m_store;
    tagSYNC_OPTIONS m_options;
    QString m_destination = MakeFolder(m_dir.FilePath(u"dest"_qs));
};

TEST_F(FolderImagesTest, EachFolderWithAPictureGetsABaselineJpegNoLargerThanAsked) {
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_destination, m_options, &plan, &failure));
    std::vector<QString> planned;
    for (const tagFOLDER_IMAGE_STEP& image : plan.arrFolderImages) {
        planned.push_back(image.strPath);
    }
    EXPECT_EQ(planned,
              (std::vector<QString>{u"A/cover.jpg"_qs, u"B/cover.jpg"_qs, u"cover.jpg"_qs}));

    const tagSYNC_RESULT result = Sync();
    EXPECT_EQ(result.nFolderImages, 3);
    const struct {
        const char* szPath;
        QSize size;
    } expected[] = {
        {"A/cover.jpg", {100, 66}}, // the embedded progressive picture, scaled down
        {"B/cover.jpg", {60, 40}},  // the folder's PNG, never scaled up
        {"cover.jpg", {30, 100}},   // the top file's cover, for the destination itself
    };
    for (const auto& image : expected) {
        SCOPED_TRACE(image.szPath);
        const tagJPEG_FACTS facts = ReadJpeg(Destination(QString::fromLatin1(image.szPath)));
        EXPECT_TRUE(facts.bBaseline);
        EXPECT_EQ(facts.size, image.size);
    }
    EXPECT_FALSE(QFile::exists(Destination(u"C/cover.jpg"_qs)));
    EXPECT_TRUE(RecordedPaths(m_destination).contains(u"A/cover.jpg"_qs));
    EXPECT_TRUE(RecordedPaths(m_destination).contains(u"cover.jpg"_qs));
}

// Unchanged images are left alone; a new size makes them again; images no folder needs any more
// go as stale files, and so does every image once the option is off.
TEST_F(FolderImagesTest, ImagesAreSkippedWhenUnchangedRemadeForANewSizeAndRemovedWhenStale) {
    Sync();
    tagSYNC_RESULT again = Sync();
    EXPECT_EQ(again.nFolderImages, 0);
    EXPECT_EQ(again.nCopied, 0);
    EXPECT_TRUE(RecordedPaths(m_destination).contains(u"B/cover.jpg"_qs));

    m_options.nCoverSize = 64;
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_destination, m_options, &plan, &failure));
    ASSERT_EQ(plan.arrFolderImages.size(), 3u);
    EXPECT_EQ(plan.arrFolderImages[0].eAction, EPlanAction::Overwrite); // 100 × 66 to 64 × 42
    EXPECT_EQ(plan.arrFolderImages[1].eAction, EPlanAction::Skip);      // 60 × 40 stays
    again = Sync();
    EXPECT_EQ(again.nFolderImages, 2);
    EXPECT_EQ(ReadJpeg(Destination(u"A/cover.jpg"_qs)).size, QSize(64, 42));

    // Album B leaves the list: its image goes with its file and folder.
    m_store.RemoveRow(4);
    m_store.RemoveRow(3);
    again = Sync();
    EXPECT_FALSE(QFile::exists(Destination(u"B"_qs)));
    EXPECT_TRUE(QFile::exists(Destination(u"A/cover.jpg"_qs)));

    m_options.strCoverFile.clear();
    Sync();
    EXPECT_FALSE(QFile::exists(Destination(u"A/cover.jpg"_qs)));
    EXPECT_FALSE(QFile::exists(Destination(u"cover.jpg"_qs)));
    EXPECT_TRUE(QFile::exists(Destination(u"A/a1.mp3"_qs)));
}

// A picture of the user's at the image's name, not made by a sync of the list, is replaced, as
// any file of the same name is; a folder standing there keeps the folder from getting one.
TEST_F(FolderImagesTest, WhatStandsAtTheNameIsReplacedUnlessItIsAFolder) {
    m_dir.WriteFile(u"dest/A/cover.jpg"_qs, Picture(100, 67, "jpeg", true));
    MakeFolder(m_dir.FilePath(u"dest/B/cover.jpg"_qs));
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_destination, m_options, &plan, &failure));
    ASSERT_EQ(plan.arrFolderImages.size(), 2u);
    EXPECT_EQ(plan.arrFolderImages[0].strPath, u"A/cover.jpg"_qs);
    EXPECT_EQ(plan.arrFolderImages[0].eAction, EPlanAction::Overwrite);
    Sync();
    EXPECT_TRUE(ReadJpeg(Destination(u"A/cover.jpg"_qs)).bBaseline);
}

} // namespace
