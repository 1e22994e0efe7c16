/*
 * Converts the SyncList `data` text to and from its escaped form. ForEachUnit sorts each UTF-16
 * unit as plain or forbidden, and both NeedsXmlEscape and EscapeForXml use it, so a text is
 * flagged exactly when escaping would change a unit. UnescapeFromXml scans on its own and reverses
 * both escapes.
 */
#include "persist/XmlEscape.h"

namespace Persist {

namespace {

constexpr QChar kBackslash = u'\\';

// Only plain units below 0x20 and the two noncharacters are judged here; surrogates are sorted by
// ForEachUnit before this is asked.
bool IsForbiddenUnit(char16_t unit) {
    if (unit < 0x20) {
        return unit != u'\t' && unit != u'\n' && unit != u'\r';
    }
    return unit == 0xFFFE || unit == 0xFFFF;
}

// Calls `plain(i)` for each unit that XML carries as it stands and `forbidden(i)` for each
// that it cannot. A surrogate pair counts as two plain units.
template <typename Plain, typename Forbidden>
void ForEachUnit(QStringView text, Plain plain, Forbidden forbidden) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text[i];
        // A valid pair consumes both units here, so only a lone surrogate reaches the forbidden
        // branch.
        if (unit.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            plain(i);
            plain(++i);
        } else if (unit.isSurrogate() || IsForbiddenUnit(unit.unicode())) {
            forbidden(i);
        } else {
            plain(i);
        }
    }
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

bool NeedsXmlEscape(QStringView text) {
    bool found = false;
    ForEachUnit(
        text, [](qsizetype) {}, [&](qsizetype) { found = true; });
    return found;
}

QString EscapeForXml(QStringView text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString result;
    result.reserve(text.size());
    ForEachUnit(
        text,
        [&](qsizetype i) {
            if (text[i] == kBackslash) {
                result += kBackslash;
            }
            result += text[i];
        },
        [&](qsizetype i) {
            const char16_t unit = text[i].unicode();
            result += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                result += QLatin1Char(kHex[(unit >> shift) & 0xF]);
            }
        });
    return result;
}

bool UnescapeFromXml(QStringView text, QString& result) {
    result.clear();
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != kBackslash) {
            result += text[i];
            continue;
        }
        if (i + 1 < size && text[i + 1] == kBackslash) {
            result += kBackslash;
            ++i;
            continue;
        }
        // "\u" and four hex digits: units i to i + 5.
        if (i + 5 >= size || text[i + 1] != u'u') {
            return false;
        }
        char16_t unit = 0;
        for (qsizetype k = i + 2; k < i + 6; ++k) {
            const int digit = HexValue(text[k]);
            if (digit < 0) {
                return false;
            }
            unit = static_cast<char16_t>((unit << 4) | digit);
        }
        result += QChar(unit);
        // Together with the loop's ++i this passes all six units of the escape.
        i += 5;
    }
    return true;
}

} // namespace Persist
