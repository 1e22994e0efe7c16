#include "UserState.h"

#include "app/SettingsSection.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/MainFrame.h"

#include <QFile>

void ForgetUserState() {
    // Clearing removes every value of the store, not only those of the section.
    App::CSettingsSection().clear();
    QString strDefaultList;
    if (CMainFrame::GetDefaultListPath(strDefaultList)) {
        QFile::remove(strDefaultList);
    }
    CCorvalenApp::Instance()->ReadSettings();
}
