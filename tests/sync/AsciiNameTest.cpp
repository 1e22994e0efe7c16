/*
 * Checks AsciiName against a table: marks are dropped, ß and Æ are spelled out, full-width letters
 * and ligatures folded, and each character with no Latin form becomes one underscore; every result
 * must map to itself unchanged.
 */
#include "sync/AsciiName.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiNameTest, NamesBecomeWhatPlayersOfSevenBitNamesRead) {
    const struct {
        QString name;
        QString ascii;
    } cases[] = {
        {u"01 - Song.mp3"_qs, u"01 - Song.mp3"_qs},
        {u"Björk - Jóga.mp3"_qs, u"Bjork - Joga.mp3"_qs},
        {u"Straße und Æon.flac"_qs, u"Strasse und AEon.flac"_qs},
        {u"Øystein Sevåg"_qs, u"Oystein Sevag"_qs},
        {u"Łódź"_qs, u"Lodz"_qs},
        {u"Ｔｏｋｙｏ ﬁve"_qs, u"Tokyo five"_qs},
        // Decomposed input loses its marks too.
        {u"Cafe\u0301"_qs, u"Cafe"_qs},
        {u"東京 Tōkyō"_qs, u"__ Tokyo"_qs},
        {u"Д-2"_qs, u"_-2"_qs},
        {u"🎵 Tune"_qs, u"_ Tune"_qs},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(AsciiName(test.name), test.ascii) << test.name.toStdString();
        EXPECT_EQ(AsciiName(test.ascii), test.ascii);
    }
}

} // namespace
