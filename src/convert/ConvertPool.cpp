/*
 * Runs conversions on worker threads that share one mutex and condition variable: workers claim
 * jobs in order through m_nNextStart and fill each job's result slot, and TakeNext hands the slots
 * out in order through m_nNextTake. A worker starts job n only while n < m_nNextTake + m_nAhead,
 * so taking a result lets the next job start. Cancel sets a flag that every wait checks and that
 * is also passed to each running converter.
 */
#include "convert/ConvertPool.h"

#include <QFile>

#include <algorithm>

namespace Convert {
namespace {

int DefaultWorkers() {
    // hardware_concurrency may report 0, so there is at least one worker.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

CConvertPool::CConvertPool(std::vector<tagCONVERT_JOB> jobs)
    : CConvertPool(std::move(jobs), tagOPTIONS{}) {}

CConvertPool::CConvertPool(std::vector<tagCONVERT_JOB> jobs, tagOPTIONS options)
    : m_jobs(std::move(jobs)), m_converter(std::move(options.converter)), m_results(m_jobs.size()) {
    // Workers never exceed the job count, so an empty list starts no threads; 8 cores and 3 jobs
    // give 3 workers and a window of 6.
    const int workers = std::min(options.nWorkers > 0 ? options.nWorkers : DefaultWorkers(),
                                 static_cast<int>(m_jobs.size()));
    m_nAhead = static_cast<size_t>(options.nAhead > 0 ? options.nAhead : 2 * std::max(workers, 1));
    for (int i = 0; i < workers; ++i) {
        m_workers.emplace_back([this] { Work(); });
    }
}

CConvertPool::~CConvertPool() {
    Cancel();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    // Taken results belong to the caller; of the rest, only Done ones have an output file to
    // remove.
    for (size_t i = m_nNextTake; i < m_results.size(); ++i) {
        if (m_results[i] && m_results[i]->eStatus == EConvertStatus::Done) {
            QFile::remove(m_jobs[i].strOutput);
        }
    }
}

void CConvertPool::Cancel() {
    {
        // Set under the mutex so a thread between checking its predicate and waiting cannot miss
        // the notification.
        std::lock_guard lock(m_mutex);
        m_bCancel = true;
    }
    m_changed.notify_all();
}

bool CConvertPool::TakeNext(tagCONVERT_RESULT* result, int* index) {
    std::unique_lock lock(m_mutex);
    if (m_nNextTake >= m_results.size())
        return false;
    const size_t next = m_nNextTake;
    m_changed.wait(lock, [&] { return m_results[next].has_value() || m_bCancel; });
    if (!m_results[next]) {
        // Cancelled before it started: no worker will take it any more.
        tagCONVERT_RESULT cancelled;
        cancelled.eStatus = EConvertStatus::Cancelled;
        // A job no worker claimed will never be claimed after cancel, so its slot is filled here;
        // a claimed job's own result is awaited instead.
        if (m_nNextStart <= next) {
            m_results[next] = cancelled;
        } else {
            m_changed.wait(lock, [&] { return m_results[next].has_value(); });
        }
    }
    *result = *m_results[next];
    if (index) {
        *index = static_cast<int>(next);
    }
    ++m_nNextTake;
    lock.unlock();
    // Advancing m_nNextTake widens the workers' window, so they are woken.
    m_changed.notify_all();
    return true;
}

bool CConvertPool::WaitNext(int milliseconds) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
        return m_nNextTake >= m_results.size() || m_results[m_nNextTake].has_value() || m_bCancel;
    });
}

void CConvertPool::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] {
            return m_bCancel || m_nNextStart >= m_jobs.size() ||
                   m_nNextStart < m_nNextTake + m_nAhead;
        });
        if (m_bCancel || m_nNextStart >= m_jobs.size())
            return;
        const size_t job = m_nNextStart++;
        lock.unlock();
        tagCONVERT_RESULT result = m_converter(m_jobs[job], &m_bCancel);
        lock.lock();
        m_results[job] = std::move(result);
        ++m_nFinished;
        m_changed.notify_all();
    }
}

} // namespace Convert
