#include "ui/MainFrame.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "persist/SyncListXml.h"
#include "ui/FileView.h"
#include "ui/ProgressStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoStack>

namespace {

QString SyncListFilter() {
    return App::Translate("SyncList Files (*.xml)");
}

const QString kDefaultSuffix = QStringLiteral("xml");

} // namespace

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

void CMainFrame::OnFileNew() {
    const App::EMessageAnswer eAnswer = App::ShowMessage(
        App::IDS_SAVE_CURRENT_LIST, App::EMessageIcon::Warning, App::EMessageButtons::YesNoCancel);
    if (eAnswer == App::EMessageAnswer::Cancel) {
        return;
    }
    if (eAnswer == App::EMessageAnswer::Yes) {
        // Cancelling the file dialog cancels New too: emptying the list unsaved would lose it.
        bool bCancelled = false;
        if (!SaveListAs(&bCancelled) || bCancelled) {
            return;
        }
    }
    m_rows.EmptyMoveBuffer(true);
    m_rows.RemoveAllRows();
    m_pUndoStack->clear();
    m_pView->SetListPath(QString());
}

void CMainFrame::OnFileOpen() {
    const QStringList arrPaths = App::AskOpenFiles(SyncListFilter(), false);
    if (arrPaths.isEmpty()) {
        return;
    }
    const QString& strPath = arrPaths.constFirst();
    App::CBusyScope busy(false, App::IDS_LOADING, -1, true);
    App::SetProgress(-1, QFileInfo(strPath).fileName());
    const bool bRead = ReadSyncList(m_rows, strPath);
    busy.End();
    // A list that could not be read left the rows as they were, and their steps with them.
    if (bRead) {
        m_pUndoStack->clear();
    }
    if (!bRead) {
        App::ShowMessage(App::IDS_FAILED_TO_LOAD, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {QDir::toNativeSeparators(strPath)});
        return;
    }
    m_pView->SetListPath(strPath);
    ShowMissingCount();
}

void CMainFrame::ShowMissingCount() {
    // Set after the busy state has ended, which puts "Ready" into the message pane.
    const int nMissing = m_rows.GetMissingCount();
    if (nMissing > 0) {
        m_pStatusBar->SetMessage(App::FillArguments(App::LoadString(App::IDS_FILES_MISSING),
                                                    {QString::number(nMissing)}));
    }
}

bool CMainFrame::SaveListAs(bool* pbCancelled) {
    const QString strPath =
        App::AskSaveFile(SyncListFilter(), QStringLiteral("SyncList"), kDefaultSuffix, true);
    if (pbCancelled) {
        *pbCancelled = strPath.isEmpty();
    }
    if (strPath.isEmpty()) {
        return true;
    }
    const App::CBusyScope busy(false, App::IDS_SAVING, -1, true);
    App::SetProgress(-1, QFileInfo(strPath).fileName());
    QString strError;
    const bool bWritten = WriteSyncList(m_rows, strPath, &strError);
    if (!bWritten) {
        App::ShowMessage(App::IDS_FAILED_TO_SAVE, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {QDir::toNativeSeparators(strPath), strError});
    } else {
        m_pView->SetListPath(strPath);
    }
    return bWritten;
}

void CMainFrame::LoadDefaultList() {
    QString strPath;
    if (!GetDefaultListPath(strPath)) {
        return;
    }
    App::CBusyScope busy(false, App::IDS_LOADING, -1, true);
    // A missing or unreadable default list leaves the list empty, without a message.
    ReadSyncList(m_rows, strPath);
    m_pUndoStack->clear();
    busy.End();
    ShowMissingCount();
}

void CMainFrame::SaveDefaultList() {
    QString strPath;
    if (!GetDefaultListPath(strPath)) {
        return;
    }
    const App::CBusyScope busy(false, App::IDS_SAVING, -1, true);
    // Saved as the window closes, without a message; a failure leaves the last default list.
    WriteSyncList(m_rows, strPath);
}
