// The playlists a sync writes onto the destination: their names and paths, the plan's bytes,
// the names they take from songs and folders, and playlists that play from the copied files.
#include "sync/DestinationPlaylists.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "sync/SyncExecution.h"
#include "sync/SyncPlan.h"
#include "sync/SyncValidation.h"
#include "synclist/RowStore.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

tagSYNC_OPTIONS Playlists(const QString& listPath = u"/lists/Mix.xml"_qs, bool portable = true) {
    tagSYNC_OPTIONS options;
    options.bPortableNames = portable;
    options.bWritePlaylists = true;
    options.strListPath = listPath;
    return options;
}

// The lines of a playlist's text that name files.
QStringList EntryPaths(const QByteArray& text) {
    QStringList arrPaths;
    for (const QString& line : QString::fromUtf8(text).split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#') || line.startsWith(u"./#"_qs)) {
            arrPaths.append(line);
        }
    }
    return arrPaths;
}

class DestinationPlaylistsTest : public ::testing::Test {
protected:
    DestinationPlaylistsTest() { QDir().mkpath(m_strDest); }

    // Sets the rows of `notation`; each file's source is "src/<name>", a small MP3 stream.
    void Rows(const QString& notation) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs, [](const QString& name) {
            return Fixture::FirstFrame() + Fixture::AudioFiller(1000) + name.toUtf8();
        });
    }
    tagSYNC_PLAN Plan(const tagSYNC_OPTIONS& options) {
        tagSYNC_PLAN plan;
        tagSYNC_FAILURE failure;
        EXPECT_TRUE(BuildSyncPlan(m_store, m_strDest, options, &plan, &failure))
            << SyncFailureText(failure).toStdString();
        return plan;
    }
    QString Dest(const QString& path) const { return m_strDest + u'/' + path; }

    CTempDir m_dir;
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
    CRowStore m_store;
    CRecordingMessageHost m_messages;
};

// Which playlists a list gets, where, and how each names its files: relative to the
// playlist's folder, by the names the sync writes, in list order.
TEST_F(DestinationPlaylistsTest, PlaylistPathsAndTheirEntries) {
    const struct {
        const char16_t* rows;
        tagSYNC_OPTIONS options;
        // Each playlist's path, then its entries, one "|"-separated group per playlist.
        const char16_t* expected;
    } cases[] = {
        // Nested folders: a folder of folders only gets none; a file after a subfolder belongs
        // to the folder above it.
        {u"F:Artist/0 F:Album/1 f:a.mp3/2 f:b.mp3/2 f:top.mp3/0", Playlists(),
         u"Artist/Album/Album.m3u8 a.mp3 b.mp3|Mix.m3u8 Artist/Album/a.mp3 Artist/Album/b.mp3 "
         u"top.mp3"},
        {u"F:A/0 F:B/1 f:b.mp3/2 f:a.mp3/1", Playlists(),
         u"A/A.m3u8 a.mp3|A/B/B.m3u8 b.mp3|Mix.m3u8 A/B/b.mp3 A/a.mp3"},
        // Names changed by the portable rule, the playlists' own included.
        {u"F:Re:Mix./0 f:a?.mp3/1 f:CON.mp3/1", Playlists(u"/l/a*b.xml"_qs),
         u"Re_Mix/Re_Mix.m3u8 a_.mp3 _CON.mp3|a_b.m3u8 Re_Mix/a_.mp3 Re_Mix/_CON.mp3"},
        {u"F:Re:Mix./0 f:a?.mp3/1", Playlists(u"/l/a*b.xml"_qs, false),
         u"Re:Mix./Re:Mix..m3u8 a?.mp3|a*b.m3u8 Re:Mix./a?.mp3"},
        // Non-ASCII names stay as they are.
        {u"F:\u00C4rger/0 F:\u65E5\u672C/1 f:Stra\u00DFe.mp3/2", Playlists(),
         u"\u00C4rger/\u65E5\u672C/\u65E5\u672C.m3u8 Stra\u00DFe.mp3|"
         u"Mix.m3u8 \u00C4rger/\u65E5\u672C/Stra\u00DFe.mp3"},
        // A path a player would take for a comment.
        {u"F:#1/0 f:#a.mp3/1 f:b.mp3/0", Playlists(),
         u"#1/#1.m3u8 ./#a.mp3|Mix.m3u8 ./#1/#a.mp3 b.mp3"},
        // The list without a file, and one whose name has more than one dot.
        {u"f:a.mp3/0", Playlists(QString()), u"Sync list.m3u8 a.mp3"},
        {u"f:a.mp3/0", Playlists(u"/l/best.of.xml"_qs), u"best.of.m3u8 a.mp3"},
        // Only folders: nothing to play.
        {u"F:A/0 F:B/1", Playlists(), u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        const tagSYNC_PLAN plan = Plan(c.options);
        QStringList arrGot;
        for (const tagPLAYLIST_STEP& playlist : plan.arrPlaylists) {
            EXPECT_EQ(playlist.eAction, EPlanAction::CopyNew);
            arrGot.append(
                (QStringList{playlist.strPath} + EntryPaths(playlist.baContents)).join(u' '));
        }
        EXPECT_EQ(arrGot.join(u'|'), QString::fromUtf16(c.expected));
    }
}

// The text is Create Playlist's, in UTF-8 without a byte-order mark.
TEST_F(DestinationPlaylistsTest, TextIsCreatePlaylistsExtendedM3u) {
    Rows(u"F:\u00C4/0 f:a.mp3/1"_qs);
    auto* file = static_cast<CFileAssocData*>(m_store.GetItem(1));
    file->m_nLength = 61;
    file->m_strArtist = u"Ann\nLee"_qs;
    file->m_strTitle = u"S\u00FC\u00DF"_qs;
    const tagSYNC_PLAN plan = Plan(Playlists());
    ASSERT_EQ(plan.arrPlaylists.size(), 2u);
    EXPECT_EQ(plan.arrPlaylists[0].baContents,
              u"#EXTM3U\r\n#EXTINF:61, Ann Lee - S\u00FC\u00DF\r\na.mp3\r\n"_qs.toUtf8());
    EXPECT_EQ(plan.arrPlaylists[1].baContents,
              u"#EXTM3U\r\n#EXTINF:61, Ann Lee - S\u00FC\u00DF\r\n\u00C4/a.mp3\r\n"_qs.toUtf8());
}

// A song or folder named as the playlist beside it is a duplicate; the folder whose playlist it
// is is selected with it. Without playlists, or where the folder holds no file, it passes.
TEST_F(DestinationPlaylistsTest, NameOfAPlaylistIsTakenLikeADuplicate) {
    const struct {
        const char16_t* rows;
        tagSYNC_OPTIONS options;
        const char16_t* marked; // nullptr: the list passes
    } cases[] = {
        {u"F:Best/0 f:a.mp3/1 f:best.M3U8/1", Playlists(), u"F:Best/0* f:a.mp3/1 f:best.M3U8/1*!"},
        {u"F:Best/0 F:Best.m3u8/1 f:a.mp3/1", Playlists(), u"F:Best/0* F:Best.m3u8/1*! f:a.mp3/1"},
        {u"F:B?/0 f:a.mp3/1 f:B_.m3u8/1", Playlists(), u"F:B?/0* f:a.mp3/1 f:B_.m3u8/1*!"},
        {u"f:a.mp3/0 f:MIX.m3u8/0", Playlists(), u"f:a.mp3/0 f:MIX.m3u8/0*!"},
        {u"f:a.mp3/0 f:Mix.m3u/0", Playlists(), nullptr},
        {u"F:Best/0 f:a.mp3/1 f:Best.m3u8/1", Playlists(u"x"_qs, false),
         u"F:Best/0* f:a.mp3/1 f:Best.m3u8/1*!"},
        {u"F:Best/0 f:a.mp3/1 f:Best.m3u8/1", {}, nullptr},
        {u"F:Best/0 F:In/1 f:a.mp3/2 F:Best.m3u8/1", Playlists(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        m_messages.m_arrMessages.clear();
        const bool bPassed = ShowOutcomeFailure(ValidateSyncList(m_store, {}, c.options));
        EXPECT_EQ(bPassed, c.marked == nullptr);
        if (c.marked) {
            ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
            EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_DUPLICATES);
            EXPECT_EQ(PrintRows(m_store), QString::fromUtf16(c.marked));
        }
    }
}

// The playlists' bytes count in the bytes to write and the space needed and show in the plan's
// lines and summary; the same playlist already there is skipped, a different one overwritten.
TEST_F(DestinationPlaylistsTest, PlanCountsThePlaylists) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/0"_qs);
    const quint64 nFiles =
        2 * static_cast<quint64>(QFileInfo(m_dir.FilePath(u"src/a.mp3"_qs)).size());
    const tagSYNC_PLAN without = Plan({});
    EXPECT_TRUE(without.arrPlaylists.empty());

    tagSYNC_PLAN plan = Plan(Playlists());
    ASSERT_EQ(plan.arrPlaylists.size(), 2u);
    const quint64 nFolderList = static_cast<quint64>(plan.arrPlaylists[0].baContents.size());
    const quint64 nRootList = static_cast<quint64>(plan.arrPlaylists[1].baContents.size());
    EXPECT_EQ(plan.nBytesToWrite, nFiles + nFolderList + nRootList);
    EXPECT_GT(plan.nBytesNeeded, without.nBytesNeeded);
    EXPECT_EQ(plan.nFilesNew, 2);
    const QStringList arrLines = PlanStepLines(plan);
    EXPECT_EQ(arrLines.mid(arrLines.size() - 2),
              (QStringList{u"new file    A/A.m3u8 ("_qs + App::FormatFileSize(nFolderList) + u')',
                           u"new file    Mix.m3u8 ("_qs + App::FormatFileSize(nRootList) + u')'}));
    EXPECT_TRUE(PlanSummary(plan).contains(u"\nPlaylists to write: 2"_qs));

    m_dir.WriteFile(u"dest/A/A.m3u8"_qs, plan.arrPlaylists[0].baContents);
    m_dir.WriteFile(u"dest/Mix.m3u8"_qs, "old");
    plan = Plan(Playlists());
    EXPECT_EQ(plan.arrPlaylists[0].eAction, EPlanAction::Skip);
    EXPECT_EQ(plan.arrPlaylists[1].eAction, EPlanAction::Overwrite);
    EXPECT_EQ(plan.arrPlaylists[1].nOldSize, 3u);
    EXPECT_EQ(plan.nBytesToWrite, nFiles + nRootList);
    EXPECT_TRUE(PlanSummary(plan).contains(u"\nPlaylists to write: 1"_qs));
    EXPECT_FALSE(PlanStepLines(plan).join(u'\n').contains(u"A.m3u8"_qs));
    tagSYNC_OPTIONS copyAll = Playlists();
    copyAll.bCopyAll = true;
    EXPECT_EQ(Plan(copyAll).arrPlaylists[0].eAction, EPlanAction::Overwrite);
}

// After a real sync every entry of every playlist names a copied file, the result records each
// playlist as it is on the disk, and a link at a playlist's name is replaced, not followed. A
// second sync leaves the playlists alone.
TEST_F(DestinationPlaylistsTest, EveryEntryPlaysACopiedFile) {
    Rows(u"F:Art:ist/0 F:\u00C4lbum./1 f:a?.mp3/2 f:#b.mp3/2 F:Live/1 f:c.mp3/2 f:d.mp3/1 "
         u"f:\u65E5.mp3/0"_qs);
    m_dir.WriteFile(u"outside.m3u8"_qs, "theirs");
    ASSERT_EQ(::symlink(QFile::encodeName(m_dir.FilePath(u"outside.m3u8"_qs)).constData(),
                        QFile::encodeName(Dest(u"Mix.m3u8"_qs)).constData()),
              0);
    tagSYNC_RESULT result;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, Playlists()), &result));
    EXPECT_EQ(ReadFileBytes(m_dir.FilePath(u"outside.m3u8"_qs)), "theirs");

    const QStringList arrExpected = {u"Art_ist/Art_ist.m3u8"_qs, u"Art_ist/Live/Live.m3u8"_qs,
                                     u"Art_ist/\u00C4lbum/\u00C4lbum.m3u8"_qs, u"Mix.m3u8"_qs};
    QStringList arrFound;
    for (const QString& path : FolderTree(m_strDest)) {
        if (path.endsWith(u".m3u8"_qs)) {
            arrFound.append(path);
        }
    }
    std::sort(arrFound.begin(), arrFound.end());
    EXPECT_EQ(arrFound, arrExpected);

    int nEntries = 0;
    for (const tagWRITTEN_PLAYLIST& written : result.arrPlaylists) {
        SCOPED_TRACE(written.strPath.toStdString());
        const QFileInfo info(Dest(written.strPath));
        ASSERT_TRUE(info.isFile() && !info.isSymLink());
        EXPECT_EQ(written.nSize, static_cast<quint64>(info.size()));
        EXPECT_EQ(written.modified.nSeconds, info.lastModified().toSecsSinceEpoch());
        EXPECT_TRUE(written.bWritten);
        const QByteArray text = ReadFileBytes(info.filePath());
        EXPECT_TRUE(text.startsWith("#EXTM3U\r\n"));
        for (const QString& entry : EntryPaths(text)) {
            const QFileInfo song(info.dir().filePath(entry));
            EXPECT_TRUE(song.isFile()) << entry.toStdString();
            EXPECT_TRUE(
                song.canonicalFilePath().startsWith(QFileInfo(m_strDest).canonicalFilePath()));
            ++nEntries;
        }
    }
    EXPECT_EQ(result.arrPlaylists.size(), 4u);
    // Each file is in its folder's playlist and in the destination's.
    EXPECT_EQ(nEntries, 9);
    EXPECT_EQ(FolderTree(m_strDest).filter(u".corvalen-tmp-"_qs), QStringList());

    const QFileInfo rootBefore(Dest(u"Mix.m3u8"_qs));
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, Playlists()), &result));
    EXPECT_EQ(result.nBytesWritten, 0u);
    ASSERT_EQ(result.arrPlaylists.size(), 4u);
    EXPECT_FALSE(result.arrPlaylists.back().bWritten);
    EXPECT_EQ(QFileInfo(Dest(u"Mix.m3u8"_qs)).lastModified(), rootBefore.lastModified());
}

// A playlist that cannot be written fails the sync with the copy's message, its folder's row
// selected; the files are copied by then.
TEST_F(DestinationPlaylistsTest, PlaylistThatCannotBeWrittenFailsTheSync) {
    Rows(u"F:A/0 f:a.mp3/1"_qs);
    QDir().mkpath(Dest(u"A/A.m3u8/inside"_qs));
    tagSYNC_RESULT result;
    EXPECT_FALSE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, Playlists()), &result));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_COPY_FAILED);
    EXPECT_TRUE(m_messages.m_arrMessages[0].strText.contains(Dest(u"A/A.m3u8"_qs)));
    EXPECT_EQ(PrintRows(m_store), u"F:A/0*! f:a.mp3/1"_qs);
    EXPECT_EQ(result.nCopied, 1);
    EXPECT_EQ(result.nFailed, 1);
    EXPECT_TRUE(QFileInfo(Dest(u"A/A.m3u8/inside"_qs)).isDir());
}

// Two lists that write a playlist of one name ("Mix.xml" and "Mix.list" at the destination's
// root, or two folders of one name) would overwrite each other's on every sync: the second is
// refused before anything is written, naming the list whose playlist it is, its folder's row
// selected. A list's own playlist, and one changed since the other list wrote it, are
// overwritten as before.
TEST_F(DestinationPlaylistsTest, PlaylistOfAnotherListIsNotOverwritten) {
    const struct {
        const char16_t* first;
        const char16_t* second;
        QString list;
        QString otherList;
        QString playlist;
        int row;
    } cases[] = {
        {u"f:a.mp3/0", u"f:b.mp3/0", u"/lists/Mix.xml"_qs, u"/other/Mix.list"_qs, u"Mix.m3u8"_qs,
         -1},
        {u"F:Rock/0 f:a.mp3/1", u"f:b.mp3/0 F:Rock/0 f:c.mp3/1", u"/lists/One.xml"_qs,
         u"/lists/Two.xml"_qs, u"Rock/Rock.m3u8"_qs, 1},
        // Two list files of one name in different folders.
        {u"f:a.mp3/0", u"f:b.mp3/0", u"/a/Mix.xml"_qs, u"/b/Mix.xml"_qs, u"Mix.m3u8"_qs, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playlist.toStdString());
        QDir(m_strDest).removeRecursively();
        QDir().mkpath(m_strDest);
        Rows(QString::fromUtf16(c.first));
        ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, Playlists(c.list))));

        Rows(QString::fromUtf16(c.second));
        tagSYNC_PLAN plan;
        tagSYNC_FAILURE failure;
        EXPECT_FALSE(BuildSyncPlan(m_store, m_strDest, Playlists(c.otherList), &plan, &failure));
        EXPECT_EQ(failure.nStringId, App::IDS_SYNC_PLAYLIST_TAKEN);
        EXPECT_EQ(failure.arrArgs, (QStringList{Dest(c.playlist), c.list}));
        EXPECT_EQ(failure.nRow, c.row);
        const QStringList before = FolderTree(m_strDest);
        EXPECT_FALSE(
            ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, Playlists(c.otherList))));
        EXPECT_EQ(FolderTree(m_strDest), before);

        EXPECT_TRUE(BuildSyncPlan(m_store, m_strDest, Playlists(c.list), &plan, &failure))
            << SyncFailureText(failure).toStdString();
        m_dir.WriteFile(u"dest/"_qs + c.playlist, "the user's own");
        EXPECT_TRUE(BuildSyncPlan(m_store, m_strDest, Playlists(c.otherList), &plan, &failure))
            << SyncFailureText(failure).toStdString();
    }
}

} // namespace
