/*
 * Tests for the view's dialog commands: creating a playlist, playing the selection, file
 * properties, showing a file's folder, and syncing. Each test fills a row store from row notation,
 * and `Rows` writes every file row into a temporary music folder. It queues the dialog and message
 * answers before calling a `Ui::` command, then checks the recorded requests, messages, desktop
 * calls and the bytes left on disk. The desktop calls are replaced by lambdas that record paths.
 * The last two tests call the real desktop services and catch the URLs they hand out.
 */
#include "ui/fileview/DialogCommands.h"

#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/LegacyText.h"
#include "platform/desktop/DesktopServices.h"
#include "sync/SyncExecution.h"
#include "synclist/RowStore.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UrlCatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The contents begin with the fixture's first frame and end with the file's name, so two files of
// different names never have equal bytes; the sync tests rely on this when they compare copies.
QByteArray Mp3Bytes(const QString& strName) {
    return Fixture::FirstFrame() + Fixture::AudioFiller(2000) + strName.toUtf8();
}

// The view commands on rows whose files are real MP3 files in a temporary folder. Messages,
// dialogs and the desktop's programs are answered and recorded here.
class DialogCommandsTest : public ::testing::Test {
protected:
    // `m_strMusic` is built from `m_dir`, which works only because `m_dir` is declared before it
    // and so is constructed first.
    DialogCommandsTest() : m_strMusic(m_dir.FilePath(u"music"_qs)) {
        // The sync test reads these two records: the rows the command asked to scroll into view,
        // and how often it asked for an immediate repaint.
        m_context.pStore = &m_store;
        m_context.fnEnsureRowVisible = [this](int nRow) { m_arrShownRows.append(nRow); };
        m_context.fnRepaintNow = [this] { ++m_nRepaints; };
    }

    // Sets the rows of `strNotation`; every file is written to the music folder.
    void Rows(const QString& strNotation) {
        // Folder rows get no file; each file row is pointed at the music folder and written there.
        // A later call rewrites files of the same name, and files from earlier notations stay on
        // disk.
        SetRows(m_store, strNotation);
        for (int nRow = 0; nRow < m_store.GetRowCount(); ++nRow) {
            if (m_store.GetItem(nRow)->IsFile()) {
                // The cast is made only after `IsFile` has confirmed the row holds file data.
                auto* pFile = static_cast<CFileAssocData*>(m_store.GetItem(nRow));
                pFile->m_strFolder = m_strMusic;
                m_dir.WriteFile(u"music/"_qs + pFile->m_strName, Mp3Bytes(pFile->m_strName));
            }
        }
    }
    QString Music(const QString& strName) const { return m_strMusic + u'/' + strName; }
    // Only the string ids are kept, in the order the messages were shown, so a test can compare a
    // whole sequence with one expectation.
    QList<unsigned> MessageIds() const {
        QList<unsigned> arrIds;
        for (const CRecordingMessageHost::tagMESSAGE& message : m_messages.m_arrMessages) {
            arrIds.append(message.nStringId);
        }
        return arrIds;
    }

    CTempDir m_dir;
    QString m_strMusic;
    CRowStore m_store;
    Ui::tagVIEW_CONTEXT m_context;
    QList<int> m_arrShownRows;
    int m_nRepaints = 0;
    CRecordingBusyHost m_busy;
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    // What the commands ask of the desktop; `m_bOpenSucceeds` is the answer of an open.
    QStringList m_arrOpened;
    QStringList m_arrShownInFileManager;
    bool m_bOpenSucceeds = true;
    // While this guard lives, opening a file records its path and returns `m_bOpenSucceeds`.
    // Showing a file in the file manager records the path and keeps the callback, so a test can
    // later report the folder as not shown.
    Platform::CDesktopCallsGuard m_desktop{{
        [this](const QString& strPath) {
            m_arrOpened.append(strPath);
            return m_bOpenSucceeds;
        },
        [this](const QString& strPath, const Platform::FnFolderNotShown& fnNotShown) {
            m_arrShownInFileManager.append(strPath);
            m_fnNotShown = fnNotShown;
        },
    }};
    // What the command asked to be called when the folder could not be shown.
    Platform::FnFolderNotShown m_fnNotShown;
};

// `nFilter` is the index of the type chosen in the dialog, 0 for UTF-8 and 1 for legacy. `bAnsi`
// says whether the written names use the legacy code page. For example, "typed.m3u" with filter 0
// is still written in windows-1252.
TEST_F(DialogCommandsTest, CreatePlaylistWritesTheEncodingOfTheTypedExtensionElseOfTheType) {
    ASSERT_TRUE(Platform::SetLegacyCodePage(u"windows-1252"_qs));
    const struct {
        const char* pszAnswer; // the name the user gave in the dialog
        int nFilter;
        const char* pszWritten;
        bool bAnsi;
    } arrCases[] = {
        // UTF-8 is the first type, the one the dialog opens on.
        {"list", 0, "list.m3u8", false},
        {"list", 1, "list.m3u", true},
        // A typed playlist extension decides the encoding, whatever type is chosen.
        {"typed.m3u", 0, "typed.m3u", true},
        {"typed.m3u8", 1, "typed.m3u8", false},
        {"typed.M3U8", 1, "typed.M3U8", false},
        // Any other extension is kept, and the type decides.
        {"typed.txt", 1, "typed.txt", true},
        {"typed.txt", 0, "typed.txt", false},
    };
    // Both files sit in the music folder, so the folder name Café never appears in a written path.
    // Only the two é of été.mp3 show the encoding.
    Rows(u"F:Caf\u00e9/0 f:\u00e9t\u00e9.mp3/1 f:b.mp3/0*!"_qs);
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.pszAnswer);
        m_dialogs.m_arrSaveAnswers.append(
            {m_dir.FilePath(QString::fromLatin1(test.pszAnswer)), test.nFilter});
        Ui::CreatePlaylist(m_context);

        ASSERT_FALSE(m_dialogs.m_arrRequests.isEmpty());
        const CRecordingDialogHost::tagREQUEST request = m_dialogs.m_arrRequests.takeLast();
        EXPECT_EQ(request.strKind, u"save"_qs);
        EXPECT_EQ(request.strFilter,
                  u"UTF-8 Playlist Files (*.m3u8);;Legacy Playlist Files (*.m3u)"_qs);
        EXPECT_EQ(request.strProposedName, u"Untitled"_qs);
        EXPECT_FALSE(request.bConfirmOverwrite);

        // The dialog returns a path that `CreatePlaylist` may re-extend, so the file is looked up
        // under the expected name, not under the answer.
        const QString strWritten = m_dir.FilePath(QString::fromLatin1(test.pszWritten));
        const QByteArray bytes = ReadFileBytes(strWritten);
        const QByteArray folder = m_strMusic.toUtf8();
        // In windows-1252, é is the single byte E9; in UTF-8 it is the pair C3 A9.
        const QByteArray eacute = test.bAnsi ? QByteArray("\xE9") : QByteArray("\xC3\xA9");
        EXPECT_EQ(bytes, "#EXTM3U\r\n#EXTINF:0,  - \r\n" + folder + "/" + eacute + "t" + eacute +
                             ".mp3\r\n#EXTINF:0,  - \r\n" + folder + "/b.mp3\r\n");
        // Removing the playlist makes sure the next case reads only what it wrote itself.
        QFile::remove(strWritten);
    }
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

// Of the four names, é and a fit windows-1252 but Ω and 日 do not. That gives the count 2 in the
// message and Ω as its example, being the first unfit name in list order.
TEST_F(DialogCommandsTest, CreatePlaylistOffersUtf8WhenTheLegacyEncodingLosesNames) {
    ASSERT_TRUE(Platform::SetLegacyCodePage(u"windows-1252"_qs));
    Rows(u"f:\u00e9.mp3/0 f:\u03a9.mp3/0 f:\u65e5.mp3/0 f:a.mp3/0"_qs);
    const struct {
        App::EMessageAnswer eAnswer;
        const char* pszWritten; // none: nothing is written
        bool bAnsi;
    } arrCases[] = {
        {App::EMessageAnswer::Yes, "list.m3u8", false},
        {App::EMessageAnswer::No, "list.m3u", true},
        {App::EMessageAnswer::Cancel, nullptr, false},
    };
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.pszWritten ? test.pszWritten : "cancel");
        m_messages.m_arrMessages.clear();
        m_messages.m_arrAnswers = {test.eAnswer};
        m_dialogs.m_arrSaveAnswers.append({m_dir.FilePath(u"list.m3u"_qs), 1});
        Ui::CreatePlaylist(m_context);

        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        const CRecordingMessageHost::tagMESSAGE& message = m_messages.m_arrMessages[0];
        EXPECT_EQ(message.nStringId, App::IDS_PLAYLIST_LEGACY_UNFIT);
        EXPECT_EQ(message.eButtons, App::EMessageButtons::YesNoCancel);
        EXPECT_EQ(message.strText,
                  u"The legacy encoding (windows-1252) cannot hold the names of 2 file(s) of "
                  u"the playlist, such as '"_qs +
                      Music(u"\u03a9.mp3"_qs) +
                      u"'. They would be written with \"?\", and no player would find "
                      u"them.\n\nDo you want to write the playlist in UTF-8 instead, as "
                      u"'list.m3u8'?"_qs);
        // The music files are in a subfolder, and `QDir::Files` lists only files, so the playlist
        // is the only entry that can appear here.
        const QStringList arrWritten = QDir(m_dir.Path()).entryList(QDir::Files);
        if (!test.pszWritten) {
            EXPECT_TRUE(arrWritten.isEmpty());
            continue;
        }
        EXPECT_EQ(arrWritten, QStringList{QString::fromLatin1(test.pszWritten)});
        const QString strWritten = m_dir.FilePath(arrWritten.value(0));
        const QByteArray bytes = ReadFileBytes(strWritten);
        // With the legacy encoding, 日 is replaced by "?". In UTF-8 it is kept as written.
        EXPECT_TRUE(
            bytes.contains(test.bAnsi ? QByteArray("/?.mp3\r\n") : u"/\u65e5.mp3\r\n"_qs.toUtf8()));
        QFile::remove(strWritten);
    }
}

TEST_F(DialogCommandsTest, CreatePlaylistCancelledWritesNothing) {
    Rows(u"f:a.mp3/0"_qs);
    // No save answer is queued, so the dialog request goes unanswered; the test expects one
    // request and nothing written.
    Ui::CreatePlaylist(m_context);
    EXPECT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(DialogCommandsTest, PlayOpensOneFileOrTheTemporaryPlaylist) {
    // The temporary playlist goes to this test's own temporary folder.
    const QString strTemp = m_dir.FilePath(u"tmp"_qs);
    ASSERT_TRUE(QDir().mkpath(strTemp));
    // The override lasts for the whole test, so every playlist built by `PlaySelection` goes to
    // `strTemp` under the same name.
    const CTempFolderOverride tempFolder(strTemp);
    const QString strPlaylist = QDir(strTemp).filePath(u"Corvalen.m3u"_qs);

    // A single file is opened directly. No selection opens nothing and says nothing. A folder with
    // no files asks the user to pick files. A failed open reports an error. Two or more files go
    // through the playlist, which each later case overwrites.
    const struct {
        const char* pszRows;
        bool bOpenSucceeds;
        QStringList arrOpened;
        QList<unsigned> arrMessages;
    } arrCases[] = {
        {"f:a.mp3/0*! f:b.mp3/0", true, {Music(u"a.mp3"_qs)}, {}},
        // A folder plays what it holds: one file by itself, several through the playlist.
        {"F:Rock/0*! f:a.mp3/1", true, {Music(u"a.mp3"_qs)}, {}},
        {"F:Rock/0* F:Jazz/0*! f:a.mp3/1", true, {Music(u"a.mp3"_qs)}, {}},
        {"F:Empty/0*! f:a.mp3/0", true, {}, {App::IDS_SELECT_FILES_TO_PLAY}},
        {"f:a.mp3/0 f:b.mp3/0", true, {}, {}},
        {"f:a.mp3/0*!", false, {Music(u"a.mp3"_qs)}, {App::IDS_PLAY_FAILED}},
        {"F:Rock/0* f:a.mp3/1* f:b.mp3/0 f:c.mp3/0*!", true, {strPlaylist}, {}},
        // The files of nested folders too, in list order, each once.
        {"F:Rock/0*! f:c.mp3/1 F:Live/1 f:b.mp3/2* f:a.mp3/1 f:d.mp3/0", true, {strPlaylist}, {}},
    };
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.pszRows);
        Rows(QString::fromLatin1(test.pszRows));
        m_bOpenSucceeds = test.bOpenSucceeds;
        m_arrOpened.clear();
        m_messages.m_arrMessages.clear();
        Ui::PlaySelection(m_context);
        EXPECT_EQ(m_arrOpened, test.arrOpened);
        EXPECT_EQ(MessageIds(), test.arrMessages);
        if (!m_messages.m_arrMessages.isEmpty()) {
            // 138 asks the user to choose files; 137 is a failure.
            EXPECT_EQ(m_messages.m_arrMessages.first().eIcon,
                      test.bOpenSucceeds ? App::EMessageIcon::None : App::EMessageIcon::Error);
        }
    }
    // Only the last case's playlist is left. Rock holds c, the nested Live folder holds b, then a;
    // b is selected both directly and through Rock, yet appears once, and d outside Rock is left
    // out.
    EXPECT_EQ(ReadFileBytes(strPlaylist), "#EXTM3U\r\n" + Music(u"c.mp3"_qs).toUtf8() + "\r\n" +
                                              Music(u"b.mp3"_qs).toUtf8() + "\r\n" +
                                              Music(u"a.mp3"_qs).toUtf8() + "\r\n");
    // The failure text must speak of a media player and must not name Windows.
    EXPECT_NE(App::LoadString(App::IDS_PLAY_FAILED).indexOf(u"media player"_qs), -1);
    EXPECT_EQ(App::LoadString(App::IDS_PLAY_FAILED).indexOf(u"Windows"_qs), -1);
}

// Rows whose file is missing are not handed to the player; Properties tells that the file
// cannot be read.
TEST_F(DialogCommandsTest, MissingFilesAreLeftOutOfPlayAndProperties) {
    // In both cases b.mp3 is not selected, so once the missing files are dropped nothing is left
    // to play.
    const struct {
        const char* pszRows;
        QList<unsigned> arrMessages;
    } arrCases[] = {
        {"f:gone.mp3/0*! f:b.mp3/0", {App::IDS_SELECT_FILES_TO_PLAY}},
        {"f:gone.mp3/0*! f:b.mp3/0 f:gone2.mp3/0*", {App::IDS_SELECT_FILES_TO_PLAY}},
    };
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.pszRows);
        Rows(QString::fromLatin1(test.pszRows));
        // Every row in these notations is a file, so the cast holds. A row counts as missing only
        // when its flag is set and its file is deleted.
        for (int nRow = 0; nRow < m_store.GetRowCount(); ++nRow) {
            auto* pFile = static_cast<CFileAssocData*>(m_store.GetItem(nRow));
            if (pFile->m_strName.startsWith(u"gone"_qs)) {
                pFile->m_bMissing = true;
                ASSERT_TRUE(QFile::remove(pFile->GetFullPath()));
            }
        }
        m_messages.m_arrMessages.clear();
        Ui::PlaySelection(m_context);
        EXPECT_TRUE(m_arrOpened.isEmpty());
        EXPECT_EQ(MessageIds(), test.arrMessages);
    }
    // `ShowFileProperties` runs on the rows of the last case, whose current row is gone.mp3, so
    // the read failure names that path.
    m_messages.m_arrMessages.clear();
    Ui::ShowFileProperties(m_context);
    ASSERT_EQ(MessageIds(), QList<unsigned>{App::IDS_FAILED_TO_READ});
    EXPECT_TRUE(m_messages.m_arrMessages.first().strText.contains(Music(u"gone.mp3"_qs)));
}

// Only the current row counts, and only when it is a file. A selected file that is not current is
// ignored, and a current folder shows nothing.
TEST_F(DialogCommandsTest, OpenFileLocationShowsTheCurrentFileOnly) {
    const struct {
        const char* pszRows;
        QStringList arrShown;
    } arrCases[] = {
        {"F:Rock/0 f:a.mp3/1* f:b.mp3/1*!", {Music(u"b.mp3"_qs)}},
        {"F:Rock/0*! f:a.mp3/1", {}},
        {"F:Rock/0 f:a.mp3/1", {}},
    };
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.pszRows);
        Rows(QString::fromLatin1(test.pszRows));
        m_arrShownInFileManager.clear();
        Ui::OpenFileLocation(m_context);
        EXPECT_EQ(m_arrShownInFileManager, test.arrShown);
    }
    EXPECT_TRUE(m_arrOpened.isEmpty());
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

// The desktop answers later; when no file manager and no folder opener answered, the user is
// told which folder could not be shown.
TEST_F(DialogCommandsTest, OpenFileLocationThatNothingShowsNamesTheFolder) {
    Rows(u"F:Rock/0 f:a.mp3/1*!"_qs);
    // The not-shown callback is stored by the guard; no message appears until the desktop calls
    // it.
    Ui::OpenFileLocation(m_context);
    ASSERT_TRUE(m_fnNotShown);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    // The folder passed here stands for the desktop's answer, and the message must name it.
    m_fnNotShown(m_dir.FilePath(u"music"_qs));
    ASSERT_EQ(MessageIds(), QList<unsigned>{App::IDS_OPEN_LOCATION_FAILED});
    EXPECT_EQ(m_messages.m_arrMessages.first().eIcon, App::EMessageIcon::Error);
    EXPECT_TRUE(m_messages.m_arrMessages.first().strText.contains(m_dir.FilePath(u"music"_qs)));
}

TEST_F(DialogCommandsTest, SyncCopiesToTheChosenFolderAndReportsSuccess) {
    Rows(u"F:Rock/0 f:a.mp3/1 f:b.mp3/0"_qs);
    const QString strDest = m_dir.FilePath(u"dest"_qs);
    ASSERT_TRUE(QDir().mkpath(strDest));
    // The folder answer is what the recording dialog host returns to the folder picker that
    // `RunSync` opens.
    m_dialogs.m_arrFolderAnswers.append(strDest);

    Ui::RunSync(m_context);

    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_EQ(m_dialogs.m_arrRequests.first().strKind, u"folder"_qs);
    EXPECT_EQ(
        m_dialogs.m_arrRequests.first().strPrompt,
        u"Select destination location to Sync.\n\nNote: Existing files will be overwritten."_qs);
    // The copy keeps the list's structure: a.mp3 inside Rock lands in dest/Rock, and b.mp3 at
    // level 0 lands directly in dest.
    EXPECT_EQ(ReadFileBytes(strDest + u"/Rock/a.mp3"_qs), Mp3Bytes(u"a.mp3"_qs));
    EXPECT_EQ(ReadFileBytes(strDest + u"/b.mp3"_qs), Mp3Bytes(u"b.mp3"_qs));
    ASSERT_EQ(MessageIds(), QList<unsigned>{App::IDS_SYNC_COMPLETED});
    EXPECT_EQ(m_messages.m_arrMessages.first().eIcon, App::EMessageIcon::Information);
    // The view's callbacks reach the sync: the first row at once, later ones at a bounded rate.
    ASSERT_FALSE(m_arrShownRows.isEmpty());
    EXPECT_EQ(m_arrShownRows.first(), 0);
    EXPECT_GE(m_nRepaints, 1);
}

// A file that disappeared while the program runs does not keep the Sync dialog from opening.
// Skipped, it is counted, selected and marked missing; not skipped, the message names it and
// its row is selected. The choice is remembered.
TEST_F(DialogCommandsTest, SyncSkipsAMissingFileWhenChosenAndSelectsIt) {
    const QString strDest = m_dir.FilePath(u"dest"_qs);
    ASSERT_TRUE(QDir().mkpath(strDest));
    // `m_arrSyncChoices` is never cleared, so the second pass, which does not skip, sees two
    // entries. The last one offers the `bSkipMissing` that the first pass chose.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        m_messages.m_arrMessages.clear();
        Rows(u"F:Rock/0 f:a.mp3/1 f:b.mp3/0*!"_qs);
        // The file is deleted after `Rows`, without setting the missing flag, so the sync itself
        // has to find that it is gone.
        ASSERT_TRUE(QFile::remove(Music(u"a.mp3"_qs)));
        tagSYNC_OPTIONS options;
        options.bSkipMissing = skip;
        m_dialogs.m_arrSyncAnswers.append({strDest, options});
        Ui::RunSync(m_context);
        ASSERT_EQ(m_dialogs.m_arrSyncChoices.size(), skip ? 1 : 2);
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        const auto& message = m_messages.m_arrMessages.first();
        EXPECT_EQ(PrintRows(m_store), u"F:Rock/0 f:a.mp3/1*! f:b.mp3/0"_qs);
        EXPECT_EQ(m_store.GetMissingCount(), 1);
        if (skip) {
            EXPECT_EQ(message.nStringId, App::IDS_SYNC_COMPLETED);
            EXPECT_TRUE(message.strText.contains(
                u"\n1 missing file(s) skipped.\nThe skipped files are selected"_qs))
                << message.strText.toStdString();
            EXPECT_EQ(ReadFileBytes(strDest + u"/b.mp3"_qs), Mp3Bytes(u"b.mp3"_qs));
        } else {
            EXPECT_EQ(message.nStringId, App::IDS_SYNC_SOURCE_GONE);
            EXPECT_TRUE(message.strText.contains(Music(u"a.mp3"_qs)));
            EXPECT_TRUE(m_dialogs.m_arrSyncChoices.last().options.bSkipMissing)
                << "the choice of the sync before is offered again";
        }
    }
}

// No folder answer is queued, so the picker ends without a destination and the temporary folder
// holds only the music subfolder.
TEST_F(DialogCommandsTest, SyncWithTheFolderPickerCancelledDoesNothing) {
    Rows(u"F:Rock/0 f:a.mp3/1"_qs);
    Ui::RunSync(m_context);
    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"music"_qs});
}

TEST(DesktopServicesTest, OpensLocalFilesByTheirPathWhateverTheirName) {
    CUrlCatcher recorder(u"file"_qs);
    CTempDir dir;
    const QString strPath = dir.WriteFile(u"a #1 %20 50%? \u00e9.mp3"_qs, "x");
    // A name with #, %20, % and ? would change meaning if it were read as URL text. Converting
    // back with `toLocalFile` must give the exact path.
    EXPECT_TRUE(Platform::OpenWithAssociatedApplication(strPath));
    ASSERT_EQ(recorder.m_arrUrls.size(), 1);
    EXPECT_TRUE(recorder.m_arrUrls.first().isLocalFile());
    EXPECT_EQ(recorder.m_arrUrls.first().toLocalFile(), strPath);
}

TEST(DesktopServicesTest, WithoutAFileManagerTheFolderIsOpened) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString strService = u"org.freedesktop.FileManager1"_qs;
    // When a file manager service is running or can be started on the session bus, the call would
    // go there and open a window, so the test stops.
    if (bus.isConnected() &&
        (bus.interface()->isServiceRegistered(strService) ||
         bus.interface()->activatableServiceNames().value().contains(strService))) {
        GTEST_SKIP() << "a file manager would open a window";
    }
    CTempDir dir;
    const QString strPath = dir.WriteFile(u"sub/song.mp3"_qs, "x");
    // The D-Bus answer, when there is a bus, comes through the event loop.
    const auto wait = [](const std::function<bool()>& fnDone) {
        const QDeadlineTimer deadline(5000);
        while (!fnDone() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    };
    QStringList arrNotShown;
    const auto fnNotShown = [&arrNotShown](const QString& strFolder) {
        arrNotShown.append(strFolder);
    };
    {
        // While this catcher lives, it takes file URLs, so the parent folder sub opens and
        // `fnNotShown` stays unused. Leaving the block destroys the catcher before the second
        // call.
        CUrlCatcher recorder(u"file"_qs);
        Platform::ShowInFileManager(strPath, fnNotShown);
        wait([&recorder] { return !recorder.m_arrUrls.isEmpty(); });
        ASSERT_EQ(recorder.m_arrUrls.size(), 1);
        EXPECT_EQ(recorder.m_arrUrls.first().toLocalFile(), dir.FilePath(u"sub"_qs));
        EXPECT_TRUE(arrNotShown.isEmpty());
    }
    // Nothing opens folders on this platform now: the caller hears which folder.
    Platform::ShowInFileManager(strPath, fnNotShown);
    wait([&arrNotShown] { return !arrNotShown.isEmpty(); });
    EXPECT_EQ(arrNotShown, QStringList{dir.FilePath(u"sub"_qs)});
}

} // namespace
