#include "sync/PortableName.h"

#include <algorithm>
#include <array>

namespace {

// What FAT32, exFAT and NTFS allow in a name, counted in UTF-16 units.
constexpr qsizetype kMaxNameUnits = 255;
// A last "." further than this from the end starts no extension worth keeping.
constexpr qsizetype kMaxExtensionUnits = 16;

bool IsForbiddenInPortableName(QChar ch) {
    const char16_t c = ch.unicode();
    return c < 0x20 || c == u'/' || c == u'<' || c == u'>' || c == u':' || c == u'"' ||
           c == u'\\' || c == u'|' || c == u'?' || c == u'*';
}

// Windows drops these at the end of a name, so a name ending in one cannot be written as is.
bool IsDroppedAtEnd(QChar ch) {
    return ch == u'.' || ch == u' ';
}

void ReplaceForbidden(QString& strName) {
    const auto first = std::find_if(strName.cbegin(), strName.cend(), IsForbiddenInPortableName);
    if (first == strName.cend()) {
        return;
    }
    // From here on the string is written to, which makes it its own copy.
    for (qsizetype i = first - strName.cbegin(); i < strName.size(); ++i) {
        if (IsForbiddenInPortableName(strName.at(i))) {
            strName[i] = u'_';
        }
    }
}

void TrimDroppedEnd(QString& strName) {
    qsizetype size = strName.size();
    while (size > 0 && IsDroppedAtEnd(strName.at(size - 1))) {
        --size;
    }
    if (size < strName.size()) {
        strName.truncate(size);
    }
}

// Whether the name before its first "." is a device name that Windows reserves in every folder.
bool IsReservedDeviceName(const QString& strName) {
    const qsizetype dot = strName.indexOf(u'.');
    const QStringView stem = QStringView(strName).first(dot < 0 ? strName.size() : dot);
    static constexpr std::array<QStringView, 6> kNames = {u"CON", u"PRN",    u"AUX",
                                                          u"NUL", u"CONIN$", u"CONOUT$"};
    if (std::any_of(kNames.begin(), kNames.end(), [&](QStringView name) {
            return stem.compare(name, Qt::CaseInsensitive) == 0;
        })) {
        return true;
    }
    if (stem.size() != 4) {
        return false;
    }
    // The ports COM1 to COM9 and LPT1 to LPT9, and those with a superscript 1, 2 or 3.
    const char16_t digit = stem[3].unicode();
    const bool bPort = (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' ||
                       digit == u'\u00B2' || digit == u'\u00B3';
    const QStringView prefix = stem.first(3);
    return bPort && (prefix.compare(u"COM", Qt::CaseInsensitive) == 0 ||
                     prefix.compare(u"LPT", Qt::CaseInsensitive) == 0);
}

// The length of the first `count` units of `strText`, less one where they would end between the
// two halves of a surrogate pair.
qsizetype WholeCharacters(QStringView strText, qsizetype count) {
    return count > 0 && count < strText.size() && strText[count - 1].isHighSurrogate() &&
                   strText[count].isLowSurrogate()
               ? count - 1
               : count;
}

void Shorten(QString& strName) {
    if (strName.size() <= kMaxNameUnits) {
        return;
    }
    const qsizetype dot = strName.lastIndexOf(u'.');
    const qsizetype extension = dot > 0 ? strName.size() - dot : 0;
    if (extension > 0 && extension <= kMaxExtensionUnits) {
        const qsizetype stem = WholeCharacters(strName, kMaxNameUnits - extension);
        strName.remove(stem, dot - stem);
        return;
    }
    strName.truncate(WholeCharacters(strName, kMaxNameUnits));
    TrimDroppedEnd(strName);
}

} // namespace

QString PortablePathComponent(const QString& strName) {
    QString strPortable = strName;
    ReplaceForbidden(strPortable);
    TrimDroppedEnd(strPortable);
    Shorten(strPortable);
    if (strPortable.isEmpty()) {
        return u"_"_qs;
    }
    if (IsReservedDeviceName(strPortable)) {
        strPortable.prepend(u'_');
    }
    return strPortable;
}
