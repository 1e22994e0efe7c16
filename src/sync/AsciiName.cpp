/*
 * Turns a name into ASCII one UTF-16 unit at a time. ASCII units pass through, and a fixed table
 * spells the letters that have no decomposition. A surrogate pair becomes one "_". Any other
 * character is decomposed with NFKD and kept only when every part that is not a combining mark is
 * ASCII. A name that is already all ASCII is returned as given.
 */
#include "sync/AsciiName.h"

#include <algorithm>

namespace {

// Checks code units, so any unit from 0x80 up, a surrogate included, makes the name non-ASCII.
bool IsAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Letters that no decomposition takes to ASCII, as their languages write them without it.
const char* SpellingOf(char16_t c) {
    switch (c) {
    case u'ß':
        return "ss";
    case u'ẞ':
        return "SS";
    case u'æ':
        return "ae";
    case u'Æ':
        return "AE";
    case u'œ':
        return "oe";
    case u'Œ':
        return "OE";
    case u'ø':
        return "o";
    case u'Ø':
        return "O";
    case u'đ':
        return "d";
    case u'Đ':
        return "D";
    case u'ð':
        return "d";
    case u'Ð':
        return "D";
    case u'ł':
        return "l";
    case u'Ł':
        return "L";
    case u'þ':
        return "th";
    case u'Þ':
        return "Th";
    case u'ı':
        return "i";
    case u'ħ':
        return "h";
    case u'Ħ':
        return "H";
    default:
        return nullptr;
    }
}

} // namespace

QString AsciiName(const QString& name) {
    if (IsAscii(name))
        return name;
    QString ascii;
    ascii.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x80) {
            ascii.append(c);
            continue;
        }
        if (const char* spelling = SpellingOf(c.unicode())) {
            ascii.append(QLatin1StringView(spelling));
            continue;
        }
        // A lone surrogate falls through to the decomposition, which leaves it as it is and gives
        // "_".
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            ascii.append(u'_');
            continue;
        }
        // The plain letters of the compatibility decomposition, its marks left out (a mark on
        // its own gives nothing); "_" where something else remains.
        const QString parts = QString(c).normalized(QString::NormalizationForm_KD);
        QString letters;
        bool plain = true;
        // For example, "é" gives "e" and U+0301, a non-spacing mark, so only "e" is kept; a CJK
        // ideograph decomposes to itself, not ASCII and not a mark, so it becomes "_".
        for (const QChar part : parts) {
            if (part.unicode() < 0x80)
                letters.append(part);
            else if (part.category() != QChar::Mark_NonSpacing)
                plain = false;
        }
        // `letters` may be longer than one character ("ﬁ" gives "fi").
        ascii.append(plain ? letters : QStringLiteral("_"));
    }
    return ascii;
}
