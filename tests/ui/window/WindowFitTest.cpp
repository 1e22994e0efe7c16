/*
 * Checks that Ui::FitIntoWorkArea moves, and shrinks where needed, a window rectangle so that the
 * window plus its frame margins lies inside the work area.
 */
#include "ui/window/WindowFit.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFitTest, TheFramedWindowEndsUpInsideTheWorkArea) {
    const QRect rcWork(0, 30, 720, 420); // a 1440x900 screen at scale 2, panel on top
    const QMargins frame(2, 24, 2, 2);
    struct tagCASE {
        const char* pszName;
        QRect rcWindow;
        QRect rcExpected;
    };
    // The expected values follow from the frame: for the second case, the frame's right edge at
    // 720 puts the window's right edge at 718, so x = 718 - 400 = 318.
    const tagCASE arrCases[] = {
        {"fits: unchanged", QRect(100, 100, 400, 200), QRect(100, 100, 400, 200)},
        {"out to the right and bottom: moved in", QRect(500, 300, 400, 200),
         QRect(718 - 400, 448 - 200, 400, 200)},
        {"under the panel: moved down", QRect(50, 0, 400, 200), QRect(50, 54, 400, 200)},
        {"larger than the area: made smaller", QRect(10, 40, 1400, 820), QRect(2, 54, 716, 394)},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        const QRect rcFitted = Ui::FitIntoWorkArea(test.rcWindow, frame, rcWork);
        EXPECT_EQ(rcFitted, test.rcExpected);
        // The work area must hold the framed rectangle, not the bare window.
        EXPECT_TRUE(rcWork.contains(rcFitted.marginsAdded(frame)));
    }
}

} // namespace
