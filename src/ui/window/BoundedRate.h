#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Runs a piece of showing (a repaint, a status bar update) at a bounded rate while a long
// operation asks for it far more often: at once when the last run is old enough, otherwise once
// that time is up, from the event loop (the operation's next pump), so the latest state always
// shows. The wait after a run is `nIntervalMs`, or `nWaitPerRunTime` times as long as that run
// took when that is longer (0: always `nIntervalMs`), which keeps a slow run to a fixed share
// of the operation's time.
class CBoundedRate {
public:
    CBoundedRate(std::function<void()> fnRun, int nIntervalMs, int nWaitPerRunTime = 0);
    CBoundedRate(const CBoundedRate&) = delete;
    CBoundedRate& operator=(const CBoundedRate&) = delete;

    // Asks for a run: now when it is due, else when the wait is over.
    void Request();
    bool IsDue() const;
    // Forgets the last run and any request waiting: the next request runs at once.
    void Reset();

private:
    void RunNow();

    std::function<void()> m_fnRun;
    int m_nIntervalMs;
    int m_nWaitPerRunTime;
    qint64 m_nWaitMs;
    QElapsedTimer m_lastRun;
    QTimer m_catchUp;
};
