/*
 * Times each run of the callback and then waits at least the interval before the next. Requests
 * that come sooner arm one single-shot timer, which runs the callback with the latest state once
 * that wait is over.
 */
#include "ui/window/BoundedRate.h"

#include <algorithm>
#include <utility>

CBoundedRate::CBoundedRate(std::function<void()> fnRun, int nIntervalMs, int nWaitPerRunTime)
    : m_fnRun(std::move(fnRun)), m_nIntervalMs(nIntervalMs), m_nWaitPerRunTime(nWaitPerRunTime),
      m_nWaitMs(nIntervalMs) {
    m_catchUp.setSingleShot(true);
    QObject::connect(&m_catchUp, &QTimer::timeout, [this] { RunNow(); });
}

void CBoundedRate::Request() {
    if (IsDue()) {
        RunNow();
    } else if (!m_catchUp.isActive()) {
        // The delay is what remains of the wait: with a wait of 100 ms and 30 ms gone, the timer
        // fires in 70 ms.
        m_catchUp.start(static_cast<int>(m_nWaitMs - m_lastRun.elapsed()));
    }
}

bool CBoundedRate::IsDue() const {
    return !m_lastRun.isValid() || m_lastRun.elapsed() >= m_nWaitMs;
}

void CBoundedRate::Reset() {
    m_catchUp.stop();
    m_lastRun.invalidate();
    m_nWaitMs = m_nIntervalMs;
}

void CBoundedRate::RunNow() {
    m_catchUp.stop();
    QElapsedTimer run;
    run.start();
    m_fnRun();
    // With interval 50, factor 4 and a run of 20 ms, the wait is max(50, 80) = 80 ms, counted from
    // the end of the run.
    m_nWaitMs = std::max<qint64>(m_nIntervalMs, m_nWaitPerRunTime * run.elapsed());
    m_lastRun.start();
}
