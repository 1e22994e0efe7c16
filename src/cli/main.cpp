/*
 * Sets up the application and its translations, then runs the command-line arguments.
 */
#include "app/Translations.h"
#include "cli/CliMain.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const App::CTranslations translations(QLocale(), App::TranslationFolders());
    return Cli::Run(QCoreApplication::arguments());
}
