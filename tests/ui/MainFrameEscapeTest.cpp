// Escape in the real window, through the window's own busy state: it cancels a long add and a
// sync at the next pump.
#include "ui/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "ui/CorvalenApp.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Posts rather than sends, so the key waits in the queue until the window pumps events during a
// long operation. The queue takes ownership of the event.
void PressEscape(QWidget* target) {
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Answers the folder picker and presses Escape at that moment, so that the key waits in the
// queue when the copying begins.
class CEscapeAtFolderHost : public CRecordingDialogHost {
public:
    explicit CEscapeAtFolderHost(QWidget* target) : m_pTarget(target) {}
    QString OnAskFolder(const QString& strPrompt) override {
        PressEscape(m_pTarget);
        return CRecordingDialogHost::OnAskFolder(strPrompt);
    }

private:
    // Not owned; the window must outlive this host.
    QWidget* m_pTarget;
};

class MainFrameEscapeTest : public ::testing::Test {
protected:
    MainFrameEscapeTest() {
        const QByteArray song = Fixture::FirstFrame() + Fixture::AudioFiller(2000);
        // Forty songs make the add and the sync long enough that a queued Escape is handled before
        // all the files are done.
        for (int i = 0; i < 40; ++i)
            m_arrSongs << m_dir.WriteFile(QStringLiteral("in/%1.mp3").arg(i), song);
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        // Removes any rows a default list brought in, so the counts compare against the forty
        // songs alone.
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
    // Escape is queued before the add starts, so the add's first pump cancels it and fewer than
    // forty rows arrive.
    PressEscape(m_pFrame.get());
    m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    EXPECT_LT(m_pFrame->Rows().GetRowCount(), m_arrSongs.size());

    dialogs.m_arrOpenAnswers.append(m_arrSongs);
    // The second add must clear the earlier cancel, or it would stop at once.
    m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    EXPECT_EQ(m_pFrame->Rows().GetRowCount(), m_arrSongs.size())
        << "the next add starts without the old cancel";
}

TEST_F(MainFrameEscapeTest, EscapeCancelsASyncWithoutASuccessMessage) {
    {
        // This host lives only for the block, so it is gone before the Escape host below answers
        // the sync's folder picker.
        CRecordingDialogHost dialogs;
        dialogs.m_arrOpenAnswers.append(m_arrSongs);
        m_pFrame->Action(App::ID_ADD_FILES)->trigger();
    }
    ASSERT_EQ(m_pFrame->Rows().GetRowCount(), m_arrSongs.size());
    const QString destination = m_dir.FilePath(u"out"_qs);
    ASSERT_TRUE(QDir().mkpath(destination));

    CEscapeAtFolderHost dialogs(m_pFrame.get());
    dialogs.m_arrFolderAnswers.append(destination);
    m_pFrame->Action(App::ID_SYNC)->trigger();
    // A cancelled sync copies fewer than all the files and never reports completion.
    EXPECT_LT(QDir(destination).entryList(QDir::Files).size(), m_arrSongs.size());
    for (const auto& message : m_messages.m_arrMessages)
        EXPECT_NE(message.nStringId, App::IDS_SYNC_COMPLETED);
}

} // namespace
