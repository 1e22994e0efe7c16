#include "persist/XmlEscape.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Persist;

TEST(XmlEscapeTest, FindsExactlyTheUnitsXmlCannotCarry) {
    const struct {
        QString text;
        bool needs;
    } cases[] = {
        {u"plain, tab\t LF\n CR\r DEL\x7F NEL\x85"_qs, false},
        {u"pair 😀 and U+FFFD \xFFFD"_qs, false},
        {u"\x01"_qs, true},
        {u"\x1F"_qs, true},
        {QString(QChar(0)), true},
        {u"high at end "_qs + QChar(0xD83D), true},
        {QChar(0xDE00) + u" low first"_qs, true},
        {QString(QChar(0xFFFE)), true},
        {QString(QChar(0xFFFF)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(NeedsXmlEscape(c.text), c.needs);
    }
    EXPECT_EQ(EscapeForXml(u"a\\b\x01😀"_qs + QChar(0xDC00) + QChar(0xFFFF)),
              u"a\\\\b\\u0001😀\\uDC00\\uFFFF"_qs);
}

TEST(XmlEscapeTest, UnescapeTakesOnlyWellFormedEscapes) {
    const struct {
        QString text;
        bool ok;
        QString result;
    } cases[] = {
        {u"no escapes"_qs, true, u"no escapes"_qs},
        {u"\\\\"_qs, true, u"\\"_qs},
        {u"\\u0041\\u00e9\\u00E9"_qs, true, u"Aéé"_qs},
        {u"\\"_qs, false, {}},
        {u"end\\"_qs, false, {}},
        {u"\\x0041"_qs, false, {}},
        {u"\\u12"_qs, false, {}},
        {u"\\u12G4"_qs, false, {}},
        {u"\\U0041"_qs, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString result;
        EXPECT_EQ(UnescapeFromXml(c.text, result), c.ok);
        if (c.ok) {
            EXPECT_EQ(result, c.result);
        }
    }
}
