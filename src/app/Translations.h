#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace App {

// The folders that may hold the program's translations (corvalen_LANGUAGE.qm), in the order they
// are tried: share/corvalen/translations beside the program's bin folder, where an installation
// puts them, and the folder "translations" beside the program's own folder, where the build
// makes them. Needs the application object.
QStringList TranslationFolders();

// Shows the program in `locale`'s language while it lives: the program's own texts from the
// first of `folders` that has them, and Qt's texts (standard buttons, key names) from Qt's own
// translations where they are installed. The languages are tried in the locale's order of
// preference up to the first English one, the language the program is written in.
class CTranslations {
public:
    CTranslations(const QLocale& locale, const QStringList& folders);
    ~CTranslations();
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;

    // The language of the translation in use, as its catalogue names it ("de"); empty for
    // English.
    QString Language() const { return m_language; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    QString m_language;
    bool m_bQtInstalled = false;
};

} // namespace App
