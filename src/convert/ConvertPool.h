#pragma once

#include "convert/AudioConverter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Convert {

// Converts a list of jobs on worker threads and hands the results back in the list's order as
// they complete, so the one writer that puts them on the device writes one at a time, in order,
// while the workers convert the files after them. Workers run at most `nAhead` jobs past the
// oldest result not taken yet, so few converted files wait on the local disk at once.
//
// A result's output file is the caller's once taken (it removes it when it has put it on the
// device). Outputs the pool made that were never taken are removed when the pool goes.
class CConvertPool {
public:
    // What converts one job: ConvertFile, or a stand-in with the same contract.
    using Converter =
        std::function<tagCONVERT_RESULT(const tagCONVERT_JOB&, const std::atomic<bool>*)>;

    struct tagOPTIONS {
        // 0: one per core.
        int nWorkers = 0;
        // 0: twice the workers.
        int nAhead = 0;
        Converter converter = ConvertFile;
    };

    // Starts converting at once.
    explicit CConvertPool(std::vector<tagCONVERT_JOB> jobs);
    CConvertPool(std::vector<tagCONVERT_JOB> jobs, tagOPTIONS options);
    // Cancels, waits for the workers, and removes the outputs of the results not taken.
    ~CConvertPool();
    CConvertPool(const CConvertPool&) = delete;
    CConvertPool& operator=(const CConvertPool&) = delete;

    int JobCount() const { return static_cast<int>(m_jobs.size()); }
    int WorkerCount() const { return static_cast<int>(m_workers.size()); }

    // Waits for the result of the next job in list order and gives it with the job's index;
    // false once every result was taken. After Cancel() the jobs that had not started give
    // Cancelled at once.
    bool TakeNext(tagCONVERT_RESULT* result, int* index = nullptr);

    // Waits up to `milliseconds` for TakeNext to have its result at once; true when it has (or
    // when every result was taken, or the pool was cancelled). The writer waits in short turns
    // so it can look for the user's cancel meanwhile.
    bool WaitNext(int milliseconds);

    // The jobs whose conversion has ended, taken or not.
    int FinishedCount() const { return m_nFinished.load(); }

    // Stops the running conversions (their outputs are removed) and starts no more; for a sync
    // that is cancelled or has failed.
    void Cancel();

private:
    void Work();

    std::vector<tagCONVERT_JOB> m_jobs;
    Converter m_converter;
    size_t m_nAhead = 0;
    std::vector<std::optional<tagCONVERT_RESULT>> m_results;
    size_t m_nNextStart = 0;
    size_t m_nNextTake = 0;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nFinished{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_workers;
};

} // namespace Convert
