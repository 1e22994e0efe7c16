/*
 * Checks the sync progress helpers against fixed tables: the bar position, the time-left estimate
 * and its text, then a CSyncProgress fed a scripted clock. The bar uses bytes when a byte total
 * exists and falls back to files only when it is zero. The last test reads back what
 * CRecordingBusyHost recorded, so it depends on the order of the calls.
 */
#include "sync/SyncProgress.h"

#include "app/FileFormat.h"

#include "RecordingHosts.h"

#include <gtest/gtest.h>

namespace {

// 1 of 3 bytes gives 33, so the value is truncated; 11 of 10 is held at 100; {2, 3, 5, 9} gives
// 66, so the files are ignored whenever bytes are known.
TEST(SyncProgressTest, TheBarFollowsTheBytesOrElseTheFiles) {
    const struct {
        quint64 done;
        quint64 total;
        int filesDone;
        int files;
        int position;
    } cases[] = {
        {0, 10, 0, 2, 0},          {1, 3, 0, 2, 33},    {2, 3, 5, 9, 66},
        {3, 3, 1, 2, 100},         {11, 10, 2, 2, 100}, {999, 1000, 0, 1, 99},
        {1, ~quint64{0}, 0, 1, 0}, {0, 0, 1, 4, 25},    {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncBarPosition(c.done, c.total, c.filesDone, c.files), c.position)
            << c.done << " of " << c.total << ", " << c.filesDone << " of " << c.files;
    }
}

// No estimate before 3000 ms, before any byte or once done; 25 of 100 after 4000 ms leaves 75 at
// that rate, so 12 s; 99 of 100 after 3001 ms rounds up to 1 s.
TEST(SyncProgressTest, TimeLeftOnceItCanBeEstimated) {
    const struct {
        qint64 elapsedMs;
        quint64 done;
        quint64 total;
        qint64 seconds;
    } cases[] = {
        {2999, 50, 100, -1},  // too early
        {3000, 0, 100, -1},   // nothing written yet
        {9000, 100, 100, -1}, // done
        {3000, 50, 100, 3},   {4000, 25, 100, 12}, {10000, 1, 3, 20}, {3001, 99, 100, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EstimateSecondsLeft(c.elapsedMs, c.done, c.total), c.seconds)
            << c.elapsedMs << " ms, " << c.done << " of " << c.total;
    }
    // Rounded up to whole minutes, so 3599 s shows as 1 h 00 min and 4000 s as 1 h 07 min.
    const struct {
        qint64 seconds;
        const char16_t* text;
    } texts[] = {
        {0, u"1 s"},           {42, u"42 s"},           {60, u"1 min"},
        {61, u"2 min"},        {3599, u"1 h 00 min"},   {3600, u"1 h 00 min"},
        {4000, u"1 h 07 min"}, {90000, u"25 h 00 min"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(TimeLeftText(t.seconds), QString::fromUtf16(t.text)) << t.seconds;
    }
}

// The text names the file with its number and the bytes of the whole sync; while a long file is
// copied it follows at most once a second, with the time left after three seconds. The bar
// follows every chunk.
TEST(SyncProgressTest, TheTextFollowsTheWholeSyncAndTellsTheTimeLeft) {
    CRecordingBusyHost busy;
    qint64 now = 0;
    const quint64 mib = quint64{1} << 20;
    // FileCopied takes the bytes of the current file so far, not a delta.
    CSyncProgress progress(2, 100 * mib, [&now] { return now; });
    progress.ShowFolder(u"Album"_qs);
    progress.BeginFile(u"a.mp3"_qs);
    now = 500;
    progress.FileCopied(10 * mib);
    now = 2000;
    progress.FileCopied(20 * mib);
    now = 2500;
    progress.FileCopied(25 * mib);
    progress.EndFile(25 * mib);
    now = 4500;
    progress.BeginFile(u"b.mp3"_qs);
    QStringList shown;
    for (const auto& p : busy.m_arrProgress) {
        shown.append(QString::number(p.nPosition) + u' ' + p.strText);
    }
    const auto size = [](quint64 bytes) { return App::FormatFileSize(bytes); };
    const QString a0 =
        u"a.mp3 (file 1 of 2, "_qs + size(0) + u" of "_qs + size(100 * mib) + u" written)"_qs;
    const QString a20 = u"a.mp3 (file 1 of 2, "_qs + size(20 * mib) + u" of "_qs + size(100 * mib) +
                        u" written)"_qs;
    // At 4500 ms, 25 of 100 MiB leaves 4500 × 75 / 25 = 13500 ms, shown rounded up as 14 s.
    const QString b = u"b.mp3 (file 2 of 2, "_qs + size(25 * mib) + u" of "_qs + size(100 * mib) +
                      u" written, about 14 s left)"_qs;
    // The text at 500 ms and at 2500 ms keeps its older bytes because less than a second had
    // passed, while the bar moves each time; EndFile adds no line.
    EXPECT_EQ(shown, (QStringList{u"-1 Album"_qs, u"0 "_qs + a0, u"10 "_qs + a0, u"20 "_qs + a20,
                                  u"25 "_qs + a20, u"25 "_qs + b}));
}

} // namespace
