#include "sync/SafeNames.h"

#include "sync/AsciiName.h"
#include "sync/CaseFolding.h"
#include "sync/PortableName.h"

#include <QFile>

#include <algorithm>

namespace {

// `strComponent` as it reads back from the disk once written: the file name bytes are UTF-8,
// which cannot hold a lone surrogate (the encoder writes U+FFFD in its place), while every other
// character comes back unchanged, so only a name holding a surrogate is converted.
QString AsStoredOnDisk(const QString& strComponent) {
    const bool bSurrogate = std::any_of(strComponent.cbegin(), strComponent.cend(),
                                        [](QChar ch) { return ch.isSurrogate(); });
    return bSurrogate ? QFile::decodeName(QFile::encodeName(strComponent)) : strComponent;
}

} // namespace

// These functions copy the name only when a character has to change: they run once per row of
// a long list.

QString SafePathComponent(const QString& strName) {
    if (strName.isEmpty() || strName == u"." || strName == u"..") {
        return u'_' + strName;
    }
    QString strSafe = strName;
    return strSafe.replace(u'/', u'_').replace(QChar(u'\0'), u'_');
}

QString FoldAsciiCase(const QString& strName) {
    const auto isUpper = [](QChar ch) { return ch >= u'A' && ch <= u'Z'; };
    const auto first = std::find_if(strName.cbegin(), strName.cend(), isUpper);
    if (first == strName.cend()) {
        return strName;
    }
    QString strFolded = strName;
    for (auto it = strFolded.begin() + (first - strName.cbegin()); it != strFolded.end(); ++it) {
        if (isUpper(*it)) {
            *it = QChar(it->unicode() + (u'a' - u'A'));
        }
    }
    return strFolded;
}

QString DestinationComponent(const QString& strName, const tagSYNC_OPTIONS& options) {
    // ASCII first: AsciiName keeps the ASCII characters that FAT refuses (":", "?"), which the
    // portable form then replaces.
    const QString name = options.bAsciiNames ? AsciiName(strName) : strName;
    return options.bPortableNames ? PortablePathComponent(name) : SafePathComponent(name);
}

QString DestinationNameKey(const QString& strName, const tagSYNC_OPTIONS& options) {
    if (!options.bPortableNames) {
        return FoldAsciiCase(
            DestinationComponent(strName, options).normalized(QString::NormalizationForm_C));
    }
    const QString strWritten = DestinationComponent(strName, options);
    // Most names are ASCII, which the disk stores as it is, which is in NFC and which folds as
    // A to Z do.
    const bool bAscii = std::all_of(strWritten.cbegin(), strWritten.cend(),
                                    [](QChar ch) { return ch.unicode() < 0x80; });
    return bAscii ? FoldAsciiCase(strWritten) : CaselessNameKey(AsStoredOnDisk(strWritten));
}
