#include "tags/mpeg/MpegProperties.h"
#include "tags/FileEx.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using Fixture::CFrameFields;
using Fixture::CXingFields;
using Tags::CFileEx;
using Tags::CMpegProperties;

// Writes `bytes` to a file of its own and reads the properties of [start, end) from it.
CMpegProperties ReadRange(const QByteArray& bytes, quint32 start, quint32 end) {
    CTempDir dir;
    CFileEx file;
    EXPECT_TRUE(file.OpenFile(dir.WriteFile(u"a.mp3"_qs, bytes)));
    return CMpegProperties(file, start, end);
}

// The same for the whole file as the audio range.
CMpegProperties ReadAll(const QByteArray& bytes) {
    return ReadRange(bytes, 0, quint32(bytes.size()));
}

void ExpectNothingFound(const CMpegProperties& properties) {
    EXPECT_EQ(properties.GetLength(), 0);
    EXPECT_EQ(properties.GetBitrate(), 0);
    EXPECT_EQ(properties.GetSampleRate(), 0);
    EXPECT_EQ(properties.GetChannels(), 0);
    EXPECT_EQ(properties.GetVersion(), 0);
    EXPECT_EQ(properties.GetLayer(), 0);
    EXPECT_EQ(properties.GetChannelMode(), 0);
    EXPECT_EQ(properties.GetEmphasis(), 0);
    EXPECT_FALSE(properties.IsProtected());
    EXPECT_FALSE(properties.IsCopyrighted());
    EXPECT_FALSE(properties.IsOriginal());
}

CXingFields Xing(quint32 frames, quint32 bytes, quint32 flags = 3, const char* mark = "Xing") {
    CXingFields xing;
    xing.m_baMark = mark;
    xing.m_nFlags = flags;
    xing.m_nFrames = frames;
    xing.m_nBytes = bytes;
    return xing;
}

CFrameFields Fields(int versionCode, int sampleRateIndex, int channelMode) {
    CFrameFields fields;
    fields.m_nVersionCode = versionCode;
    fields.m_nSampleRateIndex = sampleRateIndex;
    fields.m_nChannelMode = channelMode;
    return fields;
}

TEST(MpegProperties, ConstantBitrateFromTheRange) {
    const QByteArray audio = Fixture::FirstFrame() + Fixture::AudioFiller(4000000 - 417);
    const CMpegProperties properties = ReadAll(audio);
    // 417 × (4000000 ÷ 417 + 1) ÷ 16000
    EXPECT_EQ(properties.GetLength(), 250);
    EXPECT_EQ(properties.GetBitrate(), 128);
    EXPECT_EQ(properties.GetSampleRate(), 44100);
    EXPECT_EQ(properties.GetChannels(), 2);
    EXPECT_EQ(properties.GetVersion(), 0);
    EXPECT_EQ(properties.GetLayer(), 3);
    EXPECT_EQ(properties.GetChannelMode(), 1);
    EXPECT_EQ(properties.GetEmphasis(), 0);
    EXPECT_FALSE(properties.IsProtected());
    EXPECT_FALSE(properties.IsCopyrighted());
    EXPECT_TRUE(properties.IsOriginal());
}

// A variable stream without a Xing header, as `lame -t` writes it, has its frames counted: the
// first frame's rate alone would give 320 kbit/s and a far shorter length. Frames that agree
// keep the estimate, which needs no pass over the stream.
TEST(MpegProperties, VariableStreamWithoutXingHeaderIsCounted) {
    auto frame = [](int bitrateIndex, int padding = 0) {
        CFrameFields fields;
        fields.m_nBitrateIndex = bitrateIndex;
        fields.m_nPadding = padding;
        return Fixture::Layer3Frame(fields);
    };
    // 115 frames of 1152 samples at 44100 Hz: 3.004 s. The first at 320 kbit/s (1044 bytes),
    // then 16 at 128 (417 or 418 bytes), 64 (208) and 96 (313) kbit/s in turn (5 of 418).
    QByteArray variable = frame(14);
    for (int i = 0; i < 114; ++i)
        variable += frame(std::array{9, 5, 7}[i % 3], i % 23 == 0 ? 1 : 0);
    ASSERT_EQ(variable.size(), 1044 + 38 * 417 + 5 + 38 * 208 + 38 * 313);
    // 36693 bytes over 3.004 s: 97 kbit/s.
    const CMpegProperties counted = ReadAll(variable);
    EXPECT_EQ(counted.GetLength(), 3);
    EXPECT_EQ(counted.GetBitrate(), 97);

    // Bytes that are no frame between frames, and a last frame cut short, are passed over; the
    // frame that the junk splits still counts by its header.
    const QByteArray damaged =
        variable.left(30000) + Fixture::AudioFiller(777) + variable.mid(30000) + frame(9).left(200);
    const CMpegProperties resynced = ReadAll(damaged);
    EXPECT_EQ(resynced.GetLength(), 3);
    EXPECT_EQ(resynced.GetBitrate(), 97);

    // Frames of one rate keep the estimate: 20 frames and filler make 36000 bytes at 128.
    QByteArray constant;
    for (int i = 0; i < 20; ++i)
        constant += frame(9);
    const CMpegProperties estimated = ReadAll(constant + Fixture::AudioFiller(36000 - 8340));
    EXPECT_EQ(estimated.GetLength(), 2);
    EXPECT_EQ(estimated.GetBitrate(), 128);
}

TEST(MpegProperties, CopiesTheHeaderFlags) {
    CFrameFields fields = Fields(3, 1, 3);
    fields.m_bProtected = true;
    fields.m_bCopyright = true;
    fields.m_bOriginal = false;
    fields.m_nEmphasis = 3;
    const CMpegProperties properties = ReadAll(Fixture::FirstFrame(fields));
    EXPECT_EQ(properties.GetSampleRate(), 48000);
    EXPECT_EQ(properties.GetChannels(), 1);
    EXPECT_EQ(properties.GetChannelMode(), 3);
    EXPECT_EQ(properties.GetEmphasis(), 3);
    EXPECT_TRUE(properties.IsProtected());
    EXPECT_TRUE(properties.IsCopyrighted());
    EXPECT_FALSE(properties.IsOriginal());
}

// The audio of every case is a first frame padded to one million bytes.
struct tagXING_CASE {
    const char* pszName;
    CFrameFields fields;
    std::optional<CXingFields> xing;
    int nLength;
    int nBitrate;
};

// Failed cases print by name.
void PrintTo(const tagXING_CASE& item, std::ostream* os) {
    *os << item.pszName;
}

// clang-format off
const tagXING_CASE kXingCases[] = {
    // 1152 ÷ 44100 × 10000 = 261.2 s; 5000000 × 8 ÷ 261.2 ÷ 1000 = 153.
    {"Mpeg1Stereo",        {},                Xing(10000, 5000000),          261, 153},
    {"InfoMark",           {},                Xing(10000, 5000000, 3, "Info"), 261, 153},
    {"Mpeg1Single",        Fields(3, 0, 3),   Xing(10000, 5000000),          261, 153},
    {"Mpeg2Stereo",        Fields(2, 0, 0),   Xing(10000, 5000000),          261, 153},
    {"Mpeg25Single",       Fields(0, 0, 3),   Xing(10000, 5000000),          522,  76},
    // Without a usable Xing header the range and the first frame's rate decide:
    // 417 × (1000000 ÷ 417 + 1) ÷ 16000 = 62.
    {"NoXing",             {},                std::nullopt,                   62, 128},
    {"FrameCountFlagOnly", {},                Xing(10000, 5000000, 1),        62, 128},
    {"ByteCountFlagOnly",  {},                Xing(10000, 5000000, 2),        62, 128},
    {"NoFrames",           {},                Xing(0, 5000000),               62, 128},
    {"NoBytes",            {},                Xing(10000, 0),                 62, 128},
    {"UnknownMark",        {},                Xing(10000, 5000000, 3, "LAME"), 62, 128},
    // Under one second of audio: no bit rate.
    {"UnderOneSecond",     {},                Xing(38, 5000000),               0,   0},
    {"OneSecond",          {},                Xing(39, 125000),                1, 981},
    // Byte counts of 512 MiB and more: 2^30 × 8 does not fit in 32 bits.
    {"HugeByteCount",      {},                Xing(10000, 0x40000000),       261, 32883},
    // The most frames at the lowest rate still fit in an int of seconds.
    {"HugeFrameCount",     Fields(0, 2, 0),   Xing(0xFFFFFFFF, 0xFFFFFFFF), 309237645, 0},
};
// clang-format on

class MpegPropertiesXing : public testing::TestWithParam<tagXING_CASE> {};

TEST_P(MpegPropertiesXing, LengthAndBitrate) {
    const tagXING_CASE& expected = GetParam();
    const QByteArray frame = Fixture::FirstFrame(expected.fields, expected.xing);
    const CMpegProperties properties = ReadAll(frame + Fixture::AudioFiller(1000000 - 417));
    EXPECT_EQ(properties.GetLength(), expected.nLength);
    EXPECT_EQ(properties.GetBitrate(), expected.nBitrate);
}

INSTANTIATE_TEST_SUITE_P(Xing, MpegPropertiesXing, testing::ValuesIn(kXingCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(MpegProperties, XingCutShortByTheEndOfFileIsIgnored) {
    const QByteArray frame = Fixture::FirstFrame({}, Xing(10000, 5000000));
    // The file ends inside the Xing header; the range goes on as the caller gave it.
    const CMpegProperties properties = ReadRange(frame.left(36 + 10), 0, 1000000);
    EXPECT_EQ(properties.GetLength(), 62);
    EXPECT_EQ(properties.GetBitrate(), 128);
}

// The search reads 1024-byte chunks and carries four bytes over, so a header at any offset,
// split between two chunks or not, is found; the Xing header proves its position was right.
TEST(MpegProperties, FindsTheHeaderAtEveryOffsetAroundChunkEdges) {
    const QByteArray frame = Fixture::FirstFrame({}, Xing(10000, 5000000));
    for (int offset : {0, 1, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 2043, 2044, 2047, 5000}) {
        SCOPED_TRACE(offset);
        const QByteArray junk = Fixture::AudioFiller(7);
        const QByteArray audio =
            junk + Fixture::AudioFiller(offset) + frame + Fixture::AudioFiller(600);
        const CMpegProperties properties = ReadRange(audio, 7, quint32(audio.size()));
        EXPECT_EQ(properties.GetLength(), 261);
        EXPECT_EQ(properties.GetBitrate(), 153);
    }
}

TEST(MpegProperties, HeaderMustStartBeforeTheLastFourBytesOfTheRange) {
    const QByteArray audio = Fixture::AudioFiller(1500) + Fixture::FirstFrame();
    EXPECT_EQ(ReadRange(audio, 0, 1500 + 4).GetBitrate(), 0);
    EXPECT_EQ(ReadRange(audio, 0, 1500 + 5).GetBitrate(), 128);
    // A range before the header does not see it.
    EXPECT_EQ(ReadRange(audio, 0, 1500).GetBitrate(), 0);
    EXPECT_EQ(ReadRange(audio, 1501, quint32(audio.size())).GetBitrate(), 0);
}

TEST(MpegProperties, NothingFoundGivesZeros) {
    const QByteArray frame = Fixture::FirstFrame();
    const QByteArray filler = Fixture::AudioFiller(3000);
    ExpectNothingFound(ReadAll(filler));
    // A range past the end of the file stops at the end.
    ExpectNothingFound(ReadRange(filler, 0, 0xFFFFFFFFu));
    ExpectNothingFound(ReadRange(frame, 10, 10));
    ExpectNothingFound(ReadRange(frame, 100, 10));
    ExpectNothingFound(ReadRange(frame.left(4), 0, 4));
    ExpectNothingFound(ReadAll({}));
    // A byte pair of FF FF is not a sync, nor is FF followed by less than E0.
    ExpectNothingFound(ReadAll(QByteArray::fromHex("FFFFFFFF00FFDF0000") + filler));
}

TEST(MpegProperties, ClosedFileGivesZeros) {
    CFileEx file;
    ExpectNothingFound(CMpegProperties(file, 0, 1000));
}

// The first candidate decides, even when it is junk in front of the real frames.
TEST(MpegProperties, JunkSyncBeforeTheAudioWins) {
    const QByteArray audio = QByteArray::fromHex("FFF01234") + Fixture::FirstFrame() +
                             Fixture::AudioFiller(100000 - 4 - 417);
    const CMpegProperties properties = ReadAll(audio);
    // MPEG-2, reserved layer (Layer I rates), protected, 32 kbit/s, 22050 Hz, padded: frame
    // length 48 × 32000 ÷ 22050 + 1 = 70; 70 × (100000 ÷ 70 + 1) ÷ 4000 = 25.
    EXPECT_EQ(properties.GetVersion(), 1);
    EXPECT_EQ(properties.GetLayer(), 0);
    EXPECT_TRUE(properties.IsProtected());
    EXPECT_EQ(properties.GetBitrate(), 32);
    EXPECT_EQ(properties.GetSampleRate(), 22050);
    EXPECT_EQ(properties.GetLength(), 25);
    EXPECT_TRUE(properties.IsOriginal());
}

TEST(MpegProperties, ReservedSampleRateKeepsOnlyVersionLayerAndProtection) {
    CFrameFields fields = Fields(2, 3, 3);
    fields.m_bProtected = true;
    fields.m_bCopyright = true;
    fields.m_nEmphasis = 2;
    const CMpegProperties properties =
        ReadAll(Fixture::FirstFrame(fields, Xing(10000, 5000000)) + Fixture::AudioFiller(5000));
    EXPECT_EQ(properties.GetSampleRate(), 0);
    EXPECT_EQ(properties.GetLength(), 0);
    EXPECT_EQ(properties.GetBitrate(), 0);
    EXPECT_EQ(properties.GetChannels(), 2);
    EXPECT_EQ(properties.GetVersion(), 1);
    EXPECT_EQ(properties.GetLayer(), 3);
    EXPECT_TRUE(properties.IsProtected());
    EXPECT_EQ(properties.GetChannelMode(), 0);
    EXPECT_FALSE(properties.IsCopyrighted());
    EXPECT_FALSE(properties.IsOriginal());
    EXPECT_EQ(properties.GetEmphasis(), 1);
}

TEST(MpegProperties, FreeFormatNeedsAXingHeader) {
    CFrameFields fields;
    fields.m_nBitrateIndex = 0;
    const CMpegProperties plain = ReadAll(Fixture::FirstFrame(fields) + Fixture::AudioFiller(5000));
    EXPECT_EQ(plain.GetLength(), 0);
    EXPECT_EQ(plain.GetBitrate(), 0);
    EXPECT_EQ(plain.GetSampleRate(), 44100);
    EXPECT_EQ(plain.GetChannels(), 2);
    EXPECT_EQ(plain.GetLayer(), 3);

    const CMpegProperties xing = ReadAll(Fixture::FirstFrame(fields, Xing(10000, 5000000)));
    EXPECT_EQ(xing.GetLength(), 261);
    EXPECT_EQ(xing.GetBitrate(), 153);
}

// Header values that would divide by zero or overflow in careless arithmetic.
TEST(MpegProperties, HostileHeadersStayInRange) {
    // Layer I without a bit rate but padded: frame length 4, byte rate 0. (Protected, as the
    // unprotected MPEG-1 Layer I header FF FF is no sync candidate.)
    CFrameFields layer1;
    layer1.m_nLayerCode = 3;
    layer1.m_bProtected = true;
    layer1.m_nBitrateIndex = 0;
    layer1.m_nPadding = 1;
    const CMpegProperties noRate = ReadRange(Fixture::FirstFrame(layer1), 0, 0xFFFFFFFFu);
    EXPECT_EQ(noRate.GetLength(), 0);
    EXPECT_EQ(noRate.GetBitrate(), 0);
    EXPECT_EQ(noRate.GetSampleRate(), 44100);

    // A range of nearly 4 GiB rounded up to whole frames passes 2^32:
    // 417 × (4294967295 ÷ 417 + 1) = 4294967394; ÷ 16000 = 268435.
    const CMpegProperties wide = ReadRange(Fixture::FirstFrame(), 0, 0xFFFFFFFFu);
    EXPECT_EQ(wide.GetLength(), 268435);
    EXPECT_EQ(wide.GetBitrate(), 128);
}

// /proc/self/mem reads this process's memory at the offset of an address and fails with EIO
// where nothing is mapped. A page mapped below 4 GiB with an unmapped page after it is a file
// whose reads fail from a known offset on.
class CFailingRegion {
public:
    CFailingRegion() {
        m_nPage = sysconf(_SC_PAGESIZE);
        for (quintptr address = 0x30000000; address < 0xC0000000 && !m_pPage;
             address += 0x01000000) {
            void* mapped =
                mmap(reinterpret_cast<void*>(address), size_t(2 * m_nPage), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            if (mapped == MAP_FAILED)
                continue;
            if (mapped != reinterpret_cast<void*>(address)) {
                munmap(mapped, size_t(2 * m_nPage));
                continue;
            }
            munmap(static_cast<char*>(mapped) + m_nPage, size_t(m_nPage));
            m_pPage = static_cast<char*>(mapped);
        }
        if (m_pPage && !m_file.OpenFile(u"/proc/self/mem"_qs))
            Release();
    }
    ~CFailingRegion() { Release(); }
    CFailingRegion(const CFailingRegion&) = delete;
    CFailingRegion& operator=(const CFailingRegion&) = delete;

    bool IsReady() const { return m_pPage != nullptr; }
    CFileEx& File() { return m_file; }
    // The file offset at which reads start to fail.
    quint32 FailFrom() const { return quint32(reinterpret_cast<quintptr>(m_pPage) + m_nPage); }
    // Puts `bytes` at the file offset FailFrom() - `distance`.
    void Put(const QByteArray& bytes, int distance) {
        std::memcpy(m_pPage + m_nPage - distance, bytes.constData(), size_t(bytes.size()));
    }

private:
    void Release() {
        m_file.Close();
        if (m_pPage)
            munmap(m_pPage, size_t(m_nPage));
        m_pPage = nullptr;
    }

    long m_nPage = 0;
    char* m_pPage = nullptr;
    CFileEx m_file;
};

TEST(MpegProperties, ReadErrorInTheSearchGivesZeros) {
    CFailingRegion region;
    if (!region.IsReady())
        GTEST_SKIP() << "cannot map a page below 4 GiB or open /proc/self/mem";
    ASSERT_TRUE(region.File().Seek(region.FailFrom(), CFileEx::begin));
    char probe[4];
    ASSERT_EQ(region.File().Read(probe, 4), -1);

    // A frame header inside the page, but the first chunk runs on into the unmapped page.
    region.Put(Fixture::FrameHeader(), 100);
    ExpectNothingFound(
        CMpegProperties(region.File(), region.FailFrom() - 100, region.FailFrom() + 5000));
    ExpectNothingFound(CMpegProperties(region.File(), region.FailFrom(), region.FailFrom() + 5000));
}

// The frame header is readable; its Xing header, 36 bytes further on, is inside the page in
// the first case and behind it in the second.
TEST(MpegProperties, ReadErrorAtTheXingHeaderGivesZeros) {
    CFailingRegion region;
    if (!region.IsReady())
        GTEST_SKIP() << "cannot map a page below 4 GiB or open /proc/self/mem";
    const quint32 start = region.FailFrom() - 200;
    const quint32 end = region.FailFrom();

    region.Put(Fixture::AudioFiller(200), 200);
    region.Put(Fixture::FirstFrame({}, Xing(10000, 5000000), 0), 52);
    const CMpegProperties readable(region.File(), start, end);
    EXPECT_EQ(readable.GetLength(), 261);
    EXPECT_EQ(readable.GetBitrate(), 153);

    region.Put(Fixture::AudioFiller(200), 200);
    region.Put(Fixture::FrameHeader(), 30);
    ExpectNothingFound(CMpegProperties(region.File(), start, end));
}

} // namespace
