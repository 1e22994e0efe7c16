/*
 * Tests the platform helpers that report a volume's free space and flush it, and those that read a
 * file's kind, size and modification time. The space test works on a 1 MiB file system from
 * CSmallFileSystem and is skipped when that reports a reason. GetVolumeSpace, FlushVolume and
 * ReadEntryFacts take an open CFolderHandle rather than a path, so each test opens the folder
 * first; ReadFileFacts takes a path.
 */
#include "platform/Volume.h"
#include "platform/FileFacts.h"
#include "platform/FolderHandle.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Platform;

// On a 1 MiB tmpfs: the whole size is free at first, in blocks of a page; a file of 100,000
// bytes takes whole blocks from it. A flush of that file system succeeds.
TEST(VolumeTest, FreeSpaceCountsWholeBlocksAndTheFlushSucceeds) {
    CTempDir dir;
    const CSmallFileSystem fs(dir.FilePath(u"small"_qs), "1m");
    if (!fs.Skip().isEmpty()) {
        GTEST_SKIP() << fs.Skip().toStdString();
    }
    CFolderHandle folder;
    ASSERT_TRUE(folder.Open(fs.Path()));
    tagVOLUME_SPACE space;
    ASSERT_TRUE(GetVolumeSpace(folder, &space));
    EXPECT_TRUE(space.bKnown);
    // The expected block size is the system page size, queried at run time rather than fixed.
    const quint64 nBlock = static_cast<quint64>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(space.nBlockSize, nBlock);
    EXPECT_EQ(space.nFreeBytes, quint64{1} << 20);

    dir.WriteFile(u"small/song.mp3"_qs, QByteArray(100000, 'x'));
    ASSERT_TRUE(GetVolumeSpace(folder, &space));
    // The file's size rounds up to whole blocks: with 4096-byte pages, 100,000 bytes take 25
    // blocks, 102,400 bytes, leaving 1,048,576 - 102,400 = 946,176 free.
    EXPECT_EQ(space.nFreeBytes, (quint64{1} << 20) - (100000 + nBlock - 1) / nBlock * nBlock);
    int nError = 0;
    EXPECT_TRUE(FlushVolume(folder, &nError)) << nError;
}

TEST(FileFactsTest, TimesWithinTwoSecondsAreTheSame) {
    // The tolerance is inclusive and counts nanoseconds: 100.0 against 102.0 is the same, but
    // against 102.000000001 it is not, in either order.
    const struct {
        tagFILE_TIME time;
        tagFILE_TIME other;
        bool same;
    } cases[] = {
        {{100, 0}, {100, 0}, true},
        {{100, 0}, {102, 0}, true},
        {{102, 0}, {100, 0}, true},
        {{100, 0}, {102, 1}, false},
        {{102, 1}, {100, 0}, false},
        {{100, 999999999}, {98, 999999999}, true},
        {{101, 500000000}, {99, 499999999}, false},
        {{0, 0}, {-2, 0}, true},
        {{-9000000000000000000, 0}, {9000000000000000000, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameModificationTime(c.time, c.other), c.same)
            << c.time.nSeconds << '.' << c.time.nNanoseconds << " vs " << c.other.nSeconds << '.'
            << c.other.nNanoseconds;
    }
}

// A source path follows links; an entry in a folder is taken as it stands.
TEST(FileFactsTest, KindSizeAndTimeWithAndWithoutFollowingLinks) {
    CTempDir dir;
    const QByteArray file = QFile::encodeName(dir.WriteFile(u"a.mp3"_qs, "12345"));
    // UTIME_OMIT leaves the access time alone; only the modification time is set, to 1500000000 s
    // and 250000000 ns.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 250000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    ASSERT_EQ(::symlink(file.constData(), QFile::encodeName(dir.FilePath(u"link"_qs)).constData()),
              0);

    tagFILE_FACTS facts;
    // Read through the link, so the facts are those of the 5-byte regular file it points to.
    ASSERT_TRUE(ReadFileFacts(dir.FilePath(u"link"_qs), &facts));
    EXPECT_EQ(facts.eKind, EFileKind::Regular);
    EXPECT_EQ(facts.nSize, 5u);
    EXPECT_EQ(facts.modified.nSeconds, 1500000000);
    EXPECT_EQ(facts.modified.nNanoseconds, 250000000);

    CFolderHandle folder;
    ASSERT_TRUE(folder.Open(dir.Path()));
    // Read as the entry stands, the link itself is neither a regular file nor a folder.
    ASSERT_TRUE(ReadEntryFacts(folder, u"link"_qs, &facts));
    EXPECT_EQ(facts.eKind, EFileKind::Other);
    ASSERT_TRUE(ReadFileFacts(dir.Path(), &facts));
    EXPECT_EQ(facts.eKind, EFileKind::Directory);
    int nError = 0;
    // The error number goes to the optional last argument, here ENOENT for an entry that does not
    // exist.
    EXPECT_FALSE(ReadEntryFacts(folder, u"none"_qs, &facts, &nError));
    EXPECT_EQ(nError, ENOENT);
}

} // namespace
