/*
 * Runs the corvalen-cli commands add, list, sync and export end to end through RunCli, against
 * small MP3 files built in a temporary folder. It checks the exit status, the exact stdout and
 * stderr text, and the files left behind. Each test gets a fresh fixture with a CTempDir, the list
 * path list.xml and an existing "dest" folder. Exit status 0 means success, 1 a failure with a
 * named cause, 2 a usage error, and 128 plus the signal number a cancel. The cancel test calls
 * Cli::RunSync in-process, with a view whose repaint hook raises the signal.
 */
#include "cli/CliMain.h"

#include "CliRunner.h"
#include "cli/SyncCommand.h"

#include "platform/LegacyText.h"
#include "platform/SystemError.h"
#include "synclist/RowStore.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

using namespace Fixture;

namespace {

class CliListCommandsTest : public ::testing::Test {
protected:
    // The destination is made up front because sync never creates it; a missing destination is
    // tested as a failure.
    CliListCommandsTest() { QDir().mkpath(m_strDest); }

    // A small MP3 file under "music/" with an ID3v1 tag of these texts.
    QString Song(const QString& name, const QByteArray& title, const QByteArray& artist,
                 const QByteArray& album) {
        // Each file holds one MPEG frame, 3000 bytes of filler, the file's own name and an ID3v1
        // tag. The name makes the bytes of two songs with the same tags differ, so a copy can be
        // matched to its source.
        return m_dir.WriteFile(u"music/"_qs + name, FirstFrame() + AudioFiller(3000) +
                                                        name.toUtf8() +
                                                        Id3v1Tag(title, artist, album));
    }
    // The body is placed between the SyncList root tags, so tests can build rows by hand,
    // including ones that add never makes.
    QString WriteList(const QByteArray& body) {
        return m_dir.WriteFile(u"hand.xml"_qs,
                               "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" + body +
                                   "\n</SyncList>\n");
    }
    QString ListOf(const QString& list, const QStringList& flags = {}) {
        // Fails the test on a nonzero status and returns only stdout, the listing itself.
        const CliResult result = RunCli(QStringList{u"list"_qs, list} + flags);
        EXPECT_EQ(result.status, 0) << result.err.constData();
        return QString::fromUtf8(result.out);
    }

    CTempDir m_dir;
    QString m_strList = m_dir.FilePath(u"list.xml"_qs);
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
};

TEST_F(CliListCommandsTest, AddListSyncExportRoundTrip) {
    const QString a = Song(u"a.mp3"_qs, "Song A", "Artist", "Album");
    const QString b = Song(u"b.mp3"_qs, "Song B", "Artist", "Other");
    const QString c = Song(u"c.mp3"_qs, "", "", "");
    // A relative line is read from the playlist's folder.
    const QString playlist =
        m_dir.WriteFile(u"music/more.m3u8"_qs, "#EXTM3U\r\n#EXTINF:1, x\r\nc.mp3\r\n");

    // With artist and album folders, a and b go under Artist/Album and Artist/Other. c, added
    // later from the playlist without these flags, stays at the top level.
    CliResult result =
        RunCli({u"add"_qs, m_strList, u"--artist-folders"_qs, u"--album-folders"_qs, a, b});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, (u"Added 2 file(s) to '"_qs + m_strList + u"'.\n"_qs).toUtf8());
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    result = RunCli({u"add"_qs, m_strList, playlist});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.startsWith("Added 1 file(s)"));

    // The listing indents two spaces per level and ends folder names with "/". With --paths, each
    // file is shown by its full source path instead of its name.
    EXPECT_EQ(ListOf(m_strList), u"Artist/\n  Album/\n    a.mp3\n  Other/\n    b.mp3\nc.mp3\n"_qs);
    EXPECT_EQ(ListOf(m_strList, {u"--paths"_qs}), u"Artist/\n  Album/\n    "_qs + a +
                                                      u"\n  Other/\n    "_qs + b + u"\n"_qs + c +
                                                      u"\n"_qs);

    result = RunCli({u"sync"_qs, m_strList, m_strDest});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.isEmpty());
    // Progress and the summary go to stderr, so stdout stays empty for sync.
    EXPECT_TRUE(
        result.err.contains("Sync in progress...\nArtist\nAlbum\na.mp3 (file 1 of 3, 0 Bytes of "))
        << result.err.constData();
    EXPECT_TRUE(result.err.contains(
        "\nWriting to the device...\nSync operation completed successfully.\n\n3 "
        "file(s) copied, 0 skipped, 0 failed, "))
        << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest),
              (QStringList{u".corvalen-sync.json"_qs, u"Artist/"_qs, u"Artist/Album/"_qs,
                           u"Artist/Album/a.mp3"_qs, u"Artist/Other/"_qs, u"Artist/Other/b.mp3"_qs,
                           u"c.mp3"_qs}));
    EXPECT_EQ(ReadFileBytes(m_strDest + u"/Artist/Other/b.mp3"_qs), ReadFileBytes(b));
    // A second sync to the same folder copies nothing and deletes nothing.
    m_dir.WriteFile(u"dest/mine.txt"_qs, "kept");
    result = RunCli({u"sync"_qs, m_strList, m_strDest});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.endsWith("\n0 file(s) copied, 3 skipped, 0 failed, 0 Bytes written.\n"))
        << result.err.constData();
    EXPECT_EQ(ReadFileBytes(m_strDest + u"/mine.txt"_qs), QByteArray("kept"));

    const QString exported = m_dir.FilePath(u"out.m3u8"_qs);
    result = RunCli({u"export"_qs, m_strList, exported});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    // The export ends lines with CRLF, so splitting on '\n' leaves '\r' at each line's end. Eight
    // pieces result: the header, three EXTINF and path pairs, and the empty piece after the last
    // newline.
    const QList<QByteArray> lines = ReadFileBytes(exported).split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QByteArray("#EXTM3U\r"));
    EXPECT_TRUE(lines[1].startsWith("#EXTINF:") && lines[1].endsWith(", Artist - Song A\r"));
    EXPECT_EQ(lines[2], (a + u"\r"_qs).toUtf8());
    EXPECT_EQ(lines[4], (b + u"\r"_qs).toUtf8());
    // c has empty tags, so its EXTINF line ends in ",  - " with no artist and no title.
    EXPECT_TRUE(lines[5].endsWith(",  - \r"));
    EXPECT_EQ(lines[6], (c + u"\r"_qs).toUtf8());

    // The exported playlist adds the same files, in order, to a new list.
    const QString copy = m_dir.FilePath(u"copy.xml"_qs);
    // Adding the exported playlist without folder flags gives a flat list in the playlist's order.
    EXPECT_EQ(RunCli({u"add"_qs, copy, exported}).status, 0);
    EXPECT_EQ(ListOf(copy), u"a.mp3\nb.mp3\nc.mp3\n"_qs);
}

TEST_F(CliListCommandsTest, ArtistFoldersWithoutAlbumFolders) {
    const QString a = Song(u"a.mp3"_qs, "A", "Band", "One");
    const QString b = Song(u"b.mp3"_qs, "B", "", "Two");
    const QString c = Song(u"c.mp3"_qs, "C", "band", "Three");
    EXPECT_EQ(RunCli({u"add"_qs, u"--artist-folders"_qs, m_strList, a, b, c}).status, 0);
    // "Band" and "band" share one folder, named with the spelling added first. A song without an
    // artist goes under "Unknown Artist".
    EXPECT_EQ(ListOf(m_strList), u"Band/\n  a.mp3\n  c.mp3\nUnknown Artist/\n  b.mp3\n"_qs);
}

TEST_F(CliListCommandsTest, AddReportsWhatItCouldNotAddAndWhatTheListMissesAndStillWrites) {
    const QString a = Song(u"a.mp3"_qs, "A", "", "");
    const QString b = Song(u"b.mp3"_qs, "B", "", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, a}).status, 0);
    // The list keeps a row for a after its file is removed, so the next add must report the
    // missing file.
    ASSERT_TRUE(QFile::remove(a));

    const QString missing = m_dir.FilePath(u"music/gone.mp3"_qs);
    const QString noHeader = m_dir.WriteFile(u"music/bad.m3u"_qs, "a.mp3\r\n");
    // A missing file, a missing folder, a playlist without an #EXTM3U header and one good file:
    // each bad argument is reported, b is still added, and the status is 1.
    const CliResult result =
        RunCli({u"add"_qs, m_strList, missing, m_dir.FilePath(u"nowhere/"_qs), noHeader, b});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("Added 1 file(s)"));
    const QString err = QString::fromUtf8(result.err);
    EXPECT_TRUE(err.contains(m_strList + u": kept the row of missing file '"_qs + a +
                             u"': No such file or directory\n"_qs))
        << err.toStdString();
    EXPECT_TRUE(err.contains(missing + u": No such file or directory\n"_qs)) << err.toStdString();
    // The trailing slash of "nowhere/" is not part of the reported path.
    EXPECT_TRUE(err.contains(m_dir.FilePath(u"nowhere"_qs) + u": No such file or directory\n"_qs))
        << err.toStdString();
    EXPECT_TRUE(err.contains(noHeader + u": not an M3U playlist"_qs)) << err.toStdString();
    // The kept row of the removed file is listed with "(missing)".
    EXPECT_EQ(ListOf(m_strList), u"a.mp3  (missing)\nb.mp3\n"_qs);
}

// Only the four audio files under Album and the single file are added, for five in all. The M3U
// file, the non-audio cover.jpg and the symbolic link are not added.
TEST_F(CliListCommandsTest, AddTakesAFolderAsTheWindowDoes) {
    Song(u"Album/10.mp3"_qs, "", "", "");
    Song(u"Album/2.mp3"_qs, "", "", "");
    Song(u"Album/Disc 1/1.mp3"_qs, "", "", "");
    Song(u"Album/disc 2/1.mp3"_qs, "", "", "");
    m_dir.WriteFile(u"music/Album/list.m3u"_qs, "#EXTM3U\n2.mp3\n");
    m_dir.WriteFile(u"music/Album/cover.jpg"_qs, "not audio");
    // The link points back to Album; following it would add the same files again under a longer
    // path.
    ASSERT_TRUE(QFile::link(u".."_qs, m_dir.FilePath(u"music/Album/Disc 1/up"_qs)));
    const QString single = Song(u"single.mp3"_qs, "", "", "");

    // Relative to the working folder, like any path given.
    const QString before = QDir::currentPath();
    // Both adds use relative paths, which resolve against the working folder. The folder is
    // restored before any assertion can end the test, so later tests start in the usual place.
    ASSERT_TRUE(QDir::setCurrent(m_dir.FilePath(u"music"_qs)));
    const CliResult result = RunCli({u"add"_qs, m_strList, u"Album"_qs, single});
    const QString flatList = m_dir.FilePath(u"flat.xml"_qs);
    // With --flat, every file goes to the top level and no folder rows are made.
    const CliResult flat = RunCli({u"add"_qs, u"--flat"_qs, flatList, u"Album"_qs});
    QDir::setCurrent(before);

    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    EXPECT_TRUE(result.out.startsWith("Added 5 file(s)")) << result.out.constData();
    // Names sort with numbers compared as numbers, so 2.mp3 comes before 10.mp3. Files come before
    // subfolders.
    EXPECT_EQ(
        ListOf(m_strList),
        u"Album/\n  2.mp3\n  10.mp3\n  Disc 1/\n    1.mp3\n  disc 2/\n    1.mp3\nsingle.mp3\n"_qs);
    const QString album = m_dir.FilePath(u"music/Album/"_qs);
    EXPECT_EQ(flat.status, 0) << flat.err.constData();
    EXPECT_EQ(ListOf(flatList, {u"--paths"_qs}), album + u"2.mp3\n"_qs + album + u"10.mp3\n"_qs +
                                                     album + u"Disc 1/1.mp3\n"_qs + album +
                                                     u"disc 2/1.mp3\n"_qs);
}

// Songs of the same file names in two folders: added as a folder, they sync side by side; added
// flat, the list holds the same name twice in one folder and the sync refuses it.
TEST_F(CliListCommandsTest, AFolderAddedWithItsStructureSyncsSongsOfOneName) {
    Song(u"Rock/01 Intro.mp3"_qs, "", "", "");
    Song(u"Rock/02 Song.mp3"_qs, "", "", "");
    Song(u"Jazz/01 Intro.mp3"_qs, "", "", "");
    Song(u"Jazz/02 Song.mp3"_qs, "", "", "");
    const QString music = m_dir.FilePath(u"music"_qs);

    // Added as a folder, the list keeps "music", "Jazz" and "Rock" as folder rows, so the two "01
    // Intro.mp3" files land in separate folders on the destination.
    const CliResult added = RunCli({u"add"_qs, m_strList, music});
    ASSERT_EQ(added.status, 0) << added.err.constData();
    const CliResult synced = RunCli({u"sync"_qs, m_strList, m_strDest});
    EXPECT_EQ(synced.status, 0) << synced.err.constData();
    for (const char* name : {"music/Jazz/01 Intro.mp3", "music/Jazz/02 Song.mp3",
                             "music/Rock/01 Intro.mp3", "music/Rock/02 Song.mp3"}) {
        EXPECT_TRUE(QFileInfo(m_strDest + u'/' + QString::fromUtf8(name)).isFile()) << name;
    }

    const QString flatList = m_dir.FilePath(u"flat.xml"_qs);
    ASSERT_EQ(RunCli({u"add"_qs, u"--flat"_qs, flatList, music}).status, 0);
    const QString flatDest = m_dir.FilePath(u"flat"_qs);
    ASSERT_TRUE(QDir().mkpath(flatDest));
    // The flat list holds two rows of the same name in one folder. The sync refuses with status 1
    // and copies nothing at all.
    EXPECT_EQ(RunCli({u"sync"_qs, flatList, flatDest}).status, 1);
    EXPECT_TRUE(QDir(flatDest).isEmpty()) << "refused before copying";
}

// A list whose files are partly away: `list` marks the missing ones, `export` leaves them out of
// the playlist with a warning, and the list itself keeps them.
TEST_F(CliListCommandsTest, ListMarksMissingFilesAndExportLeavesThemOut) {
    const QString a = Song(u"a.mp3"_qs, "A", "", "");
    const QString b = Song(u"b.mp3"_qs, "B", "", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, a, b}).status, 0);
    ASSERT_TRUE(QFile::remove(a));
    // Taken before list and export run, so the end of the test can show that neither of them
    // rewrote the list.
    const QByteArray before = ReadFileBytes(m_strList);

    CliResult result = RunCli({u"list"_qs, m_strList, u"--paths"_qs});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(QString::fromUtf8(result.out), a + u"  (missing)\n"_qs + b + u"\n"_qs);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();

    const QString exported = m_dir.FilePath(u"out.m3u8"_qs);
    result = RunCli({u"export"_qs, m_strList, exported});
    EXPECT_EQ(result.status, 0);
    // The warning for the missing file is the only text on stderr, and the status is still 0.
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"corvalen-cli: "_qs + m_strList + u": left missing file '"_qs + a +
                  u"' out of the playlist: No such file or directory\n"_qs);
    const QList<QByteArray> lines = ReadFileBytes(exported).split('\n');
    // Four pieces: the header, one EXTINF line, b's path and the empty piece after the final
    // newline.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], (b + u"\r"_qs).toUtf8());
    EXPECT_EQ(ReadFileBytes(m_strList), before);
}

TEST_F(CliListCommandsTest, SyncStopsOnAMissingSourceBeforeCopyingAnything) {
    const QString a = Song(u"a.mp3"_qs, "A", "", "");
    const QString b = Song(u"b.mp3"_qs, "B", "", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, a, b}).status, 0);
    ASSERT_TRUE(QFile::remove(b));

    // Missing sources are checked before copying starts, so the destination stays empty and no
    // completion line is printed.
    const CliResult result = RunCli({u"sync"_qs, m_strList, m_strDest});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("The source file of the item does not exist.\n"
                                    "corvalen-cli: " +
                                    b.toUtf8() + ": No such file or directory\n"))
        << result.err.constData();
    EXPECT_FALSE(result.err.contains("completed"));
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
}

TEST_F(CliListCommandsTest, SyncFailuresExitWithOneAndNameTheCause) {
    const QString a = Song(u"a.mp3"_qs, "A", "Artist", "");
    ASSERT_EQ(RunCli({u"add"_qs, u"--artist-folders"_qs, m_strList, a}).status, 0);

    // Something that is not a directory stands where the folder goes: the plan finds it, names
    // the row and leaves it as it was.
    const QString blocker = m_dir.WriteFile(u"dest/Artist"_qs, "mine");
    CliResult result = RunCli({u"sync"_qs, m_strList, m_strDest});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("Sync failed. Something that is not a folder stands at '" +
                                    blocker.toUtf8() +
                                    "', where the sync puts a folder. Nothing was copied.\n"
                                    "corvalen-cli: row 1: Artist\n"))
        << result.err.constData();
    EXPECT_EQ(ReadFileBytes(blocker), QByteArray("mine"));

    // Two sibling folders whose names differ only in letter case: the pair named.
    const QString duplicates = WriteList("\n\t<Item type=\"folder\" indent=\"0\" data=\"Rock\"/>"
                                         "\n\t<Item type=\"file\" indent=\"1\" data=\"" +
                                         a.toUtf8() +
                                         "\"/>"
                                         "\n\t<Item type=\"folder\" indent=\"0\" data=\"rock\"/>");
    result = RunCli({u"sync"_qs, duplicates, m_strDest});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.endsWith("corvalen-cli: row 1: Rock and row 3: rock: the same name\n"))
        << result.err.constData();

    // The destination must be an existing folder; it is never made.
    const QString nowhere = m_dir.FilePath(u"nowhere"_qs);
    // A destination that does not exist is an error with status 1, and the folder is not created.
    result = RunCli({u"sync"_qs, m_strList, nowhere});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              (u"corvalen-cli: "_qs + nowhere + u": the destination folder does not exist\n"_qs)
                  .toUtf8());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // Giving a file as the destination fails in the same way.
    result = RunCli({u"sync"_qs, m_strList, a});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("the destination is not a folder"));
}

// Ctrl-C during a sync: SIGINT raised in-process while a row is worked on becomes the cancel of
// the next pump, inside the copy or between rows; either way the message counts the files
// copied of those to copy. SIGTERM and SIGHUP cancel the same way, so no temporary file is left
// behind.
TEST_F(CliListCommandsTest, CtrlCCancelsTheSyncAndTheHandlerIsPutBack) {
    const QString a = Song(u"a.mp3"_qs, "A", "Artist", "");
    const QString b = Song(u"b.mp3"_qs, "B", "Artist", "");
    ASSERT_EQ(RunCli({u"add"_qs, u"--artist-folders"_qs, m_strList, a, b}).status, 0);

    struct tagCASE {
        int nRaiseAtRow;
        int nSignal;
        QStringList arrLeft;
    };
    const tagCASE cases[] = {
        {0, SIGINT, {u"Artist/"_qs}},                     // between the folder and a.mp3
        {2, SIGINT, {u"Artist/"_qs, u"Artist/a.mp3"_qs}}, // inside the copy of b.mp3
        {2, SIGTERM, {u"Artist/"_qs, u"Artist/a.mp3"_qs}},
        {2, SIGHUP, {u"Artist/"_qs, u"Artist/a.mp3"_qs}},
    };
    for (const tagCASE& test : cases) {
        SCOPED_TRACE(test.nSignal);
        SCOPED_TRACE(test.nRaiseAtRow);
        CTempDir dest;
        tagSYNC_VIEW view;
        // The hook counts repaint calls and raises the signal once, at the call numbered
        // nRaiseAtRow. row is captured by value and starts at 0 for each case.
        view.fnRepaintNow = [&test, row = 0]() mutable {
            if (row++ == test.nRaiseAtRow)
                std::raise(test.nSignal);
        };
        std::FILE* err = std::tmpfile();
        // RunSync is called in-process with default options and a temporary stream for errors, so
        // the signal reaches the handler that RunSync installs.
        const int status = Cli::RunSync(m_strList, dest.Path(), {}, stdout, err, view);
        const QByteArray text = ReadAndCloseStream(err);
        // Status 128 plus the signal number: SIGINT gives 130.
        EXPECT_EQ(status, 128 + test.nSignal);
        const QByteArray copied = test.nRaiseAtRow == 0 ? "0" : "1";
        // The cancel message must appear exactly once. When the signal is raised at the first
        // repaint, no file has been copied yet.
        EXPECT_EQ(text.count("Sync cancelled. " + copied + " of 2 file(s) copied, "), 1)
            << text.constData();
        // What was done before the cancel, as the last line.
        EXPECT_TRUE(text.contains("stay on the destination.\n" + copied +
                                  " file(s) copied, 0 skipped, 0 failed, "))
            << text.constData();
        EXPECT_TRUE(text.endsWith(" written.\n"));
        EXPECT_FALSE(text.contains("completed"));
        EXPECT_EQ(FolderTree(dest.Path()), test.arrLeft);

        // After RunSync returns, the signal's disposition must be the default again, so its
        // handler is not left installed.
        struct sigaction now {};
        ASSERT_EQ(sigaction(test.nSignal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

TEST_F(CliListCommandsTest, ExportEncodingByNameOrFlag) {
    // é is chosen because windows-1252 holds it as the single byte 0xE9, while UTF-8 writes it as
    // 0xC3 0xA9. The assertion on the code page keeps this byte check meaningful.
    const QString song = Song(u"é.mp3"_qs, "T", "A", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, song}).status, 0);
    ASSERT_EQ(Platform::LegacyCodePage(), u"windows-1252"_qs);

    struct tagCASE {
        const char16_t* pszName;
        const char16_t* pszFlag;
        bool bAnsi;
    };
    // A name ending in .m3u, in any letter case, selects the legacy encoding; other names select
    // UTF-8. --utf8 and --legacy-encoding override the name.
    const tagCASE cases[] = {
        {u"x.m3u", nullptr, true},    {u"x.M3U", nullptr, true},
        {u"x.m3u8", nullptr, false},  {u"x.txt", nullptr, false},
        {u"y.m3u", u"--utf8", false}, {u"y.m3u8", u"--legacy-encoding", true},
    };
    for (const tagCASE& test : cases) {
        const QString out = m_dir.FilePath(QString::fromUtf16(test.pszName));
        QStringList args{u"export"_qs};
        if (test.pszFlag)
            args.append(QString::fromUtf16(test.pszFlag));
        args += {m_strList, out};
        const CliResult result = RunCli(args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(result.status, 0) << result.err.constData();
        const QByteArray bytes = ReadFileBytes(out);
        const QByteArray path = test.bAnsi ? Platform::EncodeLegacy(song) : song.toUtf8();
        EXPECT_TRUE(bytes.startsWith("#EXTM3U\r\n#EXTINF:"));
        EXPECT_TRUE(bytes.endsWith(", A - T\r\n" + path + "\r\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains(test.bAnsi ? "\xE9.mp3" : "\xC3\xA9.mp3"));
    }
}

TEST_F(CliListCommandsTest, ExportRefusesTheLegacyEncodingThatLosesNamesUnlessChosen) {
    const QString latin = Song(u"é.mp3"_qs, "T", "A", "");
    const QString greek = Song(u"Ωμέγα.mp3"_qs, "T", "A", "");
    const QString japanese = Song(u"日本.mp3"_qs, "T", "A", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, latin, greek, japanese}).status, 0);
    ASSERT_EQ(Platform::LegacyCodePage(), u"windows-1252"_qs);

    // The name chose the legacy encoding: nothing is written, and both files are named.
    const QString legacy = m_dir.FilePath(u"x.m3u"_qs);
    // The name chose the legacy encoding, which cannot hold the Greek and Japanese names. é fits,
    // so only those two files are named in the refusal.
    CliResult result = RunCli({u"export"_qs, m_strList, legacy});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (u"The legacy encoding (windows-1252) cannot hold the names of 2 "
                           u"file(s), which the playlist would name with \"?\":\n  "_qs +
                           greek + u"\n  "_qs + japanese +
                           u"\nNothing was written. Name the playlist .m3u8 or add --utf8 to "
                           u"write UTF-8, or add --legacy-encoding to write the legacy encoding "
                           u"anyway.\n"_qs)
                              .toUtf8());
    EXPECT_FALSE(QFileInfo::exists(legacy));

    // Chosen knowingly, it is written with "?" for what it cannot hold.
    result = RunCli({u"export"_qs, u"--legacy-encoding"_qs, m_strList, legacy});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    const QByteArray bytes = ReadFileBytes(legacy);
    EXPECT_TRUE(bytes.contains("/\xE9.mp3\r\n"));
    // Each of the two characters that the encoding cannot hold becomes one "?".
    EXPECT_TRUE(bytes.contains("/??.mp3\r\n"));

    // UTF-8 holds every name.
    const QString utf8 = m_dir.FilePath(u"x.m3u8"_qs);
    ASSERT_EQ(RunCli({u"export"_qs, m_strList, utf8}).status, 0);
    EXPECT_TRUE(ReadFileBytes(utf8).contains(japanese.toUtf8() + "\r\n"));
}

TEST_F(CliListCommandsTest, ExportFailuresLeaveFilesAsTheyWere) {
    const QString song = Song(u"a.mp3"_qs, "T", "A", "");
    ASSERT_EQ(RunCli({u"add"_qs, m_strList, song}).status, 0);
    const QByteArray list = ReadFileBytes(m_strList);

    const QString unwritable = m_dir.FilePath(u"no/such/folder/x.m3u"_qs);
    CliResult result = RunCli({u"export"_qs, m_strList, unwritable});
    EXPECT_EQ(result.status, 1);
    // The parent folder is missing, so the message ends with the system text for ENOENT.
    EXPECT_EQ(result.err, (u"Could not write the file '"_qs + unwritable + u"'.\n\n"_qs +
                           Platform::GetSystemErrorText(ENOENT) + u"\n"_qs)
                              .toUtf8());

    // Exporting onto the list's own path is refused, and the list's bytes stay as they were.
    result = RunCli({u"export"_qs, m_strList, m_strList});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("is the sync list itself"));
    EXPECT_EQ(ReadFileBytes(m_strList), list);
}

TEST_F(CliListCommandsTest, BadArgumentsAreUsageErrorsThatTouchNothing) {
    const QString song = Song(u"a.mp3"_qs, "T", "A", "");
    const QString list = m_strList;
    // Each case is malformed: a missing or surplus argument, an unknown flag, --album-folders
    // without --artist-folders, --flat together with --artist-folders, an empty path, --paths
    // given to sync, or two encoding flags at once.
    const QList<QStringList> cases = {
        {u"add"_qs},
        {u"add"_qs, list},
        {u"add"_qs, u"--bogus"_qs, list, song},
        {u"add"_qs, u"--album-folders"_qs, list, song},
        {u"add"_qs, u"--flat"_qs, u"--artist-folders"_qs, list, song},
        {u"add"_qs, list, QString()},
        {u"list"_qs},
        {u"list"_qs, list, song},
        {u"list"_qs, u"--ansi"_qs, list},
        {u"sync"_qs, list},
        {u"sync"_qs, list, m_strDest, m_strDest},
        {u"sync"_qs, u"--paths"_qs, list, m_strDest},
        {u"export"_qs, list},
        {u"export"_qs, list, u"x.m3u"_qs, u"--legacy-encoding"_qs, u"--utf8"_qs},
        {u"export"_qs, list, u"x.m3u"_qs, u"--ansi"_qs, u"--utf8"_qs},
    };
    for (const QStringList& args : cases) {
        const CliResult result = RunCli(args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains("Try 'corvalen-cli --help'")) << result.err.constData();
        // A usage error never creates the list file.
        EXPECT_FALSE(QFileInfo::exists(list));
    }
    // "--" ends the options.
    EXPECT_EQ(RunCli({u"add"_qs, u"--"_qs, list, song}).status, 0);
    EXPECT_EQ(ListOf(u"--"_qs, {list}), u"a.mp3\n"_qs);

    const CliResult help = RunCli({u"sync"_qs, u"--help"_qs});
    EXPECT_EQ(help.status, 0);
    // Help is printed to stdout with status 0, and the sync line wraps with its continuation lines
    // aligned under the options.
    EXPECT_TRUE(help.out.contains("export LIST.xml OUT [--legacy-encoding|--utf8]"));
    EXPECT_TRUE(help.out.contains(
        "sync LIST.xml DEST [--profile NAME] [--keep-names] [--ascii-names] [--all]\n"
        "                  [--playlists] [--cover-file NAME [--cover-size N]] [--keep-order]\n"
        "                  [--remove-stale] [--skip-missing] [--dry-run]"));
}

TEST_F(CliListCommandsTest, MissingAndMalformedListsFailWithTheReason) {
    const QString song = Song(u"a.mp3"_qs, "T", "A", "");
    struct tagCASE {
        QByteArray baContent;
        const char* pszReason;
    };
    // A truncated item, a wrong root element and an empty file. The first and the last report the
    // XML parser's position.
    const tagCASE cases[] = {
        {"<SyncList version=\"1.0\"><Item", ": not a SyncList file: line 1, column "},
        {"<Other/>", ": not a SyncList file: its root element is <Other>, not <SyncList>\n"},
        {"", ": not a SyncList file: line 1, column "},
    };
    for (const tagCASE& test : cases) {
        const QString list = m_dir.WriteFile(u"bad.xml"_qs, test.baContent);
        for (const QStringList& args :
             {QStringList{u"add"_qs, list, song}, QStringList{u"list"_qs, list},
              QStringList{u"sync"_qs, list, m_strDest},
              QStringList{u"export"_qs, list, m_dir.FilePath(u"x.m3u8"_qs)}}) {
            SCOPED_TRACE(args.join(u' ').toStdString() + " / " + test.baContent.toStdString());
            const CliResult result = RunCli(args);
            EXPECT_EQ(result.status, 1);
            // Sync shows what it is doing, so its "Loading..." line comes before the reason.
            const QByteArray before = args[0] == u"sync"_qs ? "Loading...\n" : "";
            EXPECT_TRUE(
                result.err.startsWith(before + "corvalen-cli: " + list.toUtf8() + test.pszReason))
                << result.err.constData();
            // A failed command never rewrites the malformed list.
            EXPECT_EQ(ReadFileBytes(list), test.baContent);
        }
    }
    // No export in the loop above created its output file.
    EXPECT_FALSE(QFileInfo::exists(m_dir.FilePath(u"x.m3u8"_qs)));

    const QString missing = m_dir.FilePath(u"missing.xml"_qs);
    // Only list and export are run on the missing file; add is left out of this loop.
    for (const QStringList& args :
         {QStringList{u"list"_qs, missing},
          QStringList{u"export"_qs, missing, m_dir.FilePath(u"x.m3u8"_qs)}}) {
        const CliResult result = RunCli(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  (u"corvalen-cli: "_qs + missing + u": No such file or directory\n"_qs).toUtf8());
    }
    // The list's folder does not exist, so add cannot save and reports ENOENT in the save message.
    const QString unwritable = m_dir.FilePath(u"no/folder/list.xml"_qs);
    const CliResult result = RunCli({u"add"_qs, unwritable, song});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (u"corvalen-cli: Failed to save '"_qs + unwritable + u"'.\n\n"_qs +
                           Platform::GetSystemErrorText(ENOENT) + u"\n"_qs)
                              .toUtf8());
}

TEST_F(CliListCommandsTest, ListEscapesControlCharactersAndBoundsDeepLevels) {
    const QString list =
        WriteList("\n\t<Item type=\"folder\" indent=\"0\" data=\"a\\u001B[2Jb\" escaped=\"1\"/>"
                  "\n\t<Item type=\"folder\" indent=\"2000000000\" data=\"deep\"/>"
                  "\n\t<Item type=\"folder\" indent=\"1\" data=\"tab&#9;here\"/>");
    // The store keeps levels within kMaxRowLevel.
    EXPECT_EQ(ListOf(list), u"a\\x1B[2Jb/\n"_qs + QString(128, u' ') + u"(level "_qs +
                                QString::number(kMaxRowLevel) + u") deep/\n  tab\\x09here/\n"_qs);
}

} // namespace
