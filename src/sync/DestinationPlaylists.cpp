/*
 * Builds the plan's playlists from steps that are already made, without writing anything. The
 * first pass adds each file step's own name to the text of its parent folder step, and its whole
 * path from StepPaths to the destination's text. The second pass walks the destination's folders
 * again in step order through a CDestinationFolders. For each folder with text, the add lambda
 * names the playlist, checks the name's length, decides its action and appends it to
 * plan.arrPlaylists, so playlists follow folder-step order and the destination's comes last.
 * FindFirstPlaylistClash works only on the row store: it finds a row whose synced name matches the
 * key of the playlist written beside it.
 */
#include "sync/DestinationPlaylists.h"

#include "app/StringTable.h"
#include "platform/FolderEntries.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/ConvertedName.h"
#include "sync/DestinationFolders.h"
#include "sync/SafeNames.h"
#include "sync/SyncTree.h"
#include "synclist/AssocData.h"
#include "synclist/PlaylistLines.h"
#include "synclist/RowStore.h"

#include <QFileInfo>

namespace {

// Callers here treat every step that is neither made nor entered as a file step.
bool IsFolderStep(const tagPLAN_STEP& step) {
    return step.eAction == EPlanAction::MakeFolder || step.eAction == EPlanAction::EnterFolder;
}

// The path of every step below the destination, folders ending in "/"; parents come before
// their rows, so each path builds on its parent's.
std::vector<QString> StepPaths(const tagSYNC_PLAN& plan) {
    std::vector<QString> arrPaths(plan.arrSteps.size());
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.nParentStep >= 0) {
            arrPaths[i] = arrPaths[static_cast<size_t>(step.nParentStep)];
        }
        // For example, a folder step "Music" with parent -1 followed by a file step "a.mp3" whose
        // parent is that folder gives "Music/" and then "Music/a.mp3".
        arrPaths[i] += step.strComponent;
        if (IsFolderStep(step)) {
            arrPaths[i] += u'/';
        }
    }
    return arrPaths;
}

// Whether the playlist's bytes are the ones at its name in `folder` (not open: not there yet).
EPlanAction Decide(tagPLAYLIST_STEP& playlist, const Platform::CFolderHandle& folder,
                   const tagSYNC_OPTIONS& options) {
    Platform::tagFILE_FACTS there;
    // A folder the plan has yet to make is not open, and a name with no facts has nothing at it;
    // both cases mean a new file.
    if (!folder.IsOpen() || !Platform::ReadEntryFacts(folder, playlist.strComponent, &there)) {
        return EPlanAction::CopyNew;
    }
    // bCopyAll forces a rewrite even when the bytes at the name already match.
    if (!options.bCopyAll &&
        Platform::EntryHolds(folder, playlist.strComponent, playlist.baContents)) {
        return EPlanAction::Skip;
    }
    // Only a regular file's size is kept as the old size; a folder or link at the name records 0.
    playlist.nOldSize = there.eKind == Platform::EFileKind::Regular ? there.nSize : 0;
    playlist.oldModified = there.modified;
    return EPlanAction::Overwrite;
}

bool HasLineBreak(const QString& strText) {
    return strText.contains(u'\n') || strText.contains(u'\r');
}

// The row of the first folder or file on the path of the file step `nStep` whose name holds a
// line break; -1 when none does.
int RowWithLineBreak(const std::vector<tagPLAN_STEP>& arrSteps, size_t nStep) {
    // Walks up from the file step through nParentStep to -1. Each match overwrites nRow, so the
    // outermost match wins, which is the first name on the path read from the top. For
    // "A/B\n/c\rd", the row of "B\n" is returned.
    int nRow = -1;
    for (int n = static_cast<int>(nStep); n >= 0;
         n = arrSteps[static_cast<size_t>(n)].nParentStep) {
        if (HasLineBreak(arrSteps[static_cast<size_t>(n)].strComponent)) {
            nRow = arrSteps[static_cast<size_t>(n)].nRow;
        }
    }
    return nRow;
}

} // namespace

// completeBaseName drops only the last extension, so "Road trip.v2.list" gives "Road trip.v2". An
// empty list path gives an empty name and falls back to "Sync list".
QString RootPlaylistBaseName(const tagSYNC_OPTIONS& options) {
    const QString strName = QFileInfo(options.strListPath).completeBaseName();
    return strName.isEmpty() ? u"Sync list"_qs : strName;
}

QString PlaylistComponent(const QString& strBaseName, const tagSYNC_OPTIONS& options) {
    // The extension is added before DestinationComponent, so the whole name goes through the same
    // conversion as synced names.
    return DestinationComponent(strBaseName + u".m3u8"_qs, options);
}

QString PlaylistEntryPath(const QString& strRelativePath) {
    // startsWith is false on an empty path, and the isEmpty test guards front(). For example, "#1
    // hits/a.mp3" becomes "./#1 hits/a.mp3", while an empty path passes unchanged.
    const bool bMisread = strRelativePath.startsWith(u'#') ||
                          (!strRelativePath.isEmpty() && strRelativePath.front().isSpace());
    return bMisread ? u"./"_qs + strRelativePath : strRelativePath;
}

tagPLAYLIST_CLASH FindFirstPlaylistClash(const CRowStore& store, const tagSYNC_OPTIONS& options) {
    if (!options.bWritePlaylists) {
        return {};
    }
    // Holds each row's parent row, with -1 used as the destination; the +1 below maps that -1 to
    // slot 0.
    const std::vector<int> arrParents = ComputeParentRows(store);
    const auto isFolderOrFile = [](const CAssocData* pItem) {
        return pItem && (pItem->IsFolder() || pItem->IsFile());
    };
    // The name key of the playlist in each folder, at its row + 1 (0: the destination); empty
    // where no file goes directly into the folder.
    std::vector<QString> arrPlaylistKeys(arrParents.size() + 1);
    for (int row = 0; row < store.GetRowCount(); ++row) {
        const CAssocData* pItem = store.GetItem(row);
        const int nParent = arrParents[static_cast<size_t>(row)];
        QString& strKey = arrPlaylistKeys[static_cast<size_t>(nParent + 1)];
        // Only a folder's first direct file computes the key; later files find it already set, and
        // folders never set one.
        if (!pItem || !pItem->IsFile() || !strKey.isEmpty()) {
            continue;
        }
        // A folder's playlist takes the folder's converted name; for example, a folder "Jazz"
        // gives "Jazz.m3u8" before it is turned into a key.
        const QString strBase =
            nParent < 0 ? RootPlaylistBaseName(options)
                        : DestinationComponent(ItemName(*store.GetItem(nParent)), options);
        strKey = DestinationNameKey(PlaylistComponent(strBase, options), options);
    }
    // This is a separate pass because a row can come before the first file of its folder yet still
    // clash with that folder's playlist.
    for (int row = 0; row < store.GetRowCount(); ++row) {
        const CAssocData* pItem = store.GetItem(row);
        const int nParent = arrParents[static_cast<size_t>(row)];
        const QString& strKey = arrPlaylistKeys[static_cast<size_t>(nParent + 1)];
        // Folders and files are both tested, since either would stand at the playlist's name.
        // Comparing name keys makes names that count as the same under `options` match.
        if (isFolderOrFile(pItem) && !strKey.isEmpty() &&
            DestinationNameKey(SyncedItemName(*pItem, options), options) == strKey) {
            return {row, nParent};
        }
    }
    return {};
}

bool PlanDestinationPlaylists(const CRowStore& store, const Platform::CFolderHandle& root,
                              const QString& strRootPath, const tagSYNC_OPTIONS& options,
                              tagSYNC_PLAN& plan, tagSYNC_FAILURE* pFailure) {
    // The texts: each file goes into its folder's playlist by its own name, and into the
    // destination's by its whole path.
    const std::vector<tagPLAN_STEP>& arrSteps = plan.arrSteps;
    const std::vector<QString> arrPaths = StepPaths(plan);
    // Indexed by step; only the slots of folder steps that directly hold files get text.
    std::vector<QString> arrTexts(arrSteps.size());
    QString strRootText;
    for (size_t i = 0; i < arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = arrSteps[i];
        if (IsFolderStep(step)) {
            continue;
        }
        // A name holding a line break would split its entry into two lines; portable names hold
        // none.
        if (HasLineBreak(arrPaths[i])) {
            if (pFailure) {
                *pFailure = {App::IDS_SYNC_LINE_BREAK_IN_NAME, {}, RowWithLineBreak(arrSteps, i)};
            }
            return false;
        }
        // Assumes every non-folder step's row holds a file item.
        const auto& file = static_cast<const CFileAssocData&>(*store.GetItem(step.nRow));
        if (step.nParentStep >= 0) {
            QString& strText = arrTexts[static_cast<size_t>(step.nParentStep)];
            // The header is added only on a folder's first file, so a folder with no direct files
            // keeps empty text and gets no playlist.
            if (strText.isEmpty()) {
                strText = ExtendedPlaylistHeader();
            }
            strText += ExtendedPlaylistEntry(file, PlaylistEntryPath(step.strComponent));
        }
        if (strRootText.isEmpty()) {
            strRootText = ExtendedPlaylistHeader();
        }
        strRootText += ExtendedPlaylistEntry(file, PlaylistEntryPath(arrPaths[i]));
    }

    // What stands at each playlist's name: the folders are walked as the plan walked them.
    Platform::CFolderHandle look;
    int nError = 0;
    // A second handle on the same folder is opened because the walker is given this one by move,
    // while `root` stays the caller's.
    if (!look.OpenSame(root, &nError)) {
        if (pFailure) {
            *pFailure = {App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                         {strRootPath, Platform::GetSystemErrorText(nError)},
                         -1};
        }
        return false;
    }
    CDestinationFolders folders(std::move(look), strRootPath, CDestinationFolders::EMode::Look);
    // False when the destination does not take the playlist's name.
    const auto add = [&](int nFolderStep, const QString& strBaseName, const QString& strFolderPath,
                         QString& strText, const Platform::CFolderHandle& folder) {
        tagPLAYLIST_STEP playlist;
        playlist.nFolderStep = nFolderStep;
        playlist.strComponent = PlaylistComponent(strBaseName, options);
        // The folder step's row is what a length failure reports; -1 stands for the destination's
        // playlist.
        const int nRow = nFolderStep < 0 ? -1 : arrSteps[static_cast<size_t>(nFolderStep)].nRow;
        if (!CheckNameLength(playlist.strComponent, plan, nRow, pFailure)) {
            return false;
        }
        playlist.strPath = strFolderPath + playlist.strComponent;
        playlist.baContents = strText.toUtf8();
        strText.clear();
        playlist.eAction = Decide(playlist, folder, options);
        if (playlist.eAction != EPlanAction::Skip) {
            // Skipped playlists add nothing; new and overwritten ones count their full UTF-8
            // length.
            plan.nBytesToWrite += static_cast<quint64>(playlist.baContents.size());
        }
        plan.arrPlaylists.push_back(std::move(playlist));
        return true;
    };
    for (size_t i = 0; i < arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = arrSteps[i];
        if (!IsFolderStep(step)) {
            continue;
        }
        // Every folder step is entered, even one without text, so the walker's depth keeps pace
        // with the row indents of later folders.
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        // add runs only for folders that have text, and it consumes and clears arrTexts[i].
        if (!arrTexts[i].isEmpty() && !add(static_cast<int>(i), step.strComponent, arrPaths[i],
                                           arrTexts[i], folders.Deepest().handle)) {
            return false;
        }
    }
    // The destination's playlist is appended last. WriteDestinationPlaylists relies on this,
    // writing whatever is left after its folder walk into the root.
    return strRootText.isEmpty() ||
           add(-1, RootPlaylistBaseName(options), QString(), strRootText, folders.Root().handle);
}
