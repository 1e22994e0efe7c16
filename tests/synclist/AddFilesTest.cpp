// Adding files through AddPaths on real MP3 files in temporary folders: classification,
// placement by target row and options, the busy state around it, and the options read from
// the settings.
#include "synclist/AddFiles.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "synclist/RowStore.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// An MP3 file whose ID3v1 tag names `artist` and `album`.
QByteArray Mp3(const QByteArray& artist, const QByteArray& album) {
    // Every song shares the same first frame, the 1500 filler bytes and the title, so the files in
    // these tests differ only in name, artist and album.
    return FirstFrame() + AudioFiller(1500) + Id3v1Tag("Title", artist, album);
}

// One song for WriteSongs: a name relative to the temporary folder, which may include subfolders
// as in "A/1.mp3", plus the ID3v1 artist and album. Tests pass an empty artist to reach the
// 'Unknown Artist' folder.
struct tagSONG {
    const char* szName;
    const char* szArtist;
    const char* szAlbum;
};

// Writes the songs to `dir` and returns their paths in order.
QStringList WriteSongs(const CTempDir& dir, std::initializer_list<tagSONG> songs) {
    QStringList paths;
    for (const tagSONG& song : songs) {
        // The list keeps the initializer order, which is the order AddPaths receives. The in-order
        // and reverse-order placements below rest on it.
        paths << dir.WriteFile(QString::fromUtf8(song.szName), Mp3(song.szArtist, song.szAlbum));
    }
    return paths;
}

} // namespace

TEST(AddFilesTest, ClassifyPathByDirectoryAndExtension) {
    CTempDir dir;
    // A real folder named music.d and one named folder.mp3 show that a folder on disk is found
    // before any extension is looked at.
    ASSERT_TRUE(QDir(dir.Path()).mkpath(u"music.d"_qs));
    ASSERT_TRUE(QDir(dir.Path()).mkpath(u"folder.mp3"_qs));
    const QString base = dir.Path() + u'/';
    const struct {
        QString strPath;
        int nKind;
    } cases[] = {
        {QString(), kPathOther},
        {u""_qs, kPathOther},
        {base + u"music.d"_qs, kPathDirectory},
        {base + u"folder.mp3"_qs, kPathDirectory}, // a directory before any extension
        {base + u"missing/"_qs, kPathDirectory},   // a trailing "/" whether it exists or not
        {u"/music/noext"_qs, kPathOther},
        {u"/music.d/noext"_qs, kPathOther}, // the last "." of the whole path: ".d/noext"
        {u"/m/a.mp3"_qs, kPathAudio},
        {u"/m/a.MP3"_qs, kPathAudio},
        {u"/m/a.Mp2"_qs, kPathAudio},
        {u"/m/a.mp1"_qs, kPathAudio},
        {u"/m/a.flac"_qs, kPathAudio},
        {u"/m/a.OGG"_qs, kPathAudio},
        {u"/m/a.oga"_qs, kPathAudio},
        {u"/m/a.Opus"_qs, kPathAudio},
        {u"/m/a.m4a"_qs, kPathAudio},
        {u"/m/a.M4B"_qs, kPathAudio},
        {u"/m/a.mp3.bak"_qs, kPathOther},
        {u"/m/a.flac~"_qs, kPathOther},
        {u"/m/a.mp4"_qs, kPathOther},
        {u"/m/a.aac"_qs, kPathOther},
        {u"/m/list.m3u"_qs, kPathM3u},
        {u"/m/list.M3U8"_qs, kPathM3u8},
        {u"/m/list.m3u8x"_qs, kPathOther},
        {u"/m/list.LST"_qs, kPathLst},
        {u"/m/notes.txt"_qs, kPathOther},
        {u"/m/.mp3"_qs, kPathAudio},
    };
    // A trailing slash gives kPathDirectory without asking the disk. Otherwise the text after the
    // path's last dot decides, in any letter case, so 'a.mp3.bak' and 'list.m3u8x' are kPathOther
    // while a bare '.mp3' is audio. The path is printed on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyPath(c.strPath), c.nKind) << c.strPath.toStdString();
    }
}

TEST(AddFilesTest, PlacementByTargetAndOptions) {
    // Default options add no artist folder. The braced forms set the artist option first, then the
    // album option, as the 'album option alone' case shows.
    const tagADD_OPTIONS off;
    const tagADD_OPTIONS artist{true, false};
    const tagADD_OPTIONS both{true, true};
    const tagADD_OPTIONS albumOnly{false, true};
    const struct {
        const char* szWhat;
        QString strRows;
        int nTarget;
        tagADD_OPTIONS options;
        std::initializer_list<tagSONG> songs;
        QString strExpected;
    } cases[] = {
        {"no target: at the end in order, all selected, the last focused",
         u"F:A/0 f:x.mp3/1"_qs,
         -1,
         off,
         {{"1.mp3", "", ""}, {"2.mp3", "", ""}, {"3.mp3", "", ""}},
         u"F:A/0 f:x.mp3/1 f:1.mp3/0* f:2.mp3/0* f:3.mp3/0*!"_qs},
        {"a folder target: its first children, in reverse order",
         u"F:A/0 f:x.mp3/1 F:B/0"_qs,
         0,
         off,
         {{"1.mp3", "", ""}, {"2.mp3", "", ""}, {"3.mp3", "", ""}},
         u"F:A/0 f:3.mp3/1*! f:2.mp3/1* f:1.mp3/1* f:x.mp3/1 F:B/0"_qs},
        {"a file target inside a folder: before it at its level, in reverse order",
         u"F:A/0 F:S/1 f:x.mp3/2 f:y.mp3/2"_qs,
         3,
         off,
         {{"1.mp3", "", ""}, {"2.mp3", "", ""}},
         u"F:A/0 F:S/1 f:x.mp3/2 f:2.mp3/2*! f:1.mp3/2* f:y.mp3/2"_qs},
        {"a top-level file target: before it at the top level",
         u"f:x.mp3/0 f:y.mp3/0"_qs,
         1,
         off,
         {{"1.mp3", "Abba", "Gold"}},
         u"f:x.mp3/0 f:1.mp3/0*! f:y.mp3/0"_qs},
        {"the album option alone changes nothing",
         u"F:A/0"_qs,
         0,
         albumOnly,
         {{"1.mp3", "Abba", "Gold"}},
         u"F:A/0 f:1.mp3/1*!"_qs},
        {"artist folders: made at the end, files in order, no artist into 'Unknown Artist'",
         u"F:A/0 f:x.mp3/1"_qs,
         1,
         artist,
         {{"1.mp3", "Abba", "Gold"}, {"2.mp3", "", "Gold"}, {"3.mp3", "Abba", "Arrival"}},
         u"F:A/0 f:x.mp3/1 F:Abba/0 f:1.mp3/1* f:3.mp3/1*! F:Unknown Artist/0 f:2.mp3/1*"_qs},
        {"an existing artist folder in any case and at any depth is used",
         u"F:Pop/0 F:ABBA/1 f:x.mp3/2 F:abba/0"_qs,
         -1,
         artist,
         {{"1.mp3", "Abba", ""}},
         u"F:Pop/0 F:ABBA/1 f:x.mp3/2 f:1.mp3/2*! F:abba/0"_qs},
        {"album folders inside an existing nested artist folder",
         u"F:Pop/0 F:Abba/1 f:x.mp3/2 F:Rock/0"_qs,
         -1,
         both,
         {{"1.mp3", "ABBA", "Gold"}, {"2.mp3", "Abba", "GOLD"}, {"3.mp3", "abba", "Arrival"}},
         u"F:Pop/0 F:Abba/1 f:x.mp3/2 F:Gold/2 f:1.mp3/3* f:2.mp3/3* F:Arrival/2 f:3.mp3/3*! "
         u"F:Rock/0"_qs},
        {"no artist: 'Unknown Artist' without an album folder; no album: the artist folder",
         u""_qs,
         -1,
         both,
         {{"1.mp3", "", "Gold"}, {"2.mp3", "Abba", ""}},
         u"F:Unknown Artist/0 f:1.mp3/1* F:Abba/0 f:2.mp3/1*!"_qs},
    };
    // Row strings read as 'F:' for a folder or 'f:' for a file, then the name, then after the
    // slash a level that rises by one per nesting, with '*' for selected and '!' for focused.
    // Worked case: target 0 is folder A in 'F:A/0 f:x.mp3/1 F:B/0'. Songs 1, 2 and 3 each go in as
    // A's first child, so they read 3, 2, 1 before x, all selected, with 3.mp3 focused as the last
    // one added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CTempDir dir;
        CRowStore store;
        SetRows(store, c.strRows);
        // With the artist option the target is passed over and folders go at the end. In the
        // 'artist folders' case 1.mp3 and 3.mp3 land in Abba and 2.mp3 in Unknown Artist. 3.mp3 is
        // focused because it was added last, although 2.mp3 is the last row.
        const tagADD_RESULT result =
            AddPaths(store, c.nTarget, WriteSongs(dir, c.songs), c.options);
        // In the nested album case the first album seen names the folder, so 'Gold' from 1.mp3
        // also takes 2.mp3 tagged 'GOLD'. The new album folders sit inside the matched Abba folder
        // at level 2.
        EXPECT_EQ(PrintRows(store), c.strExpected);
        EXPECT_EQ(result.nAdded, static_cast<int>(c.songs.size()));
        EXPECT_FALSE(result.bCancelled);
        ExpectCachedStates(store);
    }
}

TEST(AddFilesTest, BusyStateProgressAndSkippedPaths) {
    CTempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkpath(u"sub.d"_qs));
    const QString song = dir.WriteFile(u"song.mp3"_qs, Mp3("Abba", "Gold"));
    const QString text = dir.WriteFile(u"notes.txt"_qs, "not audio");
    const QString list = dir.WriteFile(u"old.lst"_qs, "song.mp3\n");
    const QString missing = dir.FilePath(u"gone.mp3"_qs);
    CRowStore store;
    // Old rows start selected and focused so the result can show AddPaths clearing those marks
    // before it marks the new rows.
    SetRows(store, u"F:A/0* f:x.mp3/1*!"_qs);
    CRecordingBusyHost host;

    // The five paths cover each outcome: an audio file that is added, an empty folder that adds
    // nothing, an .lst file that is ignored, a missing file that fails, and a .txt file named
    // directly, which is still added.
    const tagADD_RESULT result = AddPaths(
        store, -1, {song, dir.FilePath(u"sub.d"_qs), list, missing, text}, tagADD_OPTIONS{});

    EXPECT_EQ(PrintRows(store), u"F:A/0 f:x.mp3/1 f:song.mp3/0* f:notes.txt/0*!"_qs)
        << "old states cleared; an empty folder, an .lst and a missing file add nothing";
    EXPECT_EQ(result.nAdded, 2);
    ASSERT_EQ(result.arrFailed.size(), 1);
    EXPECT_EQ(result.arrFailed[0].strPath, missing);
    EXPECT_FALSE(result.arrFailed[0].strError.isEmpty()) << "the system's reason is kept";
    EXPECT_EQ(result.arrIgnored, QStringList({list}));
    // Exactly one begin is expected for the whole call, cancellable and without a known range,
    // whatever the number of paths.
    ASSERT_EQ(host.m_arrBegins.size(), 1);
    EXPECT_TRUE(host.m_arrBegins[0].bCancellable);
    EXPECT_EQ(host.m_arrBegins[0].strMessage, u"Adding file(s)..."_qs);
    EXPECT_EQ(host.m_arrBegins[0].nRange, -1);
    EXPECT_TRUE(host.m_arrBegins[0].bIndeterminate);
    EXPECT_EQ(host.Count(u"pump"_qs), 6) << "one per path and one per folder read";
    EXPECT_EQ(host.Count(u"step"_qs), 5);
    EXPECT_EQ(host.m_arrCalls.first(), u"begin"_qs);
    EXPECT_EQ(host.m_arrCalls.last(), u"end"_qs);
    EXPECT_EQ(host.Count(u"end"_qs), 1);
    ASSERT_FALSE(host.m_arrProgress.isEmpty());
    // Every progress report leaves the position at -1, matching the indeterminate begin; only the
    // text moves.
    for (const auto& progress : host.m_arrProgress) {
        EXPECT_EQ(progress.nPosition, -1);
    }
    EXPECT_EQ(host.m_arrProgress.first().strText, u"Files found: 1, added: 1"_qs);
    EXPECT_EQ(host.m_arrProgress.last().strText, u"Files found: 3, added: 2"_qs)
        << "the files given and met, and those in the list, at the end";
    EXPECT_FALSE(App::IsBusy());
}

// The count of a folder's files is known once it is walked, before they are read; counts are
// written with the digit grouping of the window.
TEST(AddFilesTest, AFolderShowsItsFilesFoundBeforeTheyAreAdded) {
    CTempDir dir;
    const QByteArray song = Mp3("", "");
    // 1200 files push the count above a thousand, so the text must show the group separator, as in
    // '1,200'.
    for (int i = 0; i < 1200; ++i) {
        dir.WriteFile(u"Many/%1.mp3"_qs.arg(i), song);
    }
    CRowStore store;
    CRecordingBusyHost host;

    const tagADD_RESULT result = AddPaths(store, -1, {dir.FilePath(u"Many"_qs)}, tagADD_OPTIONS{});

    EXPECT_EQ(result.nAdded, 1200);
    // At least two reports must exist before indexes 0 and 1 are read.
    ASSERT_GE(host.m_arrProgress.size(), 2);
    EXPECT_EQ(host.m_arrProgress[0].strText, u"Files found: 0, added: 0"_qs) << "the walk begins";
    EXPECT_EQ(host.m_arrProgress[1].strText, u"Files found: 1,200, added: 0"_qs) << "the walk ends";
    EXPECT_EQ(host.m_arrProgress.last().strText, u"Files found: 1,200, added: 1,200"_qs);
}

TEST(AddFilesTest, CancelAtTheNthPumpKeepsWhatWasAddedAndEndsBusy) {
    CTempDir dir;
    const QStringList paths = WriteSongs(
        dir, {{"1.mp3", "Abba", "Gold"}, {"2.mp3", "Abba", "Gold"}, {"3.mp3", "Abba", "Gold"}});
    CRowStore store;
    // The 3 is the pump that reports a cancel. Pumps one and two let 1.mp3 and 2.mp3 in, and the
    // third stops before 3.mp3. That gives two steps, nAdded 2, and the Abba/Gold rows with 2.mp3
    // focused.
    CRecordingBusyHost host(3);
    bool repainted = false;

    // The last argument is a callback that must still run when the add is cancelled; repainted
    // records that it did.
    const tagADD_RESULT result =
        AddPaths(store, -1, paths, tagADD_OPTIONS{true, true}, [&] { repainted = true; });

    EXPECT_TRUE(result.bCancelled);
    EXPECT_EQ(result.nAdded, 2);
    EXPECT_EQ(PrintRows(store), u"F:Abba/0 F:Gold/1 f:1.mp3/2* f:2.mp3/2*!"_qs);
    EXPECT_EQ(host.Count(u"pump"_qs), 3);
    EXPECT_EQ(host.Count(u"step"_qs), 2);
    EXPECT_EQ(host.m_arrCalls.last(), u"end"_qs);
    EXPECT_FALSE(App::IsBusy());
    EXPECT_TRUE(repainted);
}

TEST(AddFilesTest, APendingCutIsEmptiedEvenWhenNothingIsAdded) {
    CTempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkpath(u"sub"_qs));
    CRowStore store;
    // Folder A is selected, and CollectSelection(true) puts it in the move buffer as a pending
    // cut.
    SetRows(store, u"F:A/0* f:x.mp3/1 f:y.mp3/0"_qs);
    store.CollectSelection(true);
    ASSERT_TRUE(store.IsCutPending());

    // Target 2 is y.mp3 and sub is an empty folder, so nothing is placed. Even so, the pending
    // cut, the buffer and A's selection must all be gone afterwards.
    AddPaths(store, 2, {dir.FilePath(u"sub"_qs)}, tagADD_OPTIONS{});

    EXPECT_FALSE(store.IsCutPending());
    EXPECT_TRUE(store.GetMoveBuffer().empty());
    EXPECT_EQ(PrintRows(store), u"F:A/0 f:x.mp3/1 f:y.mp3/0"_qs);
}

TEST(AddFilesTest, OptionsComeFromTheSettings) {
    // Static so the folder outlives this test, since QSettings::setPath below points user settings
    // at it for the rest of the run.
    static QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    {
        // Written in its own block so the section is gone before ReadAddOptions opens the settings
        // again.
        App::CSettingsSection settings;
        settings.setValue(QString::fromLatin1(App::Settings::kCreateArtistFolder), 1);
        settings.setValue(QString::fromLatin1(App::Settings::kCreateAlbumFolder), 0);
    }
    const tagADD_OPTIONS options = ReadAddOptions();
    EXPECT_TRUE(options.bCreateArtistFolder);
    EXPECT_FALSE(options.bCreateAlbumFolder);

    CTempDir dir;
    CRowStore store;
    // Called without options, AddPaths uses the settings. The artist option being on makes an Abba
    // folder, and the album option being off makes no Gold folder inside it.
    AddPaths(store, -1, WriteSongs(dir, {{"1.mp3", "Abba", "Gold"}}));
    EXPECT_EQ(PrintRows(store), u"F:Abba/0 f:1.mp3/1*!"_qs);
}

TEST(AddFilesTest, AFolderAddsItsAudioFilesTogetherInPathOrder) {
    // The third field is false here, unlike the default tagADD_OPTIONS{} used by
    // AFolderKeepsItsStructureByDefault. So a folder's files come flat, with no list folders made
    // for them.
    const tagADD_OPTIONS off{false, false, false};
    const struct {
        const char* szWhat;
        QString strRows;
        int nTarget;
        tagADD_OPTIONS options;
        QString strExpected;
    } cases[] = {
        {"no target: at the end", u"f:x.mp3/0"_qs, -1, off,
         u"f:x.mp3/0 f:2.mp3/0* f:10.mp3/0* f:s.mp3/0* f:1.mp3/0* f:9.mp3/0* f:2.mp3/0*!"_qs},
        {"a folder target: its first children, in path order", u"F:A/0 f:x.mp3/1 F:B/0"_qs, 0, off,
         u"F:A/0 f:2.mp3/1* f:10.mp3/1* f:s.mp3/1* f:1.mp3/1* f:9.mp3/1* f:2.mp3/1*! f:x.mp3/1 "
         u"F:B/0"_qs},
        {"a file target: before it at its level, in path order",
         u"F:A/0 F:S/1 f:x.mp3/2 f:y.mp3/2"_qs, 3, off,
         u"F:A/0 F:S/1 f:x.mp3/2 f:2.mp3/2* f:10.mp3/2* f:s.mp3/2* f:1.mp3/2* f:9.mp3/2* "
         u"f:2.mp3/2*! f:y.mp3/2"_qs},
        {"artist folders as for files given one by one", u""_qs, -1, tagADD_OPTIONS{true, false},
         u"F:Abba/0 f:2.mp3/1* f:1.mp3/1* f:2.mp3/1*! F:Unknown Artist/0 f:10.mp3/1* f:s.mp3/1* "
         u"f:9.mp3/1*"_qs},
    };
    // Worked order for Album: its own files come first, 2.mp3 before 10.mp3 by numeric value, then
    // s.mp3. Next comes 'CD 1' with 1 and 9, then 'cd 2' with 2, while cover.jpg and list.m3u are
    // passed over. Unlike single files, the six stay in this order even before a folder or file
    // target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CTempDir dir;
        dir.WriteFile(u"Album/10.mp3"_qs, Mp3("", ""));
        dir.WriteFile(u"Album/2.mp3"_qs, Mp3("Abba", "Gold"));
        dir.WriteFile(u"Album/s.mp3"_qs, Mp3("", ""));
        dir.WriteFile(u"Album/cover.jpg"_qs, "not audio");
        dir.WriteFile(u"Album/list.m3u"_qs, "#EXTM3U\ns.mp3\n");
        dir.WriteFile(u"Album/CD 1/1.mp3"_qs, Mp3("Abba", "Gold"));
        dir.WriteFile(u"Album/CD 1/9.mp3"_qs, Mp3("", ""));
        dir.WriteFile(u"Album/cd 2/2.mp3"_qs, Mp3("Abba", "Gold"));
        CRowStore store;
        SetRows(store, c.strRows);
        CRecordingBusyHost host;

        const tagADD_RESULT result =
            AddPaths(store, c.nTarget, {dir.FilePath(u"Album"_qs)}, c.options);

        // With the artist option the three Abba files gather in the Abba folder and the others in
        // Unknown Artist, each group in path order. The 2.mp3 from cd 2 is focused as the last one
        // added.
        EXPECT_EQ(PrintRows(store), c.strExpected);
        EXPECT_EQ(result.nAdded, 6);
        EXPECT_TRUE(result.arrFailed.isEmpty());
        EXPECT_EQ(host.Count(u"step"_qs), 7) << "one for the folder, one per file";
        ExpectCachedStates(store);
    }
}

TEST(AddFilesTest, AFolderThatCannotBeReadFailsAndACancelStopsInsideAFolder) {
    CTempDir dir;
    const QStringList songs =
        WriteSongs(dir, {{"A/1.mp3", "", ""}, {"A/2.mp3", "", ""}, {"A/3.mp3", "", ""}});
    CRowStore store;
    // 'gone/' ends with a slash, so it is taken as a folder. Its read fails and is reported under
    // the path without the slash, and the add goes on to A.
    const tagADD_RESULT missing =
        AddPaths(store, -1, {dir.FilePath(u"gone/"_qs), dir.FilePath(u"A"_qs)}, tagADD_OPTIONS{});
    ASSERT_EQ(missing.arrFailed.size(), 1);
    EXPECT_EQ(missing.arrFailed[0].strPath, dir.FilePath(u"gone"_qs));
    EXPECT_FALSE(missing.arrFailed[0].strError.isEmpty()) << "the system's reason is kept";
    EXPECT_EQ(missing.nAdded, 3) << "the next path is still added";

    // Pumps: the path, the folder, the first file, then the cancel before the second.
    CRecordingBusyHost host(4);
    CRowStore cancelled;
    // songs[0] is 1.mp3 again, given as a second path. The cancel inside A comes first, so it is
    // never added and the rows hold only one 1.mp3.
    const tagADD_RESULT result = AddPaths(cancelled, -1, {dir.FilePath(u"A"_qs), songs[0]},
                                          tagADD_OPTIONS{false, false, false});
    EXPECT_TRUE(result.bCancelled);
    EXPECT_EQ(PrintRows(cancelled), u"f:1.mp3/0*!"_qs) << "what was added before stays";
    EXPECT_FALSE(App::IsBusy());
}

// By default a folder comes with its structure: a list folder named as the folder, and inside it
// one per subfolder that holds audio files, so that songs of one name in two folders stay apart.
TEST(AddFilesTest, AFolderKeepsItsStructureByDefault) {
    const struct {
        const char* szWhat;
        QString strRows;
        int nTarget;
        QStringList arrFolders;
        QString strExpected;
    } cases[] = {
        {"no target: at the end; no list folder for a folder without audio files",
         u"f:x.mp3/0"_qs,
         -1,
         {u"Album"_qs},
         u"f:x.mp3/0 F:Album/0 f:2.mp3/1* f:10.mp3/1* F:CD1/1 f:1.mp3/2* f:9.mp3/2* "
         u"F:cd2/1 F:Bonus/2 f:1.mp3/3*!"_qs},
        {"a folder target: its first child",
         u"F:A/0 f:x.mp3/1"_qs,
         0,
         {u"Album/CD1/"_qs},
         u"F:A/0 F:CD1/1 f:1.mp3/2* f:9.mp3/2*! f:x.mp3/1"_qs},
        {"a file target: before it, each folder in turn",
         u"F:A/0 f:x.mp3/1 f:y.mp3/1"_qs,
         2,
         {u"Album/CD1"_qs, u"Album/cd2"_qs},
         u"F:A/0 f:x.mp3/1 F:CD1/1 f:1.mp3/2* f:9.mp3/2* F:cd2/1 F:Bonus/2 f:1.mp3/3*! "
         u"f:y.mp3/1"_qs},
        {"folders of the same names at that place are filled, in any letter case",
         u"F:album/0 f:x.mp3/1 F:CD1/1 f:y.mp3/2 F:Other/0"_qs,
         -1,
         {u"Album"_qs},
         u"F:album/0 f:x.mp3/1 F:CD1/1 f:y.mp3/2 f:1.mp3/2* f:9.mp3/2* f:2.mp3/1* f:10.mp3/1* "
         u"F:cd2/1 F:Bonus/2 f:1.mp3/3*! F:Other/0"_qs},
        {"a folder of the name elsewhere is not",
         u"F:Pop/0 F:Album/1 F:CD1/0"_qs,
         0,
         {u"Album/CD1"_qs},
         u"F:Pop/0 F:CD1/1 f:1.mp3/2* f:9.mp3/2*! F:Album/1 F:CD1/0"_qs},
    };
    // Worked case for Album: Scans holds only cover.jpg and gets no list folder. cd2 holds no
    // audio itself but its Bonus does, so F:cd2 is made around F:Bonus. A folder's own files come
    // before its subfolders: 2.mp3 and 10.mp3, then CD1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CTempDir dir;
        dir.WriteFile(u"Album/10.mp3"_qs, Mp3("", ""));
        dir.WriteFile(u"Album/2.mp3"_qs, Mp3("Abba", "Gold"));
        dir.WriteFile(u"Album/Scans/cover.jpg"_qs, "not audio");
        dir.WriteFile(u"Album/CD1/1.mp3"_qs, Mp3("Abba", "Gold"));
        dir.WriteFile(u"Album/CD1/9.mp3"_qs, Mp3("", ""));
        dir.WriteFile(u"Album/cd2/Bonus/1.mp3"_qs, Mp3("Abba", "Gold"));
        CRowStore store;
        SetRows(store, c.strRows);
        QStringList paths;
        for (const QString& folder : c.arrFolders) {
            // A trailing slash, as in 'Album/CD1/', still names the list folder CD1.
            paths << dir.FilePath(folder);
        }

        // In the 'same names' case the existing album and its CD1 are filled and keep their own
        // letter case. In the last case the Album and CD1 rows elsewhere in the list are not
        // matched, so a new CD1 is made as Pop's first child.
        const tagADD_RESULT result = AddPaths(store, c.nTarget, paths, tagADD_OPTIONS{});

        EXPECT_EQ(PrintRows(store), c.strExpected);
        EXPECT_TRUE(result.arrFailed.isEmpty());
        ExpectCachedStates(store);
    }
}
