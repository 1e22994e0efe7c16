/*
 * Checks how each concrete ID3v2 frame class splits a frame body into fields, renders them back
 * and clones itself. Read builds frame bytes with the fixture and decodes them into the requested
 * class. Rendered captures Render's output, so a round trip compares Read followed by Rendered
 * against the original body. The cases pin down the byte layouts: an encoding byte, a three-letter
 * language, texts ended by a terminator sized to the encoding, a picture type byte and big-endian
 * counters. They also show what happens when a body is cut short or lacks a terminator: fields
 * stay empty or keep the defaults of a new frame.
 */
#include "tags/id3v2/CommentsFrame.h"
#include "tags/id3v2/CounterFrames.h"
#include "tags/id3v2/PictureFrame.h"
#include "tags/id3v2/PrivateFrame.h"
#include "tags/id3v2/UnknowFrame.h"
#include "tags/id3v2/UrlLinkFrame.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Tags::ID3v2Tag;
using Fixture::Id3v2Encoded;
using Fixture::Id3v2Terminator;

// A frame of class T read from `body` in an ID3v2.4 frame of `id`.
template <class T>
std::unique_ptr<T> Read(const QByteArray& id, const QByteArray& body, int majorVersion = 4) {
    // The same major version goes to both the builder and the reader, so the header layout written
    // and the one decoded agree.
    return Fixture::Id3v2FrameObject<T>(majorVersion, Fixture::Id3v2Frame(majorVersion, id, body));
}

// Render writes into the array given; starting from an empty one leaves only this frame's output
// to compare with a body.
template <class T> QByteArray Rendered(const T& frame) {
    QByteArray bytes;
    frame.Render(bytes);
    return bytes;
}

TEST(Id3v2CommentsFrame, ReadsLanguageDescriptionAndText) {
    // Encoding 0, language "eng", an empty description ended by one zero, then the text running to
    // the end of the body.
    auto plain = Read<CCommentsFrame>("COMM", QByteArray("\0eng\0A comment", 14));
    EXPECT_EQ(plain->GetLanguage(), u"eng"_qs);
    EXPECT_EQ(plain->GetDescription(), QString());
    EXPECT_EQ(plain->GetText(), u"A comment"_qs);

    // Encoding 1 makes description and text wide text with two-byte terminators, as the fixture
    // encodes them.
    auto wide = Read<CCommentsFrame>(
        "COMM", Fixture::Id3v2CommentBody(1, "deu", u"Beschreibung"_qs, u"Grüße"_qs));
    EXPECT_EQ(wide->GetEncoding(), 1);
    EXPECT_EQ(wide->GetLanguage(), u"deu"_qs);
    EXPECT_EQ(wide->GetDescription(), u"Beschreibung"_qs);
    EXPECT_EQ(wide->GetText(), u"Grüße"_qs);

    // A text ended by its terminator, and pieces after the text, change nothing.
    auto extra = Read<CCommentsFrame>("COMM", QByteArray("\3eng\0text\0more", 14));
    EXPECT_EQ(extra->GetText(), u"text"_qs);

    // A language cut by a zero byte keeps the letters before it.
    EXPECT_EQ(Read<CCommentsFrame>("COMM", QByteArray("\0e\0g\0t", 7))->GetLanguage(), u"e"_qs);
}

TEST(Id3v2CommentsFrame, WithoutTerminatorAfterTheDescriptionBothStayEmpty) {
    // The description runs to the end of the body without a zero, so no text follows and both
    // fields stay empty.
    auto frame = Read<CCommentsFrame>("COMM", QByteArray("\0engA comment", 13));
    EXPECT_EQ(frame->GetLanguage(), u"eng"_qs);
    EXPECT_EQ(frame->GetDescription(), QString());
    EXPECT_EQ(frame->GetText(), QString());
}

TEST(Id3v2CommentsFrame, ShortBodyKeepsTheNewFrameDefaults) {
    // Only an encoding byte and a language: the frame keeps encoding 0 and "ENG" instead of the 1
    // and "deu" in the body.
    auto frame = Read<CCommentsFrame>("COMM", QByteArray("\1deu", 4));
    EXPECT_EQ(frame->GetEncoding(), 0);
    EXPECT_EQ(frame->GetLanguage(), u"ENG"_qs);
    EXPECT_EQ(frame->GetText(), QString());
}

TEST(Id3v2CommentsFrame, RendersAndClones) {
    // Render ends the text with a terminator, so the expected body carries one too for the round
    // trip to match.
    const QByteArray body =
        Fixture::Id3v2CommentBody(1, "deu", u"d"_qs, u"t"_qs) + Id3v2Terminator(1);
    auto frame = Read<CCommentsFrame>("COMM", body);
    EXPECT_EQ(Rendered(*frame), body);

    // Clone returns an owning CFrame pointer; the cast checks that the dynamic type survives.
    std::unique_ptr<CFrame> copy = frame->Clone();
    auto* comment = dynamic_cast<CCommentsFrame*>(copy.get());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetFrameHeader().GetId(), u"COMM"_qs);
    EXPECT_EQ(Rendered(*comment), body);

    // A language of fewer than three letters is not copied: the copy keeps "ENG".
    auto shortLanguage = Read<CCommentsFrame>("COMM", QByteArray("\0e\0\0d\0t", 7));
    std::unique_ptr<CFrame> owner = shortLanguage->Clone();
    auto* copied = dynamic_cast<CCommentsFrame*>(owner.get());
    ASSERT_NE(copied, nullptr);
    // Only the short language is dropped from the copy; the text is still copied.
    EXPECT_EQ(copied->GetLanguage(), u"ENG"_qs);
    EXPECT_EQ(copied->GetText(), u"t"_qs);
    // The short language is written padded to three bytes.
    EXPECT_EQ(Rendered(*shortLanguage), QByteArray("\0e\0\0d\0t\0", 8));
}

TEST(Id3v2CommentsFrame, SetEncodingChangesTheRenderedText) {
    CCommentsFrame frame;
    frame.SetEncoding(3);
    // With encoding 3 the empty description and text each render as one zero byte after the byte 3
    // and the default "ENG".
    EXPECT_EQ(Rendered(frame), QByteArray("\3ENG\0\0", 6));
}

TEST(Id3v2LyricsFrame, ReadsLikeAComment) {
    // The same body layout as a comment: encoding, language, description, text.
    auto frame = Read<CUnsynchronizedLyricsFrame>(
        "USLT", Fixture::Id3v2CommentBody(3, "fra", u"d"_qs, u"la la"_qs));
    EXPECT_EQ(frame->GetLanguage(), u"fra"_qs);
    EXPECT_EQ(frame->GetDescription(), u"d"_qs);
    EXPECT_EQ(frame->GetText(), u"la la"_qs);
    std::unique_ptr<CFrame> copy = frame->Clone();
    // The clone keeps the lyrics class, not just the CCommentsFrame base.
    EXPECT_NE(dynamic_cast<CUnsynchronizedLyricsFrame*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetText(), u"la la"_qs);
}

TEST(Id3v2TermOfUseFrame, ReadsOneText) {
    // No description field: the text follows the language directly and ends at its zero.
    auto frame = Read<CTermOfUseFrame>("USER", QByteArray("\0engUse it\0", 11));
    EXPECT_EQ(frame->GetLanguage(), u"eng"_qs);
    EXPECT_EQ(frame->GetText(), u"Use it"_qs);
    EXPECT_EQ(Rendered(*frame), QByteArray("\0engUse it\0", 11));
    // Three bytes leave the language incomplete, so the default "ENG" is kept.
    EXPECT_EQ(Read<CTermOfUseFrame>("USER", QByteArray("\0en", 3))->GetLanguage(), u"ENG"_qs);
    EXPECT_EQ(frame->Clone()->GetText(), u"Use it"_qs);
}

TEST(Id3v2UrlLinkFrame, TheWholeBodyIsTheUrl) {
    // No encoding byte: every byte of the body is URL text.
    auto frame = Read<CUrlLinkFrame>("WOAR", "http://example.org/");
    EXPECT_EQ(frame->GetText(), u"http://example.org/"_qs);
    // Render adds one zero byte after the URL, turning 19 bytes into 20.
    EXPECT_EQ(Rendered(*frame), QByteArray("http://example.org/\0", 20));
    std::unique_ptr<CFrame> copy = frame->Clone();
    EXPECT_EQ(copy->GetFrameHeader().GetId(), u"WOAR"_qs);
    EXPECT_EQ(copy->GetText(), u"http://example.org/"_qs);
}

TEST(Id3v2UserUrlLinkFrame, ReadsDescriptionThenUrl) {
    // Encoding 0, an empty description ended by one zero, then the URL to the end of the body.
    auto plain = Read<CUserUrlLinkFrame>("WXXX", QByteArray("\0\0http://a/", 11));
    EXPECT_EQ(plain->GetDescription(), QString());
    EXPECT_EQ(plain->GetText(), u"http://a/"_qs);

    auto described = Read<CUserUrlLinkFrame>("WXXX", "\1" + Id3v2Encoded(1, u"Home"_qs) +
                                                         Id3v2Terminator(1) + "http://a/");
    EXPECT_EQ(described->GetEncoding(), 1);
    EXPECT_EQ(described->GetDescription(), u"Home"_qs);
    EXPECT_EQ(described->GetUrl(), u"http://a/"_qs);
    // GetText joins both parts as "[description] url", while GetUrl returns the URL alone.
    EXPECT_EQ(described->GetText(), u"[Home] http://a/"_qs);
    // The description keeps encoding 1's terminator, but the URL is rendered with a single zero
    // byte after it.
    EXPECT_EQ(Rendered(*described), "\1" + Id3v2Encoded(1, u"Home"_qs) + Id3v2Terminator(1) +
                                        QByteArray("http://a/\0", 10));
    EXPECT_EQ(described->Clone()->GetText(), u"[Home] http://a/"_qs);

    // A one-byte body is only a URL.
    EXPECT_EQ(Read<CUserUrlLinkFrame>("WXXX", "x")->GetText(), u"x"_qs);
}

TEST(Id3v2PictureFrame, ReadsMimeTypeTypeDescriptionAndData) {
    const QByteArray data(1000, '\x5A');
    // Encoding 0, MIME type ended by a zero, picture type 3, an empty description ended by a zero,
    // then all 1000 data bytes.
    auto frame = Read<CPictureFrame>("APIC", QByteArray("\0image/png\0\x03\0", 13) + data);
    EXPECT_EQ(frame->GetMimeType(), u"image/png"_qs);
    EXPECT_EQ(frame->GetPictureType(), 3);
    EXPECT_EQ(frame->GetDescription(), QString());
    EXPECT_EQ(frame->GetPictureData(), data);
    // With no description, GetText leaves the bracketed MIME type and a trailing space.
    EXPECT_EQ(frame->GetText(), u"[image/png] "_qs);

    auto described =
        Read<CPictureFrame>("APIC", "\1image/jpeg" + QByteArray("\0\x04", 2) +
                                        Id3v2Encoded(1, u"Back"_qs) + Id3v2Terminator(1) + "JPEG");
    // Type byte 4 follows the MIME zero; the description uses encoding 1 and its two-byte
    // terminator, and the data starts right after it.
    EXPECT_EQ(described->GetPictureType(), 4);
    EXPECT_EQ(described->GetText(), u"[image/jpeg] Back"_qs);
    EXPECT_EQ(described->GetPictureData(), QByteArray("JPEG"));
}

TEST(Id3v2PictureFrame, CutShortFieldsAreEmpty) {
    // No zero follows the MIME type, so there is no type byte: the type keeps its default 3 and
    // the data is empty.
    auto noType = Read<CPictureFrame>("APIC", QByteArray("\0image/png", 10));
    EXPECT_EQ(noType->GetMimeType(), u"image/png"_qs);
    EXPECT_EQ(noType->GetPictureType(), 3);
    EXPECT_TRUE(noType->GetPictureData().isEmpty());

    // Type 5 is read, but the description never ends, so it takes the rest of the body and no data
    // is left.
    auto noData = Read<CPictureFrame>("APIC", QByteArray("\0a/b\0\x05no end", 12));
    EXPECT_EQ(noData->GetPictureType(), 5);
    EXPECT_EQ(noData->GetDescription(), u"no end"_qs);
    EXPECT_TRUE(noData->GetPictureData().isEmpty());

    // In this four-byte body the MIME type "a" is not kept and reads as empty.
    EXPECT_EQ(Read<CPictureFrame>("APIC", QByteArray("\0a\0\x05", 4))->GetMimeType(), QString());
}

TEST(Id3v2PictureFrame, RendersAndClonesTheApicLayout) {
    // Rendering must give back these exact bytes, and so must rendering the clone.
    const QByteArray body = QByteArray("\0image/png\0\x03\0", 13) + "PNGDATA";
    auto frame = Read<CPictureFrame>("APIC", body);
    EXPECT_EQ(Rendered(*frame), body);
    std::unique_ptr<CFrame> copy = frame->Clone();
    EXPECT_EQ(Rendered(dynamic_cast<CPictureFrame&>(*copy)), body);
}

TEST(Id3v2PictureFrameV22, MapsTheImageFormatToAMimeType) {
    // A version 2.2 PIC holds a three-letter image format instead of a MIME string; "jpg" and
    // "png" in any case map to their MIME types, and any other format is appended to "image/"
    // unchanged.
    const struct {
        QByteArray format;
        QString mime;
    } cases[] = {{"jpg", u"image/jpeg"_qs},
                 {"JPG", u"image/jpeg"_qs},
                 {"Png", u"image/png"_qs},
                 {"GIF", u"image/GIF"_qs}};
    for (const auto& c : cases) {
        auto frame = Read<CPictureFrameV22>(
            "PIC", QByteArray(1, '\0') + c.format + QByteArray("\x03\0data", 6), 2);
        EXPECT_EQ(frame->GetMimeType(), c.mime) << c.format.constData();
    }
}

TEST(Id3v2PictureFrameV22, IsHeldAsApicWithItsOwnHeaderAndCopiesAsApic) {
    const QByteArray body =
        QByteArray("\0PNG\x03", 5) + Id3v2Encoded(0, u"cover"_qs) + Id3v2Terminator(0) + "IMG";
    auto frame = Read<CPictureFrameV22>("PIC", body, 2);
    // The version 2 frame reports the id APIC but keeps version 2 and the stored body size in its
    // header.
    EXPECT_EQ(frame->GetFrameHeader().GetId(), u"APIC"_qs);
    EXPECT_EQ(frame->GetFrameHeader().m_nVersion, 2);
    EXPECT_EQ(frame->GetFrameHeader().m_nSize, quint32(body.size()));
    EXPECT_EQ(frame->GetPictureType(), 3);
    EXPECT_EQ(frame->GetDescription(), u"cover"_qs);
    EXPECT_EQ(frame->GetPictureData(), QByteArray("IMG"));
    // Rendering uses the APIC layout with "PNG" turned into "image/png": 1 + 9 + 1 + 1 + 5 + 1 + 3
    // = 21 bytes.
    EXPECT_EQ(Rendered(*frame), QByteArray("\0image/png\0\x03"
                                           "cover\0IMG",
                                           21));

    std::unique_ptr<CFrame> copy = frame->Clone();
    const CFrame& copied = *copy;
    // typeid compares exact dynamic types, so the clone is a plain CPictureFrame and not
    // CPictureFrameV22.
    EXPECT_TRUE(typeid(copied) == typeid(CPictureFrame));
    EXPECT_EQ(copy->GetText(), u"[image/png] cover"_qs);
}

TEST(Id3v2PrivateFrame, SplitsOwnerAndData) {
    // The owner text ends at the first zero; nothing after it means empty data.
    auto ownerOnly = Read<CPrivateFrame>("PRIV", QByteArray("owner\0", 6));
    EXPECT_EQ(ownerOnly->GetText(), u"owner"_qs);
    EXPECT_TRUE(ownerOnly->GetData().isEmpty());

    auto withData = Read<CPrivateFrame>("PRIV", QByteArray("owner\0\x01\x00\x02", 9));
    EXPECT_EQ(withData->GetOwner(), u"owner"_qs);
    // Data bytes are kept as stored, zero bytes included.
    EXPECT_EQ(withData->GetData(), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(Rendered(*withData), QByteArray("owner\0\x01\x00\x02", 9));
    EXPECT_EQ(dynamic_cast<CPrivateFrame&>(*withData->Clone()).GetData(), withData->GetData());

    // Without a zero, the whole body is the owner.
    auto noZero = Read<CPrivateFrame>("PRIV", "owner");
    EXPECT_EQ(noZero->GetOwner(), u"owner"_qs);
    EXPECT_TRUE(noZero->GetData().isEmpty());

    // A one-byte body gives no owner at all, unlike "owner" without a zero.
    EXPECT_EQ(Read<CPrivateFrame>("PRIV", "x")->GetOwner(), QString());
}

TEST(Id3v2PopularimeterFrame, ReadsRatingAndCounter) {
    // Owner ended by a zero, rating 0xFF = 255, and no counter bytes, which read as 0.
    auto noCounter = Read<CPopularimeterFrame>("POPM", QByteArray("me@example.org\0\xFF", 16));
    EXPECT_EQ(noCounter->GetRating(), 255);
    EXPECT_EQ(noCounter->GetCounter(), 0u);
    EXPECT_EQ(noCounter->GetText(), u"me@example.org [Rating: 255 Counter: 0]"_qs);

    auto longCounter =
        Read<CPopularimeterFrame>("POPM", QByteArray("a\0\x80\x01\x02\x03\x04\x05", 8));
    EXPECT_EQ(longCounter->GetRating(), 128);
    EXPECT_EQ(longCounter->GetCounter(), 0x01020304u);
    EXPECT_EQ(Rendered(*longCounter), QByteArray("a\0\x80\x01\x02\x03\x04", 7));

    // No zero ends the owner, so rating and counter stay 0; the "%1%2" in the owner stays literal
    // in the text.
    auto noRating = Read<CPopularimeterFrame>("POPM", "%1%2");
    EXPECT_EQ(noRating->GetText(), u"%1%2 [Rating: 0 Counter: 0]"_qs);
    EXPECT_EQ(noRating->Clone()->GetText(), noRating->GetText());
}

TEST(Id3v2PlayCounterFrame, ReadsFourBigEndianBytes) {
    // 00 00 01 00 read big-endian is 256.
    EXPECT_EQ(Read<CPlayCounterFrame>("PCNT", QByteArray("\0\0\x01\0", 4))->GetText(), u"256"_qs);
    // Three bytes are too few for the counter, which then reads as 0.
    EXPECT_EQ(Read<CPlayCounterFrame>("PCNT", QByteArray("\0\x01\0", 3))->GetText(), u"0"_qs);
    // The first four bytes give 0xFFFFFFFF = 4294967295; the fifth is dropped and not rendered.
    auto large = Read<CPlayCounterFrame>("PCNT", QByteArray("\xFF\xFF\xFF\xFF\x01", 5));
    EXPECT_EQ(large->GetText(), u"4294967295"_qs);
    EXPECT_EQ(Rendered(*large), QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(large->Clone()->GetText(), u"4294967295"_qs);
}

TEST(Id3v2UnknowFrame, KeepsTheBodyAsStored) {
    // An unknown id keeps its body bytes verbatim and has no text.
    auto frame = Read<CUnknowFrame>("ZZZZ", QByteArray("\0\x01raw", 5));
    EXPECT_EQ(frame->GetText(), QString());
    EXPECT_EQ(Rendered(*frame), QByteArray("\0\x01raw", 5));
    std::unique_ptr<CFrame> copy = frame->Clone();
    EXPECT_EQ(copy->GetFrameHeader().GetId(), u"ZZZZ"_qs);
    EXPECT_EQ(dynamic_cast<CUnknowFrame&>(*copy).GetData(), QByteArray("\0\x01raw", 5));
}

TEST(Id3v2Frames, NewFramesCarryTheirDefaults) {
    // Each default-constructed frame with its id and the body it renders from default fields.
    const struct {
        std::unique_ptr<CFrame> frame;
        QString id;
        QByteArray rendered;
    } cases[] = {
        {std::make_unique<CCommentsFrame>(), u"COMM"_qs, QByteArray("\0ENG\0\0", 6)},
        {std::make_unique<CUnsynchronizedLyricsFrame>(), u"USLT"_qs, QByteArray("\0ENG\0\0", 6)},
        {std::make_unique<CTermOfUseFrame>(), u"USER"_qs, QByteArray("\0ENG\0", 5)},
        {std::make_unique<CUserUrlLinkFrame>(), u"WXXX"_qs, QByteArray("\0\0\0", 3)},
        {std::make_unique<CPictureFrame>(), u"APIC"_qs, QByteArray("\0\0\x03\0", 4)},
        {std::make_unique<CPrivateFrame>(), u"PRIV"_qs, QByteArray(1, '\0')},
        {std::make_unique<CPopularimeterFrame>(), u"POPM"_qs, QByteArray(6, '\0')},
        {std::make_unique<CPlayCounterFrame>(), u"PCNT"_qs, QByteArray(4, '\0')},
    };
    // The expected bytes show the defaults: encoding 0, language "ENG", one zero per empty string,
    // picture type 3, six zero bytes for POPM's empty owner, rating and counter, and four for
    // PCNT's counter.
    for (const auto& c : cases) {
        const CFrameHeader& header = c.frame->GetFrameHeader();
        EXPECT_EQ(header.GetId(), c.id);
        EXPECT_EQ(header.m_nVersion, 4) << c.id.toStdString();
        EXPECT_EQ(header.m_nSize, 0u) << c.id.toStdString();
        QByteArray rendered;
        c.frame->Render(rendered);
        EXPECT_EQ(rendered, c.rendered) << c.id.toStdString();
    }
    // A header passed in keeps its own version 3 instead of the default 4, and a URL frame built
    // this way has no text.
    CUrlLinkFrame url(CFrameHeader("WCOM", 3));
    EXPECT_EQ(url.GetFrameHeader().m_nVersion, 3);
    EXPECT_EQ(url.GetText(), QString());
}

} // namespace
