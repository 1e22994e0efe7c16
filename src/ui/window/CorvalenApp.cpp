/*
 * Starts and ends the program around its main window. The constructor sets the program's identity,
 * and InitInstance reads the add options, then builds and shows the window with the list named on
 * the command line. ExitInstance writes the options back and removes the temporary playlist. The
 * options live in m_addOptions, and each setter also writes them at once. The Help documents are
 * looked for beside the program and then in its installed data folder.
 */
#include "ui/window/CorvalenApp.h"

#include "app/Messages.h"
#include "app/PlatformSettings.h"
#include "app/SettingsKeys.h"
#include "app/StringTable.h"
#include "platform/FileSizeLimit.h"
#include "platform/SystemError.h"
#include "platform/desktop/DesktopServices.h"
#include "playlist/PlaylistWriter.h"
#include "synclist/AddFiles.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/window/GuiHosts.h"
#include "ui/window/IconLoader.h"
#include "ui/window/MainFrame.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

// Qt derives its default settings location from the organization and application names, so they
// are set before anything reads settings.
CCorvalenApp::CCorvalenApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(App::Settings::kApplication));
    setOrganizationName(QString::fromLatin1(App::Settings::kOrganization));
    setApplicationVersion(QStringLiteral(CORVALEN_VERSION));
    setApplicationDisplayName(App::LoadString(App::IDR_MAINFRAME));
    // Lets the desktop match the windows to corvalen.desktop (its icon, its taskbar group).
    setDesktopFileName(QStringLiteral("corvalen"));
    // A save or an add past `ulimit -f` then fails with a message rather than ending the window.
    Platform::FailWritesPastFileSizeLimit();
}

CCorvalenApp::~CCorvalenApp() = default;

CCorvalenApp* CCorvalenApp::Instance() {
    return qobject_cast<CCorvalenApp*>(QCoreApplication::instance());
}

// The add options are read before the window is built, so the checked states of its commands start
// from the stored values. This function returns true on every path.
bool CCorvalenApp::InitInstance() {
    setWindowIcon(Ui::LoadIcon(Ui::EIcon::Application));
    App::ApplyPlatformSettings();
    ReadSettings();
    // ListArgument gives an empty string when no file is named, and the window then uses the
    // default list.
    m_pMainFrame = std::make_unique<CMainFrame>(*this, ListArgument(arguments()));
    if (m_pMainFrame->IsShowMaximized()) {
        m_pMainFrame->showMaximized();
    } else {
        m_pMainFrame->show();
    }
    return true;
}

int CCorvalenApp::ExitInstance(int nExitCode) {
    WriteSettings();
    QString strPlaylist;
    if (GetTempPlaylistPath(strPlaylist)) {
        QFile::remove(strPlaylist);
    }
    return nExitCode;
}

QString CCorvalenApp::ListArgument(const QStringList& arrArguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QCoreApplication::translate("Corvalen", "The sync list to open."));
    // Options are Qt's own (it took those it knows) or unknown; neither stops the start.
    parser.parse(arrArguments);
    // QCommandLineParser treats the first argument as the program name. For example, "corvalen
    // a.sync b.sync" gives "a.sync", and no positional argument gives an empty string.
    return parser.positionalArguments().value(0);
}

void CCorvalenApp::ReadSettings() {
    m_addOptions = ReadAddOptions();
}

void CCorvalenApp::WriteSettings() const {
    WriteAddOptions(m_addOptions);
}

void CCorvalenApp::SetCreateArtistFolder(bool bOn) {
    m_addOptions.bCreateArtistFolder = bOn;
    // All three options are written together, not only the one that changed.
    WriteSettings();
}

void CCorvalenApp::SetCreateAlbumFolder(bool bOn) {
    m_addOptions.bCreateAlbumFolder = bOn;
    WriteSettings();
}

void CCorvalenApp::SetKeepFolderStructure(bool bOn) {
    m_addOptions.bKeepFolderStructure = bOn;
    WriteSettings();
}

void CCorvalenApp::ShowVersionHistory() {
    OpenFileNextToProgram(QStringLiteral("VersionHistory.txt"));
}

void CCorvalenApp::ShowTermOfUse() {
    OpenFileNextToProgram(QStringLiteral("TermOfUse.txt"));
}

void CCorvalenApp::OpenFileNextToProgram(const QString& strFileName) {
    const QString strProgramDir = QCoreApplication::applicationDirPath();
    // With no program folder there is nowhere to look, so nothing opens and no message shows.
    if (strProgramDir.isEmpty()) {
        return;
    }
    QString strPath = QDir(strProgramDir).filePath(strFileName);
    // The fallback goes from bin to share: a program in /usr/bin looks in /usr/share/corvalen, and
    // cleanPath removes the "..". When neither file exists, strPath keeps the program-folder path,
    // so that is the path the message names.
    if (!QFileInfo::exists(strPath)) {
        // An installed program keeps its documents in its data folder beside bin/.
        const QString strInstalled =
            QDir::cleanPath(strProgramDir + QStringLiteral("/../share/corvalen/") + strFileName);
        if (QFileInfo::exists(strInstalled)) {
            strPath = strInstalled;
        }
    }
    QString strError;
    // The checks run in order: not a regular file, then not readable, then no application could
    // open it. Success returns early, so only a failure reaches the message below.
    if (!QFileInfo(strPath).isFile()) {
        strError = Platform::GetSystemErrorText(ENOENT);
    } else if (!QFileInfo(strPath).isReadable()) {
        strError = Platform::GetSystemErrorText(EACCES);
    } else if (!Platform::OpenWithAssociatedApplication(strPath)) {
        strError = QCoreApplication::translate(
            "Corvalen", "No application could be started to open this file.");
    } else {
        return;
    }
    ShowTextMessage(QDir::toNativeSeparators(strPath) + QStringLiteral("\n\n") + strError,
                    App::EMessageIcon::Error, App::EMessageButtons::Ok);
}

// The caller owns the dialog. The About command runs exec() on the temporary, which destroys the
// dialog when that statement ends.
std::unique_ptr<QDialog> CCorvalenApp::CreateAboutDialog(QWidget* pParent) {
    return std::make_unique<CAboutDialog>(pParent);
}
