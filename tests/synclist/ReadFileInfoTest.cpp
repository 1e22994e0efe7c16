/*
 * Tests that ReadFileInfo fills a CFileAssocData from a file on disk. Tag values come from ID3v2
 * where a value is present and usable, and ID3v1 fills the rest. Bit rate, sample rate and
 * channels come from the MPEG stream, and name, folder, size and times come from the file itself.
 * Each test builds its file in a temporary folder by joining fixture bytes in file order: an
 * optional v2.3 tag, the stream, then an optional v1 tag. Reading again clears values left by an
 * earlier read, relative paths are resolved against the current folder, and a missing file makes
 * the read fail.
 */
#include "synclist/AssocData.h"

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// COMM frames get a comment body with language eng and an empty description; every other id gets a
// text frame with encoding 0.
QByteArray V23Tag(std::initializer_list<std::pair<const char*, QString>> frames) {
    QByteArray bytes;
    for (const auto& [id, text] : frames) {
        bytes += QByteArray(id) == "COMM"
                     ? Id3v2Frame(3, id, Id3v2CommentBody(0, "eng", QString(), text))
                     : Id3v2Frame(3, id, Id3v2TextBody(0, {text}));
    }
    return Id3v2Tag(3, bytes);
}

// The bit rate, sample rate and channel values asserted below come from this first frame.
const QByteArray kStream = FirstFrame() + AudioFiller(40000);

} // namespace

// TIT2 is empty, so the title falls back to ID3v1; TRCK "A1" is not a number, so track 7 comes
// from ID3v1, and v1 genre 17 reads as Rock.
TEST(ReadFileInfoTest, Id3v2WinsAndId3v1FillsTheGaps) {
    CTempDir dir;
    const QString path = dir.WriteFile(
        u"both.mp3"_qs,
        V23Tag({{"TIT2", u""_qs},
                {"TPE1", u"V2 Artist"_qs},
                {"TRCK", u"A1"_qs},
                {"TYER", u"2001"_qs}}) +
            kStream + Id3v1Tag("V1 Title", "V1 Artist", "V1 Album", "1999", "V1 comment", 7, 17));
    CFileAssocData item;
    ASSERT_TRUE(item.ReadFileInfo(path));
    EXPECT_EQ(item.m_strTitle, u"V1 Title"_qs);
    EXPECT_EQ(item.m_strArtist, u"V2 Artist"_qs);
    EXPECT_EQ(item.m_strAlbum, u"V1 Album"_qs);
    EXPECT_EQ(item.m_strYear, u"2001"_qs);
    EXPECT_EQ(item.m_strComment, u"V1 comment"_qs);
    EXPECT_EQ(item.m_nTrack, 7) << "a track text that is not a number falls back to ID3v1";
    EXPECT_EQ(item.m_strGenre, u"Rock"_qs);
    EXPECT_EQ(item.m_nBitRate, 128);
    EXPECT_EQ(item.m_nSampleRate, 44100);
    EXPECT_EQ(item.m_nChannels, 2);
}

TEST(ReadFileInfoTest, OneTagGivesAllSevenValuesEmptyOnesIncluded) {
    CTempDir dir;
    CFileAssocData item;
    ASSERT_TRUE(item.ReadFileInfo(dir.WriteFile(u"v2.mp3"_qs, V23Tag({{"TIT2", u"Title"_qs},
                                                                      {"TRCK", u"3/12"_qs},
                                                                      {"COMM", u"Note"_qs},
                                                                      {"TCON", u"(12)"_qs}}) +
                                                                  kStream)));
    EXPECT_EQ(item.m_strTitle, u"Title"_qs);
    EXPECT_EQ(item.m_strArtist, QString());
    // From "3/12" only the part before the slash becomes the track.
    EXPECT_EQ(item.m_nTrack, 3);
    EXPECT_EQ(item.m_strComment, u"Note"_qs);
    EXPECT_EQ(item.m_strGenre, u"Other"_qs);

    // A second read into the same item: the v2 file's genre Other and its other values must not
    // survive.
    ASSERT_TRUE(item.ReadFileInfo(
        dir.WriteFile(u"v1.mp3"_qs, kStream + Id3v1Tag("T1", "A1", "B1", "1980", "C1", 0, 255))));
    EXPECT_EQ(item.m_strTitle, u"T1"_qs);
    EXPECT_EQ(item.m_strArtist, u"A1"_qs);
    EXPECT_EQ(item.m_strAlbum, u"B1"_qs);
    EXPECT_EQ(item.m_strYear, u"1980"_qs);
    EXPECT_EQ(item.m_strComment, u"C1"_qs);
    EXPECT_EQ(item.m_nTrack, 0);
    // Genre byte 255 gives an empty genre, not a name.
    EXPECT_EQ(item.m_strGenre, QString());
}

TEST(ReadFileInfoTest, AnyFileGivesItsFileFacts) {
    CTempDir dir;
    const QString path = dir.WriteFile(u"notes.txt"_qs, "just text");
    CFileAssocData item;
    // These stale values must be cleared by a read that finds no tags.
    item.m_strTitle = u"stale"_qs;
    item.m_nTrack = 9;
    ASSERT_TRUE(item.ReadFileInfo(path));
    EXPECT_EQ(item.m_strName, u"notes.txt"_qs);
    EXPECT_EQ(item.m_strFolder, dir.Path());
    EXPECT_EQ(item.GetFullPath(), path);
    EXPECT_EQ(item.m_nSize, 9u);
    EXPECT_EQ(item.m_strTitle, QString());
    EXPECT_EQ(item.m_nTrack, 0);
    EXPECT_EQ(item.m_nLength + item.m_nBitRate + item.m_nSampleRate + item.m_nChannels, 0);

    const QFileInfo info(path);
    const auto toFileTime = [](const QDateTime& time) {
        // Turns Qt's milliseconds since the Unix epoch into the unit of m_ftModified: adds a fixed
        // millisecond offset, then multiplies by 10000 per millisecond. The comparisons divide by
        // 10000, so only whole milliseconds count.
        return quint64(time.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
    };
    EXPECT_EQ(item.m_ftModified / 10000, toFileTime(info.lastModified()) / 10000);
    // Reading the file may move its access time on: only its range is checked.
    EXPECT_GE(item.m_ftAccessed + 10'000'000, toFileTime(info.lastModified()));
    EXPECT_LE(item.m_ftAccessed, toFileTime(info.lastRead()) + 10'000);
    // Where the file system reports no birth time, the creation time is compared with the
    // modification time.
    EXPECT_EQ(item.m_ftCreated / 10000,
              toFileTime(info.birthTime().isValid() ? info.birthTime() : info.lastModified()) /
                  10000);
}

TEST(ReadFileInfoTest, RelativePathsAreMadeAbsoluteAndMissingFilesFail) {
    CTempDir dir;
    dir.WriteFile(u"sub/song.mp3"_qs, kStream);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    CFileAssocData item;
    const bool read = item.ReadFileInfo(u"sub/../sub/./song.mp3"_qs);
    // The current folder is restored before any assertion, so a failed read cannot leave it
    // changed for later tests.
    QDir::setCurrent(saved);
    ASSERT_TRUE(read);
    // The expected folder is canonical, with ".." and "." resolved.
    EXPECT_EQ(item.m_strFolder, QDir(dir.Path()).canonicalPath() + u"/sub"_qs);
    EXPECT_EQ(item.m_strName, u"song.mp3"_qs);

    EXPECT_FALSE(item.ReadFileInfo(dir.FilePath(u"nothing.mp3"_qs)));
}
