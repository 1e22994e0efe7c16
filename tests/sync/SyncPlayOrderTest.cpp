// The play order of simple players kept by a sync on FAT32 and exFAT images: after an
// incremental sync every folder lists its entries in the list's order, new files included.
#include "sync/SyncExecution.h"

#include "platform/EntryOrder.h"
#include "platform/FolderHandle.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include "MountedImage.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QStringList Order(const QString& path) {
    Platform::CFolderHandle folder;
    QList<QByteArray> names;
    EXPECT_TRUE(folder.Open(path));
    EXPECT_TRUE(Platform::ReadEntryOrder(folder, &names));
    QStringList order;
    for (const QByteArray& name : names) {
        order.append(QFile::decodeName(name));
    }
    return order;
}

// Gives every file of `folder` a modification time of 2014, long before the sync.
void MakeOld(const QString& folder) {
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const struct timespec times[2] = {{1400000000, 0}, {1400000000, 0}};
        EXPECT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(folder + u'/' + name).constData(), times, 0),
            0);
    }
}

class SyncPlayOrderTest : public ::testing::TestWithParam<const char*> {};

// The first sync writes 02, 03, 04 and 06; the second drops 03 and adds 01 and 05, whose
// accented name is written in ASCII (fusefat takes no other). Without the order kept the new
// songs stand after the old ones, and a car stereo plays them last.
TEST_P(SyncPlayOrderTest, NewSongsStandInTheListsOrderAfterAnIncrementalSync) {
    CTempDir dir;
    CMountedImage card(dir, QString::fromLatin1(GetParam()));
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRecordingMessageHost messages;
    const auto audio = [](const QString&) -> std::optional<QByteArray> {
        return Fixture::FirstFrame() + Fixture::AudioFiller(3000);
    };
    tagSYNC_OPTIONS options;
    options.bKeepPlayOrder = true;
    options.bAsciiNames = true;
    options.bRemoveStale = true;
    options.strListPath = dir.FilePath(u"list.xml"_qs);
    CRowStore store;
    SetRowsWithSources(store, u"F:Album/0 f:02.mp3/1 f:03.mp3/1 f:04.mp3/1 f:06.mp3/1"_qs, dir,
                       u"src"_qs, audio);
    MakeOld(dir.FilePath(u"src"_qs));
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options)))
        << messages.m_arrMessages.back().strText.toStdString();

    SetRowsWithSources(store,
                       u"F:Album/0 f:01.mp3/1 f:02.mp3/1 f:04.mp3/1 f:05_x.mp3/1 f:06.mp3/1"_qs,
                       dir, u"src"_qs, audio);
    auto* renamed = static_cast<CFileAssocData*>(store.GetItem(4));
    ASSERT_TRUE(QFile::rename(renamed->GetFullPath(), dir.FilePath(u"src/05 Été.mp3"_qs)));
    renamed->m_strName = u"05 Été.mp3"_qs;
    MakeOld(dir.FilePath(u"src"_qs));
    tagSYNC_RESULT result;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options), &result))
        << messages.m_arrMessages.back().strText.toStdString();
    EXPECT_EQ(result.nCopied, 2);
    // exfat-fuse lists new entries last-made first until it is mounted again: there the
    // destination's own folder is put in order too.
    EXPECT_GE(result.nFoldersOrdered + result.nOrderNotKept, 1);

    // What the card holds, not what the driver remembers.
    ASSERT_TRUE(card.Remount());
    EXPECT_EQ(
        Order(card.Path() + u"/Album"_qs),
        (QStringList{u"01.mp3"_qs, u"02.mp3"_qs, u"04.mp3"_qs, u"05 Ete.mp3"_qs, u"06.mp3"_qs}));
    EXPECT_EQ(Order(card.Path()).first(), u"Album"_qs);
    EXPECT_EQ(QFile(card.Path() + u"/Album/05 Ete.mp3"_qs).size(),
              Fixture::FirstFrame().size() + 3000);

    // The record knows the moved files as they are now (fusefat gives a renamed file a new
    // time): a sync of the same list copies nothing.
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options), &result));
    EXPECT_EQ(result.nCopied, 0);
    EXPECT_EQ(result.nSkipped, 5);
}

INSTANTIATE_TEST_SUITE_P(Cards, SyncPlayOrderTest, ::testing::Values("vfat", "exfat"));

} // namespace
