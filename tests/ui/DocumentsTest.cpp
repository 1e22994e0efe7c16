/*
 * Drives the real main window's New, Save As, Create playlist and Open commands and its default
 * list, with recording hosts that are given the answers to boxes and dialogs in advance and that
 * record what was asked. Each test fills the rows from the row notation with SetRows, fires a
 * command by its id through Run, then checks the recorded messages and dialog requests, the rows,
 * the status bar text and the files written. The fixture forgets all settings and the default list
 * before and after each test, so every test begins as at a first start. Restart drops the frame
 * and builds a new one, which reads back the list the old one left.
 */
#include "ui/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "platform/SystemError.h"
#include "synclist/AddFiles.h"
#include "ui/CorvalenApp.h"
#include "ui/ProgressStatusBar.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UserState.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace {

using App::EMessageAnswer;

// Three folder rows in the notation read by SetRows and written by PrintRows: kind letter, name,
// and the indent after the slash. Live sits one level under Rock.
const QString kRows = u"F:Rock/0 F:Live/1 F:Jazz/0"_qs;

// New, Open, Save As and the default list on the real window, with the answers to its boxes
// and dialogs given in advance.
class DocumentsTest : public ::testing::Test {
protected:
    // Clearing before the test keeps a list left by an earlier run from filling the first frame's
    // rows. Clearing after keeps this test's list out of the next one.
    DocumentsTest() { ForgetUserState(); }
    ~DocumentsTest() override { ForgetUserState(); }

    // Built on first use rather than in the constructor, so nothing is made until a test needs the
    // window. Restart relies on the null pointer to get a fresh frame.
    CMainFrame& Frame() {
        if (!m_pFrame) {
            m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        }
        return *m_pFrame;
    }
    // Fires the window's QAction for a command id, as a menu click would. The checks right after
    // Run see the boxes and dialogs it went through.
    void Run(unsigned nId) { Frame().Action(nId)->trigger(); }
    // Closes the window (which saves the default list) and makes a new one, as a restart does.
    void Restart() {
        Frame().close();
        // The old frame is destroyed before Frame() builds the next one, so the new frame reads
        // the default list the old one wrote.
        m_pFrame.reset();
        Frame();
    }

    CTempDir m_dir;
    // The message host answers boxes from m_arrAnswers and records each box in m_arrMessages. The
    // dialog host takes save, open and folder answers and records each request in m_arrRequests.
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// Only No, or a Yes whose Save As succeeds, empties the rows and the move buffer. Cancel, a
// cancelled dialog, or a failed save keeps all three rows.
TEST_F(DocumentsTest, NewAsksToSaveAndOnlyEmptiesTheListWhenAllowed) {
    struct tagCASE {
        const char* pszName;
        EMessageAnswer eAnswer;
        const char* pszSaveAs; // null: the dialog is cancelled; a name in the temporary folder
        bool bEmptied;
        bool bDialog;
    };
    // The failing case names a file inside a folder that does not exist, so writing fails with
    // ENOENT and a second box reports it.
    const tagCASE arrCases[] = {
        {"cancel", EMessageAnswer::Cancel, nullptr, false, false},
        {"no", EMessageAnswer::No, nullptr, true, false},
        {"yes, dialog cancelled", EMessageAnswer::Yes, nullptr, false, true},
        {"yes, saved", EMessageAnswer::Yes, "saved.xml", true, true},
        {"yes, save failed", EMessageAnswer::Yes, "missing/saved.xml", false, true},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        // The hosts keep their records across cases, so each case starts them empty.
        m_messages.m_arrMessages.clear();
        m_dialogs.m_arrRequests.clear();
        // Each case refills the three rows and copies the first one into the move buffer, because
        // an earlier case may have emptied both.
        SetRows(Frame().Rows(), kRows);
        Frame().Rows().SetRowSelected(0, true);
        Frame().Rows().Copy();
        m_messages.m_arrAnswers = {test.eAnswer};
        const QString strPath =
            test.pszSaveAs ? m_dir.FilePath(QString::fromUtf8(test.pszSaveAs)) : QString();
        if (test.pszSaveAs) {
            m_dialogs.m_arrSaveAnswers = {{strPath, 0}};
        }

        Run(App::ID_FILE_NEW);

        ASSERT_GE(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SAVE_CURRENT_LIST);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Warning);
        EXPECT_EQ(m_messages.m_arrMessages[0].eButtons, App::EMessageButtons::YesNoCancel);
        // Only a Yes opens the Save As dialog; Cancel and No never ask for a path.
        EXPECT_EQ(m_dialogs.m_arrRequests.size(), test.bDialog ? 1 : 0);
        EXPECT_EQ(Frame().Rows().GetRowCount(), test.bEmptied ? 0 : 3);
        // The move buffer is emptied together with the rows, so nothing is left to paste after
        // New.
        EXPECT_EQ(Frame().Rows().GetMoveBuffer().empty(), test.bEmptied);
        if (test.bEmptied && test.pszSaveAs) {
            // Finding Live, the indented second folder, shows the whole list was written before it
            // was emptied.
            EXPECT_TRUE(ReadFileBytes(strPath).contains("data=\"Live\""));
        }
        if (!test.bEmptied && test.pszSaveAs) {
            ASSERT_EQ(m_messages.m_arrMessages.size(), 2);
            EXPECT_EQ(m_messages.m_arrMessages[1].nStringId, App::IDS_FAILED_TO_SAVE);
            // The box gives the path with native separators and adds the system's text for ENOENT,
            // the error for a file in a folder that does not exist.
            EXPECT_EQ(m_messages.m_arrMessages[1].strText,
                      u"Failed to save '%1'.\n\n%2"_qs.arg(QDir::toNativeSeparators(strPath),
                                                           Platform::GetSystemErrorText(ENOENT)));
            EXPECT_FALSE(QFile::exists(strPath));
        }
    }
}

// Save As proposes SyncList with the xml suffix and overwrite confirmation. It then writes each
// row as a tab-indented Item element with type, indent and name, one per line.
TEST_F(DocumentsTest, SaveAsProposesSyncListAndWritesTheRows) {
    SetRows(Frame().Rows(), kRows);
    const QString strPath = m_dir.FilePath(u"list.xml"_qs);
    m_dialogs.m_arrSaveAnswers = {{strPath, 0}};
    Run(App::ID_FILE_SAVE_AS);

    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    const CRecordingDialogHost::tagREQUEST& request = m_dialogs.m_arrRequests[0];
    EXPECT_EQ(request.strKind, u"save"_qs);
    EXPECT_EQ(request.strFilter, u"SyncList Files (*.xml)"_qs);
    EXPECT_EQ(request.strProposedName, u"SyncList"_qs);
    EXPECT_EQ(request.strDefaultSuffix, u"xml"_qs);
    EXPECT_TRUE(request.bConfirmOverwrite);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    const QByteArray written = ReadFileBytes(strPath);
    EXPECT_TRUE(written.contains("<SyncList version=\"1.0\">"));
    EXPECT_TRUE(written.contains("\t<Item type=\"folder\" indent=\"0\" data=\"Rock\"/>\n"
                                 "\t<Item type=\"folder\" indent=\"1\" data=\"Live\"/>\n"
                                 "\t<Item type=\"folder\" indent=\"0\" data=\"Jazz\"/>\n"));
    // Idle again, the status bar shows the list's totals in place of "Ready".
    QCoreApplication::processEvents();
    // The rows are folders only, so the totals count no files, no bytes and no length.
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
}

// A list or a playlist is never written over a FIFO; the box says so.
TEST_F(DocumentsTest, SaveAsAndCreatePlaylistShowWhyTheFileCannotBeWritten) {
    // mkfifo makes a named pipe: the path exists but is not a regular file, so both commands must
    // report it rather than write into it.
    const QString strFifo = m_dir.FilePath(u"fifo.m3u"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);
    // The two commands use different strings, but both end with the same reason, "not a regular
    // file".
    const struct {
        unsigned nCommand;
        unsigned nStringId;
        QString strText;
    } arrCases[] = {
        {App::ID_FILE_SAVE_AS, App::IDS_FAILED_TO_SAVE,
         u"Failed to save '%1'.\n\nnot a regular file"_qs.arg(strFifo)},
        {App::ID_CREATE_PLAYLIST, App::IDS_WRITE_FILE_FAILED,
         u"Failed to writing file at '%1'. Close the file that's open in another "
         u"program.\n\nnot a regular file"_qs.arg(strFifo)},
    };
    SetRows(Frame().Rows(), kRows);
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.nCommand);
        m_messages.m_arrMessages.clear();
        // Both commands ask for their path through the save dialog, so the same FIFO answer is
        // queued for each.
        m_dialogs.m_arrSaveAnswers = {{strFifo, 0}};
        Run(test.nCommand);
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, test.nStringId);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText, test.strText);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        // After each command the FIFO is still there and still not a file.
        EXPECT_TRUE(QFileInfo::exists(strFifo) && !QFileInfo(strFifo).isFile());
    }
}

// Open replaces the rows with those of a SyncList file. A file whose root element is another name
// fails with IDS_FAILED_TO_LOAD and leaves the old rows. A dialog with no answer left changes
// nothing.
TEST_F(DocumentsTest, OpenReplacesTheRowsOrKeepsThemWithMessage141) {
    const QString strGood =
        m_dir.WriteFile(u"good.xml"_qs, "<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                                        "<Item type=\"folder\" indent=\"0\" data=\"Pop\"/>"
                                        "</SyncList>");
    // Same item as good.xml under another root element, so only the root name makes this file
    // fail.
    const QString strOther =
        m_dir.WriteFile(u"other.xml"_qs, "<?xml version=\"1.0\"?><Other version=\"1.0\">"
                                         "<Item type=\"folder\" indent=\"0\" data=\"Pop\"/>"
                                         "</Other>");
    SetRows(Frame().Rows(), kRows);

    m_dialogs.m_arrOpenAnswers = {{strOther}};
    Run(App::ID_FILE_OPEN);
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_FAILED_TO_LOAD);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
    EXPECT_EQ(m_messages.m_arrMessages[0].strText,
              u"Failed to load '%1'."_qs.arg(QDir::toNativeSeparators(strOther)));
    EXPECT_EQ(PrintRows(Frame().Rows()), kRows);

    m_dialogs.m_arrOpenAnswers = {{strGood}};
    Run(App::ID_FILE_OPEN);
    // Still one message: the good file adds no box.
    EXPECT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Pop/0"_qs);
    // The failed open made the first request, so the second one is the good file's. It offers a
    // single file at a time.
    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 2);
    EXPECT_EQ(m_dialogs.m_arrRequests[1].strKind, u"open"_qs);
    EXPECT_EQ(m_dialogs.m_arrRequests[1].strFilter, u"SyncList Files (*.xml)"_qs);
    EXPECT_FALSE(m_dialogs.m_arrRequests[1].bMultiple);

    // A cancelled dialog changes nothing.
    Run(App::ID_FILE_OPEN);
    // No open answer is left, so the dialog counts as cancelled and the row from good.xml stays.
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Pop/0"_qs);
}

// A list opened while its files are away keeps their rows, says how many are missing, and
// still has them after the restart that wrote the default list.
TEST_F(DocumentsTest, OpenKeepsTheRowsOfMissingFilesAndCountsThemInTheStatusBar) {
    // Two file rows point into a folder that does not exist.
    const QString strList =
        m_dir.WriteFile(u"away.xml"_qs, "<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                                        "<Item type=\"folder\" indent=\"0\" data=\"Pop\"/>"
                                        "<Item type=\"file\" indent=\"1\" data=\"/nowhere/a.mp3\"/>"
                                        "<Item type=\"file\" indent=\"1\" data=\"/nowhere/b.mp3\"/>"
                                        "</SyncList>");
    // File rows print only the file name, not the whole path.
    const QString strRows = u"F:Pop/0 f:a.mp3/1 f:b.mp3/1"_qs;
    m_dialogs.m_arrOpenAnswers = {{strList}};
    Run(App::ID_FILE_OPEN);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(PrintRows(Frame().Rows()), strRows);
    // Right after the open, the status bar shows only the count of missing files.
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"2 file(s) of the list are missing."_qs);

    // The totals that follow keep saying it.
    QCoreApplication::processEvents();
    // After the idle pass the totals come first and the missing count follows, hence EndsWith.
    EXPECT_THAT(Frame().StatusBar().GetMessage().toStdString(),
                ::testing::EndsWith("2 file(s) of the list are missing."));
    // The default list written at close keeps the missing rows, and reading it back counts them
    // again.
    Restart();
    EXPECT_EQ(PrintRows(Frame().Rows()), strRows);
    QCoreApplication::processEvents();
    EXPECT_THAT(Frame().StatusBar().GetMessage().toStdString(),
                ::testing::EndsWith("2 file(s) of the list are missing."));

    // A list without missing files leaves the usual message: its totals.
    m_dialogs.m_arrOpenAnswers = {{m_dir.WriteFile(u"here.xml"_qs, "<SyncList/>")}};
    // Opening a list with no missing file drops the missing count from the status bar.
    Run(App::ID_FILE_OPEN);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
}

// The default list sits in the generic data location under Corvalen. It is written at each close
// and read at the next start, so rows survive a restart.
TEST_F(DocumentsTest, DefaultListComesBackAfterARestart) {
    QString strDefaultList;
    ASSERT_TRUE(CMainFrame::GetDefaultListPath(strDefaultList));
    EXPECT_EQ(strDefaultList,
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  u"/Corvalen/default.xml"_qs);
    // The first start has no default list and shows nothing.
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());

    const QString strSong =
        m_dir.WriteFile(u"song.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(4000));
    SetRows(Frame().Rows(), kRows);
    // One real MP3 file joins the folders, so the restored list must carry a file row too.
    ASSERT_EQ(AddPaths(Frame().Rows(), 1, {strSong}).nAdded, 1);
    // PrintRows adds '*' and '!' marks that a reloaded list does not show, so they are removed
    // before the comparison.
    const QString strBefore = PrintRows(Frame().Rows()).remove(u'*').remove(u'!');

    Restart();
    EXPECT_EQ(PrintRows(Frame().Rows()), strBefore);

    // An empty list is written too, and comes back empty.
    Frame().Rows().RemoveAllRows();
    // An empty list still leaves the file in place, and reading it back gives no rows and no box.
    Restart();
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
    EXPECT_TRUE(QFile::exists(strDefaultList));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

} // namespace
