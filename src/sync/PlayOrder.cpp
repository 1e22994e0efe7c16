/*
 * After the files are written, puts each destination folder's entries into the plan's order with
 * Platform::PutEntriesInOrder. It walks the folders as the plan did and orders the destination
 * itself last. CRecordedFiles groups the entries of the written and stale records by their folder
 * path. It reads their size and time again for each folder that was reordered or whose order was
 * not kept. stepPaths and the records' strPath use the same form, so a folder's path finds its
 * files.
 */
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

#include <initializer_list>
#include <utility>

namespace {

bool IsDestinationFolder(const tagPLAN_STEP& step) {
    return step.eAction == EPlanAction::MakeFolder || step.eAction == EPlanAction::EnterFolder;
}

// The files the record will name, by folder, so that those of a folder whose files moved can
// have their size and time read again.
class CRecordedFiles {
public:
    // Keeps pointers into the given vectors and indices into them, so the vectors must outlive
    // this object and must not be resized while it is used.
    explicit CRecordedFiles(std::initializer_list<std::vector<tagMANIFEST_FILE>*> lists) {
        for (std::vector<tagMANIFEST_FILE>* list : lists) {
            for (size_t i = 0; i < list->size(); ++i) {
                const QString& path = (*list)[i].strPath;
                const qsizetype slash = path.lastIndexOf(u'/');
                // A path with no "/" groups under the empty key, the destination; for example,
                // "Jazz/a.mp3" goes under "Jazz".
                m_folders[slash < 0 ? QString() : path.left(slash)].append({list, i});
            }
        }
    }

    // Reads again the files of `folder`, at `folderPath` below the destination ("": the
    // destination itself).
    void ReadAgain(const QString& folderPath, const Platform::CFolderHandle& folder) {
        // A folder with no recorded files gives an empty list, and nothing is read.
        for (const auto& [list, i] : m_folders.value(folderPath)) {
            tagMANIFEST_FILE& file = (*list)[i];
            Platform::tagFILE_FACTS facts;
            // The entry name is the part after the last "/", or the whole path when there is none.
            // A failed read keeps the old facts.
            if (Platform::ReadEntryFacts(
                    folder, file.strPath.mid(file.strPath.lastIndexOf(u'/') + 1), &facts)) {
                file.nSize = facts.nSize;
                file.modified = facts.modified;
            }
        }
    }

private:
    QHash<QString, QList<std::pair<std::vector<tagMANIFEST_FILE>*, size_t>>> m_folders;
};

// Puts one folder in order and reads its recorded files' facts again where they moved; false
// with the failure for the folder's row `row`.
bool OrderFolder(const CDestinationFolders::tagFOLDER& folder, const QString& folderPath,
                 const QStringList& wanted, int row, CRecordedFiles& recorded,
                 tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure) {
    const Platform::tagENTRY_ORDER order = Platform::PutEntriesInOrder(folder.handle, wanted);
    switch (order.eResult) {
    case Platform::EEntryOrder::AlreadyInOrder:
        return true;
    case Platform::EEntryOrder::Reordered:
        // Entries moved, so the facts recorded before the move are read again.
        ++result.nFoldersOrdered;
        recorded.ReadAgain(folderPath, folder.handle);
        return true;
    // The platform reports the order as not kept, yet entries may still have moved, so their facts
    // are read again too.
    case Platform::EEntryOrder::NotKept:
        ++result.nOrderNotKept;
        recorded.ReadAgain(folderPath, folder.handle);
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
                   std::vector<tagMANIFEST_FILE>& written, std::vector<tagMANIFEST_FILE>& stale,
                   tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure) {
    // Both records are indexed before any folder is touched, and the vectors must stay unchanged
    // in size until this returns.
    CRecordedFiles recorded{&written, &stale};
    const std::vector<QString> stepPaths = PlanStepPaths(plan);
    // The names each folder step (-1: the destination) holds, in row order.
    QHash<int, QStringList> children;
    for (const tagPLAN_STEP& step : plan.arrSteps) {
        // Every step, folder or file, appends its name to its parent's list in step order, and
        // that list is the order each folder is given.
        children[step.nParentStep].append(step.strComponent);
    }
    Platform::CFolderHandle look;
    int error = 0;
    // The failure row keeps its default here, since no folder row is involved.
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
        // Every folder step is entered, even one with no children, so the walker's depth follows
        // the row indents.
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        const auto names = children.constFind(static_cast<int>(i));
        // A folder with no children, or one that could not be opened, is passed over without a
        // failure.
        if (names == children.cend() || !folders.Deepest().handle.IsOpen()) {
            continue;
        }
        if (!OrderFolder(folders.Deepest(), stepPaths[i], *names, step.nRow, recorded, result,
                         pFailure)) {
            return false;
        }
    }
    const auto names = children.constFind(-1);
    // The destination's own entries are ordered last, reported with row -1.
    return names == children.cend() ||
           OrderFolder(folders.Root(), QString(), *names, -1, recorded, result, pFailure);
}
