#include "ui/fileview/RowShowThrottle.h"

#include <utility>

namespace {

// A showing may take at most a twentieth of the operation's time.
constexpr int kWaitPerShowingTime = 19;

} // namespace

CRowShowThrottle::CRowShowThrottle(std::function<void(int row)> fnEnsureRowVisible,
                                   std::function<void()> fnRepaintNow, int nIntervalMs)
    : m_fnEnsureRowVisible(std::move(fnEnsureRowVisible)), m_fnRepaintNow(std::move(fnRepaintNow)),
      m_rate([this] { ShowNow(); }, nIntervalMs, kWaitPerShowingTime) {}

void CRowShowThrottle::EnsureRowVisible(int row) {
    m_nPendingRow = row;
    // Asked for alone (a check that failed shows its row), it is shown at once when due.
    if (m_rate.IsDue() && m_fnEnsureRowVisible) {
        m_fnEnsureRowVisible(std::exchange(m_nPendingRow, -1));
    }
}

void CRowShowThrottle::RepaintNow() {
    m_bRepaintPending = true;
    m_rate.Request();
}

void CRowShowThrottle::ShowNow() {
    if (m_nPendingRow >= 0 && m_fnEnsureRowVisible) {
        m_fnEnsureRowVisible(std::exchange(m_nPendingRow, -1));
    }
    if (std::exchange(m_bRepaintPending, false) && m_fnRepaintNow) {
        m_fnRepaintNow();
    }
}
