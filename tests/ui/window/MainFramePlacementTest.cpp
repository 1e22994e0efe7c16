/*
 * Tests the main window's placement in the WindowPlacement settings section: the rectangle stored
 * as sixteen bytes of four little-endian 32-bit edges, with Flags and ShowCmd beside it.
 * SaveWindowPlacement and LoadWindowPlacement are called directly. A newly built frame turns a
 * stored rectangle into its geometry against the primary screen's work area. Closing a shown frame
 * writes the values the next frame reads. Each test clears user state before and after itself.
 */
#include "ui/window/MainFrame.h"

#include "app/SettingsSection.h"
#include "ui/window/CorvalenApp.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "UserState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Left, top, right, bottom as four 32-bit little-endian numbers.
QByteArray RectBytes(qint32 nLeft, qint32 nTop, qint32 nRight, qint32 nBottom) {
    QByteArray bytes;
    for (const qint32 nValue : {nLeft, nTop, nRight, nBottom}) {
        for (int nShift = 0; nShift < 32; nShift += 8) {
            // Lowest byte first. For -5 the cast to quint32 gives 0xFFFFFFFB, so the bytes are FB
            // FF FF FF. The unsigned cast makes the shift bring in zeros, not sign bits.
            bytes.append(static_cast<char>((static_cast<quint32>(nValue) >> nShift) & 0xFF));
        }
    }
    return bytes;
}

class MainFramePlacementTest : public ::testing::Test {
protected:
    MainFramePlacementTest() { ForgetUserState(); }
    ~MainFramePlacementTest() override { ForgetUserState(); }

    std::unique_ptr<CMainFrame> MakeFrame() {
        return std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
    }

    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
};

TEST_F(MainFramePlacementTest, SavedValuesReadBackAndKeepTheirByteLayout) {
    // Save writes left, top, right() and bottom() as they stand, and Load rebuilds the same QRect,
    // so the round trip is exact.
    ASSERT_TRUE(CMainFrame::SaveWindowPlacement(QRect(QPoint(-5, 20), QPoint(700, 580)), 2, 3));
    EXPECT_EQ(
        App::CSettingsSection(u"WindowPlacement"_qs).value(u"MainWindowRect"_qs).toByteArray(),
        RectBytes(-5, 20, 700, 580));
    QRect rect;
    // Starting at -1 shows whether the load wrote them.
    int nFlags = -1;
    int nShowCmd = -1;
    ASSERT_TRUE(CMainFrame::LoadWindowPlacement(rect, nFlags, nShowCmd));
    EXPECT_EQ(rect, QRect(QPoint(-5, 20), QPoint(700, 580)));
    EXPECT_EQ(nFlags, 2);
    EXPECT_EQ(nShowCmd, 3);

    // Flags and ShowCmd default when missing; a rectangle of another length is not read.
    App::CSettingsSection(u"WindowPlacement"_qs).remove(u"Flags"_qs);
    App::CSettingsSection(u"WindowPlacement"_qs).remove(u"ShowCmd"_qs);
    ASSERT_TRUE(CMainFrame::LoadWindowPlacement(rect, nFlags, nShowCmd));
    EXPECT_EQ(nFlags, 0);
    EXPECT_EQ(nShowCmd, 1);
    for (const QByteArray& wrong :
         {RectBytes(1, 2, 3, 4).left(15), RectBytes(1, 2, 3, 4) + 'x', QByteArray()}) {
        App::CSettingsSection(u"WindowPlacement"_qs).setValue(u"MainWindowRect"_qs, wrong);
        // The size is streamed so a failure names which length was accepted.
        EXPECT_FALSE(CMainFrame::LoadWindowPlacement(rect, nFlags, nShowCmd)) << wrong.size();
    }
}

TEST_F(MainFramePlacementTest, RestoredRectangleFollowsTheWorkAreaRules) {
    // Expectations are built from the primary screen's available geometry, so they hold on any
    // screen.
    const QRect rcWork = QGuiApplication::primaryScreen()->availableGeometry();
    QRect rcDefault;
    { rcDefault = MakeFrame()->geometry(); }
    struct tagCASE {
        const char* pszName;
        QByteArray rect;
        std::optional<QRect> expected; // none: the default place
    };
    // Worked case with the work area at (0,0): a rectangle saved from -100,-50 to 400,300 is 500
    // by 350, and moves to (0,0) keeping that size. Saved right and bottom sit one past the last
    // pixel: 530 - 30 gives width 500.
    const tagCASE arrCases[] = {
        {"inside", RectBytes(30, 40, 530, 440), QRect(30, 40, 500, 400)},
        {"out to the left and top", RectBytes(rcWork.left() - 100, rcWork.top() - 50, 400, 300),
         QRect(rcWork.left(), rcWork.top(), 400 - (rcWork.left() - 100),
               300 - (rcWork.top() - 50))},
        {"out to the right and bottom",
         RectBytes(rcWork.right() - 99, rcWork.bottom() - 49, rcWork.right() + 301,
                   rcWork.bottom() + 251),
         QRect(rcWork.right() + 1 - 400, rcWork.bottom() + 1 - 300, 400, 300)},
        // Saved on a larger screen or at a smaller scale factor.
        {"larger than the screen",
         RectBytes(rcWork.left() + 10, rcWork.top() + 10, rcWork.left() + 10 + 2 * rcWork.width(),
                   rcWork.top() + 10 + 2 * rcWork.height()),
         rcWork},
        {"off every screen", RectBytes(50000, 50000, 50600, 50400), std::nullopt},
        {"empty", RectBytes(30, 40, 30, 440), std::nullopt},
        {"extreme numbers", RectBytes(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), std::nullopt},
        {"wrong length", RectBytes(30, 40, 530, 440).left(12), std::nullopt},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        App::CSettingsSection(u"WindowPlacement"_qs).setValue(u"MainWindowRect"_qs, test.rect);
        const std::unique_ptr<CMainFrame> pFrame = MakeFrame();
        // Cases with no expected rectangle fall back to the default geometry.
        EXPECT_EQ(pFrame->geometry(), test.expected.value_or(rcDefault));
        // No case stores ShowCmd, so none may restore maximised.
        EXPECT_FALSE(pFrame->IsShowMaximized());
    }
}

TEST_F(MainFramePlacementTest, ClosingStoresTheNormalRectangleAndTheMaximisedState) {
    {
        const std::unique_ptr<CMainFrame> pFrame = MakeFrame();
        pFrame->setGeometry(60, 70, 420, 310);
        pFrame->show();
        // Waits until the window is on screen, so the close stores a shown window's state.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame.get()));
        pFrame->close();
    }
    QRect rect;
    int nFlags = -1;
    int nShowCmd = -1;
    ASSERT_TRUE(CMainFrame::LoadWindowPlacement(rect, nFlags, nShowCmd));
    const std::unique_ptr<CMainFrame> pNext = MakeFrame();
    EXPECT_EQ(pNext->geometry(), QRect(60, 70, 420, 310));
    // ShowCmd is 1 for a normal window; after showMaximized below it is 3.
    EXPECT_EQ(nShowCmd, 1);

    pNext->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pNext.get()));
    pNext->close();
    ASSERT_TRUE(CMainFrame::LoadWindowPlacement(rect, nFlags, nShowCmd));
    EXPECT_EQ(nShowCmd, 3);
    // Even when maximised, the normal rectangle is kept, with right and bottom one past the last
    // pixel: 60 + 420 = 480 and 70 + 310 = 380.
    EXPECT_EQ(rect, QRect(QPoint(60, 70), QPoint(480, 380)));
    // A frame built after that reports that it should show maximised.
    EXPECT_TRUE(MakeFrame()->IsShowMaximized());
}

} // namespace
