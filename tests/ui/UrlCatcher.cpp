/*
 * Registers itself with QDesktopServices to handle one URL scheme, records every URL passed to
 * Open, and unregisters itself when destroyed.
 */
#include "UrlCatcher.h"

#include <QDesktopServices>

CUrlCatcher::CUrlCatcher(const QString& scheme) : m_strScheme(scheme) {
    QDesktopServices::setUrlHandler(scheme, this, "Open");
}

CUrlCatcher::~CUrlCatcher() {
    QDesktopServices::unsetUrlHandler(m_strScheme);
}

void CUrlCatcher::Open(const QUrl& url) {
    m_arrUrls << url;
}
