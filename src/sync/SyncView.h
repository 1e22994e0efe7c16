#pragma once

#include <functional>

// What validation and the sync ask of the view that shows the rows. Either callback may be
// empty (the command-line tool has no view).
struct tagSYNC_VIEW {
    // Scroll row `row` into view.
    std::function<void(int row)> fnEnsureRowVisible;
    // Repaint the view and the main window at once, not at the next turn of the event loop,
    // so the row marker shows while the row is worked on.
    std::function<void()> fnRepaintNow;
};
