#pragma once

#include "ui/window/BoundedRate.h"

#include <functional>

// Shows the row a long operation works on (scrolled into view, painted at once) at a bounded
// rate. A sync asks for this for every row, and a synchronous repaint of a large view costs
// more than copying a small file; so the row is shown at once only when the last showing is old
// enough, and otherwise once that time is up (from the operation's next pump), the latest row
// asked for. The first request is always shown at once. The wait is `nIntervalMs`, or 19
// times as long as the last showing took when that is longer, so that showing never takes more
// than a twentieth of the operation's time, however large the view.
class CRowShowThrottle {
public:
    CRowShowThrottle(std::function<void(int row)> fnEnsureRowVisible,
                     std::function<void()> fnRepaintNow, int nIntervalMs = 50);
    CRowShowThrottle(const CRowShowThrottle&) = delete;
    CRowShowThrottle& operator=(const CRowShowThrottle&) = delete;

    // The operation's two requests, in this order for each row.
    void EnsureRowVisible(int row);
    void RepaintNow();

private:
    // Scrolls to the latest row asked for, if any, and repaints.
    void ShowNow();

    std::function<void(int)> m_fnEnsureRowVisible;
    std::function<void()> m_fnRepaintNow;
    int m_nPendingRow = -1;
    bool m_bRepaintPending = false;
    CBoundedRate m_rate;
};
