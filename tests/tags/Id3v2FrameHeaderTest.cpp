/*
 * Checks CFrameHeader::Decode, which turns the bytes at the start of an ID3v2 frame into an id, a
 * body size and flag fields for a given major version. It also checks how CUnknowFrame bodies come
 * out once those flags are applied. Version 2 uses a three-letter id and three size bytes. Version
 * 3 uses a plain big-endian four-byte size and two flag bytes. Version 4 and later use a synchsafe
 * size and the version 4 flag bits. Invalid or cut-short headers show up as a size of zero.
 */
#include "tags/id3v2/FrameHeader.h"
#include "tags/id3v2/UnknowFrame.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Tags::ID3v2Tag;

// Passes the array's bytes and length, so each case can be written as one QByteArray literal.
CFrameHeader Decode(const QByteArray& bytes, int majorVersion) {
    return CFrameHeader::Decode(bytes.constData(), bytes.size(), majorVersion);
}

TEST(Id3v2FrameHeader, DecodesTheThreeLayouts) {
    // Three id letters, then three big-endian size bytes: 01 02 03 gives 0x010203 = 66051, with a
    // 6-byte header.
    const CFrameHeader v22 = Decode(QByteArray("TT2\x01\x02\x03", 6), 2);
    EXPECT_EQ(v22.GetId(), u"TT2"_qs);
    EXPECT_EQ(v22.m_nSize, 0x010203u);
    EXPECT_EQ(v22.m_nVersion, 2);
    EXPECT_EQ(v22.GetHeaderSize(), 6);

    // Version 3 sizes are not synchsafe, so the top bit of 0x81 stays and the size is 0x81020304;
    // each flag byte 0xE0 sets its three top bits.
    const CFrameHeader v23 = Decode(QByteArray("TIT2\x81\x02\x03\x04\xE0\xE0", 10), 3);
    EXPECT_EQ(v23.GetId(), u"TIT2"_qs);
    EXPECT_EQ(v23.m_nSize, 0x81020304u);
    EXPECT_EQ(v23.m_nVersion, 3);
    EXPECT_TRUE(v23.m_bTagAlterPreservation && v23.m_bFileAlterPreservation && v23.m_bReadOnly);
    EXPECT_TRUE(v23.m_bCompression && v23.m_bEncryption && v23.m_bGroupingIdentity);
    EXPECT_FALSE(v23.m_bUnsynchronisation || v23.m_bDataLengthIndicator);

    // The top bit of each synchsafe size byte is ignored.
    const CFrameHeader v24 = Decode(QByteArray("TIT2\x80\x81\x82\x83\x70\x4F", 10), 4);
    // 80 81 82 83 lose their top bits to 00 01 02 03, so the size is 1·2^14 + 2·2^7 + 3 = 16643.
    EXPECT_EQ(v24.m_nSize, (1u << 14) | (2u << 7) | 3u);
    EXPECT_EQ(v24.m_nVersion, 4);
    EXPECT_TRUE(v24.m_bTagAlterPreservation && v24.m_bFileAlterPreservation && v24.m_bReadOnly);
    // Status byte 0x70 sets the preservation and read-only flags, and format byte 0x4F sets all
    // five format flags in the version 4 layout.
    EXPECT_TRUE(v24.m_bGroupingIdentity && v24.m_bCompression && v24.m_bEncryption);
    EXPECT_TRUE(v24.m_bUnsynchronisation && v24.m_bDataLengthIndicator);
}

TEST(Id3v2FrameHeader, LaterVersionsUseTheVersion4Layout) {
    // Major version 5 is read like version 4: synchsafe 00 00 01 00 is 1·2^7 = 128, and format
    // byte 0x01 is the data length flag.
    const CFrameHeader header = Decode(QByteArray("TIT2\x00\x00\x01\x00\x00\x01", 10), 5);
    EXPECT_EQ(header.m_nSize, 128u);
    EXPECT_TRUE(header.m_bDataLengthIndicator);
    EXPECT_EQ(header.GetHeaderSize(), 10);
}

TEST(Id3v2FrameHeader, ReservedVersion3FlagBitsGiveSizeZero) {
    // Each pair sets one reserved bit in one of the two version 3 flag bytes; the stored size 5
    // must then read as 0.
    for (const char* flags : {"\x01\x00", "\x00\x01", "\x10\x00", "\x00\x10"}) {
        const CFrameHeader header =
            Decode(QByteArray("TIT2\x00\x00\x00\x05", 8) + QByteArray(flags, 2), 3);
        EXPECT_EQ(header.m_nSize, 0u);
    }
}

TEST(Id3v2FrameHeader, TooFewBytesGiveSizeZero) {
    // Five bytes are one short of a version 2 header: the size is 0, but the id, which fits, is
    // still read.
    EXPECT_EQ(Decode(QByteArray("TT2\x00\x05", 5), 2).m_nSize, 0u);
    EXPECT_EQ(Decode(QByteArray("TT2\x00\x05", 5), 2).GetId(), u"TT2"_qs);
    // Nine bytes are one short of the ten-byte header in both the version 3 and the version 4
    // layout.
    EXPECT_EQ(Decode(QByteArray("TIT2\x00\x00\x00\x05\x00", 9), 3).m_nSize, 0u);
    EXPECT_EQ(Decode(QByteArray("TIT2\x00\x00\x00\x05\x00", 9), 4).m_nSize, 0u);
    // Three bytes cannot hold a four-letter id, so the id is empty as well.
    EXPECT_EQ(Decode(QByteArray("TIT"), 4).GetId(), QString());
}

// The major version, the format flag byte handed to the frame builder, and the body CUnknowFrame
// must then keep.
struct BodyCase {
    const char* name;
    int majorVersion;
    quint8 formatFlags;
    QByteArray expected;
};

TEST(Id3v2FrameBody, SkipsTheDataLengthBytesOfCompressedFramesOnly) {
    // Four leading bytes shaped like a big-endian length of 9, then the payload; only some flags
    // make the reader treat them as a length and strip them.
    const QByteArray body("\x00\x00\x00\x09payload", 11);
    // In version 3 only compression (0x80) strips the four bytes, while encryption and grouping
    // keep the body as stored; in version 4 both compression (0x08) and the data length flag
    // (0x01) strip them.
    const BodyCase cases[] = {
        {"plain 2.3", 3, 0x00, body},
        {"compressed 2.3", 3, 0x80, "payload"},
        {"encrypted 2.3 as stored", 3, 0x40, body},
        {"grouped 2.3 as stored", 3, 0x20, body},
        {"compressed 2.4", 4, 0x08, "payload"},
        {"data length 2.4", 4, 0x01, "payload"},
        {"plain 2.4", 4, 0x00, body},
    };
    for (const BodyCase& c : cases) {
        const QByteArray frame =
            Fixture::Id3v2Frame(c.majorVersion, "XXXX", body, 0, c.formatFlags);
        EXPECT_EQ(Fixture::Id3v2FrameObject<CUnknowFrame>(c.majorVersion, frame)->GetData(),
                  c.expected)
            << c.name;
    }
    // A version 2 header has no flags, so the body is taken whole.
    const QByteArray v22 = Fixture::Id3v2Frame(2, "XXX", "abc");
    EXPECT_EQ(Fixture::Id3v2FrameObject<CUnknowFrame>(2, v22)->GetData(), QByteArray("abc"));
}

TEST(Id3v2FrameBody, ShortFramesHaveAnEmptyBody) {
    // The data length flag asks for four bytes but the body has three, so the body comes out empty
    // rather than being read past its end.
    const QByteArray frame = Fixture::Id3v2Frame(4, "XXXX", "abc", 0, 0x01);
    EXPECT_TRUE(Fixture::Id3v2FrameObject<CUnknowFrame>(4, frame)->GetData().isEmpty());
    // Seven bytes cut the ten-byte header itself short.
    const QByteArray headerOnly = frame.left(7);
    EXPECT_TRUE(Fixture::Id3v2FrameObject<CUnknowFrame>(4, headerOnly)->GetData().isEmpty());
}

} // namespace
