#include "sync/SyncExecution.h"

#include "app/StringTable.h"
#include "sync/SyncPlan.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include "MountedImage.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Syncs onto FAT32 and exFAT as players and memory cards have them, through the FUSE drivers
// (fusefat; exfat-fuse on a loop device). Skipped where the tools or FUSE are missing.
namespace {

class SyncRemovableMediaTest : public ::testing::TestWithParam<const char*> {};

// A file's modification time holds on the card (within FAT's two seconds); on FAT, one the file
// system cannot hold (before 1980) is reported as not kept. On exFAT, a name near the 255-byte
// limit made of three-byte characters copies too, and so does a folder name longer than 255
// bytes, as exFAT counts 255 characters (though its driver reports 255 as the limit).
TEST_P(SyncRemovableMediaTest, TimesAreKeptOrReportedAndLongNamesCopy) {
    CTempDir dir;
    const CMountedImage card(dir, QString::fromLatin1(GetParam()));
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRecordingMessageHost messages;
    const bool bFat = QString::fromLatin1(GetParam()) == u"vfat"_qs;
    // fusefat refuses names outside ASCII (its limit).
    const QString name = bFat ? u"a.mp3"_qs : u"ab"_qs + QString(82, QChar(0x97F3)) + u".mp3"_qs;
    const QString album = bFat ? u"Album"_qs : QString(100, QChar(0x97F3));
    const struct {
        time_t mtime;
        bool kept;
    } cases[] = {{1400000001, true}, {157766400, false}}; // 2014, 1975
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mtime);
        if (!c.kept && !bFat) {
            // exfat-fuse answers with the time it was given until the volume is mounted again,
            // though the disk keeps 1980 at the earliest: the loss cannot be seen from here.
            continue;
        }
        CRowStore store;
        SetRows(store, u"F:Album/0 f:x/1"_qs);
        static_cast<CFolderAssocData*>(store.GetItem(0))->m_strName = album;
        auto* file = static_cast<CFileAssocData*>(store.GetItem(1));
        file->m_strFolder = dir.FilePath(u"src"_qs);
        file->m_strName = name;
        const QByteArray source = QFile::encodeName(
            dir.WriteFile(u"src/"_qs + name, Fixture::FirstFrame() + Fixture::AudioFiller(3000)));
        const struct timespec times[2] = {{1500000000, 0}, {c.mtime, 500000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, source.constData(), times, 0), 0);

        tagSYNC_RESULT result;
        ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path()), &result))
            << (messages.m_arrMessages.isEmpty()
                    ? std::string()
                    : messages.m_arrMessages.back().strText.toStdString());
        EXPECT_EQ(result.bTimesKept, c.kept);
        const QString target = card.Path() + u'/' + album + u'/' + name;
        EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(QFile::decodeName(source)));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        if (c.kept) {
            EXPECT_LE(std::llabs(static_cast<long long>(st.st_mtim.tv_sec - c.mtime)), 2);
        }
        EXPECT_EQ(QDir(card.Path() + u'/' + album)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{name});
    }
}

// Names that are common on Linux but that FAT and exFAT refuse sync completely with portable
// names (the default), and a second sync of the same list copies nothing.
TEST_P(SyncRemovableMediaTest, AwkwardNamesSyncCompletelyAndOnlyOnce) {
    CTempDir dir;
    const CMountedImage card(dir, QString::fromLatin1(GetParam()));
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRecordingMessageHost messages;
    const bool bFat = QString::fromLatin1(GetParam()) == u"vfat"_qs;
    // Each row: the name in the list, the name written. fusefat refuses names outside ASCII.
    std::vector<std::pair<QString, QString>> files = {
        {u"Re: Mix.mp3"_qs, u"Re_ Mix.mp3"_qs},
        {u"What?.mp3"_qs, u"What_.mp3"_qs},
        {u"\"Quoted\".mp3"_qs, u"_Quoted_.mp3"_qs},
        {u"Star*.mp3"_qs, u"Star_.mp3"_qs},
        {u"<Tag>.mp3"_qs, u"_Tag_.mp3"_qs},
        {u"A|B\\C.mp3"_qs, u"A_B_C.mp3"_qs},
        {u"Bell\x07.mp3"_qs, u"Bell_.mp3"_qs},
        {u"Ends with dots..."_qs, u"Ends with dots"_qs},
        {u"aux.mp3"_qs, u"_aux.mp3"_qs},
    };
    if (!bFat) {
        files.emplace_back(u"\u00C4rger.mp3"_qs, u"\u00C4rger.mp3"_qs);
    }
    CRowStore store;
    SetRows(store, u"F:x/0"_qs + u" f:x/1"_qs.repeated(static_cast<qsizetype>(files.size())));
    static_cast<CFolderAssocData*>(store.GetItem(0))->m_strName = u"AC/DC: Live. "_qs;
    for (size_t i = 0; i < files.size(); ++i) {
        auto* file = static_cast<CFileAssocData*>(store.GetItem(static_cast<int>(i) + 1));
        file->m_strFolder = dir.FilePath(u"src"_qs);
        file->m_strName = files[i].first;
        dir.WriteFile(u"src/"_qs + file->m_strName,
                      Fixture::FirstFrame() + Fixture::AudioFiller(2000));
    }

    tagSYNC_RESULT first;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path()), &first))
        << (messages.m_arrMessages.isEmpty() ? std::string()
                                             : messages.m_arrMessages.back().strText.toStdString());
    EXPECT_EQ(first.nCopied, static_cast<int>(files.size()));
    QStringList expected;
    for (const auto& [name, written] : files) {
        expected.append(written);
        EXPECT_EQ(ReadFileBytes(card.Path() + u"/AC_DC_ Live/"_qs + written),
                  ReadFileBytes(dir.FilePath(u"src/"_qs + name)))
            << written.toStdString();
    }
    expected.sort();
    QStringList written = QDir(card.Path() + u"/AC_DC_ Live"_qs)
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    written.sort();
    EXPECT_EQ(written, expected);

    tagSYNC_RESULT second;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path()), &second));
    EXPECT_EQ(second.nCopied, 0);
    EXPECT_EQ(second.nSkipped, static_cast<int>(files.size()));
    EXPECT_EQ(second.nBytesWritten, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cards, SyncRemovableMediaTest, ::testing::Values("vfat", "exfat"));

// FAT keeps local times: mounted under another time zone, every time there moves by the same
// whole hours. That is no change: a second sync copies nothing, and a file no longer in the list
// is removed, not kept as changed.
TEST(SyncRemovableMediaTimeZoneTest, AnotherTimeZoneIsNoChange) {
    CTempDir dir;
    CMountedImage card(dir, u"vfat"_qs, u"UTC0"_qs);
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRecordingMessageHost messages;
    CRowStore store;
    SetRowsWithSources(store, u"F:Album/0 f:a.mp3/1 f:b.mp3/1"_qs, dir, u"src"_qs,
                       [](const QString& name) -> std::optional<QByteArray> {
                           return Fixture::FirstFrame() + Fixture::AudioFiller(2000) +
                                  name.toUtf8();
                       });
    tagSYNC_OPTIONS options;
    options.strListPath = dir.FilePath(u"road.xml"_qs);
    tagSYNC_RESULT result;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options), &result));
    ASSERT_EQ(result.nCopied, 2);
    const QString target = card.Path() + u"/Album/a.mp3"_qs;
    const qint64 nBefore = QFileInfo(target).lastModified().toSecsSinceEpoch();

    ASSERT_TRUE(card.Remount(u"JST-9"_qs)) << card.Skip().toStdString();
    ASSERT_EQ(QFileInfo(target).lastModified().toSecsSinceEpoch(), nBefore - 9 * 3600)
        << "the driver does not keep local times";
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options), &result));
    EXPECT_EQ(result.nCopied, 0);
    EXPECT_EQ(result.nSkipped, 2);

    SetRowsWithSources(store, u"F:Album/0 f:a.mp3/1"_qs, dir, u"src"_qs,
                       [](const QString&) { return std::nullopt; });
    options.bRemoveStale = true;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(store, card.Path(), {}, options), &result));
    EXPECT_EQ(result.stale.arrRemoved, QStringList{u"Album/b.mp3"_qs});
    EXPECT_TRUE(result.stale.arrChanged.isEmpty())
        << result.stale.arrChanged.join(u' ').toStdString();
}

// The root folder of a FAT16 card holds at most 512 entries (a long name takes several), which
// a FUSE driver does not tell: with 600 songs for the root, the plan says that how many files
// and folders the card takes is not known.
TEST(SyncRemovableMediaFat16Test, PlanSaysTheEntriesTheCardTakesAreNotKnown) {
    CTempDir dir;
    const CMountedImage card(dir, u"vfat16"_qs);
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRowStore store;
    SetRows(store, u" f:x/0"_qs.repeated(600));
    for (int row = 0; row < store.GetRowCount(); ++row) {
        auto* file = static_cast<CFileAssocData*>(store.GetItem(row));
        file->m_strFolder = dir.FilePath(u"src"_qs);
        file->m_strName = u"A song with a long name %1.mp3"_qs.arg(row);
        dir.WriteFile(u"src/"_qs + file->m_strName, "ID3");
    }
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(store, card.Path(), {}, &plan, &failure))
        << SyncFailureText(failure).toStdString();
    EXPECT_EQ(plan.nFilesNew, 600);
    EXPECT_FALSE(plan.bEntryLimitsKnown);
    EXPECT_TRUE(
        PlanSummary(plan).endsWith(u'\n' + App::LoadString(App::IDS_SYNC_PLAN_ENTRIES_UNKNOWN)))
        << PlanSummary(plan).toStdString();
}

} // namespace
