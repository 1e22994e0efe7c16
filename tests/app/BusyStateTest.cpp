/*
 * Tests App's process-wide busy state: BeginBusy and EndBusy, the cancel flag set through
 * PumpBusyMessages, and progress calls forwarded to a busy host. Each CRecordingBusyHost records
 * the calls it gets while it lives, and the tests read its lists afterwards. A nested host takes
 * over and hands back to the outer one when it is destroyed.
 */
#include "app/BusyState.h"
#include "app/StringTable.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"

#include <gtest/gtest.h>

namespace {

using App::EStatusLayout;

class BusyStateTest : public testing::Test {
protected:
    // The flags are process-wide: start every test idle and not cancelled.
    void SetUp() override {
        // SetUp runs before any test body creates a host, so this reset goes unrecorded. It clears
        // the cancel flag, which only BeginBusy does, and leaves the state idle.
        App::BeginBusy(false, 0, -1, false);
        App::EndBusy();
    }
};

TEST_F(BusyStateTest, ChoosesTheLayoutFromItsArguments) {
    struct tagCASE {
        bool bCancellable;
        int nRange;
        bool bIndeterminate;
        EStatusLayout eLayout;
    };
    // Any range of 0 or more, or indeterminate mode, asks for the progress pane, and cancellable
    // adds the cancel hint. With neither, the layout is Unchanged.
    const tagCASE cases[] = {
        {true, -1, true, EStatusLayout::ProgressAndCancel},
        {false, -1, true, EStatusLayout::Progress},
        {true, 100, false, EStatusLayout::ProgressAndCancel},
        {false, 0, false, EStatusLayout::Progress},
        {true, -1, false, EStatusLayout::Cancel},
        {false, -1, false, EStatusLayout::Unchanged},
    };
    for (const tagCASE& c : cases) {
        // A fresh host per case, so m_arrBegins holds this case's begin only.
        CRecordingBusyHost host;
        App::BeginBusy(c.bCancellable, App::IDS_SYNC_IN_PROGRESS, c.nRange, c.bIndeterminate);
        App::EndBusy();
        ASSERT_EQ(host.m_arrBegins.size(), 1);
        const CRecordingBusyHost::tagBEGIN& begin = host.m_arrBegins.front();
        EXPECT_EQ(begin.eLayout, c.eLayout) << c.bCancellable << ' ' << c.nRange;
        EXPECT_EQ(begin.bCancellable, c.bCancellable);
        EXPECT_EQ(begin.nRange, c.nRange);
        EXPECT_EQ(begin.bIndeterminate, c.bIndeterminate);
        EXPECT_EQ(begin.strMessage, u"Sync in progress..."_qs);
    }
}

TEST_F(BusyStateTest, NestedBeginChangesNothingAndInnerEndEndsBoth) {
    CRecordingBusyHost host(1);
    App::BeginBusy(true, App::IDS_ADDING_FILES, -1, true);
    // With host(1), the first pump already reports a cancel.
    EXPECT_TRUE(App::PumpBusyMessages());

    // The inner begin is not forwarded: the host keeps the outer message, and the cancel flag
    // survives.
    App::BeginBusy(false, App::IDS_PLEASE_WAIT, 100, false);
    EXPECT_TRUE(App::IsBusy());
    EXPECT_TRUE(App::IsCancelled()) << "a nested begin must not clear the cancel flag";
    EXPECT_EQ(host.Count(u"begin"_qs), 1);
    EXPECT_EQ(host.m_arrBegins.front().strMessage, u"Adding file(s)..."_qs);

    App::EndBusy();
    EXPECT_FALSE(App::IsBusy());
    // One EndBusy ends both levels, and the host sees a single end.
    EXPECT_EQ(host.m_arrCalls, (QStringList{u"begin"_qs, u"pump"_qs, u"end"_qs}));
    EXPECT_EQ(host.m_arrEndMessages, QStringList{u"Ready"_qs});
}

TEST_F(BusyStateTest, CancelFlagIsSetByThePumpAndClearedOnlyByBegin) {
    CRecordingBusyHost host(3);
    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    // With host(3), the first cancel is reported on the third pump.
    EXPECT_FALSE(App::PumpBusyMessages());
    EXPECT_FALSE(App::PumpBusyMessages());
    EXPECT_TRUE(App::PumpBusyMessages());
    // The host saw one Escape only; the flag keeps the request.
    EXPECT_TRUE(App::PumpBusyMessages());
    App::EndBusy();
    // EndBusy leaves the flag set, and pumps after the end still report it.
    EXPECT_TRUE(App::IsCancelled());
    EXPECT_TRUE(App::PumpBusyMessages());

    // A new BeginBusy is what clears the flag.
    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    EXPECT_FALSE(App::IsCancelled());
    EXPECT_FALSE(App::PumpBusyMessages());
    App::EndBusy();
}

TEST_F(BusyStateTest, EndWhenNotBusyStillRunsItsSteps) {
    CRecordingBusyHost host;
    // EndBusy without a matching begin still reaches the host and restores "Ready".
    App::EndBusy();
    EXPECT_FALSE(App::IsBusy());
    EXPECT_EQ(host.m_arrCalls, QStringList{u"end"_qs});
    EXPECT_EQ(host.m_arrEndMessages, QStringList{u"Ready"_qs});
}

TEST_F(BusyStateTest, ForwardsProgressAsGiven) {
    CRecordingBusyHost host;
    App::BeginBusy(true, 0xFFFFu, 100, false);
    // Position -1 and a null text reach the host unchanged, so the host, not App, decides what
    // they mean.
    App::SetProgress(-1, u"song.mp3"_qs);
    App::SetProgress(40, QString());
    App::StepProgress();
    App::EndBusy();
    EXPECT_EQ(host.m_arrBegins.front().strMessage, QString()) << "unknown number: empty message";
    ASSERT_EQ(host.m_arrProgress.size(), 2);
    EXPECT_EQ(host.m_arrProgress[0].nPosition, -1);
    EXPECT_EQ(host.m_arrProgress[0].strText, u"song.mp3"_qs);
    EXPECT_EQ(host.m_arrProgress[1].nPosition, 40);
    EXPECT_TRUE(host.m_arrProgress[1].strText.isNull());
    EXPECT_EQ(host.Count(u"step"_qs), 1);
}

TEST_F(BusyStateTest, WorksWithoutHostAndGuardRestoresThePreviousOne) {
    // With no host, every call is still accepted, and the pump reports no cancel.
    App::BeginBusy(true, App::IDS_PREPARING, -1, true);
    EXPECT_TRUE(App::IsBusy());
    EXPECT_FALSE(App::PumpBusyMessages());
    App::StepProgress();
    App::SetProgress(1, u"x"_qs);
    App::EndBusy();
    EXPECT_FALSE(App::IsBusy());

    CRecordingBusyHost outer;
    {
        // The inner host receives calls while it lives; after it is destroyed, the outer one
        // receives them again.
        CRecordingBusyHost inner;
        App::StepProgress();
        EXPECT_EQ(inner.Count(u"step"_qs), 1);
    }
    App::StepProgress();
    EXPECT_EQ(outer.Count(u"step"_qs), 1);
}

} // namespace
