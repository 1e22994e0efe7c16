#include "app/StringTable.h"
#include "sync/SyncExecution.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include "FailingSystemCalls.h"
#include "MpegBuilder.h"
#include "PhoneFileSystem.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

// Syncs onto a file system that behaves like a phone mounted through MTP (PhoneFileSystem.h):
// it cannot rename a file over another (or, with --no-rename, at all), keeps no times, modes or
// locks, takes only sequential writes and tells no free space.
namespace {

struct tagPHONE {
    const char* pszOption; // for phonefs; empty for none
    Platform::EReplaceMode eReplace;
};

class SyncPhoneTest : public ::testing::TestWithParam<tagPHONE> {
protected:
    void SetUp() override {
        const QString option = QString::fromLatin1(GetParam().pszOption);
        m_pPhone = std::make_unique<CPhoneFileSystem>(
            m_dir.FilePath(u"fs"_qs), option.isEmpty() ? QStringList() : QStringList{option});
    }

    // The rows, each file's source "src/<name>" holding a short MPEG stream made from its name.
    void Rows(const QString& notation) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs,
                           [this](const QString& name) -> std::optional<QByteArray> {
                               if (QFileInfo::exists(m_dir.FilePath(u"src/"_qs + name))) {
                                   return std::nullopt;
                               }
                               return Fixture::FirstFrame() + Fixture::AudioFiller(3000) +
                                      name.toUtf8();
                           });
    }
    bool Sync(bool bRemoveStale = false) {
        tagSYNC_REQUEST request;
        request.strDestination = m_pPhone->Path();
        request.options.bWritePlaylists = true;
        request.options.bRemoveStale = bRemoveStale;
        request.options.strListPath = m_dir.FilePath(u"road.xml"_qs);
        m_outcome = SyncToFolder(m_store, request);
        m_result = m_outcome.result;
        return ShowOutcomeFailure(m_outcome);
    }
    QString Source(const QString& name) const { return m_dir.FilePath(u"src/"_qs + name); }
    // Gives the source `name` a time of long ago, `nSeconds` after 2014-05-13: a copy's own
    // time is then not the source's.
    void Age(const QString& name, int nSeconds = 0) const {
        const struct timespec times[2] = {{1400000000 + nSeconds, 0}, {1400000000 + nSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Source(name)).constData(), times, 0), 0);
    }
    QString OnPhone(const QString& path) const { return m_pPhone->Files() + u'/' + path; }
    std::string LastMessage() const {
        return m_messages.m_arrMessages.isEmpty()
                   ? std::string()
                   : m_messages.m_arrMessages.back().strText.toStdString();
    }

    CTempDir m_dir;
    std::unique_ptr<CPhoneFileSystem> m_pPhone;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
    tagSYNC_OUTCOME m_outcome;
    tagSYNC_RESULT m_result;
};

// Every line of the playlist at `path` on the phone that names a file names one that is there.
void ExpectPlaylistResolves(const QString& folder, const QString& name) {
    const QList<QByteArray> lines = ReadFileBytes(folder + u'/' + name).split('\n');
    int nEntries = 0;
    for (const QByteArray& line : lines) {
        const QByteArray entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#')) {
            continue;
        }
        ++nEntries;
        EXPECT_TRUE(QFileInfo(folder + u'/' + QString::fromUtf8(entry)).isFile())
            << name.toStdString() << ": " << entry.constData();
    }
    EXPECT_GT(nEntries, 0) << name.toStdString();
}

// A first sync completes and says what the phone does not keep; a second copies nothing (the
// record knows the files, though their times are the phone's); a changed source is copied
// again, over its old copy, and a removed row's file is removed; playlists resolve; nothing of
// the sync's own is left behind.
TEST_P(SyncPhoneTest, SyncsOnceThenOnlyWhatChanged) {
    if (!m_pPhone->Skip().isEmpty()) {
        GTEST_SKIP() << m_pPhone->Skip().toStdString();
    }
    Rows(u"F:Artist/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
    for (const QString& name : {u"a.mp3"_qs, u"b.mp3"_qs, u"c.mp3"_qs}) {
        Age(name);
    }
    ASSERT_TRUE(Sync()) << LastMessage();
    EXPECT_EQ(m_result.nCopied, 3);
    EXPECT_EQ(m_result.eReplace, GetParam().eReplace);
    EXPECT_FALSE(m_result.bTimesKept);
    EXPECT_FALSE(m_result.bModesKept);
    EXPECT_FALSE(m_result.bLocksKept);
    const QString counts = SyncCountsText(m_result);
    EXPECT_TRUE(counts.contains(App::LoadString(App::IDS_SYNC_WRITTEN_WITHOUT_RENAME)))
        << counts.toStdString();
    EXPECT_TRUE(counts.contains(App::LoadString(App::IDS_SYNC_LOCKS_NOT_KEPT)));
    EXPECT_EQ(ReadFileBytes(OnPhone(u"Artist/b.mp3"_qs)), ReadFileBytes(Source(u"b.mp3"_qs)));
    ExpectPlaylistResolves(m_pPhone->Files(), u"road.m3u8"_qs);
    ExpectPlaylistResolves(OnPhone(u"Artist"_qs), u"Artist.m3u8"_qs);

    ASSERT_TRUE(Sync()) << LastMessage();
    EXPECT_EQ(m_result.nCopied, 0);
    EXPECT_EQ(m_result.nSkipped, 3);
    EXPECT_FALSE(m_result.bTimesKept) << "said again, though nothing was copied";
    EXPECT_EQ(SyncOutcomeMessage(m_outcome).nStringId, App::IDS_SYNC_TIMES_NOT_KEPT);

    // Of the same size, changed a minute later.
    QFile::remove(Source(u"b.mp3"_qs));
    m_dir.WriteFile(u"src/b.mp3"_qs,
                    Fixture::FirstFrame() + Fixture::AudioFiller(3000) + QByteArray("B.mp3"));
    Age(u"b.mp3"_qs, 60);
    ASSERT_TRUE(Sync()) << LastMessage();
    EXPECT_EQ(m_result.nCopied, 1);
    EXPECT_EQ(ReadFileBytes(OnPhone(u"Artist/b.mp3"_qs)), ReadFileBytes(Source(u"b.mp3"_qs)));

    Rows(u"F:Artist/0 f:a.mp3/1 f:b.mp3/1"_qs);
    ASSERT_TRUE(Sync(true)) << LastMessage();
    EXPECT_EQ(m_result.nCopied, 0);
    EXPECT_EQ(m_result.stale.arrRemoved, QStringList{u"c.mp3"_qs});
    EXPECT_EQ(FolderTree(m_pPhone->Files()),
              (QStringList{u".corvalen-sync.json"_qs, u"Artist/"_qs, u"Artist/Artist.m3u8"_qs,
                           u"Artist/a.mp3"_qs, u"Artist/b.mp3"_qs, u"road.m3u8"_qs}));
    ExpectPlaylistResolves(m_pPhone->Files(), u"road.m3u8"_qs);
}

// What cannot be known is said, and does not stop the sync: the phone tells no free space.
TEST_P(SyncPhoneTest, ThePlanSaysTheFreeSpaceIsUnknown) {
    if (!m_pPhone->Skip().isEmpty()) {
        GTEST_SKIP() << m_pPhone->Skip().toStdString();
    }
    Rows(u"f:a.mp3/0"_qs);
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_pPhone->Path(), {}, &plan, &failure))
        << SyncFailureText(failure).toStdString();
    EXPECT_FALSE(plan.bFreeSpaceKnown);
    EXPECT_TRUE(PlanFits(plan));
    EXPECT_TRUE(PlanSummary(plan).contains(u"Free space: unknown"_qs))
        << PlanSummary(plan).toStdString();
}

// A destination that refuses to set times and modes, locks, the flush and every rename (each
// made to fail by the kernel for the sync's thread): the sync writes each file under its own
// name, completes and says once each what the destination does not keep; a second sync copies
// nothing.
TEST(SyncRefusingDestinationTest, NothingItRefusesStopsTheSync) {
    CTempDir dir;
    CRecordingMessageHost messages;
    CRowStore store;
    SetRowsWithSources(store, u"F:Artist/0 f:a.mp3/1 f:b.mp3/0"_qs, dir, u"src"_qs,
                       [](const QString& name) -> std::optional<QByteArray> {
                           return Fixture::FirstFrame() + name.toUtf8();
                       });
    // Sources of long ago: a copy's own time is not theirs.
    for (const QString& name : {u"a.mp3"_qs, u"b.mp3"_qs}) {
        const struct timespec times[2] = {{1400000000, 0}, {1400000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD,
                              QFile::encodeName(dir.FilePath(u"src/"_qs + name)).constData(), times,
                              0),
                  0);
    }
    const QString dest = dir.FilePath(u"dest"_qs);
    ASSERT_TRUE(QDir().mkpath(dest));
    tagSYNC_OPTIONS options;
    options.strListPath = dir.FilePath(u"road.xml"_qs);
    options.bWritePlaylists = true;
    const std::vector<tagFAILING_CALL> refused = {
        {SYS_utimensat, EOPNOTSUPP}, {SYS_fchmod, EPERM}, {SYS_flock, EOPNOTSUPP},
        {SYS_syncfs, EOPNOTSUPP},    {SYS_rename, EPERM}, {SYS_renameat, EPERM},
        {SYS_renameat2, EPERM},
    };
    for (const int nCopied : {2, 0}) {
        SCOPED_TRACE(nCopied);
        tagSYNC_OUTCOME outcome;
        if (!RunWithFailingSystemCalls(refused,
                                       [&] { outcome = SyncToFolder(store, dest, {}, options); })) {
            GTEST_SKIP() << "cannot make system calls fail on this system";
        }
        ASSERT_EQ(outcome.eStatus, ESyncStatus::Completed)
            << SyncFailureText(outcome.failure).toStdString();
        const tagSYNC_RESULT& result = outcome.result;
        EXPECT_EQ(result.nCopied, nCopied);
        EXPECT_EQ(result.eReplace, Platform::EReplaceMode::WriteInPlace);
        EXPECT_FALSE(result.bTimesKept);
        EXPECT_FALSE(result.bLocksKept);
        EXPECT_FALSE(result.bFlushed);
        const QString counts = SyncCountsText(result);
        for (const unsigned nId : {App::IDS_SYNC_LOCKS_NOT_KEPT, App::IDS_SYNC_FLUSH_NOT_KEPT}) {
            EXPECT_EQ(counts.count(App::LoadString(nId)), 1) << counts.toStdString();
        }
        // Said where files were written.
        EXPECT_EQ(counts.contains(App::LoadString(App::IDS_SYNC_WRITTEN_WITHOUT_RENAME)),
                  nCopied > 0);
        EXPECT_EQ(counts.contains(App::LoadString(App::IDS_SYNC_MODES_NOT_KEPT)), nCopied > 0);
        EXPECT_EQ(ReadFileBytes(dest + u"/Artist/a.mp3"_qs),
                  ReadFileBytes(dir.FilePath(u"src/a.mp3"_qs)));
        EXPECT_EQ(FolderTree(dest),
                  (QStringList{u".corvalen-sync.json"_qs, u"Artist/"_qs, u"Artist/Artist.m3u8"_qs,
                               u"Artist/a.mp3"_qs, u"b.mp3"_qs, u"road.m3u8"_qs}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, SyncPhoneTest,
    ::testing::Values(tagPHONE{"", Platform::EReplaceMode::RemoveThenRename},
                      tagPHONE{"--no-rename", Platform::EReplaceMode::WriteInPlace}),
    [](const ::testing::TestParamInfo<tagPHONE>& info) {
        return std::string(info.param.eReplace == Platform::EReplaceMode::WriteInPlace
                               ? "NoRename"
                               : "RenameWithinAFolder");
    });

} // namespace
