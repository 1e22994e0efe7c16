// Escape in the real window, through the window's own busy state: it cancels a long add and a
// sync at the next pump. So do a click on the cancel hint and a close the user confirms.
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/ProgressStatusBar.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Posted, not sent: the key waits in the queue and reaches the frame only when events are next
// pumped, which the long operations do while they run.
void PressEscape(QWidget* target) {
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Answers the folder picker and at that moment does `fnAct` (presses Escape, say), so that
// what it posts waits in the queue when the copying begins.
class CActAtFolderHost : public CRecordingDialogHost {
public:
    explicit CActAtFolderHost(std::function<void()> fnAct) : m_fnAct(std::move(fnAct)) {}
    QString OnAskFolder(const QString& strPrompt) override {
        // Acts before answering, so whatever it posts is already queued when the copying starts.
        m_fnAct();
        return CRecordingDialogHost::OnAskFolder(strPrompt);
    }

private:
    std::function<void()> m_fnAct;
};

class MainFrameEscapeTest : public ::testing::Test {
protected:
    MainFrameEscapeTest() {
        // Forty identical files, so a cancel taken at the first pump leaves fewer than forty
        // handled.
        const QByteArray song = Fixture::FirstFrame() + Fixture::AudioFiller(2000);
        for (int i = 0; i < 40; ++i)
            m_arrSongs << m_dir.WriteFile(QStringLiteral("in/%1.mp3").arg(i), song);
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        // Starts from an empty list, whatever rows the frame came up with.
        m_pFrame->Rows().RemoveAllRows();
    }

    CTempDir m_dir;
    QStringList m_arrSongs;
    CRecordingMessageHost m_messages;
    std::unique_ptr<CMainFrame> m_pFrame;
};

TEST_F(MainFrameEscapeTest, EscapeCancelsALongAdd) {
    CRecordingDialogHost dialogs;
    dialogs.m_arrOpenAnswers.append(m_arrSongs);
    // Escape is queued before the add begins, so the add's first pump sees it.
    PressEscape(m_pFrame.get());
    m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    // Fewer rows than files shows that the add stopped early.
    EXPECT_LT(m_pFrame->Rows().GetRowCount(), m_arrSongs.size());

    dialogs.m_arrOpenAnswers.append(m_arrSongs);
    m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    // The second add has nothing queued and must take all forty. It fails if the first cancel is
    // still in force.
    EXPECT_EQ(m_pFrame->Rows().GetRowCount(), m_arrSongs.size())
        << "the next add starts without the old cancel";
}

TEST_F(MainFrameEscapeTest, EscapeOrAClickOnTheHintCancelsASyncWithoutASuccessMessage) {
    {
        CRecordingDialogHost dialogs;
        dialogs.m_arrOpenAnswers.append(m_arrSongs);
        m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    }
    ASSERT_EQ(m_pFrame->Rows().GetRowCount(), m_arrSongs.size());
    // The cancel hint pane of the status bar; the click case posts a press to it.
    QWidget* pHint = m_pFrame->StatusBar().GetPane(App::ID_INDICATOR_CANCEL);
    ASSERT_NE(pHint, nullptr);
    const std::pair<const char*, std::function<void()>> arrCases[] = {
        {"Escape", [this] { PressEscape(m_pFrame.get()); }},
        {"click on the hint",
         [pHint] {
             // A left-button press at (5,5) in the pane's own coordinates.
             QCoreApplication::postEvent(
                 pHint, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
         }},
    };
    for (const auto& [pszName, fnAct] : arrCases) {
        SCOPED_TRACE(pszName);
        // One destination per case, named after it, so each case counts only its own copies.
        const QString destination = m_dir.FilePath(QString::fromLatin1(pszName));
        ASSERT_TRUE(QDir().mkpath(destination));
        // Cleared so each case checks only its own messages.
        m_messages.m_arrMessages.clear();
        CActAtFolderHost dialogs(fnAct);
        dialogs.m_arrFolderAnswers.append(destination);
        m_pFrame->Action(App::ID_SYNC)->trigger();
        // Fewer files than songs: the sync stopped early.
        EXPECT_LT(QDir(destination).entryList(QDir::Files).size(), m_arrSongs.size());
        // A cancelled sync must not report completion.
        for (const auto& message : m_messages.m_arrMessages)
            EXPECT_NE(message.nStringId, App::IDS_SYNC_COMPLETED);
    }
}

// Closing the window while a sync runs asks first; agreed, the sync stops and the window closes
// once it has; declined, the sync goes on to its end and the window stays.
TEST_F(MainFrameEscapeTest, CloseDuringASyncAsksAndClosesOnceTheSyncHasStopped) {
    {
        CRecordingDialogHost dialogs;
        dialogs.m_arrOpenAnswers.append(m_arrSongs);
        m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    }
    // Shown so the close event acts on a visible window and isVisible reflects the outcome.
    m_pFrame->show();
    // No comes first: the declined close keeps the window open for the Yes case that follows.
    for (const App::EMessageAnswer eAnswer : {App::EMessageAnswer::No, App::EMessageAnswer::Yes}) {
        const bool bClose = eAnswer == App::EMessageAnswer::Yes;
        SCOPED_TRACE(bClose);
        const QString destination = m_dir.FilePath(bClose ? u"closed"_qs : u"kept"_qs);
        ASSERT_TRUE(QDir().mkpath(destination));
        m_messages.m_arrMessages.clear();
        // The answer given to the close question.
        m_messages.m_arrAnswers = {eAnswer};
        CActAtFolderHost dialogs(
            [this] { QCoreApplication::postEvent(m_pFrame.get(), new QCloseEvent); });
        dialogs.m_arrFolderAnswers.append(destination);
        m_pFrame->Action(App::ID_SYNC)->trigger();

        ASSERT_FALSE(m_messages.m_arrMessages.isEmpty());
        EXPECT_EQ(m_messages.m_arrMessages.first().nStringId, App::IDS_CLOSE_WHILE_BUSY);
        // A completion message appears only when the close was declined and the sync ran to its
        // end.
        EXPECT_EQ(m_messages.m_arrMessages.last().nStringId == App::IDS_SYNC_COMPLETED, !bClose);
        EXPECT_EQ(QDir(destination).entryList(QDir::Files).size() == m_arrSongs.size(), !bClose);
        // A window that should close gets up to 2000 ms to hide; one that should stay is checked
        // after 300 ms of pumping.
        const QDeadlineTimer deadline(bClose ? 2000 : 300);
        // Events are pumped in slices of at most 50 ms until the window hides or the deadline
        // passes.
        while (m_pFrame->isVisible() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_EQ(m_pFrame->isVisible(), !bClose);
    }
}

} // namespace
