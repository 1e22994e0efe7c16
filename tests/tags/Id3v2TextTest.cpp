/*
 * Tests the free text codec functions. DecodeText turns a byte range in encoding 0 to 3 into a
 * QString, ReadTerminatedText decodes up to a terminator and reports how many bytes it consumed,
 * SplitText cuts a buffer at terminators aligned to a unit width, and EncodeText appends text and
 * its terminator to a buffer. The round-trip tests tie EncodeText to ReadTerminatedText and the
 * fixture's Id3v2Encoded to DecodeText.
 */
#include "tags/id3v2/TextCodec.h"

#include "Id3v2Builder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Tags::ID3v2Tag;

using Fixture::Bytes;

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    int encoding;
    QString expected;
};

// Encoding 0 reads single bytes ("caf\xE9" gives café) and drops at most one trailing zero,
// keeping inner ones. UTF-8 keeps a leading mark as U+FEFF. UTF-16 reads little-endian unless FE
// FF leads, stops at an aligned 00 00, and turns a trailing odd byte into a unit of its own ("41
// 00 42" gives AB), whereas encoding 2 ignores that byte. An unknown encoding or no bytes give a
// null string.
TEST(Id3v2DecodeText, DecodesEveryEncoding) {
    const DecodeCase cases[] = {
        {"legacy with terminator", QByteArray("caf\xE9\0", 5), 0, u"café"_qs},
        {"legacy keeps inner zero", QByteArray("a\0b", 3), 0, QStringView(u"a\0b", 3).toString()},
        {"legacy drops only one zero", QByteArray("a\0\0", 3), 0,
         QStringView(u"a\0", 2).toString()},
        {"utf-8", Bytes({0xC3, 0xA9}), 3, u"é"_qs},
        {"utf-8 keeps its mark", Bytes({0xEF, 0xBB, 0xBF, 0x41, 0x00}), 3, u"\uFEFFA"_qs},
        {"utf-16 FF FE", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x16, 0x04}), 1, u"AЖ"_qs},
        {"utf-16 without mark", Bytes({0x41, 0x00, 0x42, 0x00}), 1, u"AB"_qs},
        {"utf-16 FE FF is big-endian", Bytes({0xFE, 0xFF, 0x00, 0x41, 0x04, 0x16}), 1, u"AЖ"_qs},
        {"utf-16 ends at 0000", Bytes({0x41, 0x00, 0x00, 0x00, 0x42, 0x00}), 1, u"A"_qs},
        {"utf-16 odd byte is a unit", Bytes({0x41, 0x00, 0x42}), 1, u"AB"_qs},
        {"utf-16be", Bytes({0x00, 0x41, 0x04, 0x16}), 2, u"AЖ"_qs},
        {"utf-16be odd byte ignored", Bytes({0x00, 0x41, 0x42}), 2, u"A"_qs},
        {"utf-16be ends at 0000", Bytes({0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), 2, u"A"_qs},
        {"unknown encoding", QByteArray("abc"), 4, QString()},
        {"no bytes", QByteArray(), 1, QString()},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeText(c.bytes.constData(), c.bytes.size(), c.encoding), c.expected)
            << c.name;
}

TEST(Id3v2DecodeText, NullBytesGiveAnEmptyString) {
    // A null pointer gives an empty string even when the length says 4.
    EXPECT_EQ(DecodeText(nullptr, 4, 0), QString());
}

TEST(Id3v2ReadTerminatedText, StopsAtTheTerminatorAndCountsIt) {
    qsizetype taken = 0;
    const QByteArray legacy("mime\0rest", 9);
    EXPECT_EQ(ReadTerminatedText(legacy.constData(), legacy.size(), 0, taken), u"mime"_qs);
    // The count includes the terminator: 4 text bytes plus one zero gives 5.
    EXPECT_EQ(taken, 5);

    // The 00 00 at bytes 1-2 stands at an odd distance: no terminator.
    const QByteArray wide = Bytes({0x41, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42});
    // Encoding 2 reads big-endian units, so 41 00 is U+4100 and 00 41 is A; the aligned 00 00 at
    // bytes 4-5 ends the text, and all six bytes are counted.
    EXPECT_EQ(ReadTerminatedText(wide.constData(), wide.size(), 2, taken), u"\u4100A"_qs);
    EXPECT_EQ(taken, 6);

    const QByteArray bigEndianMark = Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x00, 0x99});
    // With encoding 1 the FE FF mark switches to big-endian; the count of 6 covers the mark, one
    // unit and the terminator, leaving 0x99 unread.
    EXPECT_EQ(ReadTerminatedText(bigEndianMark.constData(), bigEndianMark.size(), 1, taken),
              u"A"_qs);
    EXPECT_EQ(taken, 6);
}

TEST(Id3v2ReadTerminatedText, TakesEverythingWithoutTerminatorAndNeverReadsBeyond) {
    // Starting at -1 shows that every call writes the count.
    qsizetype taken = -1;
    const QByteArray bytes("abc\0", 4);
    // The length of 3 hides the zero at byte 3, so all three bytes are taken without a terminator.
    EXPECT_EQ(ReadTerminatedText(bytes.constData(), 3, 0, taken), u"abc"_qs);
    EXPECT_EQ(taken, 3);
    // As UTF-16 little-endian, 'a' 'b' form U+6261 and the lone 'c' becomes a unit of its own.
    EXPECT_EQ(ReadTerminatedText(bytes.constData(), 3, 1, taken), u"\u6261c"_qs);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(ReadTerminatedText(bytes.constData(), 0, 0, taken), QString());
    EXPECT_EQ(taken, 0);
}

struct SplitCase {
    const char* name;
    QByteArray bytes;
    int unit;
    std::vector<QByteArray> pieces;
};

// A terminator gives a piece on each side, so leading and trailing terminators yield empty pieces
// and a single zero yields two. Empty input or input shorter than one unit gives no pieces. For
// width 2, zeros count only at even offsets from the start of the current piece; an incomplete
// trailing terminator is dropped, while an odd data byte is kept.
TEST(Id3v2SplitText, CutsAtAlignedTerminators) {
    const SplitCase cases[] = {
        {"two pieces", QByteArray("A\0B", 3), 1, {"A", "B"}},
        {"trailing terminator", QByteArray("A\0", 2), 1, {"A", ""}},
        {"leading terminator", QByteArray("\0B", 2), 1, {"", "B"}},
        {"empty", QByteArray(), 1, {}},
        {"shorter than a unit", QByteArray("A"), 2, {}},
        {"single zero byte", QByteArray(1, '\0'), 1, {"", ""}},
        {"wide pieces",
         Bytes({0x41, 0x00, 0x00, 0x00, 0x42, 0x00}),
         2,
         {Bytes({0x41, 0x00}), Bytes({0x42, 0x00})}},
        {"unaligned zeros are no terminator",
         Bytes({0x41, 0x00, 0x00, 0x42}),
         2,
         {Bytes({0x41, 0x00, 0x00, 0x42})}},
        {"incomplete terminator dropped", Bytes({0x41, 0x42, 0x00}), 2, {Bytes({0x41, 0x42})}},
        {"odd data byte kept", Bytes({0x41, 0x42, 0x43}), 2, {Bytes({0x41, 0x42, 0x43})}},
        {"alignment restarts in each piece",
         Bytes({0x41, 0x00, 0x00, 0x00, 0x00, 0x42}),
         2,
         {Bytes({0x41, 0x00}), Bytes({0x00, 0x42})}},
    };
    for (const SplitCase& c : cases) {
        const std::vector<Tags::_SPLITINFO> pieces =
            SplitText(c.bytes.constData(), c.bytes.size(), c.unit);
        std::vector<QByteArray> got;
        for (const Tags::_SPLITINFO& piece : pieces)
            got.push_back(piece.m_baData);
        EXPECT_EQ(got, c.pieces) << c.name;
    }
}

struct EncodeCase {
    int encoding;
    QString text;
    QByteArray expected;
};

TEST(Id3v2EncodeText, WritesTextAndTerminator) {
    const EncodeCase cases[] = {
        {0, u"café"_qs, QByteArray("caf\xE9\0", 5)},
        {0, u"Ж"_qs, QByteArray("?\0", 2)},
        {1, u"AЖ"_qs, Bytes({0xFF, 0xFE, 0x41, 0x00, 0x16, 0x04, 0x00, 0x00})},
        {1, u"\uFEFFA"_qs, Bytes({0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00})},
        {2, u"AЖ"_qs, Bytes({0x00, 0x41, 0x04, 0x16, 0x00, 0x00})},
        {3, u"é"_qs, Bytes({0xC3, 0xA9, 0x00})},
        {0, QString(), Bytes({0x00})},
        {1, QString(), Bytes({0x00, 0x00})},
        {3, QString(), Bytes({0x00})},
        {7, u"lost"_qs, Bytes({0x00, 0x00})},
    };
    for (const EncodeCase& c : cases) {
        // The buffer starts with "x" to show that EncodeText appends rather than overwrites.
        QByteArray buffer("x");
        EncodeText(buffer, c.text, c.encoding);
        // Encoding 0 writes '?' for a character it cannot hold. Encoding 1 writes an FF FE mark
        // and does not repeat a mark the text already starts with; null text gets just the
        // terminator, without a mark. An unknown encoding writes only two zero bytes.
        EXPECT_EQ(buffer, "x" + c.expected) << "encoding " << c.encoding;
    }
}

TEST(Id3v2EncodeText, RoundTripsThroughReadTerminatedText) {
    // The emoji lies outside the BMP, so UTF-16 has to carry it as a surrogate pair; encoding 0 is
    // left out because it cannot hold these characters.
    const QString text = u"Grüße 😀"_qs;
    for (int encoding : {1, 2, 3}) {
        QByteArray buffer;
        EncodeText(buffer, text, encoding);
        qsizetype taken = 0;
        EXPECT_EQ(ReadTerminatedText(buffer.constData(), buffer.size(), encoding, taken), text);
        // The count must cover the whole buffer, mark and terminator included.
        EXPECT_EQ(taken, buffer.size());
    }
}

TEST(Id3v2Builder, EncodesWhatTheDecoderReads) {
    // The fixture's encoder must agree with DecodeText in all four encodings, since the other
    // tests build their bodies with it.
    for (int encoding : {0, 1, 2, 3}) {
        const QByteArray bytes = Fixture::Id3v2Encoded(encoding, u"Title"_qs);
        EXPECT_EQ(DecodeText(bytes.constData(), bytes.size(), encoding), u"Title"_qs) << encoding;
    }
}

} // namespace
