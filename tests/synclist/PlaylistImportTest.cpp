// Importing M3U and M3U8 playlists: lines, paths, header rules, encodings, cancel.
#include "synclist/AddFiles.h"

#include "app/BusyState.h"
#include "synclist/RowStore.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Fixture;

namespace {

// A small readable MP3: a first frame, 1500 bytes of filler and an ID3v1 tag; `artist` changes
// only the tag bytes.
QByteArray Mp3(const QByteArray& artist = "Abba") {
    return FirstFrame() + AudioFiller(1500) + Id3v1Tag("Title", artist, "Gold");
}

// ImportPlaylist inside a busy state of its own, as the add operation runs it.
bool Import(CRowStore& store, int target, const QString& path, bool utf8) {
    // The busy state opens before the adder is built and closes after the inner block destroys it,
    // so the adder lives wholly inside one busy state.
    App::BeginBusy(true, 131, -1, true);
    bool imported = false;
    {
        CFileAdder adder(store, tagADD_OPTIONS{});
        imported = adder.ImportPlaylist(target, path, utf8);
    }
    App::EndBusy();
    return imported;
}

} // namespace

// AddPaths with target -1 appends the entries at level 0 after the existing folder; all new rows
// are selected and only the last one is focused.
TEST(PlaylistImportTest, LinesCommentsAndRelativeAndAbsolutePaths) {
    CTempDir dir;
    CTempDir elsewhere;
    dir.WriteFile(u"a.mp3"_qs, Mp3());
    dir.WriteFile(u"sub/b.mp3"_qs, Mp3());
    dir.WriteFile(u"notes.txt"_qs, "text");
    dir.WriteFile(u"nested.m3u8"_qs, "#EXTM3U\na.mp3\n");
    const QString absolute = elsewhere.WriteFile(u"c.mp3"_qs, Mp3());
    // The lines mix CRLF and LF endings, begin with an empty line before the header and end
    // without a newline; the seven bytes "a.mp3", NUL, "x" make a line that must not be read as
    // a.mp3.
    const QByteArray lines = "\r\n#EXTM3U\r\n"
                             "#EXTINF:123,Someone - Something\r\n"
                             "a.mp3\r\n\r\n"
                             "# a comment\n"
                             "sub/./b.mp3\n" +
                             absolute.toUtf8() +
                             "\r\n"
                             "gone.mp3\r\n"
                             "nested.m3u8\n"
                             "sub\n" +
                             QByteArray("a.mp3\0x", 7) +
                             "\n"
                             "notes.txt";
    const QString list = dir.WriteFile(u"list.m3u8"_qs, lines);
    CRowStore store;
    SetRows(store, u"F:A/0"_qs);

    const tagADD_RESULT result = AddPaths(store, -1, {list}, tagADD_OPTIONS{});

    EXPECT_EQ(PrintRows(store), u"F:A/0 f:a.mp3/0* f:b.mp3/0* f:c.mp3/0* f:notes.txt/0*!"_qs)
        << "comments, a missing file, a nested playlist, a directory and a line with a NUL "
           "are skipped";
    // Relative entries resolve against the playlist's folder with the "." segment dropped, so
    // b.mp3's folder is exactly dir/sub.
    EXPECT_EQ(static_cast<const CFileAssocData*>(store.GetItem(2))->m_strFolder,
              dir.FilePath(u"sub"_qs));
    EXPECT_EQ(static_cast<const CFileAssocData*>(store.GetItem(3))->GetFullPath(), absolute);
    // Four rows count as added and only gone.mp3 is reported as failed; the other skipped lines
    // leave no failure entry.
    EXPECT_EQ(result.nAdded, 4);
    ASSERT_EQ(result.arrFailed.size(), 1);
    EXPECT_EQ(result.arrFailed[0].strPath, dir.FilePath(u"gone.mp3"_qs));
}

// Target 0 is folder A, so each entry is inserted right after A at level 1 and later entries land
// above earlier ones: the list gives 1 and then 2, the song gives 3, printed as 3, 2, 1.
TEST(PlaylistImportTest, EveryEntryGoesToTheSameTarget) {
    CTempDir dir;
    dir.WriteFile(u"1.mp3"_qs, Mp3());
    dir.WriteFile(u"2.mp3"_qs, Mp3());
    const QString list = dir.WriteFile(u"list.m3u"_qs, "#EXTM3U\n1.mp3\n2.mp3\n");
    const QString song = dir.WriteFile(u"3.mp3"_qs, Mp3());
    CRowStore store;
    SetRows(store, u"F:A/0 f:x.mp3/1"_qs);

    AddPaths(store, 0, {list, song}, tagADD_OPTIONS{});

    EXPECT_EQ(PrintRows(store), u"F:A/0 f:3.mp3/1*! f:2.mp3/1* f:1.mp3/1* f:x.mp3/1"_qs);
}

TEST(PlaylistImportTest, HeaderRulesAndByteOrderMarks) {
    CTempDir dir;
    dir.WriteFile(u"a.mp3"_qs, Mp3());
    const QByteArray bom = "\xEF\xBB\xBF";
    const struct {
        const char* szWhat;
        QByteArray baContent;
        bool bUtf8;
        bool bImported;
    } cases[] = {
        {"header in small letters", "#extm3u\na.mp3", false, true},
        {"empty lines before the header", "\n\r\n\r#EXTM3U\r\na.mp3\r\n", false, true},
        {"no header", "a.mp3\n#EXTM3U\na.mp3\n", false, false},
        {"header with a trailing blank", "#EXTM3U \na.mp3\n", false, false},
        {"UTF-8 mark before the header of an M3U8", bom + "#EXTM3U\r\na.mp3\r\n", true, true},
        {"the same bytes as an ANSI M3U", bom + "#EXTM3U\r\na.mp3\r\n", false, false},
        {"a second mark stays in the text", bom + bom + "#EXTM3U\na.mp3\n", true, false},
        {"only a mark", bom, true, false},
        {"empty file", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        const QString list = dir.WriteFile(c.bUtf8 ? u"list.m3u8"_qs : u"list.m3u"_qs, c.baContent);
        CRowStore store;
        // A refused header imports nothing, not even lines after it, so the row count is 1 or 0.
        EXPECT_EQ(Import(store, -1, list, c.bUtf8), c.bImported);
        EXPECT_EQ(store.GetRowCount(), c.bImported ? 1 : 0);
    }
}

TEST(PlaylistImportTest, UnreadablePlaylistsImportNothing) {
    CTempDir dir;
    const QString fifo = dir.FilePath(u"pipe.m3u"_qs);
    // mkfifo returns 0 on success; mode 0600 gives read and write to the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CRowStore store;
    EXPECT_FALSE(Import(store, -1, fifo, false)) << "a FIFO is not waited on";
    EXPECT_FALSE(Import(store, -1, dir.FilePath(u"missing.m3u"_qs), false));
    EXPECT_EQ(store.GetRowCount(), 0);
}

TEST(PlaylistImportTest, LegacyAndUtf8NamesAndLongLines) {
    CTempDir dir;
    dir.WriteFile(u"café.mp3"_qs, Mp3());
    dir.WriteFile(u"日本.mp3"_qs, Mp3());
    const QString deep = QString(120, u'd') + u'/' + QString(120, u'e') + u'/';
    const QString longName = QString(200, u'n') + u".mp3"_qs;
    dir.WriteFile(deep + longName, Mp3());
    // The legacy list names café in a single-byte encoding rather than UTF-8. The M3U8 list uses
    // UTF-8 and ends with a path of two 120-character folders and a 204-character name, with no
    // newline after it.
    const QString ansi = dir.WriteFile(u"list.m3u"_qs, "#EXTM3U\r\ncaf\xE9.mp3\r\n");
    const QString utf8 = dir.WriteFile(u"list.m3u8"_qs, "#EXTM3U\n" + u"日本.mp3\n"_qs.toUtf8() +
                                                            (deep + longName).toUtf8());
    CRowStore store;

    EXPECT_TRUE(Import(store, -1, ansi, false));
    EXPECT_TRUE(Import(store, -1, utf8, true));

    // The second import appends after the first, and focus ends on the last row of the last
    // import.
    EXPECT_EQ(PrintRows(store), u"f:café.mp3/0* f:日本.mp3/0* f:"_qs + longName + u"/0*!"_qs);
}

TEST(PlaylistImportTest, CancelInsideAPlaylistKeepsTheLinesReadBefore) {
    CTempDir dir;
    dir.WriteFile(u"a.mp3"_qs, Mp3());
    dir.WriteFile(u"b.mp3"_qs, Mp3());
    const QString list = dir.WriteFile(u"list.m3u"_qs, "#EXTM3U\na.mp3\nb.mp3\n");
    const QString after = dir.WriteFile(u"c.mp3"_qs, Mp3());
    // Pump 1 is before the playlist, 2-9 the header line, 10-15 "a.mp3\n", 16-21 "b.mp3\n":
    // the 18th comes in the middle of "b.mp3".
    CRecordingBusyHost host(18);
    CRowStore store;

    // The cancel comes while b.mp3 is being read, so only a.mp3 is added and c.mp3 is never
    // reached.
    const tagADD_RESULT result = AddPaths(store, -1, {list, after}, tagADD_OPTIONS{});

    EXPECT_TRUE(result.bCancelled);
    EXPECT_EQ(PrintRows(store), u"f:a.mp3/0*!"_qs);
    EXPECT_EQ(host.Count(u"pump"_qs), 19) << "one more before the next path, which it stops";
    // The busy state still ends after a cancel.
    EXPECT_EQ(host.m_arrCalls.last(), u"end"_qs);
    EXPECT_TRUE(result.arrFailed.isEmpty()) << "a cancelled playlist did not fail";
}

TEST(PlaylistImportTest, AHugeFileThatIsNotAPlaylistIsRefusedFromItsFirstBytes) {
    CTempDir dir;
    const QString list = dir.WriteFile(u"zeros.m3u8"_qs, {});
    // Grows the empty file to 2^30 zero bytes, so no header can be found in its first bytes.
    ASSERT_EQ(::truncate(QFile::encodeName(list).constData(), off_t(1) << 30), 0);
    // A cancel at the millionth pump stops an import that reads on past the first bytes.
    CRecordingBusyHost host(1000000);
    CRowStore store;

    const tagADD_RESULT result = AddPaths(store, -1, {list}, tagADD_OPTIONS{});

    // A refusal is not a cancel: it shows up as one failure with an empty error text.
    EXPECT_FALSE(result.bCancelled);
    ASSERT_EQ(result.arrFailed.size(), 1);
    EXPECT_EQ(result.arrFailed[0].strError, QString());
    // Pumps stay within twice the block size, far below the million-pump cancel, so reading stops
    // near the start of the file.
    EXPECT_LE(host.Count(u"pump"_qs), 2 * CFileAdder::kPlaylistBlockSize);
}

TEST(PlaylistImportTest, LinesAcrossBlockBoundariesReadWholeAndOverlongLinesAreSkipped) {
    CTempDir dir;
    dir.WriteFile(u"日本.mp3"_qs, Mp3());
    dir.WriteFile(u"本日.mp3"_qs, Mp3());
    dir.WriteFile(u"b.mp3"_qs, Mp3());
    const qint64 block = CFileAdder::kPlaylistBlockSize;
    QByteArray text = "#EXTM3U\n";
    // A comment line that ends so that the next line starts at `start`.
    const auto padTo = [&text](qint64 start) {
        // The minus 2 covers the '#' and the '\n'. Example: with text 8 bytes long and start 20,
        // ten x's are added, and 8 + 1 + 10 + 1 = 20.
        text += '#' + QByteArray(start - text.size() - 2, 'x') + '\n';
    };
    // The first character of each name (three bytes) is split after one byte, then after two.
    padTo(block - 1);
    text += u"日本.mp3\n"_qs.toUtf8();
    padTo(2 * block - 2);
    // A line of block + 1 'n' bytes, longer than one block, comes after 本日.mp3, and b.mp3 follows
    // with no final newline.
    text += u"本日.mp3\r\n"_qs.toUtf8() + QByteArray(block + 1, 'n') + "\nb.mp3";
    const QString list = dir.WriteFile(u"list.m3u8"_qs, text);
    CRowStore store;

    const tagADD_RESULT result = AddPaths(store, -1, {list}, tagADD_OPTIONS{});

    // Both names split across a block edge are read whole, and the overlong line adds no row.
    EXPECT_EQ(PrintRows(store), u"f:日本.mp3/0* f:本日.mp3/0* f:b.mp3/0*!"_qs);
    EXPECT_TRUE(result.arrFailed.isEmpty()) << "a line too long to name a file is passed over";
}
