/*
 * Drives the real main window through its document commands (New, Open, Save, Save As, Open
 * Recent, a list named on the command line, and the default list written when the window closes)
 * and checks the rows, the title, the modified mark and the boxes and dialogs that follow. Each
 * test gets the window lazily through Frame(), fills its rows in the row notation, triggers a
 * command by id and then reads what the recording message and dialog hosts captured. Answers to
 * boxes and file dialogs are queued in those hosts before the command runs. Restart closes and
 * rebuilds the window, so a test can check what the default list brings back.
 */
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "platform/SystemError.h"
#include "synclist/AddFiles.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/ProgressStatusBar.h"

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
#include <QMenu>
#include <QStandardPaths>
#include <QUndoStack>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace {

using App::EMessageAnswer;

// Three folder rows, the middle one at indent 1. RemoveLastRow drops "Jazz", which lets the tests
// tell a saved edit apart from the unedited list.
const QString kRows = u"F:Rock/0 F:Live/1 F:Jazz/0"_qs;

// A SyncList document with one folder row at indent 0. pszFolder is pasted in unescaped, so it
// must hold no quote or markup character.
QByteArray ListXml(const char* pszFolder) {
    return QByteArray("<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                      "<Item type=\"folder\" indent=\"0\" data=\"") +
           pszFolder + "\"/></SyncList>";
}

// New, Open, Save, Save As, Open Recent and the default list on the real window, with the
// answers to its boxes and dialogs given in advance.
class DocumentsTest : public ::testing::Test {
protected:
    // User state is forgotten on both sides of each test, so every test starts with no default
    // list and no recent lists, as the first checks of several tests expect.
    DocumentsTest() { ForgetUserState(); }
    ~DocumentsTest() override { ForgetUserState(); }

    // The window is built on first use. A test can therefore write files and queue answers before
    // the constructor loads anything, and Restart can reset the pointer and call this again to get
    // a fresh window.
    CMainFrame& Frame() {
        if (!m_pFrame) {
            m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        }
        return *m_pFrame;
    }
    // Triggers the command's QAction, the same path a menu click takes. The id must have an action
    // on the window.
    void Run(unsigned nId) { Frame().Action(nId)->trigger(); }
    // An edit through the window, on its undo stack: the last row goes.
    void RemoveLastRow() {
        // Clearing the row states first leaves the last row as the only selected one when Remove
        // runs, so exactly one row goes and the edit lands on the undo stack.
        Frame().Rows().ClearRowStates(kRowStatesAll);
        Frame().Rows().SetRowSelected(Frame().Rows().GetRowCount() - 1, true);
        Run(App::ID_REMOVE);
    }
    QString Title() { return Frame().windowTitle(); }
    // The string ids of the recorded boxes, in order, so one expectation can check the whole
    // sequence of boxes.
    QList<unsigned> MessageIds() const {
        QList<unsigned> arrIds;
        for (const auto& message : m_messages.m_arrMessages) {
            arrIds.append(message.nStringId);
        }
        return arrIds;
    }
    // Closes the window (which saves the default list) and makes a new one, as a restart does.
    void Restart() {
        // close runs the window's own closing steps, which write the default list and, for a named
        // list with changes, ask the save question. The old window is destroyed before Frame()
        // builds the next one.
        Frame().close();
        m_pFrame.reset();
        Frame();
    }

    // Temporary folder for every list, song and FIFO the tests write.
    CTempDir m_dir;
    // Records each box and answers it from m_arrAnswers, in order.
    CRecordingMessageHost m_messages;
    // Records each file dialog request and answers it from m_arrSaveAnswers or m_arrOpenAnswers.
    // With no answer queued, a dialog acts as cancelled, as the last Open in
    // OpenReplacesTheRowsOrKeepsThemWithMessage141 shows.
    CRecordingDialogHost m_dialogs;
    // Declared last, so the window is destroyed before the hosts and the temporary folder, since
    // members go in reverse order of declaration.
    std::unique_ptr<CMainFrame> m_pFrame;
};

TEST_F(DocumentsTest, NewAsksToSaveUnsavedChangesAndOnlyEmptiesTheListWhenAllowed) {
    // bEmptied is whether New went ahead and emptied the list. bDialog is whether a save dialog
    // was requested.
    struct tagCASE {
        const char* pszName;
        EMessageAnswer eAnswer; // Ok: the list has no unsaved changes, nothing is asked
        const char* pszSaveAs;  // null: the dialog is cancelled; a name in the temporary folder
        bool bEmptied;
        bool bDialog;
    };
    // "missing/saved.xml" points into a subfolder that does not exist, so the save fails with
    // ENOENT, as the last check of the loop expects.
    const tagCASE arrCases[] = {
        {"unchanged", EMessageAnswer::Ok, nullptr, true, false},
        {"cancel", EMessageAnswer::Cancel, nullptr, false, false},
        {"no", EMessageAnswer::No, nullptr, true, false},
        {"yes, dialog cancelled", EMessageAnswer::Yes, nullptr, false, true},
        {"yes, saved", EMessageAnswer::Yes, "saved.xml", true, true},
        {"yes, save failed", EMessageAnswer::Yes, "missing/saved.xml", false, true},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        // The window is shared by all cases, so the recordings from the previous case are dropped
        // first.
        m_messages.m_arrMessages.clear();
        m_dialogs.m_arrRequests.clear();
        // Clearing the undo stack after SetRows makes these rows the clean state, whatever SetRows
        // left on the stack. Only RemoveLastRow then marks the window modified.
        SetRows(Frame().Rows(), kRows);
        Frame().UndoStack().clear();
        // Ok stands for the unchanged case. No row is removed, New must ask nothing, and the
        // queued Ok answer is never used.
        const bool bChanged = test.eAnswer != EMessageAnswer::Ok;
        if (bChanged) {
            RemoveLastRow();
        }
        // Two rows after the removal. A New that does not go ahead must keep both.
        const int nRows = Frame().Rows().GetRowCount();
        Frame().Rows().SetRowSelected(0, true);
        // Copy fills the move buffer with row 0, so the check on GetMoveBuffer can see that New
        // empties the buffer together with the rows.
        Frame().Rows().Copy();
        m_messages.m_arrAnswers = {test.eAnswer};
        const QString strPath =
            test.pszSaveAs ? m_dir.FilePath(QString::fromUtf8(test.pszSaveAs)) : QString();
        // Only the "saved" and "save failed" cases answer the dialog with a name. The others leave
        // no answer, so the dialog is cancelled.
        if (test.pszSaveAs) {
            m_dialogs.m_arrSaveAnswers = {{strPath, 0}};
        }

        Run(App::ID_FILE_NEW);

        // The mark stays on only when New was stopped, either by Cancel or by a save that did not
        // happen.
        EXPECT_EQ(Frame().isWindowModified(), !test.bEmptied);
        // The unchanged case is done here: New asked nothing and emptied the list.
        if (!bChanged) {
            EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
            EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
            continue;
        }
        // ASSERT rather than EXPECT, because element 0 is read next.
        ASSERT_GE(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SAVE_CURRENT_LIST);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Question);
        EXPECT_EQ(m_messages.m_arrMessages[0].eButtons, App::EMessageButtons::YesNoCancel);
        // The dialog is requested only after Yes; No discards the changes without asking for a
        // file.
        EXPECT_EQ(m_dialogs.m_arrRequests.size(), test.bDialog ? 1 : 0);
        EXPECT_EQ(Frame().Rows().GetRowCount(), test.bEmptied ? 0 : nRows);
        EXPECT_EQ(Frame().Rows().GetMoveBuffer().empty(), test.bEmptied);
        // The written file holds "Live" but not "Jazz", so the save wrote the edited rows, not the
        // rows as they were before the removal.
        if (test.bEmptied && test.pszSaveAs) {
            EXPECT_TRUE(ReadFileBytes(strPath).contains("data=\"Live\""));
            EXPECT_FALSE(ReadFileBytes(strPath).contains("data=\"Jazz\""));
        }
        // Saved first or not, New leaves an untitled list.
        EXPECT_EQ(Title(), u"Untitled[*] - Corvalen"_qs);
        EXPECT_TRUE(Frame().ListPath().isEmpty());
        // A failed save stops New. A second box then names the path with native separators and
        // adds the system text for ENOENT, and no file is left behind.
        if (!test.bEmptied && test.pszSaveAs) {
            ASSERT_EQ(m_messages.m_arrMessages.size(), 2);
            EXPECT_EQ(m_messages.m_arrMessages[1].nStringId, App::IDS_FAILED_TO_SAVE);
            EXPECT_EQ(m_messages.m_arrMessages[1].strText,
                      u"Failed to save '%1'.\n\n%2"_qs.arg(QDir::toNativeSeparators(strPath),
                                                           Platform::GetSystemErrorText(ENOENT)));
            EXPECT_FALSE(QFile::exists(strPath));
        }
    }
}

// Save As on an untitled list: the proposals made to the dialog and the XML that results.
TEST_F(DocumentsTest, SaveAsProposesSyncListAndWritesTheRows) {
    SetRows(Frame().Rows(), kRows);
    const QString strPath = m_dir.FilePath(u"list.xml"_qs);
    m_dialogs.m_arrSaveAnswers = {{strPath, 0}};
    Run(App::ID_FILE_SAVE_AS);

    // Exactly one dialog, and no box afterwards, for a save that succeeds.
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
    // Each row is written on its own tab-indented line, with the indent taken from the notation:
    // Rock/0, Live/1, Jazz/0.
    EXPECT_TRUE(written.contains("\t<Item type=\"folder\" indent=\"0\" data=\"Rock\"/>\n"
                                 "\t<Item type=\"folder\" indent=\"1\" data=\"Live\"/>\n"
                                 "\t<Item type=\"folder\" indent=\"0\" data=\"Jazz\"/>\n"));
    // Idle again, the status bar shows the list's totals in place of "Ready".
    QCoreApplication::processEvents();
    // "0 files" because folder rows do not count as files.
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
}

// A list or a playlist is never written over a FIFO; the box says so.
TEST_F(DocumentsTest, SaveAsAndCreatePlaylistShowWhyTheFileCannotBeWritten) {
    const QString strFifo = m_dir.FilePath(u"fifo.m3u"_qs);
    // A FIFO under a name the dialog returns. 0600 lets only the owner read and write it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);
    // For each command: the string id and the full text its error box must show.
    const struct {
        unsigned nCommand;
        unsigned nStringId;
        QString strText;
    } arrCases[] = {
        {App::ID_FILE_SAVE_AS, App::IDS_FAILED_TO_SAVE,
         u"Failed to save '%1'.\n\nnot a regular file"_qs.arg(strFifo)},
        {App::ID_CREATE_PLAYLIST, App::IDS_WRITE_FILE_FAILED,
         u"Could not write the file '%1'.\n\nnot a regular file"_qs.arg(strFifo)},
    };
    SetRows(Frame().Rows(), kRows);
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.nCommand);
        m_messages.m_arrMessages.clear();
        // The answer is queued again for each case, since each command opens its own dialog.
        m_dialogs.m_arrSaveAnswers = {{strFifo, 0}};
        Run(test.nCommand);
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, test.nStringId);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText, test.strText);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        // After both commands the FIFO still exists and is still not a regular file, so neither
        // command replaced it.
        EXPECT_TRUE(QFileInfo::exists(strFifo) && !QFileInfo(strFifo).isFile());
    }
}

TEST_F(DocumentsTest, OpenReplacesTheRowsOrKeepsThemWithMessage141) {
    const QString strGood =
        m_dir.WriteFile(u"good.xml"_qs, "<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                                        "<Item type=\"folder\" indent=\"0\" data=\"Pop\"/>"
                                        "</SyncList>");
    // Well-formed XML whose root is not SyncList, so loading it fails.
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
    // A failed load keeps every row as it was.
    EXPECT_EQ(PrintRows(Frame().Rows()), kRows);

    m_dialogs.m_arrOpenAnswers = {{strGood}};
    Run(App::ID_FILE_OPEN);
    // The count stays 1: a successful load adds no box.
    EXPECT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Pop/0"_qs);
    // Two requests, the failed Open and this one. The second asks to open a single file with the
    // SyncList filter.
    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 2);
    EXPECT_EQ(m_dialogs.m_arrRequests[1].strKind, u"open"_qs);
    EXPECT_EQ(m_dialogs.m_arrRequests[1].strFilter, u"SyncList Files (*.xml)"_qs);
    EXPECT_FALSE(m_dialogs.m_arrRequests[1].bMultiple);

    // A cancelled dialog changes nothing.
    Run(App::ID_FILE_OPEN);
    // No open answer is queued here, so the dialog is cancelled.
    EXPECT_EQ(PrintRows(Frame().Rows()), u"F:Pop/0"_qs);
}

// A list opened while its files are away keeps their rows, says how many are missing, and
// still has them after the restart that wrote the default list.
TEST_F(DocumentsTest, OpenKeepsTheRowsOfMissingFilesAndCountsThemInTheStatusBar) {
    // Two file rows whose paths do not exist.
    const QString strList =
        m_dir.WriteFile(u"away.xml"_qs, "<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                                        "<Item type=\"folder\" indent=\"0\" data=\"Pop\"/>"
                                        "<Item type=\"file\" indent=\"1\" data=\"/nowhere/a.mp3\"/>"
                                        "<Item type=\"file\" indent=\"1\" data=\"/nowhere/b.mp3\"/>"
                                        "</SyncList>");
    // The missing files keep their rows under their file names.
    const QString strRows = u"F:Pop/0 f:a.mp3/1 f:b.mp3/1"_qs;
    m_dialogs.m_arrOpenAnswers = {{strList}};
    Run(App::ID_FILE_OPEN);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(PrintRows(Frame().Rows()), strRows);
    // Right after Open, the status bar shows the missing count before any idle update.
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"2 file(s) of the list are missing."_qs);

    // The totals that follow keep saying it.
    QCoreApplication::processEvents();
    EXPECT_THAT(Frame().StatusBar().GetMessage().toStdString(),
                ::testing::EndsWith("2 file(s) of the list are missing."));
    // The default list written at close keeps the missing rows, and the next window counts them
    // again.
    Restart();
    EXPECT_EQ(PrintRows(Frame().Rows()), strRows);
    QCoreApplication::processEvents();
    EXPECT_THAT(Frame().StatusBar().GetMessage().toStdString(),
                ::testing::EndsWith("2 file(s) of the list are missing."));

    // A list without missing files leaves the usual message: its totals.
    m_dialogs.m_arrOpenAnswers = {{m_dir.WriteFile(u"here.xml"_qs, "<SyncList/>")}};
    Run(App::ID_FILE_OPEN);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().StatusBar().GetMessage(), u"0 files, 0 Bytes, 00:00"_qs);
}

TEST_F(DocumentsTest, DefaultListComesBackAfterARestart) {
    QString strDefaultList;
    // The default list sits under the writable generic data location, in a Corvalen folder.
    ASSERT_TRUE(CMainFrame::GetDefaultListPath(strDefaultList));
    EXPECT_EQ(strDefaultList,
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  u"/Corvalen/default.xml"_qs);
    // The first start has no default list and shows nothing.
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());

    // A first frame plus filler, so that AddPaths takes the file as audio and adds one row.
    const QString strSong =
        m_dir.WriteFile(u"song.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(4000));
    SetRows(Frame().Rows(), kRows);
    ASSERT_EQ(AddPaths(Frame().Rows(), 1, {strSong}).nAdded, 1);
    // The selection and the focus come back too.
    const QString strBefore = PrintRows(Frame().Rows());

    Restart();
    EXPECT_EQ(PrintRows(Frame().Rows()), strBefore);

    // An empty list is written too, and comes back empty.
    Frame().Rows().RemoveAllRows();
    Restart();
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
    EXPECT_TRUE(QFile::exists(strDefaultList));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

// The mark follows the undo stack across the state last saved; Save writes the list's own
// file without asking once it has one.
TEST_F(DocumentsTest, ModifiedMarkFollowsEditsUndoAndSave) {
    // An untitled, unchanged window at start.
    EXPECT_EQ(Title(), u"Untitled[*] - Corvalen"_qs);
    EXPECT_FALSE(Frame().isWindowModified());
    SetRows(Frame().Rows(), kRows);
    // Remove marks the window modified. Undo back to the clean state clears the mark, and Redo
    // sets it again.
    RemoveLastRow();
    EXPECT_TRUE(Frame().isWindowModified());
    Run(App::ID_EDIT_UNDO);
    EXPECT_FALSE(Frame().isWindowModified());
    Run(App::ID_EDIT_REDO);
    EXPECT_TRUE(Frame().isWindowModified());

    // Untitled, Save asks for a file as Save As does.
    const QString strPath = m_dir.FilePath(u"mine.xml"_qs);
    // The save answer is used because the untitled list has no file yet.
    m_dialogs.m_arrSaveAnswers = {{strPath, 0}};
    Run(App::ID_FILE_SAVE);
    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_EQ(Frame().ListPath(), strPath);
    EXPECT_EQ(Title(), u"mine.xml[*] - Corvalen"_qs);
    EXPECT_FALSE(Frame().isWindowModified());
    // The file lacks "Jazz", so the redone removal was saved.
    EXPECT_FALSE(ReadFileBytes(strPath).contains("Jazz"));

    // Undoing past the saved state is a change; redoing back to it is none.
    Run(App::ID_EDIT_UNDO);
    EXPECT_TRUE(Frame().isWindowModified());
    Run(App::ID_EDIT_REDO);
    EXPECT_FALSE(Frame().isWindowModified());

    // The second removal takes "Live". Save now writes to ListPath without a dialog, so the
    // request count stays 1.
    RemoveLastRow();
    EXPECT_TRUE(Frame().isWindowModified());
    Run(App::ID_FILE_SAVE);
    EXPECT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_FALSE(ReadFileBytes(strPath).contains("Live"));
    EXPECT_TRUE(ReadFileBytes(strPath).contains("Rock"));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());

    // A file that can't be written keeps the changes unsaved.
    ASSERT_TRUE(QFile::remove(strPath));
    ASSERT_TRUE(QDir().mkdir(strPath));
    RemoveLastRow();
    Run(App::ID_FILE_SAVE);
    // The failure shows only the save-failed box. The mark and the path stay as they were.
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_FAILED_TO_SAVE}));
    EXPECT_TRUE(Frame().isWindowModified());
    EXPECT_EQ(Frame().ListPath(), strPath);
}

// A name that holds the mark's own placeholder is shown as it is.
TEST_F(DocumentsTest, TitleShowsTheFileNameAsItIs) {
    // Qt treats "[*][*]" in a title as a literal "[*]". The expected title therefore has the
    // name's placeholder doubled and one real mark placeholder before " - Corvalen".
    const QString strPath = m_dir.WriteFile(u"a[*]b.xml"_qs, ListXml("Pop"));
    ASSERT_TRUE(Frame().OpenList(strPath));
    EXPECT_EQ(Title(), u"a[*][*]b.xml[*] - Corvalen"_qs);
    EXPECT_FALSE(Frame().isWindowModified());
}

// Open from a named list with unsaved changes: the question names that file, and Cancel, No and
// Yes each decide what happens to the rows and to the file.
TEST_F(DocumentsTest, OpenAsksToSaveTheChangesOfTheOpenedFile) {
    struct tagCASE {
        const char* pszName;
        EMessageAnswer eAnswer;
        bool bOpened;
        bool bSaved;
    };
    const tagCASE arrCases[] = {
        {"cancel", EMessageAnswer::Cancel, false, false},
        {"discard", EMessageAnswer::No, true, false},
        {"save", EMessageAnswer::Yes, true, true},
    };
    // Written once. Its content must survive every case, since only the first file may be saved
    // into.
    const QString strOther = m_dir.WriteFile(u"other.xml"_qs, ListXml("Other"));
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        // Rewritten for each case, so an earlier case cannot leave "Changed" in it.
        const QString strFirst = m_dir.WriteFile(u"first.xml"_qs, ListXml("Pop"));
        ASSERT_TRUE(Frame().OpenList(strFirst));
        m_dialogs.m_arrRequests.clear();
        m_messages.m_arrMessages.clear();
        // Unchanged, Open asks nothing.
        m_dialogs.m_arrOpenAnswers = {{strFirst}};
        Run(App::ID_FILE_OPEN);
        EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());

        // After the removal the rows hold only "Changed", and the window is modified.
        SetRows(Frame().Rows(), u"F:Changed/0 F:Gone/0"_qs);
        RemoveLastRow();
        m_messages.m_arrAnswers = {test.eAnswer};
        m_dialogs.m_arrOpenAnswers = {{strOther}};
        Run(App::ID_FILE_OPEN);

        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SAVE_CHANGES);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText,
                  u"Do you want to save the changes to '%1'?"_qs.arg(strFirst));
        EXPECT_EQ(m_messages.m_arrMessages[0].eButtons, App::EMessageButtons::YesNoCancel);
        // The file is asked for after the question, and only when the command goes on.
        EXPECT_EQ(m_dialogs.m_arrRequests.size(), test.bOpened ? 2 : 1);
        // The row marks are stripped so that only the rows are compared.
        EXPECT_EQ(PrintRows(Frame().Rows()).remove(u'*').remove(u'!'),
                  test.bOpened ? u"F:Other/0"_qs : u"F:Changed/0"_qs);
        EXPECT_EQ(Frame().ListPath(), test.bOpened ? strOther : strFirst);
        // Only Cancel leaves the changed list open and still modified.
        EXPECT_EQ(Frame().isWindowModified(), !test.bOpened);
        // Only Yes writes "Changed" into the first file.
        EXPECT_EQ(ReadFileBytes(strFirst).contains("Changed"), test.bSaved);
        EXPECT_TRUE(ReadFileBytes(strOther).contains("Other"));
    }
}

// At exit the default list keeps the changes whatever the answer; Cancel keeps the window.
TEST_F(DocumentsTest, ExitAsksToSaveTheChangesOfAListWithAFile) {
    const QString strPath = m_dir.WriteFile(u"named.xml"_qs, ListXml("Pop"));
    // Opens the named file, edits it (leaving Pop and Edited) and forgets the boxes, so the checks
    // below see only the exit question.
    const auto editOpened = [&] {
        ASSERT_TRUE(Frame().OpenList(strPath));
        SetRows(Frame().Rows(), u"F:Pop/0 F:Edited/0 F:Gone/0"_qs);
        RemoveLastRow();
        m_messages.m_arrMessages.clear();
    };

    editOpened();
    m_messages.m_arrAnswers = {EMessageAnswer::Cancel};
    // Cancel makes close return false, and the same window stays with its changes.
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_SAVE_CHANGES}));

    // Discarded: the file stays as it was, and the next start goes on with the changes still
    // unsaved to it.
    m_messages.m_arrMessages.clear();
    // No at the exit question, then a new window. The file keeps its old bytes, while the default
    // list brings back the edited rows, the path and the mark.
    m_messages.m_arrAnswers = {EMessageAnswer::No};
    Restart();
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_SAVE_CHANGES}));
    EXPECT_EQ(ReadFileBytes(strPath), ListXml("Pop"));
    EXPECT_EQ(PrintRows(Frame().Rows()).remove(u'*').remove(u'!'), u"F:Pop/0 F:Edited/0"_qs);
    EXPECT_EQ(Frame().ListPath(), strPath);
    EXPECT_EQ(Title(), u"named.xml[*] - Corvalen"_qs);
    EXPECT_TRUE(Frame().isWindowModified());

    // Saved: the file takes them too, and the next start has nothing unsaved.
    m_messages.m_arrMessages.clear();
    // Yes saves to the file at exit, so the next window opens the list with nothing unsaved. The
    // question is asked once, at the close.
    m_messages.m_arrAnswers = {EMessageAnswer::Yes};
    Restart();
    EXPECT_TRUE(ReadFileBytes(strPath).contains("Edited"));
    EXPECT_EQ(Frame().ListPath(), strPath);
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_SAVE_CHANGES}));

    // An untitled list goes to the default list only, without a question.
    m_messages.m_arrMessages.clear();
    // The window is not modified here, so New asks nothing before emptying the list.
    Run(App::ID_FILE_NEW);
    SetRows(Frame().Rows(), kRows);
    RemoveLastRow();
    // An untitled edited list is closed without a question. It comes back from the default list
    // still untitled and still modified.
    Restart();
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(PrintRows(Frame().Rows()).remove(u'*').remove(u'!'), u"F:Rock/0 F:Live/1"_qs);
    EXPECT_EQ(Title(), u"Untitled[*] - Corvalen"_qs);
    EXPECT_TRUE(Frame().isWindowModified());
}

TEST_F(DocumentsTest, OpenRecentListsTheLastEightMostRecentFirst) {
    QStringList arrPaths;
    // Ten lists, two more than the menu keeps.
    for (int i = 0; i < 10; ++i) {
        arrPaths.append(m_dir.WriteFile(u"list%1.xml"_qs.arg(i), ListXml("Pop")));
    }
    EXPECT_TRUE(CMainFrame::RecentLists().isEmpty());
    EXPECT_FALSE(Frame().RecentMenu().menuAction()->isEnabled());
    // Each open puts its list at the front, so after the loop the order runs from list9 down to
    // list2, and list0 and list1 have dropped off.
    for (const QString& strPath : arrPaths) {
        ASSERT_TRUE(Frame().OpenList(strPath));
    }
    // Saving under a name counts as well; a list opened again moves up instead of twice.
    m_dialogs.m_arrSaveAnswers = {{arrPaths[5], 0}};
    Run(App::ID_FILE_SAVE_AS);
    // Save As to list5 moves it from sixth place to the front instead of listing it twice. That
    // gives 5, 9, 8, 7, 6, 4, 3, 2.
    QStringList arrExpected{arrPaths[5], arrPaths[9], arrPaths[8], arrPaths[7],
                            arrPaths[6], arrPaths[4], arrPaths[3], arrPaths[2]};
    EXPECT_EQ(CMainFrame::RecentLists(), arrExpected);

    // The menu shows them numbered, after them Clear Recent.
    Frame().RecentMenu().aboutToShow();
    QStringList arrTexts;
    for (const QAction* pAction : Frame().RecentMenu().actions()) {
        if (pAction->isVisible() && !pAction->isSeparator()) {
            arrTexts.append(pAction->text());
        }
    }
    // Eight numbered entries plus Clear Recent. Separators and hidden actions are skipped above.
    ASSERT_EQ(arrTexts.size(), 9);
    EXPECT_EQ(arrTexts[0], u"&1 "_qs + arrPaths[5]);
    EXPECT_EQ(arrTexts[7], u"&8 "_qs + arrPaths[2]);
    EXPECT_EQ(arrTexts[8], u"&Clear Recent"_qs);

    // Chosen, an entry opens its list; a file that is gone says so and leaves the menu.
    SetRows(Frame().Rows(), kRows);
    // Offset 2 is the third entry, list8. Opening it moves list8 to the front, giving 8, 5, 9, 7,
    // 6, 4, 3, 2.
    Run(App::ID_FILE_RECENT_FIRST + 2);
    EXPECT_EQ(Frame().ListPath(), arrPaths[8]);
    EXPECT_EQ(CMainFrame::RecentLists().first(), arrPaths[8]);
    ASSERT_TRUE(QFile::remove(arrPaths[7]));
    SetRows(Frame().Rows(), kRows);
    // Offset 3 is now list7, whose file was just removed. Loading fails, the entry leaves the menu
    // (seven remain), and the rows and path stay those of list8.
    Run(App::ID_FILE_RECENT_FIRST + 3);
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_FAILED_TO_LOAD}));
    EXPECT_EQ(m_messages.m_arrMessages[0].strText, u"Failed to load '%1'."_qs.arg(arrPaths[7]));
    EXPECT_FALSE(CMainFrame::RecentLists().contains(arrPaths[7]));
    EXPECT_EQ(CMainFrame::RecentLists().size(), 7);
    EXPECT_EQ(PrintRows(Frame().Rows()), kRows);
    EXPECT_EQ(Frame().ListPath(), arrPaths[8]);

    // Clearing empties the list and disables the submenu.
    Run(App::ID_FILE_CLEAR_RECENT);
    EXPECT_TRUE(CMainFrame::RecentLists().isEmpty());
    EXPECT_FALSE(Frame().RecentMenu().menuAction()->isEnabled());
}

// `corvalen FILE.xml`: that list in place of the default list, or the default list after the
// open-failure message.
TEST_F(DocumentsTest, CommandLineFileOpensAtStart) {
    // No argument gives an empty path. Options are skipped and the first other argument is taken;
    // after "--" the next argument is taken even if it starts with a dash.
    EXPECT_EQ(CCorvalenApp::ListArgument({u"corvalen"_qs}), QString());
    EXPECT_EQ(
        CCorvalenApp::ListArgument({u"corvalen"_qs, u"--unknown"_qs, u"a.xml"_qs, u"b.xml"_qs}),
        u"a.xml"_qs);
    EXPECT_EQ(CCorvalenApp::ListArgument({u"corvalen"_qs, u"--"_qs, u"-x.xml"_qs}), u"-x.xml"_qs);

    // The default list written by this Restart holds kRows, which the failing case below falls
    // back to.
    SetRows(Frame().Rows(), kRows);
    Restart();
    const QString strList = m_dir.WriteFile(u"start.xml"_qs, ListXml("Start"));
    // A path given to the constructor is opened in place of the default list, titled after the
    // file, and becomes the only recent list.
    m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance(), strList);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(PrintRows(Frame().Rows()).remove(u'*').remove(u'!'), u"F:Start/0"_qs);
    EXPECT_EQ(Title(), u"start.xml[*] - Corvalen"_qs);
    EXPECT_EQ(CMainFrame::RecentLists(), QStringList{strList});

    const QString strBad = m_dir.WriteFile(u"bad.xml"_qs, "<Other/>");
    // A file that fails to load shows the load box. The window then goes on with the default list,
    // untitled.
    m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance(), strBad);
    EXPECT_EQ(MessageIds(), (QList<unsigned>{App::IDS_FAILED_TO_LOAD}));
    EXPECT_EQ(PrintRows(Frame().Rows()).remove(u'*').remove(u'!'), kRows);
    EXPECT_EQ(Title(), u"Untitled[*] - Corvalen"_qs);
}

} // namespace
