/*
 * Looks for the program's translation in the locale's preferred languages and installs it,
 * together with Qt's own translation for the same language, and the destructor removes both again.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace App {

QStringList TranslationFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(programDir + u"/../share/corvalen/translations"_qs),
            QDir::cleanPath(programDir + u"/../translations"_qs)};
}

CTranslations::CTranslations(const QLocale& locale, const QStringList& folders) {
    for (QString language : locale.uiLanguages()) {
        language.replace(u'-', u'_');
        // Dashes become underscores to match the file names; a "C" or English entry ends the
        // search, so languages after it are never tried and nothing is installed.
        if (language == u"C" || language.startsWith(u"en")) {
            return;
        }
        for (const QString& folder : folders) {
            // The language alone ("de") is tried too when the file for "de_AT" is not there.
            if (m_program.load(u"corvalen_"_qs + language, folder)) {
                m_language = m_program.language();
                break;
            }
        }
        if (!m_language.isEmpty()) {
            break;
        }
    }
    if (m_language.isEmpty()) {
        return;
    }
    QCoreApplication::installTranslator(&m_program);
    if (m_qt.load(u"qtbase_"_qs + m_language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_bQtInstalled = QCoreApplication::installTranslator(&m_qt);
    }
}

CTranslations::~CTranslations() {
    // Each translator is removed only if it was installed: m_language is non-empty only after the
    // program's catalogue loaded and was installed.
    if (m_bQtInstalled) {
        QCoreApplication::removeTranslator(&m_qt);
    }
    if (!m_language.isEmpty()) {
        QCoreApplication::removeTranslator(&m_program);
    }
}

} // namespace App
