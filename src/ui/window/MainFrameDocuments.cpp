/*
 * Reads and writes the sync list as an XML document and tracks its file and unsaved state. The
 * list counts as unsaved while the undo stack is away from its clean index or m_bChangedOffStack
 * is set. SetDocument resets both and must follow every clear, read or write that makes the rows
 * match a file. New and Open first ask through MaySaveChanges. At the close, the rows go to the
 * default list, together with their file and unsaved flag in the settings, and LoadDefaultList
 * brings all three back. The view state of each file is saved under its path.
 */
#include "ui/window/MainFrame.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"
#include "persist/SyncListXml.h"
#include "ui/fileview/FileView.h"
#include "ui/fileview/ViewState.h"
#include "ui/window/ProgressStatusBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoStack>

namespace {

QString SyncListFilter() {
    return QCoreApplication::translate("Corvalen", "SyncList Files (*.xml)");
}

const QString kDefaultSuffix = QStringLiteral("xml");

} // namespace

// Returns false and leaves strPath unchanged when there is no writable data folder or the Corvalen
// folder can't be made.
bool CMainFrame::GetDefaultListPath(QString& strPath) {
    const QString strData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (strData.isEmpty()) {
        return false;
    }
    const QString strFolder = QDir(strData).filePath(QStringLiteral("Corvalen"));
    if (!QDir().mkpath(strFolder)) {
        return false;
    }
    strPath = QDir(strFolder).filePath(QStringLiteral("default.xml"));
    return true;
}

bool CMainFrame::IsListModified() const {
    return m_bChangedOffStack || !m_pUndoStack->isClean();
}

// The current stack index becomes the clean one, so only later steps mark the list as changed.
void CMainFrame::SetDocument(const QString& strPath) {
    m_strListPath = strPath;
    m_pView->SetListPath(strPath);
    m_bChangedOffStack = false;
    m_pUndoStack->setClean();
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    // A "[*]" of the file's own name is doubled, so that only ours marks the changes.
    QString strName = m_strListPath.isEmpty() ? QCoreApplication::translate("Corvalen", "Untitled")
                                              : QFileInfo(m_strListPath).fileName();
    // A file named "a[*].xml" is shown as "a[*][*].xml", which Qt shows as a literal "[*]"; the
    // last "[*]" in the title is the change mark.
    strName.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(strName, App::LoadString(App::IDR_MAINFRAME)));
    setWindowModified(IsListModified());
}

bool CMainFrame::MaySaveChanges() {
    if (!IsListModified()) {
        return true;
    }
    const App::EMessageAnswer eAnswer =
        m_strListPath.isEmpty()
            ? App::ShowMessage(App::IDS_SAVE_CURRENT_LIST, App::EMessageIcon::Question,
                               App::EMessageButtons::YesNoCancel)
            : App::ShowMessage(App::IDS_SAVE_CHANGES, App::EMessageIcon::Question,
                               App::EMessageButtons::YesNoCancel,
                               {QDir::toNativeSeparators(m_strListPath)});
    switch (eAnswer) {
    case App::EMessageAnswer::Yes:
        // Cancelling the file dialog cancels the command too: going on would lose the changes.
        return SaveList();
    case App::EMessageAnswer::No:
        return true;
    // Cancel, or any other answer, keeps the changes and stops the command.
    default:
        return false;
    }
}

void CMainFrame::OnFileNew() {
    if (!MaySaveChanges()) {
        return;
    }
    // The old file's view state is saved while its rows are still shown.
    KeepViewState();
    m_rows.EmptyMoveBuffer(true);
    m_rows.RemoveAllRows();
    // The undo steps refer to the rows just removed, so they go before SetDocument marks the empty
    // list clean.
    m_pUndoStack->clear();
    SetDocument(QString());
}

void CMainFrame::OnFileOpen() {
    if (!MaySaveChanges()) {
        return;
    }
    const QStringList arrPaths = App::AskOpenFiles(SyncListFilter(), false);
    if (!arrPaths.isEmpty()) {
        // Only the first chosen file is opened.
        OpenList(arrPaths.constFirst());
    }
}

bool CMainFrame::OpenList(const QString& strPath) {
    // Making the path absolute gives Open Recent and the view state one form of path per file.
    const QString strFile = QFileInfo(strPath).absoluteFilePath();
    // Runs before the read replaces the rows, while m_strListPath still names the old file.
    KeepViewState();
    App::CBusyScope busy(false, App::IDS_LOADING, -1, true);
    App::SetProgress(-1, QFileInfo(strFile).fileName());
    const bool bRead = ReadSyncList(m_rows, strFile);
    // The busy state ends before any message box opens.
    busy.End();
    // A list that could not be read left the rows as they were, and their steps with them.
    if (!bRead) {
        App::ShowMessage(App::IDS_FAILED_TO_LOAD, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {QDir::toNativeSeparators(strFile)});
        return false;
    }
    // The stack is cleared only after a successful read, so a failed read keeps the steps of the
    // rows that are still shown.
    m_pUndoStack->clear();
    SetDocument(strFile);
    m_pView->RestoreViewState(LoadViewState(strFile));
    AddRecentList(strFile);
    ShowMissingCount();
    return true;
}

void CMainFrame::KeepViewState() const {
    // The rows of an untitled list are kept only as the default list, at the close.
    if (!m_strListPath.isEmpty()) {
        SaveViewState(m_strListPath, m_pView->CaptureViewState());
    }
}

void CMainFrame::ShowMissingCount() {
    // Set after the busy state has ended, which puts "Ready" into the message pane.
    const int nMissing = m_rows.GetMissingCount();
    // With no missing files, the message pane keeps the text that the end of the busy state put
    // there.
    if (nMissing > 0) {
        m_pStatusBar->SetMessage(App::FillArguments(App::LoadString(App::IDS_FILES_MISSING),
                                                    {App::FormatCount(nMissing)}));
    }
}

bool CMainFrame::SaveList() {
    return m_strListPath.isEmpty() ? SaveListAs() : WriteList(m_strListPath);
}

bool CMainFrame::SaveListAs() {
    const QString strPath =
        App::AskSaveFile(SyncListFilter(), QStringLiteral("SyncList"), kDefaultSuffix, true);
    // An empty path means the file dialog was cancelled; then nothing is written and the result is
    // false.
    return !strPath.isEmpty() && WriteList(QFileInfo(strPath).absoluteFilePath());
}

bool CMainFrame::WriteList(const QString& strPath) {
    App::CBusyScope busy(false, App::IDS_SAVING, -1, true);
    App::SetProgress(-1, QFileInfo(strPath).fileName());
    QString strError;
    const bool bWritten = WriteSyncList(m_rows, strPath, &strError);
    busy.End();
    if (!bWritten) {
        App::ShowMessage(App::IDS_FAILED_TO_SAVE, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {QDir::toNativeSeparators(strPath), strError});
        return false;
    }
    // Only a written file becomes the list's file and the clean point.
    SetDocument(strPath);
    AddRecentList(strPath);
    return true;
}

void CMainFrame::LoadDefaultList() {
    QString strPath;
    if (!GetDefaultListPath(strPath)) {
        return;
    }
    App::CBusyScope busy(false, App::IDS_LOADING, -1, true);
    // A missing or unreadable default list leaves the list empty and untitled, without a
    // message.
    const bool bRead = ReadSyncList(m_rows, strPath);
    busy.End();
    // The stack is cleared whether or not the read worked, since the stack does not carry over
    // from one run to the next.
    m_pUndoStack->clear();
    const App::CSettingsSection settings;
    // The rows come from default.xml but keep the name of the file they belonged to at the last
    // close; an empty setting leaves the list untitled.
    SetDocument(bRead ? settings.value(QString::fromLatin1(App::Settings::kListFile)).toString()
                      : QString());
    // The unsaved flag from the last run is kept off the stack, because its steps are gone; it is
    // used only when the rows were read.
    m_bChangedOffStack =
        bRead && settings.value(QString::fromLatin1(App::Settings::kListModified)).toBool();
    if (bRead) {
        m_pView->RestoreViewState(LoadViewState(m_strListPath));
    }
    // The title is updated again because the flag was set after SetDocument had already updated
    // it.
    UpdateTitle();
    ShowMissingCount();
}

void CMainFrame::SaveDefaultList() {
    QString strPath;
    if (!GetDefaultListPath(strPath)) {
        return;
    }
    const App::CBusyScope busy(false, App::IDS_SAVING, -1, true);
    // Saved as the window closes, without a message; a failure leaves the last default list,
    // and the file and state that go with it.
    if (!WriteSyncList(m_rows, strPath)) {
        return;
    }
    // The view state is saved under the list's own path, where LoadDefaultList looks for it on the
    // next start.
    SaveViewState(m_strListPath, m_pView->CaptureViewState());
    App::CSettingsSection settings;
    settings.setValue(QString::fromLatin1(App::Settings::kListFile), m_strListPath);
    // Records stack and off-stack changes together; on the next start it becomes
    // m_bChangedOffStack.
    settings.setValue(QString::fromLatin1(App::Settings::kListModified), IsListModified());
}
