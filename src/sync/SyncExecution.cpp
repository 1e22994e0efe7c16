#include "sync/SyncExecution.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/FileCopy.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/DestinationFolders.h"
#include "sync/SafeNames.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Leaves the busy state with the row unmarked, then reports the failure.
bool Fail(CRowStore& store, App::CBusyScope& busy, int row, unsigned nStringId,
          App::EMessageIcon eIcon, const QStringList& arrArgs = {}) {
    store.SetRowImage(row, kImageOnDemand);
    busy.End();
    App::ShowMessage(nStringId, eIcon, App::EMessageButtons::Ok, arrArgs);
    return false;
}

// Reports a failed copy: a cancel, a source that could not be read or changed while it was
// copied (named by its path), or a failure on the destination's side (named by the target).
bool FailCopy(CRowStore& store, App::CBusyScope& busy, int row,
              const Platform::tagCOPY_RESULT& copy, const QString& strSource,
              const QString& strTarget) {
    switch (copy.eFailure) {
    case Platform::ECopyFailure::Cancelled:
        return Fail(store, busy, row, App::IDS_SYNC_ABORTED, App::EMessageIcon::Information);
    case Platform::ECopyFailure::SourceChanged:
        return Fail(store, busy, row, App::IDS_SYNC_SOURCE_CHANGED, App::EMessageIcon::Error,
                    {strSource});
    case Platform::ECopyFailure::Source:
        return Fail(store, busy, row, App::IDS_SYNC_READ_SOURCE_FAILED, App::EMessageIcon::Error,
                    {strSource, Platform::GetSystemErrorText(copy.nError)});
    case Platform::ECopyFailure::None:
    case Platform::ECopyFailure::Target:
        break;
    }
    return Fail(store, busy, row, App::IDS_SYNC_COPY_FAILED, App::EMessageIcon::Error,
                {strTarget, Platform::GetSystemErrorText(copy.nError)});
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

bool SyncToFolder(CRowStore& store, const QString& strDestination, const tagSYNC_VIEW& view,
                  tagSYNC_RESULT* pResult) {
    if (strDestination.isEmpty()) {
        return false;
    }
    Platform::CFolderHandle root;
    int nError = 0;
    if (!root.Open(strDestination, &nError)) {
        App::ShowMessage(App::IDS_SYNC_CREATE_DIRECTORY_FAILED, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok,
                         {strDestination, Platform::GetSystemErrorText(nError)});
        return false;
    }
    const Platform::EFolderLock eLock = root.TryLock();
    if (eLock == Platform::EFolderLock::Busy) {
        App::ShowMessage(App::IDS_SYNC_DESTINATION_BUSY, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {strDestination});
        return false;
    }

    App::CBusyScope busy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    // Without the lock another sync may be writing here, and its temporary files are no
    // leftovers.
    CDestinationFolders folders(
        std::move(root), strDestination.endsWith(u'/') ? strDestination : strDestination + u'/',
        eLock == Platform::EFolderLock::Locked);
    bool bTimesKept = true;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (App::PumpBusyMessages()) {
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
        const int nLevel = store.GetRowIndent(row);
        if (pItem && pItem->IsFolder()) {
            const QString& strName = static_cast<const CFolderAssocData*>(pItem)->m_strName;
            App::SetProgress(0, strName);
            const QString strComponent = SafePathComponent(strName);
            if (!folders.Enter(nLevel, strComponent, &nError)) {
                return Fail(store, busy, row, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                            App::EMessageIcon::Error,
                            {folders.ParentOf(nLevel).strPath + strComponent,
                             Platform::GetSystemErrorText(nError)});
            }
        } else if (pItem && pItem->IsFile()) {
            const auto* pFile = static_cast<const CFileAssocData*>(pItem);
            App::SetProgress(0, pFile->m_strName);
            const CDestinationFolders::tagFOLDER& parent = folders.ParentOf(nLevel);
            const QString strComponent = SafePathComponent(pFile->m_strName);
            const auto fnProgress = [&pFile](quint64 nCopied, quint64 nTotal) {
                if (App::PumpBusyMessages()) {
                    return false;
                }
                App::SetProgress(CopyProgressPercent(nCopied, nTotal), pFile->m_strName);
                return true;
            };
            const QString strSource = pFile->GetFullPath();
            Platform::tagCOPY_RESULT copy;
            if (!Platform::CopyFileWithProgress(strSource, parent.handle, strComponent, fnProgress,
                                                &copy)) {
                return FailCopy(store, busy, row, copy, strSource, parent.strPath + strComponent);
            }
            bTimesKept = bTimesKept && copy.bTimeKept;
        }
        store.SetRowImage(row, kImageOnDemand);
    }
    if (pResult) {
        pResult->bTimesKept = bTimesKept;
    }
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
    tagSYNC_RESULT result;
    if (strDestination.isEmpty() || !SyncToFolder(store, strDestination, view, &result)) {
        return false;
    }
    App::ShowMessage(result.bTimesKept ? App::IDS_SYNC_COMPLETED : App::IDS_SYNC_TIMES_NOT_KEPT,
                     App::EMessageIcon::Information, App::EMessageButtons::Ok);
    return true;
}
