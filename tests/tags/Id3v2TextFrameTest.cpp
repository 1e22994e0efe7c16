/*
 * Tests CTextFrame and CUserTextFrame: parsing text bodies in each encoding, joining strings for
 * display, rendering and cloning. Each frame object comes from whole frame bytes passed through
 * the fixture's Id3v2FrameObject, and the expected string lists in the tables fix how terminators,
 * byte order marks and empty strings are treated.
 */
#include "tags/id3v2/TextFrame.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Tags::ID3v2Tag;

using Fixture::Bytes;

// Parses one version 4 frame, TIT2 unless another id is given.
std::unique_ptr<CTextFrame> TextFrame(const QByteArray& body, const QByteArray& id = "TIT2") {
    return Fixture::Id3v2FrameObject<CTextFrame>(4, Fixture::Id3v2Frame(4, id, body));
}

struct TextCase {
    const char* name;
    QByteArray body;
    QStringList strings;
};

// Trailing terminators add no strings, each UTF-16 string carries its own mark, UTF-16 without a
// mark reads little-endian and FE FF switches to big-endian. An unknown encoding byte gives one
// null string, while a bare encoding byte or only terminators give none; an empty string between
// two others is kept as a null QString.
TEST(Id3v2TextFrame, ParsesBodies) {
    const TextCase cases[] = {
        {"legacy with terminators", QByteArray("\0Title\0\0", 8), {u"Title"_qs}},
        {"two utf-16 strings",
         Bytes({1, 0xFF, 0xFE, 0x41, 0, 0, 0, 0xFF, 0xFE, 0x42, 0}),
         {u"A"_qs, u"B"_qs}},
        {"utf-16be", Bytes({2, 0x00, 0x41, 0x04, 0x16}), {u"AЖ"_qs}},
        {"utf-16 unit made whole", Bytes({1, 0x41, 0x00}), {u"A"_qs}},
        {"utf-16 FE FF mark", Bytes({1, 0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}), {u"AB"_qs}},
        {"utf-8", Bytes({3, 0xC3, 0xA9}), {u"é"_qs}},
        {"unknown encoding", Bytes({5, 0x61, 0x62, 0x63}), {QString()}},
        {"encoding byte alone", Bytes({0}), {}},
        {"only terminators", Bytes({1, 0, 0, 0, 0}), {}},
        {"empty middle string", QByteArray("\0a\0\0b", 5), {u"a"_qs, QString(), u"b"_qs}},
        {"builder strings", Fixture::Id3v2TextBody(3, {u"x"_qs, u"ÿ"_qs}), {u"x"_qs, u"ÿ"_qs}},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TextFrame(c.body)->GetStrings(), c.strings) << c.name;
}

// Strings are joined with "; ", and a frame without strings gives a null QString.
TEST(Id3v2TextFrame, JoinsStringsForDisplay) {
    EXPECT_EQ(TextFrame(Bytes({1, 0xFF, 0xFE, 0x41, 0, 0, 0, 0xFF, 0xFE, 0x42, 0}))->GetText(),
              u"A; B"_qs);
    EXPECT_EQ(TextFrame(Bytes({0}))->GetText(), QString());
}

// Render writes the encoding byte, then every string with its own FF FE mark for encoding 1 and a
// terminator after each one, the last included. After SetEncoding(3) and new strings, the output
// is re-encoded as UTF-8.
TEST(Id3v2TextFrame, RendersEveryStringWithItsTerminator) {
    auto frame = TextFrame(Fixture::Id3v2TextBody(1, {u"A"_qs, u"B"_qs}));
    QByteArray rendered;
    frame->Render(rendered);
    EXPECT_EQ(rendered, Bytes({1, 0xFF, 0xFE, 0x41, 0, 0, 0, 0xFF, 0xFE, 0x42, 0, 0, 0}));

    frame->SetEncoding(3);
    frame->SetStrings({u"é"_qs});
    rendered.clear();
    frame->Render(rendered);
    EXPECT_EQ(rendered, Bytes({3, 0xC3, 0xA9, 0}));
}

// Both flag bytes set 0x40 in the source frame; the clone keeps the id, encoding and strings but
// has size 0 and cleared flags. Changing the copy's strings leaves the original's text unchanged.
TEST(Id3v2TextFrame, CloneIsAnIndependentCopyWithAFreshHeader) {
    const QByteArray frameBytes =
        Fixture::Id3v2Frame(4, "TPE1", Fixture::Id3v2TextBody(3, {u"a"_qs, u"b"_qs}), 0x40, 0x40);
    auto frame = Fixture::Id3v2FrameObject<CTextFrame>(4, frameBytes);
    std::unique_ptr<CFrame> copy = frame->Clone();
    auto* text = dynamic_cast<CTextFrame*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFrameHeader().GetId(), u"TPE1"_qs);
    EXPECT_EQ(text->GetFrameHeader().m_nSize, 0u);
    EXPECT_FALSE(text->GetFrameHeader().m_bTagAlterPreservation ||
                 text->GetFrameHeader().m_bGroupingIdentity);
    EXPECT_EQ(text->GetEncoding(), 3);
    EXPECT_EQ(text->GetStrings(), (QStringList{u"a"_qs, u"b"_qs}));
    text->SetStrings({u"changed"_qs});
    EXPECT_EQ(frame->GetText(), u"a; b"_qs);
}

// The first string is the description in brackets and the rest are joined with "; ". A single
// string still leaves the trailing space, and a frame without strings shows "[] ".
TEST(Id3v2UserTextFrame, ShowsDescriptionInBrackets) {
    auto text = [](const QStringList& strings) {
        const QByteArray frame = Fixture::Id3v2Frame(3, "TXXX", Fixture::Id3v2TextBody(0, strings));
        return Fixture::Id3v2FrameObject<CUserTextFrame>(3, frame)->GetText();
    };
    EXPECT_EQ(text({u"Source"_qs, u"CD"_qs}), u"[Source] CD"_qs);
    EXPECT_EQ(text({u"Source"_qs, u"CD"_qs, u"LP"_qs}), u"[Source] CD; LP"_qs);
    EXPECT_EQ(text({u"Only"_qs}), u"[Only] "_qs);
    EXPECT_EQ(CUserTextFrame(CFrameHeader("TXXX", 4)).GetText(), u"[] "_qs);
}

// Cloning through the CFrame interface must keep the derived class and its bracketed display.
TEST(Id3v2UserTextFrame, CloneStaysAUserTextFrame) {
    const QByteArray frame =
        Fixture::Id3v2Frame(3, "TXXX", Fixture::Id3v2TextBody(1, {u"d"_qs, u"v"_qs}));
    std::unique_ptr<CFrame> copy = Fixture::Id3v2FrameObject<CUserTextFrame>(3, frame)->Clone();
    ASSERT_NE(dynamic_cast<CUserTextFrame*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetText(), u"[d] v"_qs);
}

} // namespace
