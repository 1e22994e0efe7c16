#include "sync/SyncPlan.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/FileTime.h"
#include "platform/SystemError.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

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

// Folders there or not, files unchanged, changed, new, and below a folder that is not there; a
// link where a folder goes is not looked through. bCopyAll overwrites the unchanged file too.
TEST_F(SyncPlanTest, StepsCountsAndLines) {
    Rows(u"F:A/0 f:same.mp3/1 f:older.mp3/1 f:bigger.mp3/1 f:new.mp3/1 F:B/1 f:deep.mp3/2 "
         u"F:C/0 f:c.mp3/1 f:top.mp3/0"_qs,
         {{u"deep.mp3"_qs, 0}});
    Target(u"A/same.mp3"_qs, 1000, kTime + 1);
    Target(u"A/older.mp3"_qs, 1000, kTime - 3);
    Target(u"A/bigger.mp3"_qs, 999);
    Target(u"elsewhere/c.mp3"_qs, 1000);
    ASSERT_EQ(::symlink(QFile::encodeName(m_dir.FilePath(u"dest/elsewhere"_qs)).constData(),
                        QFile::encodeName(m_dir.FilePath(u"dest/C"_qs)).constData()),
              0);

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
    EXPECT_EQ(DescribeSyncPlan(m_store, nowhere, {}), SyncFailureText(failure));
    EXPECT_TRUE(DescribeSyncPlan(m_store, m_strDest, {}).startsWith(u"New files: 2\n"_qs));

    ASSERT_TRUE(QFile::remove(m_dir.FilePath(u"src/b.mp3"_qs)));
    EXPECT_FALSE(BuildSyncPlan(m_store, m_strDest, {}, &plan, &failure));
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_SOURCE_MISSING);
    EXPECT_EQ(failure.nRow, 2);
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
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
    EXPECT_EQ(failure.nStringId, App::IDS_SYNC_SOURCE_MISSING);
    EXPECT_EQ(failure.nRow, 2);
}

} // namespace
