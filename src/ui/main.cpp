/*
 * Creates the application and its translations, shows the main window, then runs the event loop
 * and returns its exit code, or 1 when the window could not start.
 */
#include "app/Translations.h"
#include "ui/window/CorvalenApp.h"

int main(int argc, char* argv[]) {
    CCorvalenApp app(argc, argv);
    const App::CTranslations translations(QLocale(), App::TranslationFolders());
    if (!app.InitInstance()) {
        return 1;
    }
    return app.ExitInstance(CCorvalenApp::exec());
}
