#include "ui/window/ProgressStatusBar.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/GuiHosts.h"
#include "ui/window/MainFrame.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "UserState.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The busy state in the real window: its status bar, its wait cursor and its input filter.
class StatusBarTest : public ::testing::Test {
protected:
    StatusBarTest() {
        ForgetUserState();
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        m_pFrame->show();
        m_pFrame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    }
    ~StatusBarTest() override {
        App::EndBusy();
        m_pFrame.reset();
        ForgetUserState();
    }

    CMainFrame& Frame() { return *m_pFrame; }
    CProgressStatusBar& Bar() { return m_pFrame->StatusBar(); }
    // The numbers of the panes that show, in order.
    QList<unsigned> VisiblePanes() {
        QList<unsigned> arrIds;
        for (int i = 0; i < Bar().GetCount(); ++i) {
            const unsigned nId = Bar().GetItemID(i);
            if (nId == CProgressStatusBar::ID_SEPARATOR || Bar().GetPane(nId)->isVisible()) {
                arrIds.append(nId);
            }
        }
        return arrIds;
    }
    // Pumps until the busy state reports a cancel, for at most a second: the pump looks at the
    // queue only every few milliseconds.
    static bool PumpUntilCancelled() {
        const QDeadlineTimer deadline(1000);
        while (!deadline.hasExpired()) {
            if (App::PumpBusyMessages()) {
                return true;
            }
        }
        return false;
    }
    void PostKey(Qt::Key eKey) {
        QCoreApplication::postEvent(&Frame().FileView(),
                                    new QKeyEvent(QEvent::KeyPress, eKey, Qt::NoModifier));
    }

    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

TEST_F(StatusBarTest, BusyStatesChooseTheirLayouts) {
    constexpr unsigned P = App::ID_INDICATOR_PROGRESS;
    constexpr unsigned C = App::ID_INDICATOR_CANCEL;
    struct tagCASE {
        bool bCancellable;
        unsigned nMessage;
        int nRange;
        bool bIndeterminate;
        QList<unsigned> arrPanes;
        int nBarMaximum; // -1: no bar
    };
    const tagCASE arrCases[] = {
        {true, App::IDS_ADDING_FILES, -1, true, {0, P, C}, 0},
        {false, App::IDS_LOADING, -1, true, {0, P}, 0},
        {true, App::IDS_SYNC_IN_PROGRESS, 100, false, {0, P, C}, 100},
        {true, App::IDS_REMOVING, -1, false, {0, C}, -1},
        {false, App::IDS_PLEASE_WAIT, -1, false, {0}, -1},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.nMessage);
        App::BeginBusy(test.bCancellable, test.nMessage, test.nRange, test.bIndeterminate);
        EXPECT_EQ(Bar().GetMessage(), App::LoadString(test.nMessage));
        EXPECT_EQ(VisiblePanes(), test.arrPanes);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_TRUE(Frame().BusyHost().IsInputBlocked());
        EXPECT_EQ(Bar().GetProgressBar()->isVisible(), test.nBarMaximum >= 0);
        if (test.nBarMaximum >= 0) {
            EXPECT_EQ(Bar().GetProgressBar()->maximum(), test.nBarMaximum);
            EXPECT_EQ(Bar().GetProgressPaneIndex(), 1);
        }

        App::EndBusy();
        // Idle, the totals of the (empty) list stand where "Ready" would.
        EXPECT_EQ(Bar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
        EXPECT_EQ(VisiblePanes(), QList<unsigned>{0});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(Frame().BusyHost().IsInputBlocked());
        EXPECT_FALSE(Bar().GetProgressBar()->isVisible());
        EXPECT_EQ(Bar().GetProgressPaneIndex(), -1);
    }
}

TEST_F(StatusBarTest, NestedBeginChangesNothingAndOneEndEndsBoth) {
    App::BeginBusy(true, App::IDS_ADDING_FILES, -1, true);
    App::BeginBusy(false, App::IDS_PLEASE_WAIT, -1, false);
    EXPECT_EQ(Bar().GetMessage(), App::LoadString(App::IDS_ADDING_FILES));
    EXPECT_EQ(VisiblePanes(),
              (QList<unsigned>{0, App::ID_INDICATOR_PROGRESS, App::ID_INDICATOR_CANCEL}));
    App::EndBusy();
    EXPECT_FALSE(App::IsBusy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Bar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
}

TEST_F(StatusBarTest, ProgressPaneWidthFollowsItsTextAndTheBarStaysAtItsRightEnd) {
    QWidget* pPane = Bar().GetPane(App::ID_INDICATOR_PROGRESS);
    QProgressBar* pProgress = Bar().GetProgressBar();
    // No pane holds the bar: nothing changes.
    Bar().SetProgress(40, u"ignored"_qs);
    EXPECT_TRUE(Bar().GetProgressText().isEmpty());

    App::BeginBusy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    App::SetProgress(30, u"Song title.mp3"_qs);
    EXPECT_EQ(Bar().GetProgressText(), u"Song title.mp3"_qs);
    EXPECT_EQ(pPane->width(), Bar().fontMetrics().horizontalAdvance(u"Song title.mp3"_qs) + 101);
    EXPECT_EQ(pProgress->value(), 30);
    EXPECT_EQ(pProgress->geometry(), QRect(pPane->width() - 100, 0, 100, pPane->height()));

    // Progress that comes faster than the bar is worth painting shows once the time is up (at
    // a pump), the latest of it. A negative position keeps the bar where it is; no text
    // narrows the pane to the bar.
    App::SetProgress(-1, u"x"_qs);
    App::SetProgress(70, u"y"_qs);
    App::SetProgress(-1, QString());
    EXPECT_EQ(Bar().GetProgressText(), u"Song title.mp3"_qs);
    EXPECT_EQ(pProgress->value(), 30);
    const QDeadlineTimer deadline(2000);
    while (!Bar().GetProgressText().isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(pPane->width(), 100);
    EXPECT_EQ(pProgress->value(), 70);

    Frame().resize(Frame().width() + 150, Frame().height());
    QCoreApplication::processEvents();
    EXPECT_EQ(pProgress->geometry(), QRect(pPane->width() - 100, 0, 100, pPane->height()));
    EXPECT_LT(pPane->geometry().right(), Bar().GetPane(App::ID_INDICATOR_CANCEL)->x());
}

// The progress text an operation ended with does not show with the next one: the sync's
// "Writing to the device..." stayed in the pane while the next sync asked before removing files.
TEST_F(StatusBarTest, TheNextOperationStartsWithoutTheLastOnesProgressText) {
    App::BeginBusy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    App::SetProgress(100, App::LoadString(App::IDS_SYNC_FLUSHING));
    const QDeadlineTimer deadline(2000);
    while (Bar().GetProgressText().isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(Bar().GetProgressText(), App::LoadString(App::IDS_SYNC_FLUSHING));
    App::EndBusy();
    for (const bool indeterminate : {true, false}) {
        App::BeginBusy(true, App::IDS_SYNC_IN_PROGRESS, indeterminate ? -1 : 100, indeterminate);
        EXPECT_TRUE(Bar().GetProgressText().isEmpty());
        EXPECT_EQ(Bar().GetPane(App::ID_INDICATOR_PROGRESS)->width(),
                  CProgressStatusBar::kBarWidth);
        App::EndBusy();
    }
}

TEST_F(StatusBarTest, EscapeCancelsAtTheNextPumpAndStaysUntilTheNextBegin) {
    // Escape read before the operation does not count.
    QTest::keyClick(&Frame().FileView(), Qt::Key_Escape);
    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    EXPECT_FALSE(App::PumpBusyMessages());
    PostKey(Qt::Key_Escape);
    EXPECT_TRUE(PumpUntilCancelled());
    App::EndBusy();
    EXPECT_TRUE(App::IsCancelled());

    // An Escape still queued when the operation begins cancels it at the first pump.
    PostKey(Qt::Key_Escape);
    App::BeginBusy(true, App::IDS_ADDING_FILES, -1, true);
    EXPECT_FALSE(App::IsCancelled());
    EXPECT_TRUE(App::PumpBusyMessages());
    App::EndBusy();
}

TEST_F(StatusBarTest, MouseAndOtherKeysAreDroppedWhileBusy) {
    SetRows(Frame().Rows(), u"F:Rock/0*! F:Jazz/0"_qs);
    CFileView& view = Frame().FileView();
    QCoreApplication::processEvents();
    const QPoint ptJazz = view.visualRect(view.model()->index(1, 0)).center();

    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, ptJazz);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(App::PumpBusyMessages());
    App::EndBusy();
    QCoreApplication::processEvents();
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Rock/0*! F:Jazz/0"_qs);

    // The same click once the operation is over selects the row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, ptJazz);
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Rock/0 F:Jazz/0*!"_qs);
}

TEST_F(StatusBarTest, CancelHintIsDrawnInTheHighlightColours) {
    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    QWidget* pHint = Bar().GetPane(App::ID_INDICATOR_CANCEL);
    const QImage image = pHint->grab().toImage();
    App::EndBusy();
    const QColor highlight = pHint->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(1, 1), highlight);
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), highlight);
    bool bText = false;
    const QColor text = pHint->palette().color(QPalette::Active, QPalette::HighlightedText);
    for (int y = 0; y < image.height() && !bText; ++y) {
        for (int x = 0; x < image.width() && !bText; ++x) {
            bText = image.pixelColor(x, y) == text;
        }
    }
    EXPECT_TRUE(bText);
}

} // namespace
