#pragma once

#include "synclist/AddFiles.h"

#include <QApplication>
#include <QString>

#include <memory>

class CMainFrame;
class QDialog;
class QWidget;

// The application object: the program's identity, the two options that steer how added files
// are filed (read at start, written at exit), the main window, and the Help menu's commands.
class CCorvalenApp : public QApplication {
    Q_OBJECT

public:
    // Also makes writes past the process's file-size limit fail instead of ending it.
    CCorvalenApp(int& argc, char** argv);
    ~CCorvalenApp() override;

    // The running application object; null when the application is not a CCorvalenApp.
    static CCorvalenApp* Instance();

    // Reads the settings, creates the main window and shows it as it was last closed (maximised or
    // not), with the list named on the command line or else the default list. True when the
    // window shows.
    bool InitInstance();
    // The list file that the command line `arrArguments` (program name first) names: its first
    // argument that is not an option; empty when there is none. A file manager may pass several
    // files; the window holds one list, the first.
    static QString ListArgument(const QStringList& arrArguments);
    // Writes the settings and deletes the temporary playlist of Play; returns `nExitCode`.
    int ExitInstance(int nExitCode);

    // The options CreateArtistFolder, CreateAlbumFolder and KeepFolderStructure of the section
    // Settings (tagADD_OPTIONS).
    void ReadSettings();
    void WriteSettings() const;
    bool IsCreateArtistFolder() const { return m_addOptions.bCreateArtistFolder; }
    bool IsCreateAlbumFolder() const { return m_addOptions.bCreateAlbumFolder; }
    bool IsKeepFolderStructure() const { return m_addOptions.bKeepFolderStructure; }
    // A change is written to the settings at once as well, since every add operation reads the
    // options from there.
    void SetCreateArtistFolder(bool bOn);
    void SetCreateAlbumFolder(bool bOn);
    void SetKeepFolderStructure(bool bOn);

    // The Help menu's documents: Version History and Term of Use.
    void ShowVersionHistory();
    void ShowTermOfUse();
    // Opens `strFileName`, which lies in the program's folder (or, for an installed program, in
    // its data folder share/corvalen), with the desktop's application for it; an error message
    // with the path when that fails.
    void OpenFileNextToProgram(const QString& strFileName);
    // The About dialog (CAboutDialog).
    static std::unique_ptr<QDialog> CreateAboutDialog(QWidget* pParent);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

private:
    tagADD_OPTIONS m_addOptions;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
