/*
 * Tests the application object on its own: options read from the settings section at start and
 * written by ExitInstance, a save past the process file-size limit that reports EFBIG as text,
 * exit removing the temporary playlist, Help documents handed to the desktop hook or reported by
 * path, and the About dialog. Each test starts and ends with ForgetUserState, so a value stored by
 * one test is not read by the next. The recording message host lives as long as the fixture, and
 * the tests read the messages shown from it.
 */
#include "ui/window/CorvalenApp.h"

#include "app/CommandIds.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "persist/SyncListXml.h"
#include "platform/SystemError.h"
#include "platform/desktop/DesktopServices.h"
#include "playlist/PlaylistWriter.h"
#include "synclist/RowStore.h"
#include "ui/window/MainFrame.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "TempDir.h"
#include "UserState.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The application object's settings, exit work and Help menu.
class CorvalenAppTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps any stored option from leaking into the next test, whatever
    // order the tests run in.
    CorvalenAppTest() { ForgetUserState(); }
    ~CorvalenAppTest() override { ForgetUserState(); }

    // Reads the key straight from the default settings section, past the application object, so a
    // check sees what was actually written to storage.
    static QVariant Stored(const char* pszKey) {
        return App::CSettingsSection().value(QString::fromLatin1(pszKey));
    }

    // Constructed before any test code runs, so every message box shown during a test lands in its
    // list.
    CRecordingMessageHost m_messages;
    // Gives each test its own folder for the files it writes.
    CTempDir m_dir;
};

TEST_F(CorvalenAppTest, OptionsAreReadAtStartAndWrittenAtExit) {
    // First start: both off, and both written at exit.
    EXPECT_FALSE(CCorvalenApp::Instance()->IsCreateArtistFolder());
    EXPECT_FALSE(CCorvalenApp::Instance()->IsCreateAlbumFolder());
    // ExitInstance hands back the code it is given, 7 here, and writes both options as integers on
    // the way out.
    EXPECT_EQ(CCorvalenApp::Instance()->ExitInstance(7), 7);
    EXPECT_EQ(Stored(App::Settings::kCreateArtistFolder).toInt(), 0);
    EXPECT_EQ(Stored(App::Settings::kCreateAlbumFolder).toInt(), 0);

    // Only the artist key is set. The album key still holds the 0 written at exit, which shows the
    // two keys are read independently.
    App::CSettingsSection settings;
    settings.setValue(QString::fromLatin1(App::Settings::kCreateArtistFolder), 1);
    settings.sync();
    // Re-reading without a restart picks up the value just synced to storage.
    CCorvalenApp::Instance()->ReadSettings();
    EXPECT_TRUE(CCorvalenApp::Instance()->IsCreateArtistFolder());
    EXPECT_FALSE(CCorvalenApp::Instance()->IsCreateAlbumFolder());
}

// A save past `ulimit -f` fails with the system's reason instead of ending the window: the
// application object made such writes fail. Tried in a child process, which inherits that.
TEST_F(CorvalenAppTest, ASavePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    // The file holds "old" so the check can show that the failed save left the earlier contents in
    // place.
    const QString list = m_dir.WriteFile(u"list.xml"_qs, "old");
    // The limit is lowered only in the child, so the test process can still write files. The child
    // inherits whatever the application object set up before the fork.
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Soft limit 0 with the hard limit unchanged: a write of even one byte goes past it.
        limit.rlim_cur = 0;
        const CRowStore store;
        QString reason;
        // The conditions are checked in order: setrlimit succeeds, the save fails, and its reason
        // equals the EFBIG text. The && stops at the first false, so exit status 1 covers any of
        // the three.
        const bool failedWithReason = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                                      !WriteSyncList(store, list, &reason) &&
                                      reason == Platform::GetSystemErrorText(EFBIG);
        ::_exit(failedWithReason ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal does not count as exited; the message names the signal so such an
    // ending is told apart from a plain failure.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(list), QByteArray("old"));
    // Nothing but list.xml remains in the folder, so the failed save left no other file beside it.
    EXPECT_EQ(FolderTree(m_dir.Path()), QStringList{u"list.xml"_qs});
}

TEST_F(CorvalenAppTest, ExitDeletesTheTemporaryPlaylistAndMindsNoMissingOne) {
    QString strPlaylist;
    // GetTempPlaylistPath fills the path and reports whether it could.
    ASSERT_TRUE(GetTempPlaylistPath(strPlaylist));
    {
        QFile file(strPlaylist);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\r\n");
    }
    // The first exit removes the file. The second runs with no file there and must show no
    // message.
    CCorvalenApp::Instance()->ExitInstance(0);
    EXPECT_FALSE(QFile::exists(strPlaylist));
    CCorvalenApp::Instance()->ExitInstance(0);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(CorvalenAppTest, DocumentsNextToTheProgramOpenOrReportTheirPath) {
    QStringList arrOpened;
    bool bOpens = true;
    // The guard replaces the desktop open call for this scope. bOpens is captured by reference, so
    // flipping it later changes the recorder's answer.
    Platform::CDesktopCallsGuard desktop({[&](const QString& strPath) {
                                              arrOpened.append(strPath);
                                              return bOpens;
                                          },
                                          {}});
    // The test program's folder has no VersionHistory.txt.
    const QString strMissing =
        QDir(QCoreApplication::applicationDirPath()).filePath(u"VersionHistory.txt"_qs);
    // Expected error text: the native-separator path, a blank line, then the system's ENOENT text.
    // Nothing reaches the desktop.
    CCorvalenApp::Instance()->ShowVersionHistory();
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
    EXPECT_EQ(m_messages.m_arrMessages[0].strText, QDir::toNativeSeparators(strMissing) +
                                                       u"\n\n"_qs +
                                                       Platform::GetSystemErrorText(ENOENT));
    EXPECT_TRUE(arrOpened.isEmpty());

    // A document that is there goes to the desktop; when nothing opens it, its path is shown.
    const QString strDocument = m_dir.WriteFile(u"TermOfUse.txt"_qs, "terms");
    // Relative to the program's folder, so OpenFileNextToProgram resolves it against that folder.
    const QString strRelative =
        QDir(QCoreApplication::applicationDirPath()).relativeFilePath(strDocument);
    CCorvalenApp::Instance()->OpenFileNextToProgram(strRelative);
    ASSERT_EQ(arrOpened.size(), 1);
    // Compared canonically because the path handed over may contain ".." parts.
    EXPECT_EQ(QFileInfo(arrOpened[0]).canonicalFilePath(),
              QFileInfo(strDocument).canonicalFilePath());
    // Still one message: a successful open adds none.
    EXPECT_EQ(m_messages.m_arrMessages.size(), 1);
    bOpens = false;
    CCorvalenApp::Instance()->OpenFileNextToProgram(strRelative);
    ASSERT_EQ(m_messages.m_arrMessages.size(), 2);
    // Only the start is fixed. After the blank line comes a reason text the code does not pin
    // down.
    EXPECT_TRUE(m_messages.m_arrMessages[1].strText.startsWith(
        QDir::toNativeSeparators(
            QDir(QCoreApplication::applicationDirPath()).filePath(strRelative)) +
        u"\n\n"_qs));
}

TEST_F(CorvalenAppTest, InstalledDocumentsAreFoundInTheDataFolderBesideBin) {
    QStringList arrOpened;
    Platform::CDesktopCallsGuard desktop({[&](const QString& strPath) {
                                              arrOpened.append(strPath);
                                              return true;
                                          },
                                          {}});
    // A share/corvalen folder beside the program's folder's parent, the installed layout; mkpath
    // creates it when missing.
    const QString strFolder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/corvalen"_qs);
    ASSERT_TRUE(QDir().mkpath(strFolder));
    const QString strDocument = QDir(strFolder).filePath(u"CorvalenTestDocument.txt"_qs);
    {
        QFile file(strDocument);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only the bare name is passed. With no such file beside the program, it is found in the data
    // folder and opened from there with no message.
    CCorvalenApp::Instance()->OpenFileNextToProgram(u"CorvalenTestDocument.txt"_qs);
    // Removed before the checks, so a failed expectation does not leave the file behind in the
    // shared folder.
    QFile::remove(strDocument);
    EXPECT_EQ(arrOpened, QStringList{strDocument});
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(CorvalenAppTest, AboutShowsNameVersionAndCopyright) {
    // Created without a parent and owned by the unique_ptr.
    const std::unique_ptr<QDialog> pDialog = CCorvalenApp::CreateAboutDialog(nullptr);
    EXPECT_EQ(pDialog->windowTitle(), u"About Corvalen"_qs);
    // Labels are looked up by object name, so renaming them breaks these lookups.
    EXPECT_EQ(pDialog->findChild<QLabel*>(u"aboutName"_qs)->text(), u"Corvalen"_qs);
    EXPECT_EQ(pDialog->findChild<QLabel*>(u"aboutVersion"_qs)->text(),
              u"Version "_qs + QStringLiteral(CORVALEN_VERSION));
    EXPECT_TRUE(pDialog->findChild<QLabel*>(u"aboutCopyright"_qs)
                    ->text()
                    .startsWith(u"Copyright \u00A9"_qs));

    // The Help menu's command opens it modally over the window.
    CRecordingDialogHost dialogs;
    CMainFrame frame(*CCorvalenApp::Instance());
    QString strShownTitle;
    // trigger runs the modal dialog's own event loop and returns only when it closes. The
    // zero-delay timer, queued first, fires inside that loop, records the title and closes the
    // dialog.
    QTimer::singleShot(0, [&strShownTitle] {
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            strShownTitle = pModal->windowTitle();
            pModal->close();
        }
    });
    frame.Action(App::ID_APP_ABOUT)->trigger();
    // The title stays empty if no modal widget was active when the timer fired.
    EXPECT_EQ(strShownTitle, u"About Corvalen"_qs);
}

} // namespace
