#include "sync/SyncExecution.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/FileCopy.h"
#include "platform/SystemError.h"
#include "sync/SafeNames.h"
#include "sync/SyncTree.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

namespace {

// The sub-paths of the folder rows met so far, each made from its parent's, so a whole sync
// costs the length of the paths it writes rather than one walk up the list per row.
class CDestinationPaths {
public:
    explicit CDestinationPaths(const CRowStore& store)
        : m_arrParents(ComputeParentRows(store)),
          m_arrFolderPaths(static_cast<size_t>(store.GetRowCount())) {}

    // GetDestinationSubPath(row, false); the rows above `row` have been asked for already.
    QString ParentPath(int row) const {
        const int nParent = m_arrParents[static_cast<size_t>(row)];
        return nParent < 0 ? QString() : m_arrFolderPaths[static_cast<size_t>(nParent)] + u'/';
    }
    // GetDestinationSubPath(row, true) of a folder row, kept for the rows inside it.
    const QString& FolderPath(int row, const QString& strName) {
        QString& strPath = m_arrFolderPaths[static_cast<size_t>(row)];
        strPath = ParentPath(row) + SafePathComponent(strName);
        return strPath;
    }

private:
    std::vector<int> m_arrParents;
    std::vector<QString> m_arrFolderPaths;
};

// Leaves the busy state with the row unmarked, then reports the failure.
bool Fail(CRowStore& store, int row, unsigned nStringId, App::EMessageIcon eIcon,
          const QStringList& arrArgs = {}) {
    store.SetRowImage(row, kImageOnDemand);
    App::EndBusy();
    App::ShowMessage(nStringId, eIcon, App::EMessageButtons::Ok, arrArgs);
    return false;
}

} // namespace

QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf) {
    const CAssocData* pItem = store.GetItem(row);
    if (!pItem) {
        return QString();
    }
    QStringList arrNames;
    if (includeSelf) {
        arrNames.append(SafePathComponent(ItemName(*pItem)));
    }
    for (int folder = store.GetFolderRow(row, true); folder >= 0;
         folder = store.GetFolderRow(folder, true)) {
        arrNames.prepend(SafePathComponent(ItemName(*store.GetItem(folder))) + u'/');
    }
    return arrNames.join(QString());
}

int CopyProgressPercent(quint64 nCopied, quint64 nTotal) {
    if (nTotal == 0) {
        return 0;
    }
    const double dPercent = static_cast<double>(nCopied) / static_cast<double>(nTotal) * 100.0;
    return dPercent >= 100.0 ? 100 : static_cast<int>(dPercent);
}

bool SyncToFolder(CRowStore& store, const QString& strDestination, const tagSYNC_VIEW& view) {
    if (strDestination.isEmpty()) {
        return false;
    }
    const QString strRoot = strDestination.endsWith(u'/') ? strDestination : strDestination + u'/';
    CDestinationPaths paths(store);

    App::BeginBusy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (App::PumpBusyMessages()) {
            App::EndBusy();
            return false;
        }
        store.SetRowImage(row, kImageArrow);
        if (view.fnEnsureRowVisible) {
            view.fnEnsureRowVisible(row);
        }
        if (view.fnRepaintNow) {
            view.fnRepaintNow();
        }

        const CAssocData* pItem = store.GetItem(row);
        if (pItem && pItem->IsFolder()) {
            const QString& strName = static_cast<const CFolderAssocData*>(pItem)->m_strName;
            App::SetProgress(0, strName);
            const QString strDirectory = strRoot + paths.FolderPath(row, strName);
            int nError = 0;
            if (!Platform::MakeDirectory(strDirectory, &nError)) {
                return Fail(store, row, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                            App::EMessageIcon::Error,
                            {strDirectory, Platform::GetSystemErrorText(nError)});
            }
        } else if (pItem && pItem->IsFile()) {
            const auto* pFile = static_cast<const CFileAssocData*>(pItem);
            App::SetProgress(0, pFile->m_strName);
            const QString strTarget =
                strRoot + paths.ParentPath(row) + SafePathComponent(pFile->m_strName);
            const auto fnProgress = [&pFile](quint64 nCopied, quint64 nTotal) {
                if (App::PumpBusyMessages()) {
                    return false;
                }
                App::SetProgress(CopyProgressPercent(nCopied, nTotal), pFile->m_strName);
                return true;
            };
            Platform::tagCOPY_FAILURE failure;
            if (!Platform::CopyFileWithProgress(pFile->GetFullPath(), strTarget, fnProgress,
                                                &failure)) {
                if (failure.bCancelled) {
                    return Fail(store, row, App::IDS_SYNC_ABORTED, App::EMessageIcon::Information);
                }
                return Fail(store, row, App::IDS_SYNC_COPY_FAILED, App::EMessageIcon::Error,
                            {strTarget, Platform::GetSystemErrorText(failure.nError)});
            }
        }
        store.SetRowImage(row, kImageOnDemand);
    }
    App::EndBusy();
    return true;
}

QString SyncDestinationPrompt() {
    return QCoreApplication::translate(
        "Corvalen",
        "Select destination location to Sync.\n\nNote: Existing files will be overwriten.");
}

bool RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                    const std::function<QString()>& fnChooseDestination) {
    store.EmptyMoveBuffer(true);
    if (!ValidateSyncList(store, view)) {
        return false;
    }
    const QString strDestination = fnChooseDestination ? fnChooseDestination() : QString();
    if (strDestination.isEmpty() || !SyncToFolder(store, strDestination, view)) {
        return false;
    }
    App::ShowMessage(App::IDS_SYNC_COMPLETED, App::EMessageIcon::Information,
                     App::EMessageButtons::Ok);
    return true;
}
