// The pool of conversion workers: results in list order, a bounded run-ahead, cancel, and the
// removal of outputs nobody took.
#include "convert/ConvertPool.h"
#include "convert/ConvertFolder.h"

#include "ConvertFixtures.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace Convert;
using namespace std::chrono_literals;

// What the stand-in converters saw, shared with the test.
struct tagSEEN {
    // Guards both fields below, which the converters update while the test reads them.
    std::mutex mutex;
    // Indices in the order the outputs were written, not the order the results are taken.
    std::vector<int> arrFinished;
    int nStarted = 0;

    // Reads under the lock so that the polling loops see updates made by the converters.
    int Started() {
        std::lock_guard lock(mutex);
        return nStarted;
    }
};

std::vector<tagCONVERT_JOB> Jobs(const CTempDir& dir, int count) {
    std::vector<tagCONVERT_JOB> jobs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        jobs[static_cast<size_t>(i)].strSource = QString::number(i);
        jobs[static_cast<size_t>(i)].strOutput = dir.FilePath(u"%1.mp3"_qs.arg(i));
    }
    return jobs;
}

// A stand-in that writes its output after `delay(index)` and notes when it started and ended.
CConvertPool::Converter WritingConverter(tagSEEN& seen, std::function<void(int)> delay = {}) {
    // Captures seen by reference, so seen has to outlive the pool; the cancel flag is ignored, so
    // these jobs always run to the end.
    return [&seen, delay](const tagCONVERT_JOB& job, const std::atomic<bool>*) {
        const int index = job.strSource.toInt();
        {
            std::lock_guard lock(seen.mutex);
            ++seen.nStarted;
        }
        if (delay) {
            delay(index);
        }
        // Opening for writing creates the output file, and that file is all the tests look for.
        QFile file(job.strOutput);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        std::lock_guard lock(seen.mutex);
        seen.arrFinished.push_back(index);
        // The tests expect this default result to have status Done.
        return tagCONVERT_RESULT{};
    };
}

// Takes every result; gives the indices in the order they came.
std::vector<int> TakeAll(CConvertPool& pool, EConvertStatus expected) {
    std::vector<int> order;
    tagCONVERT_RESULT result;
    int index = -1;
    // Results come in list order, so this loop waits on a slow earlier job even when later jobs
    // are done.
    while (pool.TakeNext(&result, &index)) {
        EXPECT_EQ(result.eStatus, expected) << index;
        order.push_back(index);
    }
    return order;
}

TEST(ConvertPoolTest, ResultsComeInListOrderWhileLaterJobsFinishFirst) {
    CTempDir dir;
    tagSEEN seen;
    CConvertPool::tagOPTIONS options;
    options.nWorkers = 3;
    // Job i sleeps (6 - i) × 30 ms: job 0 takes 180 ms and job 5 takes 30 ms, so with three
    // workers the later jobs finish first.
    options.converter =
        WritingConverter(seen, [](int index) { std::this_thread::sleep_for((6 - index) * 30ms); });
    CConvertPool pool(Jobs(dir, 6), options);
    EXPECT_EQ(pool.WorkerCount(), 3);
    EXPECT_EQ(TakeAll(pool, EConvertStatus::Done), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(seen.arrFinished.size(), 6u);
    EXPECT_NE(seen.arrFinished.front(), 0) << "the first job is the slowest";
}

TEST(ConvertPoolTest, WorkersRunNoFurtherAheadThanAllowedOfTheResultsNotTaken) {
    CTempDir dir;
    tagSEEN seen;
    CConvertPool::tagOPTIONS options;
    options.nWorkers = 4;
    // At most two jobs may be started and not yet taken, though four workers are free: two start
    // at once, and one more after each TakeNext.
    options.nAhead = 2;
    options.converter = WritingConverter(seen);
    CConvertPool pool(Jobs(dir, 8), options);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(seen.Started(), 2);
    tagCONVERT_RESULT result;
    ASSERT_TRUE(pool.TakeNext(&result));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(seen.Started(), 3);
    EXPECT_EQ(TakeAll(pool, EConvertStatus::Done).size(), 7u);
}

TEST(ConvertPoolTest, CancelStopsTheRunningJobsAndStartsNoMore) {
    CTempDir dir;
    tagSEEN seen;
    CConvertPool::tagOPTIONS options;
    options.nWorkers = 2;
    options.converter = [&seen](const tagCONVERT_JOB&, const std::atomic<bool>* cancel) {
        {
            std::lock_guard lock(seen.mutex);
            ++seen.nStarted;
        }
        // Spins until Cancel sets the shared flag, which keeps both workers busy so the three
        // queued jobs never start.
        while (!*cancel) {
            std::this_thread::sleep_for(1ms);
        }
        tagCONVERT_RESULT result;
        result.eStatus = EConvertStatus::Cancelled;
        return result;
    };
    CConvertPool pool(Jobs(dir, 5), options);
    while (seen.Started() < 2) {
        std::this_thread::sleep_for(1ms);
    }
    pool.Cancel();
    // Jobs that never ran still give one Cancelled result each, in list order.
    EXPECT_EQ(TakeAll(pool, EConvertStatus::Cancelled), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen.Started(), 2);
}

TEST(ConvertPoolTest, OutputsNotTakenAreRemovedWithThePoolAndTakenOnesStay) {
    CTempDir dir;
    tagSEEN seen;
    {
        CConvertPool::tagOPTIONS options;
        options.nWorkers = 2;
        options.converter = WritingConverter(seen);
        CConvertPool pool(Jobs(dir, 4), options);
        tagCONVERT_RESULT result;
        // Only job 0's result is taken; the other three jobs finish, but their results stay
        // untaken.
        ASSERT_TRUE(pool.TakeNext(&result));
        while (true) {
            {
                std::lock_guard lock(seen.mutex);
                if (seen.arrFinished.size() == 4)
                    break;
            }
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(FolderTree(dir.Path()),
                  (QStringList{u"0.mp3"_qs, u"1.mp3"_qs, u"2.mp3"_qs, u"3.mp3"_qs}));
    }
    // Destroying the pool removed 1.mp3 to 3.mp3, whose results nobody took, and kept 0.mp3, which
    // was taken.
    EXPECT_EQ(FolderTree(dir.Path()), QStringList{u"0.mp3"_qs});
}

TEST(ConvertPoolTest, ARealConversionInFlightIsCancelledAndItsFileRemoved) {
    if (!MissingTools().isEmpty())
        GTEST_SKIP() << MissingTools().toStdString();
    CTempDir dir;
    const QString shortSource = dir.FilePath(u"short.flac"_qs);
    const QString longSource = dir.FilePath(u"long.flac"_qs);
    MakeSine(shortSource, 1, 44100, 2, {u"-c:a"_qs, u"flac"_qs});
    // Five minutes of audio, so the second conversion is still running when it is cancelled.
    MakeSine(longSource, 300, 44100, 2, {u"-c:a"_qs, u"flac"_qs});
    const CConvertFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
    std::vector<tagCONVERT_JOB> jobs(2);
    jobs[0].strSource = shortSource;
    jobs[1].strSource = longSource;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Output paths come from the folder, by job index and extension.
        jobs[i].strOutput = folder.OutputPath(static_cast<int>(i), u"opus"_qs);
        jobs[i].settings = DefaultSettings(ETargetFormat::Opus);
    }
    // Default options, so the jobs are real conversions of the FLAC sources.
    CConvertPool pool(jobs);
    tagCONVERT_RESULT result;
    ASSERT_TRUE(pool.TakeNext(&result));
    EXPECT_EQ(result.eStatus, EConvertStatus::Done) << result.strReason.toStdString();
    EXPECT_TRUE(QFile::exists(jobs[0].strOutput));
    // Waiting for the output file to appear makes the cancel hit a conversion in flight rather
    // than one not yet started.
    while (!QFile::exists(jobs[1].strOutput)) {
        std::this_thread::sleep_for(1ms);
    }
    pool.Cancel();
    ASSERT_TRUE(pool.TakeNext(&result));
    EXPECT_EQ(result.eStatus, EConvertStatus::Cancelled);
    // The partly written output is deleted on cancel.
    EXPECT_FALSE(QFile::exists(jobs[1].strOutput));
}

} // namespace
