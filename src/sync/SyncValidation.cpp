#include "sync/SyncValidation.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/CopyTemporary.h"
#include "sync/ConvertedName.h"
#include "sync/DestinationPlaylists.h"
#include "sync/SafeNames.h"
#include "sync/SyncManifest.h"
#include "sync/SyncTree.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// What makes two rows the same in the destination: level, kind and the name as written.
struct tagNAME_KEY {
    int nLevel;
    bool bFolder;
    QString strName;
    bool operator==(const tagNAME_KEY&) const = default;
};

size_t qHash(const tagNAME_KEY& key, size_t seed) {
    return qHashMulti(seed, key.nLevel, key.bFolder, key.strName);
}

bool IsFolderOrFile(const CAssocData* pItem) {
    return pItem && (pItem->IsFolder() || pItem->IsFile());
}

tagSYNC_OUTCOME Ended(ESyncStatus eStatus) {
    tagSYNC_OUTCOME outcome;
    outcome.eStatus = eStatus;
    return outcome;
}

tagSYNC_OUTCOME Fail(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy, int row,
                     int duplicate, unsigned nStringId, App::EMessageIcon eIcon,
                     const QStringList& arrArgs = {}) {
    busy.End();
    store.SetRowState(row, kRowStateSelected | kRowStateFocused, true);
    if (duplicate >= 0) {
        store.SetRowSelected(duplicate, true);
    }
    if (view.fnEnsureRowVisible) {
        view.fnEnsureRowVisible(row);
    }
    tagSYNC_OUTCOME outcome;
    outcome.failure = {nStringId, arrArgs, row, duplicate, eIcon};
    return outcome;
}

// Whether the row would be written under a name the sync keeps for its own files: that of the
// temporary file a copy is written to, which a later sync removes as a leftover (a file row),
// or that of the record at the destination's root (a top-level row, compared as the
// destination compares names).
bool HasNameOfTheSync(const CAssocData& item, bool bTopLevel, const tagSYNC_OPTIONS& options) {
    const QString strName = SyncedItemName(item, options);
    if (item.IsFile() &&
        Platform::IsCopyTemporaryName(QFile::encodeName(DestinationComponent(strName, options)))) {
        return true;
    }
    return bTopLevel &&
           DestinationNameKey(strName, options) == DestinationNameKey(SyncManifestName(), options);
}

} // namespace

std::vector<int> FindFirstDuplicates(const CRowStore& store, const tagSYNC_OPTIONS& options) {
    const int nRows = store.GetRowCount();
    // The next row with the same key, found in one pass over the rows.
    std::vector<int> arrNext(static_cast<size_t>(nRows), -1);
    QHash<tagNAME_KEY, int> mapLastRow;
    mapLastRow.reserve(nRows);
    for (int row = 0; row < nRows; ++row) {
        const CAssocData* pItem = store.GetItem(row);
        if (!IsFolderOrFile(pItem)) {
            continue;
        }
        const tagNAME_KEY key{store.GetRowIndent(row), pItem->IsFolder(),
                              DestinationNameKey(SyncedItemName(*pItem, options), options)};
        const auto it = mapLastRow.find(key);
        if (it == mapLastRow.end()) {
            mapLastRow.insert(key, row);
        } else {
            arrNext[static_cast<size_t>(*it)] = row;
            *it = row;
        }
    }

    // Row i is compared with rows i+1 up to the end of its parent's subtree (to the end of the
    // list without a parent). The first later row with the same key is its first duplicate
    // exactly when it lies within that range.
    const std::vector<int> arrParents = ComputeParentRows(store);
    const std::vector<int> arrEnds = ComputeSubtreeEnds(store);
    std::vector<int> arrDuplicates(static_cast<size_t>(nRows), -1);
    for (int row = 0; row < nRows; ++row) {
        const int nNext = arrNext[static_cast<size_t>(row)];
        const int nParent = arrParents[static_cast<size_t>(row)];
        const int nLast = nParent < 0 ? nRows - 1 : arrEnds[static_cast<size_t>(nParent)];
        if (nNext >= 0 && nNext <= nLast) {
            arrDuplicates[static_cast<size_t>(row)] = nNext;
        }
    }
    return arrDuplicates;
}

namespace {

// Every pair of rows that would be written under one name, `row` the first in list order that
// is in one: all of their rows are selected, `row` focused and shown.
tagSYNC_OUTCOME FailDuplicates(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
                               int row, const std::vector<int>& arrDuplicates,
                               const tagPLAYLIST_CLASH& clash) {
    std::vector<std::pair<int, int>> arrPairs;
    for (int first = 0; first < static_cast<int>(arrDuplicates.size()); ++first) {
        if (first == clash.nRow) {
            arrPairs.emplace_back(first, clash.nFolderRow);
        }
        if (const int second = arrDuplicates[static_cast<size_t>(first)]; second >= 0) {
            arrPairs.emplace_back(first, second);
        }
    }
    std::vector<bool> arrInPair(arrDuplicates.size(), false);
    for (const auto& [first, second] : arrPairs) {
        arrInPair[static_cast<size_t>(first)] = true;
        if (second >= 0) {
            arrInPair[static_cast<size_t>(second)] = true;
        }
    }
    const auto nRows = std::count(arrInPair.begin(), arrInPair.end(), true);
    const int nOther =
        row == clash.nRow ? clash.nFolderRow : arrDuplicates[static_cast<size_t>(row)];
    tagSYNC_OUTCOME outcome = Fail(store, view, busy, row, nOther, App::IDS_SYNC_DUPLICATES,
                                   App::EMessageIcon::Error, {App::FormatCount(nRows)});
    for (size_t i = 0; i < arrInPair.size(); ++i) {
        if (arrInPair[i]) {
            store.SetRowSelected(static_cast<int>(i), true);
        }
    }
    outcome.failure.arrPairs = std::move(arrPairs);
    return outcome;
}

// The sources of `arrMissing` are not there and may not be skipped: they are selected, the first
// focused and shown, and the message names it.
tagSYNC_OUTCOME FailMissing(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
                            const std::vector<int>& arrMissing) {
    const int row = arrMissing.front();
    const QString strPath = static_cast<const CFileAssocData*>(store.GetItem(row))->GetFullPath();
    tagSYNC_OUTCOME outcome =
        arrMissing.size() == 1
            ? Fail(store, view, busy, row, -1, App::IDS_SYNC_SOURCE_GONE, App::EMessageIcon::Error,
                   {strPath})
            : Fail(store, view, busy, row, -1, App::IDS_SYNC_SOURCES_GONE, App::EMessageIcon::Error,
                   {strPath, App::FormatCount(static_cast<qint64>(arrMissing.size()))});
    for (const int missing : arrMissing) {
        store.SetRowSelected(missing, true);
    }
    outcome.result.arrMissingRows = arrMissing;
    return outcome;
}

// Whether the source of a file item is there.
bool SourceExists(const CFileAssocData& file, ESourceFacts eSources) {
    // A folder at the source path counts as existing, as it does for the system's copy.
    return eSources == ESourceFacts::FromItems ? !file.m_bMissing
                                               : QFileInfo::exists(file.GetFullPath());
}

} // namespace

tagSYNC_OUTCOME ValidateSyncList(CRowStore& store, const tagSYNC_VIEW& view,
                                 const tagSYNC_OPTIONS& options, ESourceFacts eSources) {
    App::CBusyScope busy(true, App::IDS_PREPARING, -1, true);
    store.ClearRowStates(kRowStatesAll);
    const std::vector<int> arrDuplicates = FindFirstDuplicates(store, options);
    const tagPLAYLIST_CLASH clash = FindFirstPlaylistClash(store, options);
    const std::vector<int> arrParents = ComputeParentRows(store);
    std::vector<int> arrMissing;
    // Once a missing source stops the sync, the rest of the list is only looked at for more.
    bool bMissingStops = false;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (App::PumpBusyMessages()) {
            return Ended(ESyncStatus::Cancelled);
        }
        App::StepProgress();
        const CAssocData* pItem = store.GetItem(row);
        if (!bMissingStops && !IsFolderOrFile(pItem)) {
            return Fail(store, view, busy, row, -1, App::IDS_SYNC_WRONG_ITEM,
                        App::EMessageIcon::Error);
        }
        if (pItem && pItem->IsFile() &&
            !SourceExists(*static_cast<const CFileAssocData*>(pItem), eSources)) {
            store.MarkFileMissing(row);
            arrMissing.push_back(row);
            bMissingStops = bMissingStops || !options.bSkipMissing;
            continue;
        }
        if (bMissingStops) {
            continue;
        }
        if (HasNameOfTheSync(*pItem, arrParents[static_cast<size_t>(row)] < 0, options)) {
            return Fail(store, view, busy, row, -1, App::IDS_SYNC_NAME_OF_THE_SYNC,
                        App::EMessageIcon::Error,
                        {DestinationComponent(SyncedItemName(*pItem, options), options)});
        }
        if (arrDuplicates[static_cast<size_t>(row)] >= 0 || row == clash.nRow) {
            return FailDuplicates(store, view, busy, row, arrDuplicates, clash);
        }
    }
    if (bMissingStops) {
        return FailMissing(store, view, busy, arrMissing);
    }
    tagSYNC_OUTCOME outcome = Ended(ESyncStatus::Completed);
    outcome.result.arrMissingRows = std::move(arrMissing);
    return outcome;
}
