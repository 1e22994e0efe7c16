/*
 * Decodes fixed four-byte MPEG frame headers and 16-byte Xing blocks and checks every field the
 * decoders return. A parameterised table covers each version and layer, plus the edge codes: free
 * format, forbidden bit rate, reserved sample rate, reserved version and reserved layer. A second
 * test walks each bit-rate row at its lowest and highest index, so a row taken from the wrong
 * table shows up. Default-built objects are checked separately, and so is the builder's default
 * header, which must match the Mpeg1Layer3Common row.
 */
#include "tags/mpeg/MpegHeader.h"
#include "tags/mpeg/XingHeader.h"

#include "MpegBuilder.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Tags::CMpegHeader;
using Tags::CXingHeader;

// Holds one expected decoding per row. Versions 0, 1 and 2 stand for MPEG-1, MPEG-2 and MPEG-2.5,
// as the rows show, and frame lengths are whole bytes rounded down.
struct tagHEADER_CASE {
    const char* pszName;
    std::array<uchar, 4> bytes;
    bool bValid;
    int nVersion;
    int nLayer;
    bool bProtected;
    int nBitrate;
    int nSampleRate;
    int nPadding;
    int nChannelMode;
    bool bCopyright;
    bool bOriginal;
    int nEmphasis;
    int nFrameLength;
    int nSamplesPerFrame;
};

// Failed cases print by name.
void PrintTo(const tagHEADER_CASE& item, std::ostream* os) {
    *os << item.pszName;
}

// clang-format off
const tagHEADER_CASE kHeaderCases[] = {
    // name                  bytes                     valid ver lay prot  kbit  Hz   pad mode copy   orig  emph  len  samples
    {"Mpeg1Layer3Common",   {0xFF, 0xFB, 0x90, 0x64}, true,  0, 3, false, 128, 44100, 0, 1, false, true,  0,  417, 1152},
    {"Mpeg1Layer3Top",      {0xFF, 0xFA, 0xE6, 0xCD}, true,  0, 3, true,  320, 48000, 1, 3, true,  true,  1, 961, 1152},
    {"Mpeg1Layer2",         {0xFF, 0xFD, 0xE8, 0x00}, true,  0, 2, false, 384, 32000, 0, 0, false, false, 0, 1728, 1152},
    {"Mpeg1Layer1Padded",   {0xFF, 0xFE, 0xC6, 0x80}, true,  0, 1, true,  384, 48000, 1, 2, false, false, 0,  388,  384},
    {"Mpeg1Layer1Lowest",   {0xFF, 0xFF, 0x10, 0x03}, true,  0, 1, false,  32, 44100, 0, 0, false, false, 3,   32,  384},
    {"Mpeg2Layer3",         {0xFF, 0xF3, 0x10, 0xC0}, true,  1, 3, false,   8, 22050, 0, 3, false, false, 0,   26,  576},
    {"Mpeg2Layer2",         {0xFF, 0xF5, 0xE4, 0x8B}, true,  1, 2, false, 160, 24000, 0, 2, true,  false, 3,  960, 1152},
    {"Mpeg2Layer1",         {0xFF, 0xF7, 0xE8, 0x00}, true,  1, 1, false, 256, 16000, 0, 0, false, false, 0,  768,  384},
    {"Mpeg25Layer3",        {0xFF, 0xE3, 0x80, 0xC0}, true,  2, 3, false,  64, 11025, 0, 3, false, false, 0,  417,  576},
    {"Mpeg25Protected",     {0xFF, 0xE2, 0x1A, 0x40}, true,  2, 3, true,    8,  8000, 1, 1, false, false, 0,   73,  576},
    {"ReservedVersionIs1",  {0xFF, 0xEA, 0x90, 0x44}, true,  0, 3, true,  128, 44100, 0, 1, false, true,  0,  417, 1152},
    // The reserved layer code reads the Layer I rows but the general frame-length formula.
    {"ReservedLayer",       {0xFF, 0xF9, 0x10, 0x00}, true,  0, 0, false,  32, 44100, 0, 0, false, false, 0,   34,  384},
    {"FreeFormat",          {0xFF, 0xFB, 0x00, 0x00}, true,  0, 3, false,   0, 44100, 0, 0, false, false, 0,    0, 1152},
    {"ForbiddenBitrate",    {0xFF, 0xFB, 0xF2, 0x00}, true,  0, 3, false,   0, 44100, 1, 0, false, false, 0,    1, 1152},
    // Sample-rate index 3 stops decoding: the later fields keep their starting values.
    {"ReservedSampleRate",  {0xFF, 0xFB, 0x9E, 0xFF}, false, 0, 3, false, 128,     0, 0, 0, false, false, 1,    0,    0},
};
// clang-format on

class MpegHeaderDecoding : public testing::TestWithParam<tagHEADER_CASE> {};

TEST_P(MpegHeaderDecoding, DecodesEveryField) {
    const tagHEADER_CASE& expected = GetParam();
    // Traced through the first row, 0xFB gives version bits 11 (MPEG-1), layer bits 01 (Layer III)
    // and protection bit 1, so no CRC. 0x90 gives bit-rate index 9 (128 kbit/s) and rate index 0
    // (44100 Hz). 0x64 gives channel mode 1 and the original bit. The length is 144 × 128000 /
    // 44100 = 417.96, cut to 417.
    const CMpegHeader header(expected.bytes.data());
    EXPECT_EQ(header.IsValid(), expected.bValid);
    EXPECT_EQ(header.GetVersion(), expected.nVersion);
    EXPECT_EQ(header.GetLayer(), expected.nLayer);
    EXPECT_EQ(header.IsProtected(), expected.bProtected);
    EXPECT_EQ(header.GetBitrate(), expected.nBitrate);
    EXPECT_EQ(header.GetSampleRate(), expected.nSampleRate);
    EXPECT_EQ(header.GetPadding(), expected.nPadding);
    EXPECT_EQ(header.GetChannelMode(), expected.nChannelMode);
    EXPECT_EQ(header.IsCopyrighted(), expected.bCopyright);
    EXPECT_EQ(header.IsOriginal(), expected.bOriginal);
    EXPECT_EQ(header.GetEmphasis(), expected.nEmphasis);
    EXPECT_EQ(header.GetFrameLength(), expected.nFrameLength);
    EXPECT_EQ(header.GetSamplesPerFrame(), expected.nSamplesPerFrame);
}

// Each case is named by its pszName instead of an index, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Headers, MpegHeaderDecoding, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// An empty header reads as invalid with every figure zero except emphasis, which starts at 1. The
// reserved-sample-rate row keeps that same 1, because decoding stops before the emphasis bits.
TEST(MpegHeader, StartsEmptyWithEmphasisOne) {
    const CMpegHeader header;
    EXPECT_FALSE(header.IsValid());
    EXPECT_EQ(header.GetVersion(), 0);
    EXPECT_EQ(header.GetLayer(), 0);
    EXPECT_EQ(header.GetBitrate(), 0);
    EXPECT_EQ(header.GetSampleRate(), 0);
    EXPECT_EQ(header.GetChannelMode(), 0);
    EXPECT_EQ(header.GetFrameLength(), 0);
    EXPECT_EQ(header.GetSamplesPerFrame(), 0);
    EXPECT_EQ(header.GetEmphasis(), 1);
}

// The highest and lowest rate of every table row, so a row taken from the wrong version or
// layer shows.
TEST(MpegHeader, BitrateRowsFollowVersionAndLayer) {
    struct tagROW {
        int nVersionCode, nLayerCode, nLowest, nHighest;
    };
    // The codes are the raw header bits: version codes 3, 2 and 0 mean MPEG-1, MPEG-2 and
    // MPEG-2.5, and layer codes 3, 2 and 1 mean Layers I, II and III. Layer code 0 is the reserved
    // one. Index 1 gives each row's lowest rate and index 14 its highest.
    const tagROW rows[] = {
        {3, 3, 32, 448}, {3, 2, 32, 384}, {3, 1, 32, 320}, // MPEG-1 Layers I, II, III
        {2, 3, 32, 256}, {2, 2, 8, 160},  {2, 1, 8, 160},  // MPEG-2
        {0, 3, 32, 256}, {0, 2, 8, 160},  {0, 1, 8, 160},  // MPEG-2.5
        {3, 0, 32, 448}, {2, 0, 32, 256},                  // reserved layer: Layer I rows
    };
    for (const tagROW& row : rows) {
        Fixture::CFrameFields fields;
        fields.m_nVersionCode = row.nVersionCode;
        fields.m_nLayerCode = row.nLayerCode;
        fields.m_nBitrateIndex = 1;
        const QByteArray lowest = Fixture::FrameHeader(fields);
        fields.m_nBitrateIndex = 14;
        const QByteArray highest = Fixture::FrameHeader(fields);
        // The loop has no case names, so the trace prints the codes to show which row failed.
        SCOPED_TRACE(testing::Message()
                     << "version " << row.nVersionCode << " layer " << row.nLayerCode);
        EXPECT_EQ(CMpegHeader(reinterpret_cast<const uchar*>(lowest.constData())).GetBitrate(),
                  row.nLowest);
        EXPECT_EQ(CMpegHeader(reinterpret_cast<const uchar*>(highest.constData())).GetBitrate(),
                  row.nHighest);
    }
}

TEST(MpegHeader, BuilderWritesTheCommonHeader) {
    // The default must stay the same bytes as the Mpeg1Layer3Common row, so tests built on the
    // default header get that row's figures.
    EXPECT_EQ(Fixture::FrameHeader(), QByteArray::fromHex("FFFB9064"));
}

// A Xing block is a four-byte mark, then a flags word, then the frame and byte counts, each 32-bit
// big-endian. For example, 00002710 reads as 10000 frames. The counts are kept only when the low
// flag byte has both bits 1 and 2 set.
struct tagXING_CASE {
    const char* pszName;
    QByteArray bytes;
    bool bPresent;
    quint32 nFrames;
    quint32 nBytes;
};

// Failed cases print by name.
void PrintTo(const tagXING_CASE& item, std::ostream* os) {
    *os << item.pszName;
}

class XingHeaderDecoding : public testing::TestWithParam<tagXING_CASE> {};

TEST_P(XingHeaderDecoding, NeedsMarkAndBothCountFlags) {
    const tagXING_CASE& expected = GetParam();
    // Each case must be exactly kSize bytes, 16 here, since that is the block the decoder is
    // handed.
    ASSERT_EQ(expected.bytes.size(), CXingHeader::kSize);
    const CXingHeader xing(reinterpret_cast<const uchar*>(expected.bytes.constData()));
    // When the block is absent, both counts read 0 whatever the bytes hold. The Info case shows
    // counts as high as 0xFFFFFFFF kept as unsigned values.
    EXPECT_EQ(xing.IsPresent(), expected.bPresent);
    EXPECT_EQ(xing.GetFrameCount(), expected.nFrames);
    EXPECT_EQ(xing.GetByteCount(), expected.nBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Xing, XingHeaderDecoding,
    testing::Values(
        tagXING_CASE{"Xing", QByteArray::fromHex("58696E670000000300002710004C4B40"), true, 10000,
                     5000000},
        tagXING_CASE{"Info", QByteArray::fromHex("496E666F0000000F FFFFFFFF 80000000"), true,
                     0xFFFFFFFFu, 0x80000000u},
        // Only the low byte of the flags word counts.
        tagXING_CASE{"HighFlagBytesIgnored",
                     QByteArray::fromHex("58696E67FFFFFF0000002710004C4B40"), false, 0, 0},
        tagXING_CASE{"FramesFlagOnly", QByteArray::fromHex("58696E670000000100002710004C4B40"),
                     false, 0, 0},
        tagXING_CASE{"BytesFlagOnly", QByteArray::fromHex("58696E670000000200002710004C4B40"),
                     false, 0, 0},
        tagXING_CASE{"LowerCaseMark", QByteArray::fromHex("78696E670000000300002710004C4B40"),
                     false, 0, 0}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A default-built block is absent with zero counts, the same as any rejected input.
TEST(XingHeader, StartsAbsent) {
    const CXingHeader xing;
    EXPECT_FALSE(xing.IsPresent());
    EXPECT_EQ(xing.GetFrameCount(), 0u);
    EXPECT_EQ(xing.GetByteCount(), 0u);
}

} // namespace
