/*
 * Exercises CID3v2 parsing end to end: decoding the tag header, rejecting files without one,
 * converting version 2.2 ids, undoing unsynchronisation in its version 3 and version 4 forms, the
 * rules that stop the frame loop, extended headers, truncated and oversized tags, mapping ids to
 * frame classes with rendering and cloning, FindFrame, and parsing again. Bytes come from the
 * fixture builder (Id3v2Tag, Id3v2Frame and its helpers) and are written to a file under the
 * fixture's CTempDir, then parsed into m_tag or a local CID3v2. Under AddressSanitizer, malloc
 * hooks record the largest allocation, so one test can show that a huge declared size is not
 * allocated up front.
 */
#include "tags/id3v2/ID3v2Tag.h"
#include "tags/id3v2/CommentsFrame.h"
#include "tags/id3v2/CounterFrames.h"
#include "tags/id3v2/PictureFrame.h"
#include "tags/id3v2/PrivateFrame.h"
#include "tags/id3v2/TextFrame.h"
#include "tags/id3v2/UnknowFrame.h"
#include "tags/id3v2/UrlLinkFrame.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <typeindex>

#if defined(__SANITIZE_ADDRESS__)
// GCC signals AddressSanitizer through this predefined macro.
#define ID3V2_TEST_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature instead.
#define ID3V2_TEST_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef ID3V2_TEST_ALLOCATION_HOOKS
// Entry point of the sanitizer runtime; the test treats a nonzero result as a successful install.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

using namespace Tags::ID3v2Tag;
using Fixture::Id3v2Frame;
using Fixture::Id3v2Tag;
using Fixture::Id3v2TextBody;

// Single-string text frame with encoding byte 0.
QByteArray Text(int majorVersion, const QByteArray& id, const QString& text) {
    return Id3v2Frame(majorVersion, id, Id3v2TextBody(0, {text}));
}

class Id3v2TagTest : public testing::Test {
protected:
    // Writes the bytes to a file under m_dir and parses them into the shared m_tag, which is
    // reused across calls in one test.
    bool Parse(const QByteArray& bytes) { return Fixture::ParseId3v2File(m_dir, bytes, m_tag); }

    // Ids of the parsed frames, in the order the parser stored them.
    QStringList Ids() const {
        QStringList ids;
        for (const auto& frame : m_tag.GetFrames())
            ids.append(frame->GetFrameHeader().GetId());
        return ids;
    }

    CTempDir m_dir;
    CID3v2 m_tag;
};

// An empty file, a file one byte short of a 10-byte header, a "TAG" magic and a lower-case "id3"
// magic must all fail to parse.
TEST_F(Id3v2TagTest, FilesWithoutAReadableHeaderHaveNoTag) {
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("ID3\x03\0\0\0\0\0", 9),
        QByteArray("TAG\x03\0\0\0\0\0\x10", 10),
        QByteArray("id3\x03\0\0\0\0\0\x10", 10),
    };
    for (const QByteArray& bytes : cases) {
        CID3v2 tag;
        EXPECT_FALSE(Fixture::ParseId3v2File(m_dir, bytes, tag)) << bytes.toHex().constData();
    }
}

// A CFileEx that was never opened makes Parse fail instead of giving an empty tag.
TEST_F(Id3v2TagTest, AFileThatCannotBeReadHasNoTag) {
    Tags::CFileEx closed;
    EXPECT_FALSE(m_tag.Parse(closed));
}

TEST_F(Id3v2TagTest, DecodesTheTagHeader) {
    Fixture::CId3v2TagOptions options;
    // Per the assertions below, this flag value sets only the experimental bit.
    options.m_nFlags = 0x20;
    options.m_nRevision = 1;
    options.m_bFooter = true;
    ASSERT_TRUE(Parse(Id3v2Tag(3, Text(3, "TIT2", u"t"_qs), options)));
    const CHeader& header = m_tag.GetHeader();
    EXPECT_EQ(m_tag.GetMajorVersion(), 3);
    EXPECT_EQ(header.m_nRevision, 1);
    // The header size counts the frame bytes only, not the 10-byte header or the footer.
    EXPECT_EQ(header.m_nSize, quint32(Text(3, "TIT2", u"t"_qs).size()));
    EXPECT_TRUE(header.m_bExperimental && header.m_bFooter);
    EXPECT_FALSE(header.m_bUnsynchronisation || header.m_bExtendedHeader);
    EXPECT_EQ(m_tag.GetTitle(), u"t"_qs);
}

// The third size byte 0x80 has its top bit set, so the parser keeps no part of the stored header:
// it substitutes a default version 4 header with size 0 and clears all flags. Parse still returns
// true, but no frames are read.
TEST_F(Id3v2TagTest, SizeBytesWithTheTopBitSetGiveAnEmptyTagAndANewHeader) {
    const QByteArray frames = Text(3, "TIT2", u"t"_qs);
    ASSERT_TRUE(Parse(QByteArray("ID3\x03\x01\xF0\x00\x00\x80\x10", 10) + frames));
    const CHeader& header = m_tag.GetHeader();
    EXPECT_EQ(header.m_nMajorVersion, 4);
    EXPECT_EQ(header.m_nRevision, 0);
    EXPECT_EQ(header.m_nSize, 0u);
    EXPECT_FALSE(header.m_bUnsynchronisation || header.m_bExtendedHeader ||
                 header.m_bExperimental || header.m_bFooter);
    EXPECT_TRUE(m_tag.IsEmpty());
}

TEST_F(Id3v2TagTest, SizeZeroGivesATagWithoutFrames) {
    Fixture::CId3v2TagOptions options;
    options.m_nSize = 0;
    // Overriding the declared size with 0 means the frame bytes that follow are never read.
    ASSERT_TRUE(Parse(Id3v2Tag(4, Text(4, "TIT2", u"t"_qs), options)));
    EXPECT_TRUE(m_tag.IsEmpty());
}

// The 64 bytes of padding after six frames must not be taken for a seventh frame; the "(17)" genre
// and "3/12" track go through the same getters as in the getter tests.
TEST_F(Id3v2TagTest, ReadsVersion3And4Tags) {
    for (int version : {3, 4}) {
        const QByteArray frames =
            Text(version, "TIT2", u"Title"_qs) + Text(version, "TALB", u"Album"_qs) +
            Text(version, "TPE1", u"Artist"_qs) + Text(version, "TRCK", u"3/12"_qs) +
            Text(version, "TCON", u"(17)"_qs) +
            Id3v2Frame(version, "COMM", Fixture::Id3v2CommentBody(0, "eng", u"d"_qs, u"Note"_qs));
        Fixture::CId3v2TagOptions options;
        options.m_nPadding = 64;
        CID3v2 tag;
        ASSERT_TRUE(Fixture::ParseId3v2File(m_dir, Id3v2Tag(version, frames, options), tag));
        EXPECT_EQ(tag.GetMajorVersion(), version);
        EXPECT_EQ(tag.GetFrames().size(), 6u);
        EXPECT_EQ(tag.GetTitle(), u"Title"_qs);
        EXPECT_EQ(tag.GetAlbum(), u"Album"_qs);
        EXPECT_EQ(tag.GetArtist(), u"Artist"_qs);
        EXPECT_EQ(tag.GetTrack(), 3);
        EXPECT_EQ(tag.GetGenre(), u"Rock"_qs);
        EXPECT_EQ(tag.GetComment(), u"Note"_qs);
        EXPECT_FALSE(tag.IsEmpty());
    }
}

// Known 2.2 ids become their 2.4 counterparts (TT2 to TIT2, TYE to TDRC, PIC to APIC and so on),
// while TCP and CRM keep their ids. CRM has no counterpart but is kept as a CUnknowFrame, and TCP
// is still read as a text frame. The converted picture frame keeps header version 2 and turns the
// three-letter format "JPG" into the MIME type image/jpeg.
TEST_F(Id3v2TagTest, ConvertsVersion22Ids) {
    const QByteArray frames =
        Text(2, "TT2", u"Title"_qs) + Text(2, "TYE", u"1999"_qs) + Text(2, "TCO", u"(12)"_qs) +
        Id3v2Frame(2, "COM", Fixture::Id3v2CommentBody(0, "eng", {}, u"c"_qs)) +
        Text(2, "TCP", u"1"_qs) + Id3v2Frame(2, "CRM", "owner") +
        Id3v2Frame(2, "PIC", QByteArray("\0JPG\x03\0data", 10)) +
        Id3v2Frame(2, "WXX", QByteArray("\0\0http://a/", 11));
    ASSERT_TRUE(Parse(Id3v2Tag(2, frames)));
    EXPECT_EQ(Ids(), (QStringList{u"TIT2"_qs, u"TDRC"_qs, u"TCON"_qs, u"COMM"_qs, u"TCP"_qs,
                                  u"CRM"_qs, u"APIC"_qs, u"WXXX"_qs}));
    EXPECT_EQ(m_tag.GetTitle(), u"Title"_qs);
    EXPECT_EQ(m_tag.GetYear(), u"1999"_qs);
    EXPECT_EQ(m_tag.GetGenre(), u"Other"_qs);
    EXPECT_EQ(m_tag.GetComment(), u"c"_qs);
    EXPECT_EQ(m_tag.FindFrame("TCP")->GetText(), u"1"_qs);
    EXPECT_NE(dynamic_cast<const CUnknowFrame*>(m_tag.FindFrame("CRM")), nullptr);
    const auto* picture = dynamic_cast<const CPictureFrame*>(m_tag.FindFrame("APIC"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFrameHeader().m_nVersion, 2);
    EXPECT_EQ(picture->GetMimeType(), u"image/jpeg"_qs);
    EXPECT_EQ(picture->GetPictureData(), QByteArray("data"));
    EXPECT_EQ(m_tag.FindFrame("WXXX")->GetText(), u"http://a/"_qs);
}

// The ids in the loop have no counterpart: the call returns false and leaves the id bytes
// unchanged. An id that is not in the table, such as XYZ, passes through unchanged with true.
TEST(Id3v2ConvertV22FrameId, ReplacesKnownIdsAndRefusesThoseWithoutEquivalent) {
    CFrameHeader header("TYE", 2);
    EXPECT_TRUE(CID3v2::ConvertV22FrameId(header));
    EXPECT_EQ(header.GetId(), u"TDRC"_qs);
    for (const char* id : {"CRM", "EQU", "LNK", "RVA", "TDA", "TIM", "TSI"}) {
        CFrameHeader unknown(id, 2);
        EXPECT_FALSE(CID3v2::ConvertV22FrameId(unknown)) << id;
        EXPECT_EQ(unknown.m_baId, QByteArray(id));
    }
    CFrameHeader other("XYZ", 2);
    EXPECT_TRUE(CID3v2::ConvertV22FrameId(other));
    EXPECT_EQ(other.GetId(), u"XYZ"_qs);
}

// Only a 00 that follows FF is removed, so FF 00 00 keeps one zero and a lone 00 00 is untouched;
// the last check round-trips the fixture's Unsynchronise over data that includes FF E0 and a
// trailing FF.
TEST(Id3v2RemoveUnsynchronisation, DropsZeroBytesAfterFF) {
    const QByteArray cases[][2] = {
        {QByteArray(), QByteArray()},
        {QByteArray("\xFF\x00\xE0", 3), QByteArray("\xFF\xE0", 2)},
        {QByteArray("\xFF\x00\x00", 3), QByteArray("\xFF\x00", 2)},
        {QByteArray("\x00\xFF\x00\xFF\x00", 5), QByteArray("\x00\xFF\xFF", 3)},
        {QByteArray("\x00\x00", 2), QByteArray("\x00\x00", 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CID3v2::RemoveUnsynchronisation(c[0].constData(), c[0].size()), c[1]);
    const QByteArray raw("\xFF\xE0\xFF\x00\x41\xFF", 6);
    const QByteArray coded = Fixture::Unsynchronise(raw);
    EXPECT_EQ(CID3v2::RemoveUnsynchronisation(coded.constData(), coded.size()), raw);
}

TEST_F(Id3v2TagTest, Version3UnsynchronisationRestoresHeadersAndBodies) {
    // A 255-byte body puts FF into the frame's size field, so the header needs restoring too.
    const QByteArray data = QByteArray("\xFF\xE0\xFF\x00", 4) + QByteArray(251, 'x');
    // A 2-byte owner prefix plus 253 data bytes makes a 255-byte body, the size the comment above
    // relies on.
    const QByteArray frames = Id3v2Frame(3, "PRIV", "o" + QByteArray(1, '\0') + data.left(253)) +
                              Text(3, "TIT2", u"After"_qs);
    Fixture::CId3v2TagOptions options;
    // Tag-level unsynchronisation flag; in version 3 it covers the whole frame area, headers
    // included.
    options.m_nFlags = 0x80;
    ASSERT_TRUE(Parse(Id3v2Tag(3, Fixture::Unsynchronise(frames), options)));
    EXPECT_EQ(Ids(), (QStringList{u"PRIV"_qs, u"TIT2"_qs}));
    EXPECT_EQ(dynamic_cast<const CPrivateFrame&>(*m_tag.FindFrame("PRIV")).GetData(),
              data.left(253));
    EXPECT_EQ(m_tag.GetTitle(), u"After"_qs);
}

TEST_F(Id3v2TagTest, Version4UnsynchronisationRestoresEachFrameBody) {
    const QByteArray data("\xFF\x00\xFF\xE0", 4);
    const QByteArray coded = Fixture::Unsynchronise(QByteArray("o\0", 2) + data);
    for (const bool tagFlag : {true, false}) {
        // When the tag flag is off, the frame-level flag 0x02 marks this one body as
        // unsynchronised; both ways must give the same data.
        const quint8 frameFlag = tagFlag ? 0x00 : 0x02;
        const QByteArray frames =
            Id3v2Frame(4, "PRIV", coded, 0, frameFlag) + Text(4, "TIT2", u"After"_qs);
        Fixture::CId3v2TagOptions options;
        options.m_nFlags = tagFlag ? 0x80 : 0x00;
        CID3v2 tag;
        ASSERT_TRUE(Fixture::ParseId3v2File(m_dir, Id3v2Tag(4, frames, options), tag));
        ASSERT_NE(tag.FindFrame("PRIV"), nullptr);
        EXPECT_EQ(dynamic_cast<const CPrivateFrame&>(*tag.FindFrame("PRIV")).GetData(), data);
        // The stored size still counts the unsynchronised bytes, so the next frame is found.
        EXPECT_EQ(tag.GetTitle(), u"After"_qs);
    }
}

TEST_F(Id3v2TagTest, WithoutUnsynchronisationBytesStayAsStored) {
    const QByteArray body("o\0\xFF\x00", 4);
    for (int version : {3, 4}) {
        CID3v2 tag;
        ASSERT_TRUE(Fixture::ParseId3v2File(
            m_dir, Id3v2Tag(version, Id3v2Frame(version, "PRIV", body)), tag));
        EXPECT_EQ(dynamic_cast<const CPrivateFrame&>(*tag.FindFrame("PRIV")).GetData(),
                  body.mid(2));
    }
}

struct LoopCase {
    const char* name;
    int version;
    QByteArray frames;
    QStringList ids;
};

// Each case puts a faulty frame after a good one and, where present, a good one after it; only
// frames before the fault survive, and parsing still succeeds. Padding zeros, a lower-case id, a
// reserved flag bit, size zero, a header with no room for its body and an oversized size all stop
// the loop. Version 4 allows digits in ids.
TEST_F(Id3v2TagTest, TheFrameLoopStopsAtTheFirstFaultKeepingEarlierFrames) {
    const QByteArray first = Text(3, "TIT2", u"a"_qs);
    const QByteArray last = Text(3, "TPE1", u"z"_qs);
    QByteArray beyond = Text(3, "TALB", u"b"_qs);
    // In a version 3 frame header the eighth byte is the low byte of the size, so adding one makes
    // TALB claim one byte past the end of the tag.
    beyond[7] = static_cast<char>(beyond[7] + 1);
    const LoopCase cases[] = {
        {"frame ending at the end", 3, first + last, {u"TIT2"_qs, u"TPE1"_qs}},
        {"frame one byte beyond", 3, first + beyond, {u"TIT2"_qs}},
        {"padding", 3, first + QByteArray(20, '\0') + last, {u"TIT2"_qs}},
        {"lower-case id", 3, first + Text(3, "TaLB", u"b"_qs) + last, {u"TIT2"_qs}},
        {"reserved flag bit",
         3,
         first + Id3v2Frame(3, "TALB", QByteArray("\0b", 2), 0, 0x01) + last,
         {u"TIT2"_qs}},
        {"zero size", 3, first + Id3v2Frame(3, "TALB", {}) + last, {u"TIT2"_qs}},
        {"no room for header and body",
         3,
         first + QByteArray("TALB\0\0\0\x01\0\0", 10),
         {u"TIT2"_qs}},
        {"huge frame size", 3, first + QByteArray("TALB\xFF\xFF\xFF\xFF\0\0b", 11), {u"TIT2"_qs}},
        {"digits in ids",
         4,
         Text(4, "TIT2", u"a"_qs) + Id3v2Frame(4, "XYZ9", "x"),
         {u"TIT2"_qs, u"XYZ9"_qs}},
        {"version 2 lower-case",
         2,
         Text(2, "TT2", u"a"_qs) + Text(2, "Tt2", u"b"_qs),
         {u"TIT2"_qs}},
    };
    for (const LoopCase& c : cases) {
        CID3v2 tag;
        ASSERT_TRUE(Fixture::ParseId3v2File(m_dir, Id3v2Tag(c.version, c.frames), tag)) << c.name;
        QStringList ids;
        for (const auto& frame : tag.GetFrames())
            ids.append(frame->GetFrameHeader().GetId());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

// With an extended header in place for either version, the first frame is still found after it.
TEST_F(Id3v2TagTest, FramesStartAfterTheExtendedHeader) {
    for (int version : {3, 4}) {
        Fixture::CId3v2TagOptions options;
        options.m_baExtendedHeader = Fixture::Id3v2ExtendedHeader(version);
        CID3v2 tag;
        ASSERT_TRUE(Fixture::ParseId3v2File(
            m_dir, Id3v2Tag(version, Text(version, "TIT2", u"t"_qs), options), tag));
        EXPECT_TRUE(tag.GetHeader().m_bExtendedHeader);
        EXPECT_EQ(tag.GetTitle(), u"t"_qs) << version;
    }
}

TEST_F(Id3v2TagTest, AnExtendedHeaderReachingPastTheDataLeavesNoFrames) {
    Fixture::CId3v2TagOptions options;
    // The extended header's size field is all FF, far beyond the tag, so the tag parses with no
    // frames.
    options.m_baExtendedHeader = QByteArray("\xFF\xFF\xFF\xFF\0\0", 6);
    ASSERT_TRUE(Parse(Id3v2Tag(3, Text(3, "TIT2", u"t"_qs), options)));
    EXPECT_TRUE(m_tag.IsEmpty());
}

#ifdef ID3V2_TEST_ALLOCATION_HOOKS
std::atomic<bool> g_bRecording{false};
std::atomic<size_t> g_nLargestAllocation{0};

// Records a size only while g_bRecording is set, so allocations outside the measured Parse call
// are ignored.
void OnMalloc(const volatile void*, size_t size) {
    if (!g_bRecording.load(std::memory_order_relaxed))
        return;
    size_t seen = g_nLargestAllocation.load(std::memory_order_relaxed);
    // compare_exchange_weak reloads seen on failure, so the loop ends once the stored maximum is
    // at least size; spurious failures only retry.
    while (size > seen && !g_nLargestAllocation.compare_exchange_weak(seen, size)) {
    }
}

// The hook API takes a free callback as well; nothing needs tracking on free.
void OnFree(const volatile void*) {}
#endif

// The header declares a size of 0x0FFFFFFF while the whole file is under 1024 bytes. Parsing must
// not allocate 64 KiB or more at once, must keep the declared size in the header, and must give a
// tag without frames.
TEST_F(Id3v2TagTest, ATagClaimingMoreThanTheFileHoldsIsReadWithoutAllocatingItsSize) {
    QByteArray frames;
    for (int i = 0; i < 20; ++i)
        frames += Text(4, "TXXX", u"value %1"_qs.arg(i));
    Fixture::CId3v2TagOptions options;
    options.m_nSize = 0x0FFFFFFF;
    const QByteArray bytes = Id3v2Tag(4, frames, options);
    ASSERT_LT(bytes.size(), 1024);

#ifdef ID3V2_TEST_ALLOCATION_HOOKS
    // Static, so the hooks are installed once per process even when the test is repeated.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    ASSERT_TRUE(installed);
    Tags::CFileEx file;
    ASSERT_TRUE(file.OpenFile(m_dir.WriteFile(u"huge.mp3"_qs, bytes)));
    // Reset after the file is opened, so only allocations made by Parse are measured.
    g_nLargestAllocation = 0;
    g_bRecording = true;
    const bool parsed = m_tag.Parse(file);
    g_bRecording = false;
    EXPECT_LT(g_nLargestAllocation.load(), size_t(64 * 1024));
#else
    // Without the sanitizer only the outcome of the parse is checked.
    const bool parsed = Parse(bytes);
#endif
    // A tag cut short counts as a tag, without frames.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(m_tag.GetHeader().m_nSize, 0x0FFFFFFFu);
    EXPECT_TRUE(m_tag.IsEmpty());
}

TEST_F(Id3v2TagTest, ATagOneByteShortOfItsSizeHasNoFrames) {
    const QByteArray whole = Id3v2Tag(3, Text(3, "TIT2", u"t"_qs));
    // Dropping the last byte cuts the only frame short, and no frame is kept; the same tag
    // followed by audio bytes parses normally.
    ASSERT_TRUE(Parse(whole.left(whole.size() - 1)));
    EXPECT_TRUE(m_tag.IsEmpty());
    ASSERT_TRUE(Parse(whole + "audio"));
    EXPECT_EQ(m_tag.GetTitle(), u"t"_qs);
}

// Each id must map to its frame class, and Render must reproduce the body exactly, terminators
// included. Clone must keep the class, id, display text and rendering. MCDI has no class of its
// own and falls back to CUnknowFrame.
TEST_F(Id3v2TagTest, EachIdGetsItsFrameClassAndRendersItsBody) {
    const struct {
        QByteArray id;
        QByteArray body;
        std::type_index type;
    } cases[] = {
        {"TIT2", Id3v2TextBody(1, {u"a"_qs, u"b"_qs}) + Fixture::Id3v2Terminator(1),
         typeid(CTextFrame)},
        {"TXXX", Id3v2TextBody(3, {u"d"_qs, u"v"_qs}) + Fixture::Id3v2Terminator(3),
         typeid(CUserTextFrame)},
        {"IPLS", Id3v2TextBody(0, {u"role"_qs, u"name"_qs}) + Fixture::Id3v2Terminator(0),
         typeid(CTextFrame)},
        {"COMM", Fixture::Id3v2CommentBody(0, "eng", u"d"_qs, u"c"_qs) + '\0',
         typeid(CCommentsFrame)},
        {"USLT",
         Fixture::Id3v2CommentBody(2, "eng", u"d"_qs, u"l"_qs) + Fixture::Id3v2Terminator(2),
         typeid(CUnsynchronizedLyricsFrame)},
        {"USER", QByteArray("\0engterms\0", 10), typeid(CTermOfUseFrame)},
        {"WOAR", QByteArray("http://a/\0", 10), typeid(CUrlLinkFrame)},
        {"WXXX", QByteArray("\0d\0http://a/\0", 13), typeid(CUserUrlLinkFrame)},
        {"APIC", QByteArray("\0image/png\0\x03\0PNG", 16), typeid(CPictureFrame)},
        {"PRIV", QByteArray("owner\0data", 10), typeid(CPrivateFrame)},
        {"POPM", QByteArray("a@b\0\x05\0\0\0\x07", 9), typeid(CPopularimeterFrame)},
        {"PCNT", QByteArray("\0\0\0\x09", 4), typeid(CPlayCounterFrame)},
        {"MCDI", QByteArray("\x01\x02\x03", 3), typeid(CUnknowFrame)},
    };
    QByteArray frames;
    for (const auto& c : cases)
        frames += Id3v2Frame(4, c.id, c.body);
    ASSERT_TRUE(Parse(Id3v2Tag(4, frames)));
    ASSERT_EQ(m_tag.GetFrames().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CFrame& frame = *m_tag.GetFrames()[i];
        EXPECT_EQ(frame.GetFrameHeader().m_baId, cases[i].id);
        // typeid of a reference to a polymorphic object gives its dynamic class, which is what the
        // table lists.
        EXPECT_EQ(std::type_index(typeid(frame)), cases[i].type) << cases[i].id.constData();
        QByteArray rendered;
        frame.Render(rendered);
        EXPECT_EQ(rendered, cases[i].body) << cases[i].id.constData();
        const std::unique_ptr<CFrame> copy = frame.Clone();
        const CFrame& copied = *copy;
        EXPECT_EQ(std::type_index(typeid(copied)), cases[i].type) << cases[i].id.constData();
        EXPECT_EQ(copy->GetFrameHeader().m_baId, cases[i].id);
        EXPECT_EQ(copy->GetText(), frame.GetText()) << cases[i].id.constData();
        QByteArray copyRendered;
        copy->Render(copyRendered);
        EXPECT_EQ(copyRendered, cases[i].body) << cases[i].id.constData();
    }
}

// FindFrame compares the whole id with case, through both the QByteArray and the QString
// overloads, returns the first of duplicate frames, and gives null when nothing matches.
TEST_F(Id3v2TagTest, FindFrameMatchesTheIdExactlyAndReturnsTheFirst) {
    const QByteArray frames = Text(4, "TIT2", u"first"_qs) + Text(4, "TIT2", u"second"_qs);
    ASSERT_TRUE(Parse(Id3v2Tag(4, frames)));
    EXPECT_EQ(m_tag.FindFrame("TIT2")->GetText(), u"first"_qs);
    EXPECT_EQ(m_tag.FindFrame(u"TIT2"_qs)->GetText(), u"first"_qs);
    EXPECT_EQ(m_tag.FindFrame("tit2"), nullptr);
    EXPECT_EQ(m_tag.FindFrame(u"TIT"_qs), nullptr);
    EXPECT_EQ(m_tag.FindFrame("TALB"), nullptr);
}

TEST_F(Id3v2TagTest, ParsingAgainStartsFromAnEmptyTag) {
    ASSERT_TRUE(Parse(Id3v2Tag(3, Text(3, "TIT2", u"t"_qs))));
    // Parsing a version 4 tag with no frames into the same object drops the earlier TIT2 frame and
    // takes the new version.
    ASSERT_TRUE(Parse(Id3v2Tag(4, {})));
    EXPECT_TRUE(m_tag.IsEmpty());
    EXPECT_EQ(m_tag.GetMajorVersion(), 4);
}

} // namespace
