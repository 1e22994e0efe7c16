#include "sync/SafeNames.h"

#include "sync/CaseFolding.h"
#include "sync/PortableName.h"

#include "QtPrinters.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

QString Repeat(char16_t c, qsizetype count) {
    return QString(count, QChar(c));
}

// "𝄞", one character of two UTF-16 units.
const QString kClef = u"\U0001D11E"_qs;

const tagSYNC_OPTIONS kPortable{true, false};
const tagSYNC_OPTIONS kKept{false, false};

// Whether FAT32, exFAT and NTFS can all hold `name` in one folder entry.
bool IsPortable(const QString& name) {
    static const QString kForbidden = u"/<>:\"\\|?*"_qs;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || kForbidden.contains(ch)) {
            return false;
        }
    }
    return !name.isEmpty() && name.size() <= 255 && !name.endsWith(u'.') && !name.endsWith(u' ') &&
           !name.back().isHighSurrogate();
}

TEST(SafeNamesTest, EveryNameBecomesOneComponentPortableOrKept) {
    const struct {
        QString name;
        QString portable;
        QString kept;
    } cases[] = {
        {u"Rock"_qs, u"Rock"_qs, u"Rock"_qs},
        {u".hidden"_qs, u".hidden"_qs, u".hidden"_qs},
        {u"\u00C4rger \U0001D11E.mp3"_qs, u"\u00C4rger \U0001D11E.mp3"_qs,
         u"\u00C4rger \U0001D11E.mp3"_qs},
        // One component whatever the setting.
        {u"AC/DC"_qs, u"AC_DC"_qs, u"AC_DC"_qs},
        {u"a\0b"_qs, u"a_b"_qs, u"a_b"_qs},
        {u""_qs, u"_"_qs, u"_"_qs},
        {u"."_qs, u"_"_qs, u"_."_qs},
        {u".."_qs, u"_"_qs, u"_.."_qs},
        {u"..."_qs, u"_"_qs, u"..."_qs},
        {u"../.."_qs, u".._"_qs, u".._.."_qs},
        // Characters the portable file systems refuse.
        {u"Re: Mix?.mp3"_qs, u"Re_ Mix_.mp3"_qs, u"Re: Mix?.mp3"_qs},
        {u"<a> \"b\" c\\d|e*"_qs, u"_a_ _b_ c_d_e_"_qs, u"<a> \"b\" c\\d|e*"_qs},
        {u"tab\there\x01\x1F\x7F"_qs, u"tab_here__\x7F"_qs, u"tab\there\x01\x1F\x7F"_qs},
        // Trailing dots and blanks; inner and leading ones stay.
        {u"Vol. 2..."_qs, u"Vol. 2"_qs, u"Vol. 2..."_qs},
        {u" a . b . "_qs, u" a . b"_qs, u" a . b . "_qs},
        {u"  "_qs, u"_"_qs, u"  "_qs},
        {u":."_qs, u"_"_qs, u":."_qs},
        // Reserved device names, alone or before a ".", in any letter case.
        {u"CON"_qs, u"_CON"_qs, u"CON"_qs},
        {u"con.mp3"_qs, u"_con.mp3"_qs, u"con.mp3"_qs},
        {u"Lpt1.tar.gz"_qs, u"_Lpt1.tar.gz"_qs, u"Lpt1.tar.gz"_qs},
        {u"AUX "_qs, u"_AUX"_qs, u"AUX "_qs},
        {u"nul."_qs, u"_nul"_qs, u"nul."_qs},
        {u"pRn"_qs, u"_pRn"_qs, u"pRn"_qs},
        {u"COM9.x"_qs, u"_COM9.x"_qs, u"COM9.x"_qs},
        {u"CONSOLE.mp3"_qs, u"CONSOLE.mp3"_qs, u"CONSOLE.mp3"_qs},
        {u"COM10"_qs, u"COM10"_qs, u"COM10"_qs},
        {u"COM0"_qs, u"COM0"_qs, u"COM0"_qs},
        {u"LPT"_qs, u"LPT"_qs, u"LPT"_qs},
        {u"a.con"_qs, u"a.con"_qs, u"a.con"_qs},
        // The ports with a superscript digit, and the console's two names.
        {u"COM\u00B9"_qs, u"_COM\u00B9"_qs, u"COM\u00B9"_qs},
        {u"lpt\u00B3.mp3"_qs, u"_lpt\u00B3.mp3"_qs, u"lpt\u00B3.mp3"_qs},
        {u"Com\u00B2.x.y"_qs, u"_Com\u00B2.x.y"_qs, u"Com\u00B2.x.y"_qs},
        {u"CONIN$"_qs, u"_CONIN$"_qs, u"CONIN$"_qs},
        {u"conout$.m3u8"_qs, u"_conout$.m3u8"_qs, u"conout$.m3u8"_qs},
        {u"COM\u2074"_qs, u"COM\u2074"_qs, u"COM\u2074"_qs},
        {u"CONIN$1"_qs, u"CONIN$1"_qs, u"CONIN$1"_qs},
        // Longer than 255 units: the stem loses its end, a short extension stays.
        {Repeat(u'a', 255), Repeat(u'a', 255), Repeat(u'a', 255)},
        {Repeat(u'a', 300) + u".mp3"_qs, Repeat(u'a', 251) + u".mp3"_qs,
         Repeat(u'a', 300) + u".mp3"_qs},
        {Repeat(u'a', 300) + u".0123456789abcde"_qs, Repeat(u'a', 239) + u".0123456789abcde"_qs,
         Repeat(u'a', 300) + u".0123456789abcde"_qs},
        {Repeat(u'a', 300) + u".0123456789abcdef"_qs, Repeat(u'a', 255),
         Repeat(u'a', 300) + u".0123456789abcdef"_qs},
        // ...never between the halves of a pair...
        {Repeat(u'a', 250) + kClef + u"bcd.mp3"_qs, Repeat(u'a', 250) + u".mp3"_qs,
         Repeat(u'a', 250) + kClef + u"bcd.mp3"_qs},
        {Repeat(u'a', 254) + kClef, Repeat(u'a', 254), Repeat(u'a', 254) + kClef},
        // ...and what the cut leaves at the end is trimmed like any end.
        {Repeat(u'a', 251) + u" .  "_qs + Repeat(u'b', 20), Repeat(u'a', 251),
         Repeat(u'a', 251) + u" .  "_qs + Repeat(u'b', 20)},
        {Repeat(u' ', 300) + u"a"_qs, u"_"_qs, Repeat(u' ', 300) + u"a"_qs},
        {Repeat(u'a', 300) + u"?.."_qs, Repeat(u'a', 255), Repeat(u'a', 300) + u"?.."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString portable = DestinationComponent(c.name, kPortable);
        EXPECT_EQ(portable, c.portable);
        EXPECT_EQ(PortablePathComponent(c.name), c.portable);
        EXPECT_TRUE(IsPortable(portable));
        EXPECT_EQ(PortablePathComponent(portable), portable) << "applied twice, it changes more";
        if (c.portable == c.name) {
            EXPECT_EQ(portable.constData(), c.name.constData())
                << "an unchanged name is not copied";
        }
        EXPECT_EQ(DestinationComponent(c.name, kKept), c.kept);
        EXPECT_EQ(SafePathComponent(c.name), c.kept);
    }
}

TEST(SafeNamesTest, NamesCountAsTheSameAsTheDestinationStoresAndComparesThem) {
    const struct {
        QString first;
        QString second;
        bool samePortable;
        bool sameKept;
    } cases[] = {
        {u"Rock"_qs, u"ROCK"_qs, true, true},
        {u"Rock"_qs, u"Pop"_qs, false, false},
        // Letter case beyond A to Z, as FAT and exFAT fold it.
        {u"\u00C4rger.mp3"_qs, u"\u00E4rger.mp3"_qs, true, false},
        {u"\u00C9T\u00C9"_qs, u"\u00E9t\u00E9"_qs, true, false},
        {u"\u03A3\u03C3"_qs, u"\u03C3\u03C2"_qs, true, false},
        {u"\u01C5"_qs, u"\u01C6"_qs, true, false},
        {u"\u0178"_qs, u"\u00FF"_qs, true, false},
        {u"\uFF21"_qs, u"\uFF41"_qs, true, false},
        {u"\U00010400"_qs, u"\U00010428"_qs, true, false},
        // Full folding: one letter that stands for two.
        {u"Stra\u00DFe"_qs, u"STRASSE"_qs, true, false},
        {u"\u1E9E"_qs, u"ss"_qs, true, false},
        {u"\uFB03"_qs, u"FFI"_qs, true, false},
        {u"\u0130"_qs, u"i\u0307"_qs, true, false},
        {u"\u1F88"_qs, u"\u1F00\u03B9"_qs, true, false},
        // One accented letter written precomposed or as a letter and a combining accent.
        {u"Caf\u00E9"_qs, u"Cafe\u0301"_qs, true, true},
        {u"Caf\u00E9"_qs, u"CAFE\u0301"_qs, true, false},
        {u"\u1E69.mp3"_qs, u"s\u0323\u0307.mp3"_qs, true, true},
        {u"\u1E69.mp3"_qs, u"s\u0307\u0323.mp3"_qs, true, true},
        // Letters that only look alike, and the dotless i, which folds to itself.
        {u"\u0131"_qs, u"i"_qs, false, false},
        {u"\u00E9"_qs, u"e\u0300"_qs, false, false},
        // Names that map onto one written name.
        {u"a:b.mp3"_qs, u"a_b.mp3"_qs, true, false},
        {u"x."_qs, u"x"_qs, true, false},
        {u"."_qs, u".."_qs, true, false},
        {u"con.mp3"_qs, u"_CON.mp3"_qs, true, false},
        {u"a/b"_qs, u"a_b"_qs, true, true},
        {Repeat(u'a', 260) + u"x.mp3"_qs, Repeat(u'a', 260) + u"y.mp3"_qs, true, false},
        // Two different lone surrogates are both stored as U+FFFD.
        {u"a"_qs + QChar(0xD800), u"a"_qs + QChar(0xDC00), true, false},
        {QChar(0xD800) + u"x"_qs, u"\uFFFDX"_qs, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.first + u" | "_qs + c.second).toStdString());
        EXPECT_EQ(DestinationNameKey(c.first, kPortable) == DestinationNameKey(c.second, kPortable),
                  c.samePortable);
        EXPECT_EQ(DestinationNameKey(c.first, kKept) == DestinationNameKey(c.second, kKept),
                  c.sameKept);
    }
    const QString plain = u"song 01.mp3"_qs;
    EXPECT_EQ(DestinationNameKey(plain, kPortable).constData(), plain.constData());
}

// With ASCII names every name is written in ASCII, portable or kept, and names that become one
// count as the same.
TEST(SafeNamesTest, AsciiNamesAreWrittenAndComparedInAscii) {
    tagSYNC_OPTIONS portable = kPortable;
    portable.bAsciiNames = true;
    tagSYNC_OPTIONS kept = kKept;
    kept.bAsciiNames = true;
    const struct {
        QString name;
        QString portable;
        QString kept;
    } names[] = {
        {u"Café: Ärger?.mp3"_qs, u"Cafe_ Arger_.mp3"_qs, u"Cafe: Arger?.mp3"_qs},
        {u"Straße/東.mp3"_qs, u"Strasse__.mp3"_qs, u"Strasse__.mp3"_qs},
        {u"é."_qs, u"e"_qs, u"e."_qs},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(DestinationComponent(c.name, portable), c.portable);
        EXPECT_EQ(DestinationComponent(c.name, kept), c.kept);
    }
    for (const tagSYNC_OPTIONS& options : {portable, kept}) {
        EXPECT_EQ(DestinationNameKey(u"Ça va.mp3"_qs, options),
                  DestinationNameKey(u"Ca vä.mp3"_qs, options));
        EXPECT_NE(DestinationNameKey(u"東.mp3"_qs, options),
                  DestinationNameKey(u"é.mp3"_qs, options));
    }
}

TEST(SafeNamesTest, FoldingIsFullAndLeavesFoldedTextAlone) {
    EXPECT_EQ(FullCaseFold(u"Stra\u00DFE \uFB03 \u0390 \U00010400 \u13A0\uAB70"_qs),
              u"strasse ffi \u03B9\u0308\u0301 \U00010428 \u13A0\u13A0"_qs);
    const QString folded = u"strasse \u00E4 \U00010428"_qs;
    EXPECT_EQ(FullCaseFold(folded).constData(), folded.constData());
    EXPECT_EQ(FoldAsciiCase(u"AbZ\u00C4\u00DF@["_qs), u"abz\u00C4\u00DF@["_qs);
}

// Every full mapping of Unicode's CaseFolding.txt (an extract of its lines of status F is kept
// with the tests) is applied as written there, and no other character folds to more than Qt's
// simple folding gives.
TEST(SafeNamesTest, FullFoldingsAreUnicodes) {
    QFile file(QStringLiteral(CORVALEN_TEST_DATA_DIR "/CaseFolding-F.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<char16_t, QString> full;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        if (line.startsWith(u'#')) {
            continue;
        }
        // "00DF; F; 0073 0073; # LATIN SMALL LETTER SHARP S"
        const QStringList fields = line.split(u';');
        ASSERT_GE(fields.size(), 3) << line.toStdString();
        ASSERT_EQ(fields[1].trimmed(), u"F"_qs);
        bool bOk = false;
        const auto from = static_cast<char16_t>(fields[0].toUShort(&bOk, 16));
        ASSERT_TRUE(bOk) << line.toStdString();
        QString to;
        for (const QString& code : fields[2].split(u' ', Qt::SkipEmptyParts)) {
            to.append(QChar(code.toUShort(&bOk, 16)));
            ASSERT_TRUE(bOk) << line.toStdString();
        }
        full.insert(from, to);
    }
    ASSERT_EQ(full.size(), 104);
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        if (ch.isSurrogate()) {
            continue;
        }
        SCOPED_TRACE(QString::number(c, 16).toStdString());
        const auto it = full.constFind(static_cast<char16_t>(c));
        EXPECT_EQ(FullCaseFold(QString(ch)), it != full.cend() ? *it : QString(ch).toCaseFolded());
    }
}

} // namespace
