#include "sync/SyncPlan.h"

#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "convert/ConvertSettings.h"
#include "platform/FileFacts.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "platform/Volume.h"
#include "sync/CaseFolding.h"
#include "sync/ConvertedName.h"
#include "sync/DestinationFolders.h"
#include "sync/DestinationPlaylists.h"
#include "sync/FolderImages.h"
#include "sync/SafeNames.h"
#include "sync/StaleReport.h"
#include "sync/SyncManifest.h"
#include "sync/SyncTree.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <future>

namespace {

// The space the plan takes from the destination as its steps run, in whole blocks: the most it
// holds at any moment is what must be free at the start.
class CSpaceTally {
public:
    explicit CSpaceTally(quint64 nBlockSize) : m_nBlockSize(std::max<quint64>(nBlockSize, 1)) {}

    void Add(quint64 nBytes) {
        m_nNow += Blocks(nBytes);
        m_nPeak = std::max(m_nPeak, m_nNow);
    }
    // A file of `nOldBytes` replaced by a copy of `nNewBytes`: both are there until the copy is
    // renamed over the old file.
    void Replace(quint64 nOldBytes, quint64 nNewBytes) {
        Add(nNewBytes);
        m_nNow -= Blocks(nOldBytes);
    }
    quint64 Peak() const { return static_cast<quint64>(m_nPeak); }

private:
    qint64 Blocks(quint64 nBytes) const {
        const quint64 nBlocks = nBytes / m_nBlockSize + (nBytes % m_nBlockSize != 0 ? 1 : 0);
        return static_cast<qint64>(nBlocks * m_nBlockSize);
    }

    quint64 m_nBlockSize;
    qint64 m_nNow = 0;
    qint64 m_nPeak = 0;
};

bool PlanFailure(tagSYNC_FAILURE* pFailure, unsigned nStringId, const QStringList& arrArgs,
                 int nRow) {
    if (pFailure) {
        *pFailure = {nStringId, arrArgs, nRow};
    }
    return false;
}

// Where `step` puts its folder or file, as the user sees it: the destination (ending in "/"),
// the folders above and its name.
QString StepPath(const tagSYNC_PLAN& plan, const tagPLAN_STEP& step,
                 const QString& strDestination) {
    QString strPath = step.strComponent;
    for (int n = step.nParentStep; n >= 0; n = plan.arrSteps[static_cast<size_t>(n)].nParentStep) {
        strPath.prepend(plan.arrSteps[static_cast<size_t>(n)].strComponent + u'/');
    }
    return strDestination + strPath;
}

// The list whose section of the destination's record names `playlist` as it is there now (its
// file's path, or its name for a section that has none): the playlist another list's sync
// wrote, which this sync would overwrite. Empty when there is none.
// A section of the record's first form, named by the file name alone, counts as the list's own
// when it has the list's file name.
QString OtherListsPlaylist(const tagPLAYLIST_STEP& playlist, const tagSYNC_MANIFEST& manifest,
                           const tagSYNC_OPTIONS& options) {
    const QString strOwnPath = SyncManifestListPath(options);
    const QString strOwnName = SyncManifestListName(options);
    const QString strKey = CaselessNameKey(playlist.strPath);
    for (const tagMANIFEST_LIST& list : manifest.arrLists) {
        if (list.bNameOnly ? list.strListName == strOwnName : list.strListPath == strOwnPath) {
            continue;
        }
        for (const tagMANIFEST_FILE& file : list.arrFiles) {
            if (file.nSize == playlist.nOldSize &&
                Platform::IsSameModificationTime(file.modified, playlist.oldModified) &&
                CaselessNameKey(file.strPath) == strKey) {
                return list.strListPath.isEmpty() ? list.strListName : list.strListPath;
            }
        }
    }
    return {};
}

bool IsSameFile(const Platform::tagFILE_FACTS& source, const Platform::tagFILE_FACTS& target) {
    return source.eKind == Platform::EFileKind::Regular &&
           target.eKind == Platform::EFileKind::Regular && source.nSize == target.nSize &&
           Platform::IsSameModificationTime(source.modified, target.modified);
}

// What a stat found: the facts, or the error number.
struct tagLOOKED {
    Platform::tagFILE_FACTS facts;
    int nError = 0;
};

// The facts of every source, in order. Asked on a thread of its own while the destination is
// walked: both halves spend their time waiting on the system, not on each other.
std::vector<tagLOOKED> ReadSources(const std::vector<QString>& arrPaths) {
    std::vector<tagLOOKED> arrSources(arrPaths.size());
    for (size_t i = 0; i < arrPaths.size(); ++i) {
        Platform::ReadFileFacts(arrPaths[i], &arrSources[i].facts, &arrSources[i].nError);
    }
    return arrSources;
}

// The facts the file items read, in order; a missing item is a source that is not there.
std::vector<tagLOOKED> SourcesOfItems(const std::vector<const CFileAssocData*>& arrItems) {
    std::vector<tagLOOKED> arrSources(arrItems.size());
    for (size_t i = 0; i < arrItems.size(); ++i) {
        if (arrItems[i]->m_bMissing) {
            arrSources[i].nError = ENOENT;
        } else {
            arrSources[i].facts = SourceFactsOfItem(*arrItems[i]);
        }
    }
    return arrSources;
}

// Decides a file step from its source, the target (nError != 0: nothing there, or not asked)
// and the list's record of the file at `strPath` (none: null), counts it and takes its space.
void DecideFile(tagPLAN_STEP& step, const QString& strPath, const Platform::tagFILE_FACTS& source,
                const tagLOOKED& target, const tagSYNC_OPTIONS& options, tagSYNC_PLAN& plan,
                CSpaceTally& tally) {
    // A folder at the source's path fails when it is copied, as it always did. A converted
    // file's size is its estimate, set with the step.
    if (!step.bConvert) {
        step.nSize = source.eKind == Platform::EFileKind::Regular ? source.nSize : 0;
    }
    const tagMANIFEST_FILE* pRecorded =
        target.nError == 0 ? FindOwnFile(plan.stale, strPath) : nullptr;
    const bool bByRecord = pRecorded && pRecorded->bSourceKnown;
    // A converted file differs from its source: only the record says it is unchanged.
    const QString conversion = step.bConvert ? Convert::ConversionText(options.convert) : QString();
    if (target.nError != 0) {
        step.eAction = EPlanAction::CopyNew;
        ++plan.nFilesNew;
        plan.nBytesToWrite += step.nSize;
        tally.Add(step.nSize);
    } else if (!options.bCopyAll &&
               (bByRecord ? IsUnchangedByRecord(*pRecorded, source, target.facts,
                                                plan.stale.bLocalTimes, conversion)
                          : !step.bConvert && IsSameFile(source, target.facts))) {
        step.eAction = EPlanAction::Skip;
        ++plan.nFilesSkipped;
        // A file found unchanged is the sync's own only when an earlier sync of the list wrote
        // it: never a file the user put there with the same size and time.
        if (bByRecord) {
            step.bOwn = true;
            step.recorded = *pRecorded;
        } else if (pRecorded && IsAsRecorded(*pRecorded, target.facts, plan.stale.bLocalTimes)) {
            step.bOwn = true;
            step.recorded = {strPath, target.facts.nSize, target.facts.modified,
                             true,    source.nSize,       source.modified};
        }
    } else {
        step.eAction = EPlanAction::Overwrite;
        ++plan.nFilesOverwritten;
        plan.nBytesToWrite += step.nSize;
        tally.Replace(target.facts.eKind == Platform::EFileKind::Regular ? target.facts.nSize : 0,
                      step.nSize);
    }
    if (step.bConvert && step.eAction != EPlanAction::Skip) {
        ++plan.nFilesToConvert;
        plan.nBytesToConvert += step.nSize;
    }
}

// Takes the steps of files whose source is missing (`arrMissing`, by step) out of the plan into
// its missing rows and paths. Only file steps go, so only folders' step numbers change.
void LeaveOutMissing(tagSYNC_PLAN& plan, const std::vector<bool>& arrMissing) {
    if (std::find(arrMissing.begin(), arrMissing.end(), true) == arrMissing.end()) {
        return;
    }
    const std::vector<QString> arrPaths = PlanStepPaths(plan);
    std::vector<int> arrNewStep(plan.arrSteps.size(), -1);
    std::vector<tagPLAN_STEP> arrKept;
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        tagPLAN_STEP& step = plan.arrSteps[i];
        if (arrMissing[i]) {
            plan.arrMissingRows.push_back(step.nRow);
            plan.arrMissingPaths.push_back(arrPaths[i]);
            continue;
        }
        if (step.nParentStep >= 0) {
            step.nParentStep = arrNewStep[static_cast<size_t>(step.nParentStep)];
        }
        arrNewStep[i] = static_cast<int>(arrKept.size());
        arrKept.push_back(std::move(step));
    }
    plan.arrSteps = std::move(arrKept);
}

} // namespace

bool BuildSyncPlan(const CRowStore& store, const Platform::CFolderHandle& root,
                   const QString& strDestination, const tagSYNC_OPTIONS& options,
                   tagSYNC_PLAN* pPlan, tagSYNC_FAILURE* pFailure, ESourceFacts eSources) {
    *pPlan = {};
    Platform::tagVOLUME_SPACE space;
    if (Platform::GetVolumeSpace(root, &space)) {
        pPlan->bFreeSpaceKnown = space.bKnown;
        pPlan->nFreeBytes = space.nFreeBytes;
        pPlan->bEntryLimitsKnown = space.bEntryLimitsKnown;
        pPlan->nNameMax = space.nNameMax;
    }
    Platform::CFolderHandle look;
    int nError = 0;
    if (!look.OpenSame(root, &nError)) {
        return PlanFailure(pFailure, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                           {strDestination, Platform::GetSystemErrorText(nError)}, -1);
    }

    // The steps in row order, and the sources of the file steps, read meanwhile.
    const std::vector<int> arrParents = ComputeParentRows(store);
    std::vector<int> arrStepOfRow(arrParents.size(), -1);
    std::vector<tagPLAN_STEP>& arrSteps = pPlan->arrSteps;
    std::vector<const CFileAssocData*> arrSourceItems;
    std::vector<QString> arrSourcePaths;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        const CAssocData* pItem = store.GetItem(row);
        if (!pItem || !(pItem->IsFolder() || pItem->IsFile())) {
            continue;
        }
        const int nParent = arrParents[static_cast<size_t>(row)];
        tagPLAN_STEP step;
        step.nRow = row;
        step.strComponent = DestinationComponent(SyncedItemName(*pItem, options), options);
        step.nParentStep = nParent < 0 ? -1 : arrStepOfRow[static_cast<size_t>(nParent)];
        if (!CheckNameLength(step.strComponent, *pPlan, row, pFailure)) {
            return false;
        }
        if (pItem->IsFile()) {
            step.eAction = EPlanAction::CopyNew; // decided once source and target are known
            const auto* pFile = static_cast<const CFileAssocData*>(pItem);
            step.bConvert = ItemConversion(*pFile, options).bConvert;
            if (step.bConvert) {
                step.nSize = EstimateConvertedItemSize(*pFile, options);
            }
            arrSourceItems.push_back(pFile);
            arrSourcePaths.push_back(pFile->GetFullPath());
        }
        arrStepOfRow[static_cast<size_t>(row)] = static_cast<int>(arrSteps.size());
        arrSteps.push_back(std::move(step));
    }
    std::future<std::vector<tagLOOKED>> sources =
        eSources == ESourceFacts::Read
            ? std::async(std::launch::async, ReadSources, std::cref(arrSourcePaths))
            : std::async(std::launch::deferred, SourcesOfItems, std::cref(arrSourceItems));

    // The destination's side: which folders are there, and what stands at each file's name.
    // Below a folder that is not there yet every file is new, without asking.
    CDestinationFolders folders(std::move(look), strDestination, CDestinationFolders::EMode::Look);
    std::vector<tagLOOKED> arrTargets(arrSourcePaths.size(), {{}, ENOENT});
    size_t nFile = 0;
    for (tagPLAN_STEP& step : arrSteps) {
        const int nLevel = store.GetRowIndent(step.nRow);
        if (store.GetItem(step.nRow)->IsFolder()) {
            int nEnterError = 0;
            folders.Enter(nLevel, step.strComponent, &nEnterError);
            // A file or a link there: the sync could neither make the folder nor go into it.
            if (nEnterError == ENOTDIR || nEnterError == ELOOP) {
                return PlanFailure(pFailure, App::IDS_SYNC_NOT_A_FOLDER,
                                   {StepPath(*pPlan, step, strDestination)}, step.nRow);
            }
            step.eAction = folders.Deepest().handle.IsOpen() ? EPlanAction::EnterFolder
                                                             : EPlanAction::MakeFolder;
            continue;
        }
        const CDestinationFolders::tagFOLDER& parent = folders.ParentOf(nLevel);
        tagLOOKED& target = arrTargets[nFile++];
        if (parent.handle.IsOpen() && Platform::ReadEntryFacts(parent.handle, step.strComponent,
                                                               &target.facts, &target.nError)) {
            target.nError = 0;
        }
    }

    const std::vector<tagLOOKED> arrSources = sources.get();
    // The record says which files an earlier sync of the list wrote, and from what.
    ReadStaleRecord(root, SyncManifestListPath(options), options.bRemoveStale, space.bLocalTimes,
                    &pPlan->stale);
    const std::vector<QString> arrStepPaths = PlanStepPaths(*pPlan);
    CSpaceTally tally(space.nBlockSize);
    nFile = 0;
    std::vector<bool> arrMissing(arrSteps.size(), false);
    for (size_t i = 0; i < arrSteps.size(); ++i) {
        tagPLAN_STEP& step = arrSteps[i];
        if (step.eAction == EPlanAction::MakeFolder) {
            ++pPlan->nFoldersToMake;
            ++pPlan->nEntriesNeeded;
            tally.Add(1);
            continue;
        }
        if (step.eAction == EPlanAction::EnterFolder) {
            continue;
        }
        const tagLOOKED& source = arrSources[nFile];
        if (source.nError == ENOENT || source.nError == ENOTDIR) {
            if (!options.bSkipMissing) {
                return PlanFailure(pFailure, App::IDS_SYNC_SOURCE_GONE, {arrSourcePaths[nFile]},
                                   step.nRow);
            }
            arrMissing[i] = true;
            ++nFile;
            continue;
        }
        if (source.nError != 0) {
            const QStringList arrArgs = {arrSourcePaths[nFile],
                                         Platform::GetSystemErrorText(source.nError)};
            return PlanFailure(pFailure, App::IDS_SYNC_READ_SOURCE_FAILED, arrArgs, step.nRow);
        }
        const tagLOOKED& target = arrTargets[nFile];
        if (target.nError == 0 && target.facts.eKind == Platform::EFileKind::Directory) {
            return PlanFailure(pFailure, App::IDS_SYNC_NOT_A_FILE,
                               {StepPath(*pPlan, step, strDestination)}, step.nRow);
        }
        DecideFile(step, arrStepPaths[i], source.facts, target, options, *pPlan, tally);
        if (step.eAction == EPlanAction::CopyNew) {
            ++pPlan->nEntriesNeeded;
        }
        ++nFile;
    }
    LeaveOutMissing(*pPlan, arrMissing);
    if (options.bWritePlaylists &&
        !PlanDestinationPlaylists(store, root, strDestination, options, *pPlan, pFailure)) {
        return false;
    }
    // The playlists are written after the files.
    for (const tagPLAYLIST_STEP& playlist : pPlan->arrPlaylists) {
        const auto nSize = static_cast<quint64>(playlist.baContents.size());
        if (playlist.eAction == EPlanAction::CopyNew) {
            tally.Add(nSize);
            ++pPlan->nEntriesNeeded;
        } else if (playlist.eAction == EPlanAction::Overwrite) {
            tally.Replace(playlist.nOldSize, nSize);
        }
    }
    PlanFolderImages(store, root, options, *pPlan);
    // The folder images are written after the playlists.
    for (const tagFOLDER_IMAGE_STEP& image : pPlan->arrFolderImages) {
        if (image.eAction == EPlanAction::CopyNew) {
            tally.Add(image.nEstimatedSize);
            ++pPlan->nEntriesNeeded;
        } else if (image.eAction == EPlanAction::Overwrite) {
            tally.Replace(image.nOldSize, image.nEstimatedSize);
        }
        if (image.eAction != EPlanAction::Skip) {
            pPlan->nBytesToWrite += image.nEstimatedSize;
        }
    }
    pPlan->nBytesNeeded = tally.Peak();
    // The record, and the one temporary file there is at any moment.
    Platform::tagFILE_FACTS record;
    pPlan->nEntriesNeeded += Platform::ReadEntryFacts(root, SyncManifestName(), &record) ? 1 : 2;
    if (space.bEntriesCounted && pPlan->nEntriesNeeded > space.nFreeEntries) {
        return PlanFailure(pFailure, App::IDS_SYNC_TOO_MANY_ENTRIES,
                           {strDestination, App::FormatCount(pPlan->nEntriesNeeded),
                            App::FormatCount(space.nFreeEntries)},
                           -1);
    }
    // What a missing file's earlier sync wrote is still the list's: it is not stale.
    std::vector<QString> arrListPaths = PlanWrittenPaths(*pPlan);
    arrListPaths.insert(arrListPaths.end(), pPlan->arrMissingPaths.begin(),
                        pPlan->arrMissingPaths.end());
    FindStaleFiles(root, arrListPaths, arrSourcePaths, &pPlan->stale);
    for (const tagPLAYLIST_STEP& playlist : pPlan->arrPlaylists) {
        const QString strOther = playlist.eAction == EPlanAction::Overwrite
                                     ? OtherListsPlaylist(playlist, pPlan->stale.manifest, options)
                                     : QString();
        if (!strOther.isEmpty()) {
            const int nRow = playlist.nFolderStep < 0
                                 ? -1
                                 : arrSteps[static_cast<size_t>(playlist.nFolderStep)].nRow;
            return PlanFailure(pFailure, App::IDS_SYNC_PLAYLIST_TAKEN,
                               {strDestination + playlist.strPath, strOther}, nRow);
        }
    }
    return true;
}

bool BuildSyncPlan(const CRowStore& store, const QString& strDestination,
                   const tagSYNC_OPTIONS& options, tagSYNC_PLAN* pPlan, tagSYNC_FAILURE* pFailure,
                   ESourceFacts eSources) {
    Platform::CFolderHandle root;
    int nError = 0;
    if (!root.Open(strDestination, &nError)) {
        return PlanFailure(pFailure, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                           {strDestination, Platform::GetSystemErrorText(nError)}, -1);
    }
    return BuildSyncPlan(store, root,
                         strDestination.endsWith(u'/') ? strDestination : strDestination + u'/',
                         options, pPlan, pFailure, eSources);
}

bool CheckNameLength(const QString& strComponent, const tagSYNC_PLAN& plan, int nRow,
                     tagSYNC_FAILURE* pFailure) {
    // The name as the system gets it: UTF-8 bytes.
    const auto nBytes = static_cast<quint64>(QFile::encodeName(strComponent).size());
    if (plan.nNameMax == 0 || nBytes <= plan.nNameMax) {
        return true;
    }
    return PlanFailure(pFailure, App::IDS_SYNC_NAME_TOO_LONG,
                       {strComponent, QString::number(nBytes), QString::number(plan.nNameMax)},
                       nRow);
}

bool PlanFits(const tagSYNC_PLAN& plan) {
    return !plan.bFreeSpaceKnown || plan.nBytesNeeded <= plan.nFreeBytes;
}

int FilesToCopy(const tagSYNC_PLAN& plan) {
    return plan.nFilesNew + plan.nFilesOverwritten;
}

QString PlanSummary(const tagSYNC_PLAN& plan) {
    QString strSummary = App::FillArguments(
        App::LoadString(App::IDS_SYNC_PLAN_SUMMARY),
        {App::FormatCount(plan.nFilesNew), App::FormatCount(plan.nFilesOverwritten),
         App::FormatCount(plan.nFilesSkipped), App::FormatFileSize(plan.nBytesToWrite),
         plan.bFreeSpaceKnown ? App::FormatFileSize(plan.nFreeBytes)
                              : App::Translate(QT_TRANSLATE_NOOP("Corvalen", "unknown"))});
    if (!plan.arrPlaylists.empty()) {
        const auto nToWrite = std::count_if(
            plan.arrPlaylists.begin(), plan.arrPlaylists.end(),
            [](const tagPLAYLIST_STEP& playlist) { return playlist.eAction != EPlanAction::Skip; });
        strSummary +=
            u'\n' + App::FillArguments(
                        App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Playlists to write: %1")),
                        {App::FormatCount(nToWrite)});
    }
    if (plan.nFilesToConvert > 0) {
        strSummary += u'\n' + App::FillArguments(App::LoadString(App::IDS_SYNC_PLAN_CONVERT),
                                                 {App::FormatCount(plan.nFilesToConvert),
                                                  App::FormatFileSize(plan.nBytesToConvert)});
    }
    if (!plan.arrFolderImages.empty()) {
        const auto toWrite = std::count_if(
            plan.arrFolderImages.begin(), plan.arrFolderImages.end(),
            [](const tagFOLDER_IMAGE_STEP& image) { return image.eAction != EPlanAction::Skip; });
        strSummary += u'\n' + App::FillArguments(App::LoadString(App::IDS_SYNC_PLAN_FOLDER_IMAGES),
                                                 {App::FormatCount(toWrite)});
    }
    if (!plan.arrMissingRows.empty()) {
        strSummary +=
            u'\n' +
            App::FillArguments(App::LoadString(App::IDS_SYNC_PLAN_MISSING),
                               {App::FormatCount(static_cast<qint64>(plan.arrMissingRows.size()))});
    }
    strSummary += StaleSummary(plan.stale);
    if (!PlanFits(plan)) {
        strSummary += u'\n' + App::FillArguments(App::LoadString(App::IDS_SYNC_PLAN_NO_SPACE),
                                                 {App::FormatFileSize(plan.nBytesNeeded)});
    }
    if (!plan.bEntryLimitsKnown) {
        strSummary += u'\n' + App::LoadString(App::IDS_SYNC_PLAN_ENTRIES_UNKNOWN);
    }
    return strSummary;
}

QStringList PlanStepLines(const tagSYNC_PLAN& plan) {
    const QString strFolder = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "new folder  %1"));
    const QString strNew = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "new file    %1 (%2)"));
    const QString strOverwrite =
        App::Translate(QT_TRANSLATE_NOOP("Corvalen", "overwrite   %1 (%2)"));
    const QString strConvert = App::LoadString(App::IDS_SYNC_PLAN_CONVERT_LINE);
    // Parents come before their rows, so each path builds on its parent's.
    std::vector<QString> arrPaths(plan.arrSteps.size());
    QStringList arrLines;
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        const bool bFolder =
            step.eAction == EPlanAction::MakeFolder || step.eAction == EPlanAction::EnterFolder;
        QString& strPath = arrPaths[i];
        if (step.nParentStep >= 0) {
            strPath = arrPaths[static_cast<size_t>(step.nParentStep)];
        }
        strPath += step.strComponent;
        if (bFolder) {
            strPath += u'/';
        }
        switch (step.eAction) {
        case EPlanAction::MakeFolder:
            arrLines.append(App::FillArguments(strFolder, {strPath}));
            break;
        case EPlanAction::CopyNew:
        case EPlanAction::Overwrite:
            arrLines.append(App::FillArguments(step.bConvert ? strConvert
                                               : step.eAction == EPlanAction::CopyNew
                                                   ? strNew
                                                   : strOverwrite,
                                               {strPath, App::FormatFileSize(step.nSize)}));
            break;
        case EPlanAction::EnterFolder:
        case EPlanAction::Skip:
            break;
        }
    }
    for (const tagPLAYLIST_STEP& playlist : plan.arrPlaylists) {
        const QString strSize =
            App::FormatFileSize(static_cast<quint64>(playlist.baContents.size()));
        if (playlist.eAction == EPlanAction::CopyNew) {
            arrLines.append(App::FillArguments(strNew, {playlist.strPath, strSize}));
        } else if (playlist.eAction == EPlanAction::Overwrite) {
            arrLines.append(App::FillArguments(strOverwrite, {playlist.strPath, strSize}));
        }
    }
    const QString image = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "folder image %1"));
    for (const tagFOLDER_IMAGE_STEP& step : plan.arrFolderImages) {
        if (step.eAction != EPlanAction::Skip) {
            arrLines.append(App::FillArguments(image, {step.strPath}));
        }
    }
    const QString strMissing = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "missing     %1"));
    for (const QString& strPath : plan.arrMissingPaths) {
        arrLines.append(App::FillArguments(strMissing, {strPath}));
    }
    return arrLines + StaleFileLines(plan.stale);
}

std::vector<QString> PlanStepPaths(const tagSYNC_PLAN& plan) {
    // Parents come before their rows, so each path builds on its parent's.
    std::vector<QString> arrPaths(plan.arrSteps.size());
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.nParentStep >= 0) {
            arrPaths[i] = arrPaths[static_cast<size_t>(step.nParentStep)] + u'/';
        }
        arrPaths[i] += step.strComponent;
    }
    return arrPaths;
}

std::vector<QString> PlanWrittenPaths(const tagSYNC_PLAN& plan) {
    std::vector<QString> arrPaths = PlanStepPaths(plan);
    for (const tagPLAYLIST_STEP& playlist : plan.arrPlaylists) {
        arrPaths.push_back(playlist.strPath);
    }
    for (const tagFOLDER_IMAGE_STEP& image : plan.arrFolderImages) {
        arrPaths.push_back(image.strPath);
    }
    return arrPaths;
}

QString SyncFailureText(const tagSYNC_FAILURE& failure) {
    return App::FillArguments(App::LoadString(failure.nStringId), failure.arrArgs);
}

bool PlanOverwrites(const tagSYNC_PLAN& plan) {
    return plan.nFilesOverwritten > 0 ||
           std::any_of(plan.arrPlaylists.begin(), plan.arrPlaylists.end(),
                       [](const tagPLAYLIST_STEP& playlist) {
                           return playlist.eAction == EPlanAction::Overwrite;
                       });
}

App::tagSYNC_FIGURES DescribeSyncPlan(const CRowStore& store, const QString& strDestination,
                                      const tagSYNC_OPTIONS& options) {
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    if (!BuildSyncPlan(store, strDestination, options, &plan, &failure)) {
        return {SyncFailureText(failure), false};
    }
    return {PlanSummary(plan), PlanOverwrites(plan)};
}
