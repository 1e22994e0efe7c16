/*
 * Checks the tag-level getters of CID3v2 against tags that the fixture builder assembles in
 * memory, writes to a temporary file and parses back. Each test builds frame bytes with Id3v2Frame
 * or the local Text helper, passes them to Read, and compares one getter's result. Table-driven
 * tests stream the case name or text on failure, so one loop can cover many inputs and still show
 * which case broke. Read replaces the fixture's tag on every call, so a reference it returned is
 * only valid until the next Read.
 */
#include "tags/id3v2/ID3v2Tag.h"
#include "tags/id3v2/TextFrame.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace Tags::ID3v2Tag;
using Fixture::Id3v2Frame;
using Fixture::Id3v2Tag;

// Keeps the temporary directory for the written files and the most recently parsed tag.
class Id3v2GettersTest : public testing::Test {
protected:
    // Parses a tag of `version` holding `frames`; the tag object is kept until the next call.
    const CID3v2& Read(int version, const QByteArray& frames) {
        // A fresh object on every call keeps frames from an earlier case out of the next one, and
        // it also leaves any earlier returned reference dangling.
        m_tag = std::make_unique<CID3v2>();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; after a
        // failed parse the caller still gets a tag and its comparison reports as well.
        EXPECT_TRUE(Fixture::ParseId3v2File(m_dir, Id3v2Tag(version, frames), *m_tag));
        return *m_tag;
    }

    CTempDir m_dir;
    std::unique_ptr<CID3v2> m_tag;
};

// Builds one text frame with encoding byte 0 and the given strings, one after another.
QByteArray Text(int version, const QByteArray& id, const QStringList& strings) {
    return Id3v2Frame(version, id, Fixture::Id3v2TextBody(0, strings));
}

TEST_F(Id3v2GettersTest, MissingFramesGiveEmptyValues) {
    // A PRIV frame is present but none of the frames the getters read are, so IsEmpty counts any
    // frame while every getter still gives its empty value.
    const CID3v2& tag = Read(4, Id3v2Frame(4, "PRIV", QByteArray("o\0d", 3)));
    EXPECT_EQ(tag.GetTitle(), QString());
    EXPECT_EQ(tag.GetAlbum(), QString());
    EXPECT_EQ(tag.GetArtist(), QString());
    EXPECT_EQ(tag.GetYear(), QString());
    EXPECT_EQ(tag.GetComment(), QString());
    EXPECT_EQ(tag.GetTrack(), 0);
    EXPECT_EQ(tag.GetGenre(), QString());
    EXPECT_FALSE(tag.IsEmpty());
    // A default-constructed tag holds no frames at all.
    EXPECT_TRUE(CID3v2().IsEmpty());
}

struct YearCase {
    const char* name;
    int version;
    QByteArray frames;
    QString year;
};

// Each version's own year frame wins over the other one, and the other is used only as a fallback,
// e.g. a 2.4 tag with TYER "1" and TDRC "2" gives "2". For 2.2 either TYE or TRD alone gives the
// year.
TEST_F(Id3v2GettersTest, YearComesFromTheVersionsFrameThenTheOther) {
    const YearCase cases[] = {
        {"2.4 TDRC", 4, Text(4, "TDRC", {u"2004-05"_qs}), u"2004-05"_qs},
        {"2.4 prefers TDRC", 4, Text(4, "TYER", {u"1"_qs}) + Text(4, "TDRC", {u"2"_qs}), u"2"_qs},
        {"2.4 with only TYER", 4, Text(4, "TYER", {u"1999"_qs}), u"1999"_qs},
        {"2.3 TYER", 3, Text(3, "TYER", {u"1999"_qs}), u"1999"_qs},
        {"2.3 prefers TYER", 3, Text(3, "TDRC", {u"2"_qs}) + Text(3, "TYER", {u"1"_qs}), u"1"_qs},
        {"2.3 with only TDRC", 3, Text(3, "TDRC", {u"2003"_qs}), u"2003"_qs},
        {"2.2 TYE", 2, Text(2, "TYE", {u"1998"_qs}), u"1998"_qs},
        {"2.2 TRD", 2, Text(2, "TRD", {u"1997"_qs}), u"1997"_qs},
    };
    for (const YearCase& c : cases)
        EXPECT_EQ(Read(c.version, c.frames).GetYear(), c.year) << c.name;
}

// Pins the TRCK number parse: leading blanks and a sign are accepted, reading stops at the first
// non-digit ("3/12" gives 3, "+5x" gives 5), text without leading digits or empty text gives 0,
// and values beyond int clamp to INT_MAX or INT_MIN.
TEST_F(Id3v2GettersTest, TrackIsTheIntegerAtTheStartOfTrck) {
    const struct {
        QString text;
        int track;
    } cases[] = {
        {u"3/12"_qs, 3},
        {u" 7"_qs, 7},
        {u"A1"_qs, 0},
        {u"-2"_qs, -2},
        {u"+5x"_qs, 5},
        {u""_qs, 0},
        {u"\t 08"_qs, 8},
        {u"99999999999"_qs, INT_MAX},
        {u"-99999999999"_qs, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(3, Text(3, "TRCK", {c.text})).GetTrack(), c.track) << c.text.toStdString();
}

struct GenreCase {
    QStringList strings;
    QString genre;
};

// Numeric references in parentheses resolve to names ("(17)" to Rock, "( 0)" to Blues), a
// non-numeric one such as "(RX)" stays as written, and extra strings are joined with "; ". The
// table also fixes odd edge cases: text after a reference keeps only its first word and at most 79
// characters, "(200)Own" gives "; Own" while "(999)Own" gives just "Own", and an unclosed "(17"
// still resolves.
TEST_F(Id3v2GettersTest, GenreReferencesAreResolved) {
    const GenreCase cases[] = {
        {{u"(17)"_qs}, u"Rock"_qs},
        {{u"(17)Hard Rock"_qs}, u"Rock; Hard"_qs},
        {{u"Rock"_qs}, u"Rock"_qs},
        {{u"(RX)"_qs}, u"(RX)"_qs},
        {{u"(200)"_qs}, QString()},
        {{u"(12)(13)"_qs}, u"Other; (13)"_qs},
        {{u"(-1)"_qs}, QString()},
        {{u"(17)"_qs, u"Pop"_qs}, u"Rock; Pop"_qs},
        {{QString()}, QString()},
        {{u"( 0)"_qs}, u"Blues"_qs},
        {{u"(+147)"_qs}, u"Synthpop"_qs},
        {{u"(148)"_qs, u"(255)"_qs, u"(256)"_qs}, u"; "_qs},
        {{u"(99999999999999999999)"_qs}, QString()},
        {{u"(17"_qs}, u"Rock"_qs},
        {{u"(17)   Folk Rock"_qs}, u"Rock; Folk"_qs},
        {{u"(200)Own"_qs}, u"; Own"_qs},
        {{u"(999)Own"_qs}, u"Own"_qs},
        {{u"(17)"_qs + QString(100, u'x')}, u"Rock; "_qs + QString(79, u'x')},
    };
    // Joining the strings with '|' shows which input failed when a case has more than one string.
    for (const GenreCase& c : cases)
        EXPECT_EQ(Read(4, Text(4, "TCON", c.strings)).GetGenre(), c.genre)
            << c.strings.join(u'|').toStdString();
}

// ResolveGenres rewrites the frame's own string list in place: "(9)" becomes Metal, "(-5)" is
// removed rather than left as an empty entry, and plain text is kept.
TEST(Id3v2ResolveGenres, ReplacesTheFrameStrings) {
    CTextFrame frame(CFrameHeader("TCON", 4));
    frame.SetStrings({u"(9)"_qs, u"(-5)"_qs, u"Jazz"_qs});
    CID3v2::ResolveGenres(frame);
    EXPECT_EQ(frame.GetStrings(), (QStringList{u"Metal"_qs, u"Jazz"_qs}));
}

// The first COMM frame wins even though it uses encoding 1, another language and a description;
// only its text is returned.
TEST_F(Id3v2GettersTest, CommentIsTheTextOfTheFirstCommentFrame) {
    const QByteArray frames =
        Id3v2Frame(3, "COMM",
                   Fixture::Id3v2CommentBody(1, "deu", u"Beschreibung"_qs, u"Erster"_qs)) +
        Id3v2Frame(3, "COMM", Fixture::Id3v2CommentBody(0, "eng", QString(), u"Second"_qs));
    EXPECT_EQ(Read(3, frames).GetComment(), u"Erster"_qs);
}

} // namespace
