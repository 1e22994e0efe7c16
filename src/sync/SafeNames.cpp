#include "sync/SafeNames.h"

QString SafePathComponent(const QString& strName) {
    if (strName.isEmpty() || strName == u"." || strName == u"..") {
        return u'_' + strName;
    }
    QString strSafe = strName;
    for (QChar& ch : strSafe) {
        if (ch == u'/' || ch == u'\0') {
            ch = u'_';
        }
    }
    return strSafe;
}

QString FoldAsciiCase(const QString& strName) {
    QString strFolded = strName;
    for (QChar& ch : strFolded) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = QChar(ch.unicode() + (u'a' - u'A'));
        }
    }
    return strFolded;
}
