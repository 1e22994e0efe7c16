/*
 * Tests writing M3U playlists from a row store: exporting to a chosen file in UTF-8 or the legacy
 * code page, the reasons for a failed write, leaving out files that were missing, and the
 * temporary playlist of the selected rows. The fixture adds folder and file rows whose indent
 * gives the nesting; each file row reads a real MP3 written into the test's temporary folder.
 * SetUp switches the legacy code page to windows-1252 and TearDown restores the one that was
 * active before.
 */
#include "playlist/PlaylistWriter.h"

#include "platform/LegacyText.h"
#include "platform/SystemError.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

using namespace Fixture;

namespace {

// With neither title nor artist the stream has no ID3v1 tag at all, so the row shows empty tags.
QByteArray Mp3(const QByteArray& title = {}, const QByteArray& artist = {}) {
    const QByteArray stream = FirstFrame() + AudioFiller(20000);
    return title.isEmpty() && artist.isEmpty() ? stream
                                               : stream + Id3v1Tag(title, artist, "Record");
}

class PlaylistWriterTest : public ::testing::Test {
protected:
    // An ASSERT here ends the test if the code page cannot be set.
    void SetUp() override { ASSERT_TRUE(Platform::SetLegacyCodePage(u"windows-1252"_qs)); }
    void TearDown() override { Platform::SetLegacyCodePage(m_strCodePage); }

    void Folder(const QString& name, int level, bool selected = false) {
        Place(m_store.InsertRow(std::make_unique<CFolderAssocData>(name), true, -1, -1), level,
              selected);
    }
    // A file row for a real MP3 written under `name`; returns its full path.
    QString File(const QString& name, const QByteArray& bytes, int level, bool selected = false) {
        const QString path = m_dir.WriteFile(name, bytes);
        auto item = std::make_unique<CFileAssocData>();
        // EXPECT rather than ASSERT, so the row is still inserted and later rows keep their
        // numbers.
        EXPECT_TRUE(item->ReadFileInfo(path));
        Place(m_store.InsertRow(std::move(item), true, -1, -1), level, selected);
        return path;
    }
    int Length(int row) const {
        // The row must hold a file item; a folder row would give a null pointer here.
        return dynamic_cast<const CFileAssocData*>(m_store.GetItem(row))->m_nLength;
    }

    CTempDir m_dir;
    CRowStore m_store;
    CRecordingMessageHost m_messages;

private:
    void Place(int row, int level, bool selected) {
        m_store.SetRowIndent(row, level);
        m_store.SetRowSelected(row, selected);
    }
    // Read when the fixture is built, before SetUp changes the page, so TearDown puts back the
    // original.
    QString m_strCodePage = Platform::LegacyCodePage();
};

} // namespace

TEST_F(PlaylistWriterTest, ExportsEveryFileInRowOrderInEitherEncoding) {
    // Rows become 0 A, 1 first, 2 B, 3 second, 4 third, which is why Length takes 1, 3 and 4
    // below.
    Folder(u"A"_qs, 0);
    const QString first = File(u"Café/ünï.mp3"_qs, Mp3("Song", "Singer"), 1, true);
    Folder(u"B"_qs, 0, true);
    const QString second = File(u"plain/no tags.mp3"_qs, Mp3(), 1);
    const QString third = File(u"日本.mp3"_qs, Mp3("Line\r\nBreak", "Two\nLines"), 0);
    const QByteArray folder = m_dir.Path().toUtf8();
    // The legacy expectation reuses these UTF-8 bytes for the folder, which holds only if the path
    // is ASCII.
    ASSERT_EQ(folder, m_dir.Path().toLatin1()) << "the temporary folder's path is plain ASCII";

    // Each entry is "#EXTINF:<length>, <artist> - <title>" then the path; untagged files give ",
    // - ", and each CR or LF in a tag becomes a space, so "Line\r\nBreak" turns into "Line  Break"
    // with two spaces.
    const auto entries = [&](const QByteArray& firstPath, const QByteArray& thirdPath) {
        return "#EXTM3U\r\n#EXTINF:" + QByteArray::number(Length(1)) + ", Singer - Song\r\n" +
               firstPath + "\r\n#EXTINF:" + QByteArray::number(Length(3)) + ",  - \r\n" +
               second.toUtf8() + "\r\n#EXTINF:" + QByteArray::number(Length(4)) +
               ", Two Lines - Line  Break\r\n" + thirdPath + "\r\n";
    };

    const QString utf8Path = m_dir.FilePath(u"list.m3u8"_qs);
    ASSERT_TRUE(WritePlaylist(m_store, utf8Path, false, nullptr));
    EXPECT_EQ(ReadFileBytes(utf8Path), entries(first.toUtf8(), third.toUtf8()));

    const QString ansiPath = m_dir.FilePath(u"list.m3u"_qs);
    ASSERT_TRUE(WritePlaylist(m_store, ansiPath, true, nullptr));
    // In windows-1252 each letter of Café and ünï is one byte, while each of the two characters of
    // 日本 has no byte and is written as '?'.
    EXPECT_EQ(ReadFileBytes(ansiPath),
              entries(folder + "/Caf\xe9/\xfcn\xef.mp3", folder + "/??.mp3"));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    // Only the path that the legacy encoding cannot hold is one that names no file.
    EXPECT_EQ(LegacyUnfitPaths(m_store), QStringList{third});

    // An existing playlist is replaced without a question.
    m_store.RemoveAllRows();
    ASSERT_TRUE(WritePlaylist(m_store, ansiPath, true, nullptr));
    // An empty store still writes the header line.
    EXPECT_EQ(ReadFileBytes(ansiPath), QByteArray("#EXTM3U\r\n"));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(PlaylistWriterTest, FailureGivesTheReasonAndLeavesTheOldFile) {
    File(u"a.mp3"_qs, Mp3(), 0);
    const QByteArray old = "#EXTM3U\r\nold\r\n";
    const QString existing = m_dir.WriteFile(u"old.m3u"_qs, old);
    QDir(m_dir.Path()).mkdir(u"folder.m3u"_qs);
    const QString fifo = m_dir.FilePath(u"fifo.m3u"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Each target pairs with the reason text expected back: a folder, a path below a regular file,
    // and a named pipe.
    QList<std::pair<QString, QString>> targets = {
        {m_dir.FilePath(u"folder.m3u"_qs), Platform::GetSystemErrorText(EISDIR)},
        {existing + u"/inner.m3u"_qs, Platform::GetSystemErrorText(ENOTDIR)},
        {fifo, u"not a regular file"_qs},
    };
    // A folder that cannot be written; the superuser writes there anyway, so the case only runs
    // where the folder really refuses.
    const QString lockedList = m_dir.WriteFile(u"locked/list.m3u"_qs, old);
    const CLockedFolder locked(m_dir.FilePath(u"locked"_qs));
    if (locked.RefusesWrites()) {
        targets.append({lockedList, Platform::GetSystemErrorText(EACCES)});
    }

    for (const auto& [target, expected] : targets) {
        SCOPED_TRACE(target.toStdString());
        QString reason;
        // On failure the reason is filled in instead of any message being shown.
        EXPECT_FALSE(WritePlaylist(m_store, target, false, &reason));
        EXPECT_EQ(reason, expected);
    }
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty()) << "the caller tells the user";
    EXPECT_EQ(ReadFileBytes(existing), old);
    EXPECT_EQ(ReadFileBytes(lockedList), old);
    // The pipe is still there and still not a regular file, so it was not replaced.
    EXPECT_TRUE(QFileInfo::exists(fifo) && !QFileInfo(fifo).isFile());
}

// A file that was missing when the list was read has nothing a player could play.
TEST_F(PlaylistWriterTest, FilesMissingWhenTheListWasReadAreLeftOut) {
    const QString present = File(u"here.mp3"_qs, Mp3(), 0, true);
    auto missing = std::make_unique<CFileAssocData>();
    // Reading fails for a file that is not there, but the item is marked missing and is still put
    // into the store.
    EXPECT_FALSE(missing->ReadFileInfo(m_dir.FilePath(u"gone.mp3"_qs)));
    ASSERT_TRUE(missing->m_bMissing);
    m_store.SetRowSelected(m_store.InsertRow(std::move(missing), true, -1, -1), true);

    const QString exported = m_dir.FilePath(u"list.m3u8"_qs);
    ASSERT_TRUE(WritePlaylist(m_store, exported, false, nullptr));
    // Only the present file, row 0, appears; the missing row is left out even though it is
    // selected.
    EXPECT_EQ(ReadFileBytes(exported), "#EXTM3U\r\n#EXTINF:" + QByteArray::number(Length(0)) +
                                           ",  - \r\n" + present.toUtf8() + "\r\n");

    CTempDir temp;
    // Points the temporary folder at this test's own folder for the scope of the override.
    CTempFolderOverride tmpdir(temp.Path());
    QString path;
    ASSERT_TRUE(WriteTempPlaylist(m_store, path));
    // The temporary playlist carries only the header and paths, without #EXTINF lines.
    EXPECT_EQ(ReadFileBytes(path), "#EXTM3U\r\n" + present.toUtf8() + "\r\n");
}

TEST_F(PlaylistWriterTest, TemporaryPlaylistHoldsTheSelectedFiles) {
    CTempDir temp;
    CTempFolderOverride tmpdir(temp.Path());
    QString expectedPath;
    ASSERT_TRUE(GetTempPlaylistPath(expectedPath));
    EXPECT_EQ(expectedPath, QDir(QDir::tempPath()).filePath(u"Corvalen.m3u"_qs));
    EXPECT_EQ(QFileInfo(expectedPath).absolutePath(), QFileInfo(temp.Path()).absoluteFilePath());

    Folder(u"A"_qs, 0);
    const QString first = File(u"Ä/one.mp3"_qs, Mp3("Song", "Singer"), 1, true);
    const QString second = File(u"two.mp3"_qs, Mp3(), 1);
    const QString third = File(u"three.mp3"_qs, Mp3(), 0, true);
    Folder(u"Empty"_qs, 0);

    // A link planted at the playlist's path is replaced, not written through.
    const QByteArray victimBytes = "not to be overwritten";
    const QString victim = m_dir.WriteFile(u"victim.txt"_qs, victimBytes);
    // A link at the playlist's path pointing to another file, which must stay untouched.
    ASSERT_TRUE(QFile::link(victim, expectedPath));

    QString path;
    ASSERT_TRUE(WriteTempPlaylist(m_store, path));
    EXPECT_EQ(path, expectedPath);
    EXPECT_EQ(ReadFileBytes(path),
              "#EXTM3U\r\n" + first.toUtf8() + "\r\n" + third.toUtf8() + "\r\n");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadFileBytes(victim), victimBytes);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{u"Corvalen.m3u"_qs})
        << "no temporary file is left behind";

    // A selected folder gives the files in it.
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        // Selecting only folder A gives the files indented under it, first and second, and stops
        // at third, which is back at level 0.
        m_store.SetRowSelected(row, row == 0);
    }
    ASSERT_TRUE(WriteTempPlaylist(m_store, path));
    const QByteArray folderBytes =
        "#EXTM3U\r\n" + first.toUtf8() + "\r\n" + second.toUtf8() + "\r\n";
    EXPECT_EQ(ReadFileBytes(path), folderBytes);

    // Without a file in the selection nothing is written.
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        // Only the empty folder is selected, so no file is chosen and the previous playlist stays
        // as it was.
        m_store.SetRowSelected(row, row == m_store.GetRowCount() - 1);
    }
    EXPECT_FALSE(WriteTempPlaylist(m_store, path));
    EXPECT_EQ(ReadFileBytes(expectedPath), folderBytes);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty()) << "the caller shows the message";
}
