#include "ui/window/CorvalenApp.h"

int main(int argc, char* argv[]) {
    CCorvalenApp app(argc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    return app.ExitInstance(CCorvalenApp::exec());
}
