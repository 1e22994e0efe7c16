/*
 * Holds scroll and repaint requests that come before the wait since the last showing has ended,
 * and a single-shot timer shows them once it ends; each showing is timed to set the next wait.
 */
#include "ui/RowShowThrottle.h"

#include <algorithm>
#include <utility>

CRowShowThrottle::CRowShowThrottle(std::function<void(int row)> fnEnsureRowVisible,
                                   std::function<void()> fnRepaintNow, int nIntervalMs)
    : m_fnEnsureRowVisible(std::move(fnEnsureRowVisible)), m_fnRepaintNow(std::move(fnRepaintNow)),
      m_nIntervalMs(nIntervalMs), m_nWaitMs(nIntervalMs) {
    m_catchUp.setSingleShot(true);
    QObject::connect(&m_catchUp, &QTimer::timeout, [this] { ShowNow(); });
}

void CRowShowThrottle::EnsureRowVisible(int row) {
    // A row asked for while not due stays pending until the next ShowNow, which only RepaintNow or
    // its timer starts.
    m_nPendingRow = row;
    // Asked for alone (a check that failed shows its row), it is shown at once when due.
    if (IsDue() && m_fnEnsureRowVisible) {
        m_fnEnsureRowVisible(std::exchange(m_nPendingRow, -1));
    }
}

void CRowShowThrottle::RepaintNow() {
    m_bRepaintPending = true;
    if (IsDue()) {
        ShowNow();
    } else if (!m_catchUp.isActive()) {
        // Waits only for the rest of the current wait; a timer already running is kept, so
        // repeated requests do not push it back.
        m_catchUp.start(static_cast<int>(m_nWaitMs - m_lastShown.elapsed()));
    }
}

bool CRowShowThrottle::IsDue() const {
    return !m_lastShown.isValid() || m_lastShown.elapsed() >= m_nWaitMs;
}

void CRowShowThrottle::ShowNow() {
    constexpr qint64 kWaitPerShowingTime = 19;
    m_catchUp.stop();
    QElapsedTimer showing;
    showing.start();
    if (m_nPendingRow >= 0 && m_fnEnsureRowVisible) {
        m_fnEnsureRowVisible(std::exchange(m_nPendingRow, -1));
    }
    if (std::exchange(m_bRepaintPending, false) && m_fnRepaintNow) {
        m_fnRepaintNow();
    }
    // Example: with a 100 ms interval, a showing that took 10 ms sets the next wait to 190 ms.
    m_nWaitMs = std::max<qint64>(m_nIntervalMs, kWaitPerShowingTime * showing.elapsed());
    m_lastShown.start();
}
