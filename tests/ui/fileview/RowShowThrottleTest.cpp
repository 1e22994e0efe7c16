#include "ui/fileview/RowShowThrottle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Rows asked for faster than the interval: the first is shown at once, the rest wait, and once
// the interval is up the latest one is shown from the event loop (an operation's pump).
TEST(RowShowThrottleTest, ShowsAtOnceThenAtMostOncePerIntervalTheLatestRow) {
    QList<int> arrShown;
    int nRepaints = 0;
    CRowShowThrottle throttle([&arrShown](int row) { arrShown.append(row); },
                              [&nRepaints] { ++nRepaints; }, 200);
    for (int row = 0; row < 50; ++row) {
        throttle.EnsureRowVisible(row);
        throttle.RepaintNow();
    }
    EXPECT_EQ(arrShown, QList<int>{0});
    EXPECT_EQ(nRepaints, 1);

    const QDeadlineTimer deadline(5000);
    while (nRepaints < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(arrShown, (QList<int>{0, 49}));
    EXPECT_EQ(nRepaints, 2);

    // Due again: the next row goes through at once.
    QThread::msleep(210);
    throttle.EnsureRowVisible(50);
    EXPECT_EQ(arrShown, (QList<int>{0, 49, 50}));
}

} // namespace
