#include "platform/LegacyText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class LegacyTextTest : public testing::Test {
protected:
    // The code page is process-wide state that the tests change, so each test restores
    // windows-1252 to keep the next one on the default.
    void TearDown() override { Platform::SetLegacyCodePage(u"windows-1252"_qs); }
};

TEST_F(LegacyTextTest, DecodesWindows1252ByDefault) {
    EXPECT_EQ(Platform::DecodeLegacy(QByteArray("caf\xE9 \x80 \x81")), u"café € \u0081"_qs);
}

TEST_F(LegacyTextTest, EncodesWithQuestionMarkForMissingCharacters) {
    // Each character the code page lacks becomes a single question mark, the emoji outside the BMP
    // included.
    EXPECT_EQ(Platform::EncodeLegacy(u"é€Ж😀x"_qs), QByteArray("\xE9\x80??x"));
}

TEST_F(LegacyTextTest, FollowsTheChosenCodePage) {
    ASSERT_TRUE(Platform::SetLegacyCodePage(u"windows-1251"_qs));
    EXPECT_EQ(Platform::DecodeLegacy(QByteArray("\xC6")), u"Ж"_qs);
    EXPECT_EQ(Platform::EncodeLegacy(u"Ж"_qs), QByteArray("\xC6"));
    EXPECT_FALSE(Platform::SetLegacyCodePage(u"no-such-encoding"_qs));
    // A name the platform does not know fails, and the code page chosen before stays in effect.
    EXPECT_EQ(Platform::LegacyCodePage(), u"windows-1251"_qs);
}

TEST_F(LegacyTextTest, HandlesMultiByteCodePages) {
    ASSERT_TRUE(Platform::SetLegacyCodePage(u"Shift_JIS"_qs));
    EXPECT_EQ(Platform::DecodeLegacy(QByteArray("\x82\xA0")), u"あ"_qs);
    EXPECT_EQ(Platform::EncodeLegacy(u"あ€"_qs), QByteArray("\x82\xA0?"));
}

} // namespace
