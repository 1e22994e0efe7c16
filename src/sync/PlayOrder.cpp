#include "sync/PlayOrder.h"

#include "app/StringTable.h"
#include "platform/EntryOrder.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/DestinationFolders.h"
#include "sync/SyncExecution.h"
#include "synclist/RowStore.h"

#include <QHash>
#include <QStringList>

namespace {

bool IsDestinationFolder(const tagPLAN_STEP& step) {
    return step.eAction == EPlanAction::MakeFolder || step.eAction == EPlanAction::EnterFolder;
}

// Puts one folder in order; false with the failure for the folder's row `row`.
bool OrderFolder(const CDestinationFolders::tagFOLDER& folder, const QStringList& wanted, int row,
              tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure) {
    const Platform::tagENTRY_ORDER order = Platform::PutEntriesInOrder(folder.handle, wanted);
    switch (order.eResult) {
    case Platform::EEntryOrder::AlreadyInOrder:
        return true;
    case Platform::EEntryOrder::Reordered:
        ++result.nFoldersOrdered;
        return true;
    case Platform::EEntryOrder::NotKept:
        ++result.nOrderNotKept;
        return true;
    case Platform::EEntryOrder::Failed:
        break;
    }
    *pFailure = {App::IDS_SYNC_ORDER_FAILED,
                 {folder.strPath, Platform::GetSystemErrorText(order.nError)},
                 row};
    return false;
}

} // namespace

bool KeepPlayOrder(const CRowStore& store, const tagSYNC_PLAN& plan,
                   const Platform::CFolderHandle& root, const QString& strRootPath,
                   tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure) {
    // The names each folder step (-1: the destination) holds, in row order.
    QHash<int, QStringList> children;
    for (const tagPLAN_STEP& step : plan.arrSteps) {
        children[step.nParentStep].append(step.strComponent);
    }
    Platform::CFolderHandle look;
    int error = 0;
    if (!look.OpenSame(root, &error)) {
        *pFailure = {App::IDS_SYNC_ORDER_FAILED,
                     {strRootPath, Platform::GetSystemErrorText(error)}};
        return false;
    }
    CDestinationFolders folders(std::move(look), strRootPath, CDestinationFolders::EMode::Look);
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (!IsDestinationFolder(step)) {
            continue;
        }
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        const auto names = children.constFind(static_cast<int>(i));
        if (names == children.cend() || !folders.Deepest().handle.IsOpen()) {
            continue;
        }
        if (!OrderFolder(folders.Deepest(), *names, step.nRow, result, pFailure)) {
            return false;
        }
    }
    const auto names = children.constFind(-1);
    return names == children.cend() || OrderFolder(folders.Root(), *names, -1, result, pFailure);
}
