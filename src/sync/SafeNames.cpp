#include "sync/SafeNames.h"

#include <algorithm>

// Both functions copy the name only when a character has to change: they run once per row of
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
    Q_UNUSED(options);
    return SafePathComponent(strName);
}

QString DestinationNameKey(const QString& strName, const tagSYNC_OPTIONS& options) {
    return FoldAsciiCase(DestinationComponent(strName, options));
}
