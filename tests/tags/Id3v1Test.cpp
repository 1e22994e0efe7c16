/*
 * Checks how CID3v1 reads the 128-byte ID3v1 tag at the end of a file opened through CFileEx. Each
 * parse case builds tag bytes with the fixture builders and writes them as the whole content of a
 * CTempDir file. It then parses the file and compares every decoded field, the track, the genre
 * name and index, and IsEmpty. Other tests cover where in the file the tag must sit, the
 * process-wide legacy code page used to turn bytes into text, and a read error forced by swapping
 * the file's descriptor. A failed Parse must leave the tag as new, which ExpectUntouched checks.
 */
#include "platform/LegacyText.h"
#include "tags/FileEx.h"
#include "tags/ID3v1Tag.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Fixture::CId3v1Fields;
using Tags::CFileEx;
using Tags::ID3v1Tag::CID3v1;

// One parse case: the raw fields written into the tag, the strings and track the reader must
// return, and whether the result counts as empty; pszName names the generated test.
struct tagTAG_CASE {
    const char* pszName;
    CId3v1Fields fields;
    QString strTitle;
    QString strArtist;
    QString strAlbum;
    QString strYear;
    QString strComment;
    int nTrack;
    QString strGenre;
    bool bEmpty;
};

// Failed cases print by name.
void PrintTo(const tagTAG_CASE& item, std::ostream* os) {
    *os << item.pszName;
}

// Sets only title, comment, track and genre; cases built with the default track of -1 are read
// back with track 0, and the byte arrays are moved in because they are taken by value.
CId3v1Fields Texts(QByteArray title, QByteArray comment = {}, int track = -1, int genre = 255) {
    CId3v1Fields fields;
    fields.m_baTitle = std::move(title);
    fields.m_baComment = std::move(comment);
    fields.m_nTrack = track;
    fields.m_nGenre = genre;
    return fields;
}

// A fully filled tag with a track, so the comment field is shortened; genre 12 is expected back as
// "Other".
CId3v1Fields Full() {
    CId3v1Fields fields;
    fields.m_baTitle = "Song";
    fields.m_baArtist = "Band";
    fields.m_baAlbum = "Record";
    fields.m_baYear = "1999";
    fields.m_baComment = "Nice";
    fields.m_nTrack = 7;
    fields.m_nGenre = 12;
    return fields;
}

// Every text field is spaces to its full width (30 bytes, or 4 for the year), so trailing-space
// trimming empties them all and only the genre decides IsEmpty.
CId3v1Fields Blank(int genre) {
    CId3v1Fields fields;
    fields.m_baTitle = QByteArray(30, ' ');
    fields.m_baArtist = QByteArray(30, ' ');
    fields.m_baAlbum = QByteArray(30, ' ');
    fields.m_baYear = QByteArray(4, ' ');
    fields.m_baComment = QByteArray(30, ' ');
    fields.m_nGenre = genre;
    return fields;
}

// Exactly 30 bytes, the full width of the title and comment fields, with no zero byte, so nothing
// ends the text early.
const QByteArray k30Letters = "abcdefghijklmnopqrstuvwxyz1234";

// clang-format off
const tagTAG_CASE kTagCases[] = {
    {"Version11", Full(), u"Song"_qs, u"Band"_qs, u"Record"_qs, u"1999"_qs, u"Nice"_qs, 7, u"Other"_qs, false},
    // Thirty non-zero comment bytes: byte 125 is text, so there is no track.
    {"Version10FullComment", Texts("T", k30Letters), u"T"_qs, {}, {}, {}, QString::fromLatin1(k30Letters), 0, {}, false},
    {"Version11ShortComment", Texts("T", k30Letters, 7), u"T"_qs, {}, {}, {}, QString::fromLatin1(k30Letters.left(28)), 7, {}, false},
    {"TrackAbove127", Texts("T", "c", 200), u"T"_qs, {}, {}, {}, u"c"_qs, 200, {}, false},
    {"TrailingSpacesBeforeNuls", Texts("Abcd      "), u"Abcd"_qs, {}, {}, {}, {}, 0, {}, false},
    {"LeadingSpacesStay", Texts("  x"), u"  x"_qs, {}, {}, {}, {}, 0, {}, false},
    {"TrailingControlSpaces", Texts("Ab\t\r\n\v\f "), u"Ab"_qs, {}, {}, {}, {}, 0, {}, false},
    {"TextAfterNulIgnored", Texts(QByteArray("Ab\0cd", 5)), u"Ab"_qs, {}, {}, {}, {}, 0, {}, false},
    {"FullWidthTitle", Texts(k30Letters), QString::fromLatin1(k30Letters), {}, {}, {}, {}, 0, {}, false},
    // windows-1252: E9 is é and A0 a no-break space, which counts as white space.
    {"LegacyCodePage", Texts("Caf\xE9\xA0"), u"Café"_qs, {}, {}, {}, {}, 0, {}, false},
    {"GenreFirst", Texts({}, {}, -1, 0), {}, {}, {}, {}, {}, 0, u"Blues"_qs, false},
    {"GenreLast", Texts({}, {}, -1, 147), {}, {}, {}, {}, {}, 0, u"Synthpop"_qs, false},
    {"GenreUnknown", Texts({}, {}, -1, 148), {}, {}, {}, {}, {}, 0, {}, false},
    {"BlankIsEmpty", Blank(255), {}, {}, {}, {}, {}, 0, {}, true},
    {"BlankWithGenreZero", Blank(0), {}, {}, {}, {}, {}, 0, u"Blues"_qs, false},
    {"Version11TrackZeroIsEmpty", Texts({}, {}, 0), {}, {}, {}, {}, {}, 0, {}, true},
};
// clang-format on

class Id3v1Parsing : public testing::TestWithParam<tagTAG_CASE> {};

TEST_P(Id3v1Parsing, DecodesTheFields) {
    const tagTAG_CASE& expected = GetParam();
    CTempDir dir;
    CFileEx file;
    // The file holds the 128 tag bytes and nothing else.
    ASSERT_TRUE(file.OpenFile(dir.WriteFile(u"a.mp3"_qs, Fixture::Id3v1Tag(expected.fields))));
    CID3v1 tag;
    ASSERT_TRUE(tag.Parse(file));
    EXPECT_EQ(tag.GetTitle(), expected.strTitle);
    EXPECT_EQ(tag.GetArtist(), expected.strArtist);
    EXPECT_EQ(tag.GetAlbum(), expected.strAlbum);
    EXPECT_EQ(tag.GetYear(), expected.strYear);
    EXPECT_EQ(tag.GetComment(), expected.strComment);
    EXPECT_EQ(tag.GetTrack(), expected.nTrack);
    EXPECT_EQ(tag.GetGenre(), expected.strGenre);
    // The raw genre byte comes back unchanged even where no name exists for it, as for 148 or 255.
    EXPECT_EQ(tag.GetGenreIndex(), expected.fields.m_nGenre);
    EXPECT_EQ(tag.IsEmpty(), expected.bEmpty);
}

// Each instance is named after pszName, so a failure reports e.g. Tags/Id3v1Parsing/GenreLast.
INSTANTIATE_TEST_SUITE_P(Tags, Id3v1Parsing, testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The state of a CID3v1 that was never filled; every failed Parse is held to it, so a failure must
// not leave partial fields behind.
void ExpectUntouched(const CID3v1& tag) {
    EXPECT_TRUE(tag.IsEmpty());
    EXPECT_EQ(tag.GetTitle(), QString());
    EXPECT_EQ(tag.GetTrack(), 0);
    EXPECT_EQ(tag.GetGenreIndex(), CID3v1::kNoGenre);
    EXPECT_EQ(tag.GetGenre(), QString());
}

TEST(Id3v1, NewTagIsEmpty) {
    ExpectUntouched(CID3v1());
}

// The tag is only found when its "TAG" mark starts exactly 128 bytes before the end of the file.
TEST(Id3v1, ReadsOnlyTheLastPartOfTheFile) {
    CTempDir dir;
    const QByteArray tag = Fixture::Id3v1Tag("Song", "Band", "Record", "2001", "", 3, 17);
    struct tagFILE_CASE {
        const char* pszName;
        QByteArray bytes;
        bool bFound;
    };
    // With 127 bytes or one trailing byte the mark is no longer 128 bytes from the end; the mark
    // is matched case by case; an empty file has no last 128 bytes.
    const tagFILE_CASE cases[] = {
        {"behind audio", Fixture::FirstFrame() + Fixture::AudioFiller(5000) + tag, true},
        {"exactly 128 bytes", tag, true},
        {"one byte short", tag.left(127), false},
        {"followed by a byte", tag + 'x', false},
        {"lower-case mark", "tag" + tag.mid(3), false},
        {"empty file", {}, false},
    };
    for (const tagFILE_CASE& item : cases) {
        SCOPED_TRACE(item.pszName);
        CFileEx file;
        // Each case gets its own file name in the shared directory, so no case overwrites another.
        ASSERT_TRUE(file.OpenFile(dir.WriteFile(QString::fromLatin1(item.pszName), item.bytes)));
        CID3v1 parsed;
        EXPECT_EQ(parsed.Parse(file), item.bFound);
        if (item.bFound) {
            EXPECT_EQ(parsed.GetTitle(), u"Song"_qs);
            EXPECT_EQ(parsed.GetTrack(), 3);
            // Genre 17 given to the builder is read back as "Rock".
            EXPECT_EQ(parsed.GetGenre(), u"Rock"_qs);
        } else {
            ExpectUntouched(parsed);
        }
    }
}

TEST(Id3v1, FollowsTheLegacyCodePage) {
    // The code page is process-wide state, so it is set just for this parse and put back
    // afterwards.
    ASSERT_TRUE(Platform::SetLegacyCodePage(u"windows-1251"_qs));
    CTempDir dir;
    CFileEx file;
    ASSERT_TRUE(file.OpenFile(dir.WriteFile(u"a.mp3"_qs, Fixture::Id3v1Tag(Texts("\xC6")))));
    CID3v1 tag;
    const bool parsed = tag.Parse(file);
    // Restored before the assertion below, so a failed parse cannot leave windows-1251 set for
    // later tests.
    Platform::SetLegacyCodePage(QString::fromLatin1(Platform::kDefaultLegacyCodePage));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(tag.GetTitle(), u"Ж"_qs);
}

// The descriptor of `path` among this process's open files, or -1.
int DescriptorOf(const QString& path) {
    // The links in /proc/self/fd name canonical paths, so the temporary path is made canonical
    // before comparing.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(u"/proc/self/fd"_qs);
    // Each entry's name is a descriptor number and the entry is a symlink to what it has open;
    // QDir::System is added so such links are listed.
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(descriptors.filePath(name)) == target)
            return name.toInt();
    }
    return -1;
}

// A read error: the open descriptor is swapped for one of a directory, which refuses reads.
TEST(Id3v1, ReadErrorCountsAsNoTag) {
    CTempDir dir;
    const QString path = dir.WriteFile(u"a.mp3"_qs, Fixture::Id3v1Tag(Full()));
    CFileEx file;
    ASSERT_TRUE(file.OpenFile(path));
    const int descriptor = DescriptorOf(path);
    ASSERT_GE(descriptor, 0);
    // A directory opened read-only yields a descriptor that read() refuses, without touching the
    // file on disk.
    const int directory = ::open(QFile::encodeName(dir.Path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    // dup2 makes the descriptor number CFileEx holds refer to the directory, so its next read
    // fails while it still counts as open.
    ASSERT_EQ(::dup2(directory, descriptor), descriptor);
    ::close(directory);

    CID3v1 tag;
    // The failed read makes Parse return false, the same result as a file without a tag.
    EXPECT_FALSE(tag.Parse(file));
    ExpectUntouched(tag);
}

} // namespace
