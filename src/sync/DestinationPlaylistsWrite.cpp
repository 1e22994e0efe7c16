/*
 * Writes the planned playlists after the files. It walks the destination's folders again in step
 * order and gives each folder step the next playlists whose nFolderStep equals it. This depends on
 * plan.arrPlaylists being in folder-step order with the destination's playlist last. WriteOne
 * checks for a cancel, writes unless the plan said Skip, and records the size and time it reads
 * back. WriteFailure fills pFailure only when one is given, and always returns false.
 */
#include "sync/DestinationPlaylists.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "platform/FolderEntries.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/DestinationFolders.h"
#include "sync/SyncExecution.h"
#include "synclist/RowStore.h"

#include <cerrno>

namespace {

bool WriteFailure(tagSYNC_FAILURE* pFailure, unsigned nStringId, const QStringList& arrArgs,
                  int nRow) {
    if (pFailure) {
        *pFailure = {nStringId, arrArgs, nRow};
    }
    return false;
}

// Writes one playlist into `folder` (unless it is there unchanged) and records it.
bool WriteOne(const tagSYNC_PLAN& plan, const tagPLAYLIST_STEP& playlist,
              const CDestinationFolders::tagFOLDER& folder, tagSYNC_RESULT& result,
              tagSYNC_FAILURE* pFailure) {
    // A cancel reports string 0 and row -1, stopping before this playlist.
    if (App::PumpBusyMessages()) {
        return WriteFailure(pFailure, 0, {}, -1);
    }
    // A folder that is gone since its files were copied.
    int nError = ENOENT;
    const bool bWrite = playlist.eAction != EPlanAction::Skip;
    // A closed handle means the folder could not be opened again, and nError then stays ENOENT. A
    // skipped playlist also fails here when its folder is gone.
    if (!folder.handle.IsOpen() ||
        (bWrite && !Platform::WriteEntryAtomically(folder.handle, playlist.strComponent,
                                                   playlist.baContents, &nError))) {
        // The failure is reported against the folder step's row, or -1 for the destination's
        // playlist.
        ++result.nFailed;
        const int nRow = playlist.nFolderStep < 0
                             ? -1
                             : plan.arrSteps[static_cast<size_t>(playlist.nFolderStep)].nRow;
        return WriteFailure(
            pFailure, App::IDS_SYNC_COPY_FAILED,
            {folder.strPath + playlist.strComponent, Platform::GetSystemErrorText(nError)}, nRow);
    }
    tagWRITTEN_PLAYLIST written;
    written.strPath = playlist.strPath;
    written.bWritten = bWrite;
    Platform::tagFILE_FACTS facts;
    // If reading back fails, the size stays 0 and the time stays default, but the playlist is
    // still recorded.
    if (Platform::ReadEntryFacts(folder.handle, playlist.strComponent, &facts)) {
        written.nSize = facts.nSize;
        written.modified = facts.modified;
    }
    // Only bytes actually written count; a skipped playlist is recorded with bWritten false.
    if (bWrite) {
        result.nBytesWritten += static_cast<quint64>(playlist.baContents.size());
    }
    result.arrPlaylists.push_back(std::move(written));
    return true;
}

} // namespace

bool WriteDestinationPlaylists(const CRowStore& store, const tagSYNC_PLAN& plan,
                               const Platform::CFolderHandle& root, const QString& strRootPath,
                               tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure) {
    // With no playlists, no folder is opened and no progress text is shown.
    if (plan.arrPlaylists.empty()) {
        return true;
    }
    App::SetProgress(100, App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Writing playlists...")));
    Platform::CFolderHandle look;
    int nError = 0;
    if (!look.OpenSame(root, &nError)) {
        return WriteFailure(pFailure, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                            {strRootPath, Platform::GetSystemErrorText(nError)}, -1);
    }
    // Every folder was made by the copy; they are opened again as the plan found them.
    CDestinationFolders folders(std::move(look), strRootPath, CDestinationFolders::EMode::Look);
    size_t nNext = 0;
    // Stops walking once every folder playlist is done; any left over belong to the root.
    for (size_t i = 0; i < plan.arrSteps.size() && nNext < plan.arrPlaylists.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.eAction != EPlanAction::MakeFolder && step.eAction != EPlanAction::EnterFolder) {
            continue;
        }
        // Every folder step is entered, not only those with playlists, so the walker follows the
        // row indents.
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        // Takes every consecutive playlist for step i, which finds them all only because they are
        // in step order.
        for (; nNext < plan.arrPlaylists.size() &&
               plan.arrPlaylists[nNext].nFolderStep == static_cast<int>(i);
             ++nNext) {
            if (!WriteOne(plan, plan.arrPlaylists[nNext], folders.Deepest(), result, pFailure)) {
                return false;
            }
        }
    }
    // The destination's own playlist comes last.
    for (; nNext < plan.arrPlaylists.size(); ++nNext) {
        if (!WriteOne(plan, plan.arrPlaylists[nNext], folders.Root(), result, pFailure)) {
            return false;
        }
    }
    return true;
}
