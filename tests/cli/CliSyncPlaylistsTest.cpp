// `corvalen-cli sync --playlists` on a real folder: the playlists it writes, and the plan it
// prints for them.
#include "CliRunner.h"

#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class CliSyncPlaylistsTest : public ::testing::Test {
protected:
    CliSyncPlaylistsTest() { QDir().mkpath(m_strDest); }

    // A tagged song in the music folder; its path.
    QString Song(const QString& name, const QString& artist) {
        const auto frame = [](const char* id, const QString& text) {
            return Fixture::Id3v2Frame(4, id, '\x03' + Fixture::Id3v2Encoded(3, text));
        };
        const QByteArray tag =
            Fixture::Id3v2Tag(4, frame("TPE1", artist) + frame("TIT2", u"Song "_qs + name));
        return m_dir.WriteFile(u"music/"_qs + name,
                               tag + Fixture::FirstFrame() + Fixture::AudioFiller(3000));
    }
    // The folder "Art: Ist" holding a.mp3 and "#b.mp3", then "Ä.mp3" at the top level.
    void WriteList() {
        QByteArray body;
        const auto item = [&body](const char* type, int indent, const QString& data) {
            body += "\n\t<Item type=\"" + QByteArray(type) + "\" indent=\"" +
                    QByteArray::number(indent) + "\" data=\"" + data.toUtf8() + "\"/>";
        };
        item("folder", 0, u"Art: Ist"_qs);
        item("file", 1, Song(u"a.mp3"_qs, u"Ann"_qs));
        item("file", 1, Song(u"#b.mp3"_qs, u"Bo"_qs));
        item("file", 0, Song(u"\u00C4.mp3"_qs, u"\u00C9mile"_qs));
        m_dir.WriteFile(u"My list.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" +
                                               body + "\n</SyncList>\n");
    }
    CliResult Sync(const QStringList& flags) {
        return RunCli(QStringList{u"sync"_qs} + flags + QStringList{m_strList, m_strDest});
    }

    CTempDir m_dir;
    QString m_strList = m_dir.FilePath(u"My list.xml"_qs);
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
};

// The dry run lists the playlists after the files; the sync writes them with the entries that
// Create Playlist (`export`) writes, each path relative to the playlist; a second sync writes
// nothing. Without --playlists none are written.
TEST_F(CliSyncPlaylistsTest, SyncWritesPlaylistsThatPlayOnTheDestination) {
    WriteList();
    CliResult result = Sync({u"--playlists"_qs, u"--dry-run"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    const QString strPlan = QString::fromUtf8(result.out);
    EXPECT_TRUE(strPlan.contains(u"\nnew file    Art_ Ist/Art_ Ist.m3u8 ("_qs))
        << strPlan.toStdString();
    EXPECT_TRUE(strPlan.contains(u"\nnew file    My list.m3u8 ("_qs)) << strPlan.toStdString();
    EXPECT_TRUE(strPlan.contains(u"\nPlaylists to write: 2\n"_qs)) << strPlan.toStdString();
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());

    result = Sync({u"--playlists"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest),
              (QStringList{u".corvalen-sync.json"_qs, u"Art_ Ist/"_qs, u"Art_ Ist/#b.mp3"_qs,
                           u"Art_ Ist/Art_ Ist.m3u8"_qs, u"Art_ Ist/a.mp3"_qs, u"My list.m3u8"_qs,
                           u"\u00C4.mp3"_qs}));

    const QString strExported = m_dir.FilePath(u"export.m3u8"_qs);
    ASSERT_EQ(RunCli({u"export"_qs, m_strList, strExported}).status, 0);
    const QString strMusic = m_dir.FilePath(u"music/"_qs);
    QString strExpected = QString::fromUtf8(ReadFileBytes(strExported));
    strExpected.replace(strMusic + u"\u00C4.mp3"_qs, u"\u00C4.mp3"_qs);
    strExpected.replace(strMusic, u"Art_ Ist/"_qs);
    EXPECT_TRUE(strExpected.contains(u"#EXTINF:0, Ann - Song a.mp3\r\nArt_ Ist/a.mp3\r\n"_qs))
        << strExpected.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(m_strDest + u"/My list.m3u8"_qs)), strExpected);
    EXPECT_EQ(ReadFileBytes(m_strDest + u"/Art_ Ist/Art_ Ist.m3u8"_qs),
              "#EXTM3U\r\n#EXTINF:0, Ann - Song a.mp3\r\na.mp3\r\n"
              "#EXTINF:0, Bo - Song #b.mp3\r\n./#b.mp3\r\n");

    result = Sync({u"--playlists"_qs, u"--dry-run"_qs});
    EXPECT_TRUE(result.out.startsWith("New files: 0\nFiles to overwrite: 0\n"))
        << result.out.constData();
    EXPECT_TRUE(result.out.contains("\nPlaylists to write: 0\n")) << result.out.constData();

    // The record names the playlists: they are the sync's own, kept while it writes them and
    // removed as stale once it no longer does.
    const QStringList arrTree = FolderTree(m_strDest);
    ASSERT_EQ(Sync({u"--playlists"_qs, u"--remove-stale"_qs}).status, 0);
    EXPECT_EQ(FolderTree(m_strDest), arrTree);
    ASSERT_EQ(Sync({u"--remove-stale"_qs}).status, 0);
    EXPECT_TRUE(FolderTree(m_strDest).filter(u".m3u8"_qs).isEmpty());

    QDir(m_strDest).removeRecursively();
    QDir().mkpath(m_strDest);
    ASSERT_EQ(Sync({}).status, 0);
    EXPECT_TRUE(FolderTree(m_strDest).filter(u".m3u8"_qs).isEmpty());
}

// A song named as the destination's playlist stops the sync before anything is copied.
TEST_F(CliSyncPlaylistsTest, SongNamedAsThePlaylistIsReportedAsADuplicate) {
    WriteList();
    QByteArray list = ReadFileBytes(m_strList);
    list.replace("</SyncList>", "\t<Item type=\"file\" indent=\"0\" data=\"" +
                                    Song(u"MY LIST.m3u8"_qs, u"X"_qs).toUtf8() +
                                    "\"/>\n</SyncList>");
    m_dir.WriteFile(u"My list.xml"_qs, list);
    const CliResult result = Sync({u"--playlists"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("1 item(s) would be written under the same name"))
        << result.err.constData();
    EXPECT_TRUE(result.err.contains("row 5: MY LIST.m3u8 and the playlist of the destination"))
        << result.err.constData();
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
    EXPECT_EQ(Sync({}).status, 0);
}

// What would stop the sync once it had begun is found by the plan: the dry run says so for the
// row, and the sync copies nothing. Here a folder name with a line break, kept as it is, would
// split the entries of the destination's playlist.
TEST_F(CliSyncPlaylistsTest, DryRunShowsWhatWouldStopTheSync) {
    WriteList();
    QByteArray list = ReadFileBytes(m_strList);
    list.replace("data=\"Art: Ist\"", "data=\"Art&#10;Ist\"");
    m_dir.WriteFile(u"My list.xml"_qs, list);
    for (const QString& flag : {u"--dry-run"_qs, u"--all"_qs}) {
        SCOPED_TRACE(flag.toStdString());
        const CliResult result = Sync({u"--keep-names"_qs, u"--playlists"_qs, flag});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("line break")) << result.err.constData();
        EXPECT_TRUE(result.err.contains("row 1: Art")) << result.err.constData();
        EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
    }
    EXPECT_EQ(Sync({u"--playlists"_qs}).status, 0);
}

} // namespace
