#include "sync/SyncPlan.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/FileTime.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/SyncManifest.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// The folder `strFolder` seen at `strAt` too while the object lives (a bind mount), as a file
// system that ignores some difference between two names shows one folder under both.
class CSameFolder {
public:
    CSameFolder(const QString& strFolder, const QString& strAt) : m_strAt(strAt) {
        QDir().mkpath(strAt);
        if (::mount(QFile::encodeName(strFolder).constData(), QFile::encodeName(strAt).constData(),
                    nullptr, MS_BIND, nullptr) != 0) {
            m_strSkip = u"cannot bind a folder: "_qs + QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~CSameFolder() {
        if (m_strSkip.isEmpty()) {
            ::umount2(QFile::encodeName(m_strAt).constData(), MNT_DETACH);
        }
    }
    CSameFolder(const CSameFolder&) = delete;
    CSameFolder& operator=(const CSameFolder&) = delete;

    QString Skip() const { return m_strSkip; }

private:
    QString m_strAt;
    QString m_strSkip;
};

class SyncPlanTest : public ::testing::Test {
protected:
    SyncPlanTest() { QDir().mkpath(m_strDest); }

    // Sets the rows of `notation`; each file's source is "src/<name>" of the size given for that
    // name (else 1000 bytes), all with one modification time.
    void Rows(const QString& notation, const QHash<QString, int>& sizes = {}) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs, [&sizes](const QString& name) {
            return QByteArray(sizes.value(name, 1000), 's');
        });
        for (const QString& path : QDir(m_dir.FilePath(u"src"_qs)).entryList(QDir::Files)) {
            SetTime(m_dir.FilePath(u"src/"_qs + path), kTime);
        }
    }
    // Writes a target of `size` bytes at `path` below the destination with modification time
    // `time`.
    void Target(const QString& path, int size, time_t time = kTime) {
        SetTime(m_dir.WriteFile(u"dest/"_qs + path, QByteArray(size, 't')), time);
    }
    static void SetTime(const QString& path, time_t time) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // `bytes` in whole blocks of the destination's file system.
    quint64 Blocks(quint64 bytes) const {
        struct statvfs st {};
        EXPECT_EQ(::statvfs(QFile::encodeName(m_strDest).constData(), &st), 0);
        return (bytes + st.f_frsize - 1) / st.f_frsize * st.f_frsize;
    }
    QString Dest(const QString& path) const { return m_strDest + u'/' + path; }
    tagSYNC_PLAN Plan(const tagSYNC_OPTIONS& options = {}) {
        tagSYNC_PLAN plan;
        tagSYNC_FAILURE failure;
        EXPECT_TRUE(BuildSyncPlan(m_store, m_strDest, options, &plan, &failure))
            << SyncFailureText(failure).toStdString();
        return plan;
    }

    static constexpr time_t kTime = 1500000000;
    CTempDir m_dir;
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
    CRowStore m_store;
};

// Folders there or not, files unchanged, changed, new, and below a folder that is not there.
// bCopyAll overwrites the unchanged file too.
TEST_F(SyncPlanTest, StepsCountsAndLines) {
    Rows(u"F:A/0 f:same.mp3/1 f:older.mp3/1 f:bigger.mp3/1 f:new.mp3/1 F:B/1 f:deep.mp3/2 "
         u"F:C/0 f:c.mp3/1 f:top.mp3/0"_qs,
         {{u"deep.mp3"_qs, 0}});
    Target(u"A/same.mp3"_qs, 1000, kTime + 1);
    Target(u"A/older.mp3"_qs, 1000, kTime - 3);
    Target(u"A/bigger.mp3"_qs, 999);

    const tagSYNC_PLAN plan = Plan();
    using A = EPlanAction;
    const struct {
        A action;
        int parentStep;
    } expected[] = {{A::EnterFolder, -1}, {A::Skip, 0},        {A::Overwrite, 0},
                    {A::Overwrite, 0},    {A::CopyNew, 0},     {A::MakeFolder, 0},
                    {A::CopyNew, 5},      {A::MakeFolder, -1}, {A::CopyNew, 7},
                    {A::CopyNew, -1}};
    ASSERT_EQ(plan.arrSteps.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.arrSteps[i].nRow, static_cast<int>(i));
        EXPECT_EQ(plan.arrSteps[i].eAction, expected[i].action);
        EXPECT_EQ(plan.arrSteps[i].nParentStep, expected[i].parentStep);
    }
    EXPECT_EQ(plan.nFoldersToMake, 2);
    EXPECT_EQ(plan.nFilesNew, 4);
    EXPECT_EQ(plan.nFilesOverwritten, 2);
    EXPECT_EQ(plan.nFilesSkipped, 1);
    EXPECT_EQ(plan.nBytesToWrite, 5000u);
    EXPECT_TRUE(plan.bFreeSpaceKnown);
    EXPECT_GT(plan.nFreeBytes, 0u);
    EXPECT_TRUE(PlanFits(plan));
    EXPECT_EQ(FilesToCopy(plan), 6);

    const QString kb = App::FormatFileSize(1000);
    EXPECT_EQ(PlanStepLines(plan),
              (QStringList{u"overwrite   A/older.mp3 ("_qs + kb + u')',
                           u"overwrite   A/bigger.mp3 ("_qs + kb + u')',
                           u"new file    A/new.mp3 ("_qs + kb + u')', u"new folder  A/B/"_qs,
                           u"new file    A/B/deep.mp3 (0 Bytes)"_qs, u"new folder  C/"_qs,
                           u"new file    C/c.mp3 ("_qs + kb + u')',
                           u"new file    top.mp3 ("_qs + kb + u')'}));

    tagSYNC_OPTIONS copyAll;
    copyAll.bCopyAll = true;
    const tagSYNC_PLAN all = Plan(copyAll);
    EXPECT_EQ(all.arrSteps[1].eAction, EPlanAction::Overwrite);
    EXPECT_EQ(all.nFilesSkipped, 0);
    EXPECT_EQ(all.nFilesOverwritten, 3);
}

// The space needed is the most the sync holds at any moment, in whole blocks: new folders and
// files add up, and an overwrite's copy stands beside the old file until it replaces it.
TEST_F(SyncPlanTest, SpaceNeededAtThePeak) {
    const quint64 block = Blocks(1);
    const struct {
        const char16_t* rows;
        QHash<QString, int> sources;
        QHash<QString, int> targets;
        quint64 needed;
    } cases[] = {
        {u"f:a/0 f:b/0 f:e/0",
         {{u"a"_qs, 1}, {u"b"_qs, 5000}, {u"e"_qs, 0}},
         {},
         Blocks(1) + Blocks(5000)},
        {u"F:New/0 f:a/1", {{u"a"_qs, 1}}, {}, 2 * block},
        // Shrinking a file first frees room for the next new one.
        {u"f:a/0 f:b/0", {{u"a"_qs, 3000}, {u"b"_qs, 100}}, {{u"a"_qs, 10000}}, Blocks(3000)},
        // Growing one, then shrinking another: the grown copy stands on top of all.
        {u"f:a/0 f:b/0",
         {{u"a"_qs, 20000}, {u"b"_qs, 10000}},
         {{u"a"_qs, 10000}, {u"b"_qs, 20000}},
         Blocks(20000)},
        // Shrinking one first makes room for growing the other.
        {u"f:a/0 f:b/0",
         {{u"a"_qs, 10000}, {u"b"_qs, 20000}},
         {{u"a"_qs, 20000}, {u"b"_qs, 10000}},
         Blocks(10000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        QDir(m_strDest).removeRecursively();
        QDir().mkpath(m_strDest);
        Rows(QString::fromUtf16(c.rows), c.sources);
        for (auto it = c.targets.begin(); it != c.targets.end(); ++it) {
            Target(it.key(), it.value(), kTime - 100);
        }
        EXPECT_EQ(Plan().nBytesNeeded, c.needed);
    }
}

TEST_F(SyncPlanTest, SummaryInTheUnitsOfTheSizeColumn) {
    tagSYNC_PLAN plan;
    plan.nFilesNew = 3;
    plan.nFilesOverwritten = 1;
    plan.nFilesSkipped = 7;
    plan.nBytesToWrite = 5 << 20;
    plan.nBytesNeeded = 6 << 20;
    const QString figures = u"New files: 3\nFiles to overwrite: 1\nUnchanged files to skip: 7\n"
                            u"Size to write: 5.00 MB\nFree space: "_qs;
    const struct {
        bool known;
        quint64 free;
        QString text;
    } cases[] = {
        {true, 6 << 20, figures + u"6.00 MB"_qs},
        {true, (6 << 20) - 1,
         figures + u"6.00 MB\nNot enough free space: the sync needs 6.00 MB."_qs},
        {false, 0, figures + u"unknown"_qs},
    };
    for (const auto& c : cases) {
        plan.bFreeSpaceKnown = c.known;
        plan.nFreeBytes = c.free;
        EXPECT_EQ(PlanSummary(plan), c.text);
    }
}

// A destination that cannot be opened is 149 with the system's reason; a source that is gone is
// 148 for its row. The dialog's text is the summary or that message.
TEST_F(SyncPlanTest, FailuresNameTheDestinationOrTheRow) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1"_qs);
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    const QString nowhere = m_dir.FilePath(u"nowhere"_qs);
    EXPECT_FALSE(BuildSyncPlan(m_store, nowhere, {}, &plan, &failure));
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_CREATE_DIRECTORY_FAILED);
    EXPECT_EQ(failure.nRow, -1);
    EXPECT_EQ(SyncFailureText(failure), u"Sync failed. Could not create directory '"_qs + nowhere +
                                            u"'.\n\nSystem error:\n"_qs +
                                            Platform::GetSystemErrorText(ENOENT));
    EXPECT_EQ(DescribeSyncPlan(m_store, nowhere, {}).strText, SyncFailureText(failure));
    EXPECT_TRUE(DescribeSyncPlan(m_store, m_strDest, {}).strText.startsWith(u"New files: 2\n"_qs));

    ASSERT_TRUE(QFile::remove(m_dir.FilePath(u"src/b.mp3"_qs)));
    EXPECT_FALSE(BuildSyncPlan(m_store, m_strDest, {}, &plan, &failure));
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_SOURCE_GONE);
    EXPECT_EQ(failure.arrArgs, QStringList{m_dir.FilePath(u"src/b.mp3"_qs)});
    EXPECT_EQ(failure.nRow, 2);
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
}

// With missing files skipped, a missing file has no step: a folder after it keeps its files, the
// figures count it, the lines name it, and what was written for it before is not stale.
TEST_F(SyncPlanTest, MissingFilesToSkipHaveNoStep) {
    Rows(u"F:A/0 f:a.mp3/1 F:B/1 f:b.mp3/2 f:c.mp3/1 f:d.mp3/0"_qs);
    ASSERT_TRUE(QFile::remove(m_dir.FilePath(u"src/a.mp3"_qs)));
    ASSERT_TRUE(QFile::remove(m_dir.FilePath(u"src/c.mp3"_qs)));
    tagSYNC_OPTIONS options;
    options.bSkipMissing = true;
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_strDest, options, &plan, &failure));
    EXPECT_EQ(plan.arrMissingRows, (std::vector<int>{1, 4}));
    EXPECT_EQ(plan.arrMissingPaths, (std::vector<QString>{u"A/a.mp3"_qs, u"A/c.mp3"_qs}));
    EXPECT_EQ(PlanStepPaths(plan),
              (std::vector<QString>{u"A"_qs, u"A/B"_qs, u"A/B/b.mp3"_qs, u"d.mp3"_qs}));
    EXPECT_EQ(plan.nFilesNew, 2);
    EXPECT_TRUE(PlanSummary(plan).contains(u"\nMissing files to skip: 2"_qs));
    EXPECT_EQ(PlanStepLines(plan).mid(4),
              (QStringList{u"missing     A/a.mp3"_qs, u"missing     A/c.mp3"_qs}));
    EXPECT_FALSE(PlanOverwrites(plan));
}

// With the items' facts the plan decides from what the list read, without looking at the
// sources again: a missing item is a missing source, and a source changed since it was read is
// judged by the facts read (so the caller must read them just before, as corvalen-cli does).
TEST_F(SyncPlanTest, FactsFromTheItemsAreNotReadAgain) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1"_qs);
    Target(u"A/a.mp3"_qs, 1000);
    Target(u"A/b.mp3"_qs, 1000);
    for (const int row : {1, 2}) {
        auto* file = static_cast<CFileAssocData*>(m_store.GetItem(row));
        file->m_nSize = 1000;
        file->m_ftModified = Platform::FileTimeFromUnix(kTime, 0);
    }
    static_cast<CFileAssocData*>(m_store.GetItem(2))->m_nSize = 999;
    SetTime(m_dir.FilePath(u"src/a.mp3"_qs), kTime + 100); // changed after the list was read

    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    ASSERT_TRUE(BuildSyncPlan(m_store, m_strDest, {}, &plan, &failure, ESourceFacts::FromItems));
    EXPECT_EQ(plan.arrSteps[1].eAction, EPlanAction::Skip);
    EXPECT_EQ(plan.arrSteps[2].eAction, EPlanAction::Overwrite);
    EXPECT_EQ(plan.arrSteps[2].nSize, 999u);

    static_cast<CFileAssocData*>(m_store.GetItem(2))->m_bMissing = true;
    EXPECT_FALSE(BuildSyncPlan(m_store, m_strDest, {}, &plan, &failure, ESourceFacts::FromItems));
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_SOURCE_GONE);
    EXPECT_EQ(failure.nRow, 2);
}

// What would stop the sync once it had begun is found before anything is written: a name
// longer in bytes than the destination takes (a playlist's too: 126 "é" and ".m3u8" is 257
// bytes), a line break in a name that goes into a playlist with names kept as they are, and
// something else standing where a folder or a file goes.
TEST_F(SyncPlanTest, WhatWouldStopTheSyncIsFoundBeforeAnythingIsWritten) {
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(m_strDest).constData(), &st), 0);
    if (st.f_namemax != 255) {
        GTEST_SKIP() << "names of the temporary folder's file system are not 255 bytes long";
    }
    const QString e126(126, QChar(u'\u00E9'));
    const QString e128(128, QChar(u'\u00E9'));
    const auto makeFile = [this](const QString& path) { Target(path, 5); };
    const auto makeFolder = [this](const QString& path) { QDir().mkpath(Dest(path)); };
    const auto makeLink = [this](const QString& path) {
        QDir().mkpath(Dest(u"elsewhere"_qs));
        ASSERT_EQ(::symlink(QFile::encodeName(Dest(u"elsewhere"_qs)).constData(),
                            QFile::encodeName(Dest(path)).constData()),
                  0);
    };
    tagSYNC_OPTIONS playlists;
    playlists.bWritePlaylists = true;
    playlists.strListPath = u"/lists/Mix.xml"_qs;
    tagSYNC_OPTIONS keptPlaylists = playlists;
    keptPlaylists.bPortableNames = false;
    tagSYNC_OPTIONS longList = playlists;
    longList.strListPath = u"/lists/"_qs + e126 + u".xml"_qs;
    const struct {
        QString rows;
        tagSYNC_OPTIONS options;
        unsigned message; // 0: the plan is made
        int row;
        QStringList args;
        std::function<void(const QString&)> make = {};
        QString made = {};
    } cases[] = {
        {u"F:"_qs + e128 + u"/0 f:a.mp3/1"_qs,
         {},
         App::IDS_SYNC_NAME_TOO_LONG,
         0,
         {e128, u"256"_qs, u"255"_qs}},
        {u"f:a.mp3/0 f:"_qs + e126 + u".mp3/0"_qs,
         {},
         App::IDS_SYNC_NAME_TOO_LONG,
         1,
         {e126 + u".mp3"_qs, u"256"_qs, u"255"_qs}},
        {u"F:"_qs + e126 + u"/0 f:a.mp3/1"_qs, {}, 0, -1, {}},
        {u"F:"_qs + e126 + u"/0 f:a.mp3/1"_qs,
         playlists,
         App::IDS_SYNC_NAME_TOO_LONG,
         0,
         {e126 + u".m3u8"_qs, u"257"_qs, u"255"_qs}},
        {u"f:a.mp3/0"_qs,
         longList,
         App::IDS_SYNC_NAME_TOO_LONG,
         -1,
         {e126 + u".m3u8"_qs, u"257"_qs, u"255"_qs}},
        // Line breaks: the first name on the file's path that holds one; portable names hold
        // none, and without playlists they do no harm.
        {u"F:A\nB/0 F:C\rD/1 f:a.mp3/2"_qs, keptPlaylists, App::IDS_SYNC_LINE_BREAK_IN_NAME, 0, {}},
        {u"F:A/0 f:x\r\ny.mp3/1"_qs, keptPlaylists, App::IDS_SYNC_LINE_BREAK_IN_NAME, 1, {}},
        {u"F:A\nB/0 F:C/1 f:x\r\ny.mp3/2"_qs, playlists, 0, -1, {}},
        {u"F:A\nB/0 f:a.mp3/1"_qs, {false, false}, 0, -1, {}},
        // A file or a link where a folder goes; a folder where a file goes.
        {u"F:A/0 f:a.mp3/1"_qs,
         {},
         App::IDS_SYNC_NOT_A_FOLDER,
         0,
         {Dest(u"A"_qs)},
         makeFile,
         u"A"_qs},
        {u"F:A/0 F:B/1 f:b.mp3/2"_qs,
         {},
         App::IDS_SYNC_NOT_A_FOLDER,
         1,
         {Dest(u"A/B"_qs)},
         makeFile,
         u"A/B"_qs},
        {u"F:C/0 f:c.mp3/1"_qs,
         {},
         App::IDS_SYNC_NOT_A_FOLDER,
         0,
         {Dest(u"C"_qs)},
         makeLink,
         u"C"_qs},
        {u"F:A/0 f:a.mp3/1"_qs,
         {},
         App::IDS_SYNC_NOT_A_FILE,
         1,
         {Dest(u"A/a.mp3"_qs)},
         makeFolder,
         u"A/a.mp3"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.toStdString());
        QDir(m_strDest).removeRecursively();
        QDir().mkpath(m_strDest);
        if (c.make) {
            c.make(c.made);
        }
        // A source's name as long as the longest name here cannot be made on the same file
        // system; the check of the names comes before the sources are looked at.
        SetRowsWithSources(m_store, c.rows, m_dir, u"src"_qs,
                           [](const QString& name) -> std::optional<QByteArray> {
                               if (name.size() > 100) {
                                   return std::nullopt;
                               }
                               return "ID3";
                           });
        const QStringList before = FolderTree(m_strDest);
        tagSYNC_PLAN plan;
        tagSYNC_FAILURE failure;
        EXPECT_EQ(BuildSyncPlan(m_store, m_strDest, c.options, &plan, &failure), c.message == 0)
            << SyncFailureText(failure).toStdString();
        EXPECT_EQ(FolderTree(m_strDest), before);
        if (c.message != 0) {
            EXPECT_EQ(failure.nStringId, c.message);
            EXPECT_EQ(failure.nRow, c.row);
            EXPECT_EQ(failure.arrArgs, c.args);
        }
    }
}

// Where the destination counts the files and folders it can still take (an inode-limited
// tmpfs), a sync that makes more than that is refused before anything is written: the new
// folders and files, the record, and the temporary file a copy is written to. FUSE drivers do
// not say what they can take: see SyncRemovableMediaTest.
TEST_F(SyncPlanTest, NewEntriesCountAgainstTheEntriesTheDestinationTakes) {
    const CSmallFileSystem small(m_dir.FilePath(u"small"_qs), "1m", 8);
    if (!small.Skip().isEmpty()) {
        GTEST_SKIP() << small.Skip().toStdString();
    }
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(small.Path()).constData(), &st), 0);
    ASSERT_EQ(st.f_ffree, 7u) << "the root folder takes one of the 8";

    Rows(u"F:A/0 f:a/1 f:b/1 f:c/1 f:d/1 f:e/1 f:f/1"_qs);
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    EXPECT_FALSE(BuildSyncPlan(m_store, small.Path(), {}, &plan, &failure));
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_TOO_MANY_ENTRIES);
    EXPECT_EQ(failure.arrArgs, (QStringList{small.Path() + u'/', u"9"_qs, u"7"_qs}));
    EXPECT_EQ(failure.nRow, -1);

    Rows(u"F:A/0 f:a/1 f:b/1 f:c/1"_qs);
    ASSERT_TRUE(BuildSyncPlan(m_store, small.Path(), {}, &plan, &failure))
        << SyncFailureText(failure).toStdString();
    EXPECT_EQ(plan.nEntriesNeeded, 6u);
    EXPECT_TRUE(plan.bEntryLimitsKnown);
    EXPECT_FALSE(PlanSummary(plan).contains(App::LoadString(App::IDS_SYNC_PLAN_ENTRIES_UNKNOWN)));
}

// A destination that compares names without regard to their normalisation (a player's HFS+ or
// APFS, ext4 with casefold) takes a folder renamed from "Café" precomposed to "Cafe" and a
// combining accent as the one folder it holds: its file is skipped as unchanged, so the
// record's path under the old name is not stale, else the file just kept would be removed.
// Here one folder is seen under both names.
TEST_F(SyncPlanTest, AFolderNamedInAnotherNormalisationIsNotStale) {
    const QString composed = u"Caf\u00E9"_qs;
    const QString decomposed = u"Cafe\u0301"_qs;
    Rows(u"F:"_qs + decomposed + u"/0 f:a.mp3/1"_qs);
    Target(composed + u"/a.mp3"_qs, 1000);
    const CSameFolder same(Dest(composed), Dest(decomposed));
    if (!same.Skip().isEmpty()) {
        GTEST_SKIP() << same.Skip().toStdString();
    }
    tagSYNC_OPTIONS options;
    options.strListPath = m_dir.FilePath(u"list.xml"_qs);
    options.bRemoveStale = true;
    tagSYNC_MANIFEST manifest;
    manifest.arrLists.push_back(
        {SyncManifestListName(options),
         {{composed + u"/a.mp3"_qs, 1000, Platform::tagFILE_TIME{kTime, 0}}}});
    Platform::CFolderHandle root;
    ASSERT_TRUE(root.Open(m_strDest));
    ASSERT_TRUE(WriteSyncManifest(root, manifest));

    const tagSYNC_PLAN plan = Plan(options);
    ASSERT_EQ(plan.arrSteps.size(), 2u);
    EXPECT_EQ(plan.arrSteps[1].eAction, EPlanAction::Skip);
    EXPECT_TRUE(plan.stale.arrStale.empty());
}

} // namespace
