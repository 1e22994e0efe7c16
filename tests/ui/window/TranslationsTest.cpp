// The window in the user's language: the program's translation and Qt's own, loaded for the
// locale from the build's translations folder.
#include "app/Translations.h"
#include "app/CommandIds.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/MainFrame.h"

#include "MenuItemText.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "UserState.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the build puts the translations (build/src/translations), seen from the test program.
QStringList BuildTranslations() {
    // The search folder is a one-element list: the test program's own folder, one level up, then
    // src/translations, with cleanPath folding the ".." away.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../src/translations"_qs)};
}

// Collects the menu bar's top-level titles in bar order, mnemonic ampersands included, as the
// expected lists in the cases are written.
QStringList MenuBarTitles(const CMainFrame& frame) {
    QStringList titles;
    for (const QAction* menu : frame.menuBar()->actions()) {
        titles.append(menu->text());
    }
    return titles;
}

} // namespace

// German locales of any region map to "de", while en_US, the C locale and French all give an empty
// language, so the window stays in English.
TEST(TranslationsTest, LanguageFollowsTheLocaleUpToEnglish) {
    struct tagCASE {
        const char* szLocale;
        QString strLanguage;
    };
    const tagCASE arrCases[] = {
        {"de_DE", u"de"_qs}, {"de_AT", u"de"_qs},  {"en_US", QString()},
        {"C", QString()},    {"fr_FR", QString()},
    };
    for (const tagCASE& c : arrCases) {
        // Each case builds its own const CTranslations from the locale name and the build's
        // folder, and it lives only for that iteration.
        const App::CTranslations translations(QLocale(QString::fromLatin1(c.szLocale)),
                                              BuildTranslations());
        EXPECT_EQ(translations.Language(), c.strLanguage) << c.szLocale;
    }
}

TEST(TranslationsTest, WindowShowsGermanForGermanAndEnglishOtherwise) {
    struct tagCASE {
        const char* szLocale;
        QStringList arrMenus;
        QString strOpen;
        QString strNo;
    };
    const tagCASE arrCases[] = {
        {"de_DE",
         {u"&Datei"_qs, u"&Bearbeiten"_qs, u"&Ansicht"_qs, u"&Hilfe"_qs},
         u"Ö&ffnen...\tStrg+O"_qs,
         u"&Nein"_qs},
        {"en_US",
         {u"&File"_qs, u"&Edit"_qs, u"&View"_qs, u"&Help"_qs},
         u"&Open...\tCtrl+O"_qs,
         u"&No"_qs},
    };
    for (const tagCASE& c : arrCases) {
        SCOPED_TRACE(c.szLocale);
        // The translations are built before the frame and outlive every check of the iteration, so
        // the menus and the message box below are created with them in place.
        const App::CTranslations translations(QLocale(QString::fromLatin1(c.szLocale)),
                                              BuildTranslations());
        // Saved user state is cleared before each frame, so nothing stored by the previous case's
        // frame leaks into this one.
        ForgetUserState();
        CRecordingMessageHost messages;
        CRecordingDialogHost dialogs;
        const auto frame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        EXPECT_EQ(MenuBarTitles(*frame), c.arrMenus);
        // MenuItemText adds the shortcut's native text after a tab, so the German case also checks
        // the translated key name, "Strg+O" rather than "Ctrl+O".
        EXPECT_EQ(MenuItemText(*frame->Action(App::ID_FILE_OPEN)), c.strOpen);
        // Qt's own texts, as on the buttons of the window's message boxes.
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        // The "No" button's text comes from Qt's own translation, not the program's, so this line
        // checks that both were loaded.
        EXPECT_EQ(box.button(QMessageBox::No)->text(), c.strNo);
    }
    // Clears again after the last frame is gone, leaving no state for later tests.
    ForgetUserState();
}
