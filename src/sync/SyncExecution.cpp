#include "sync/SyncExecution.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/CopyTemporary.h"
#include "platform/FileCopy.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "platform/Volume.h"
#include "sync/DestinationFolders.h"
#include "sync/SafeNames.h"
#include "sync/StaleReport.h"
#include "sync/SyncManifest.h"
#include "sync/SyncPlan.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace {

// The outcome of a sync that stopped with `failure` (string 0: a cancel without a message).
tagSYNC_OUTCOME Stopped(ESyncStatus eStatus, const tagSYNC_FAILURE& failure = {}) {
    tagSYNC_OUTCOME outcome;
    outcome.eStatus = eStatus;
    outcome.failure = failure;
    return outcome;
}

// Leaves the busy state with the row unmarked; the failure to report.
tagSYNC_FAILURE Fail(CRowStore& store, App::CBusyScope& busy, int row, unsigned nStringId,
                     App::EMessageIcon eIcon, const QStringList& arrArgs = {}) {
    store.SetRowImage(row, kImageOnDemand);
    busy.End();
    return {nStringId, arrArgs, -1, -1, eIcon};
}

// A failed copy: a cancel, a source that could not be read or changed while it was copied
// (named by its path), or a failure on the destination's side (named by the target).
tagSYNC_FAILURE FailCopy(CRowStore& store, App::CBusyScope& busy, int row,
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

// Why no plan could be made or a playlist could not be written; a row at fault is selected,
// focused and shown, as validation shows the rows it stops at.
tagSYNC_FAILURE FailPlan(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
                         const tagSYNC_FAILURE& failure) {
    busy.End();
    if (failure.nRow >= 0) {
        store.SetRowState(failure.nRow, kRowStateSelected | kRowStateFocused, true);
        if (view.fnEnsureRowVisible) {
            view.fnEnsureRowVisible(failure.nRow);
        }
    }
    return failure;
}

// Follows a plan whose destination is locked (or cannot be), row by row, counts what it did
// into `result` and records each file it wrote or left unchanged, at its path of `arrPaths`
// (PlanStepPaths), into `arrWritten`.
class CPlanRun {
public:
    CPlanRun(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
             const tagSYNC_PLAN& plan, const std::vector<QString>& arrPaths, tagSYNC_RESULT& result,
             std::vector<tagMANIFEST_FILE>& arrWritten)
        : m_store(store), m_view(view), m_busy(busy), m_plan(plan), m_arrPaths(arrPaths),
          m_result(result), m_arrWritten(arrWritten),
          m_strProgress(App::LoadString(App::IDS_SYNC_FILE_PROGRESS)),
          m_strFilesToCopy(QString::number(FilesToCopy(plan))),
          m_strBytesToWrite(App::FormatFileSize(plan.nBytesToWrite)) {}

    // Completed when every step was done; else why not (Failure).
    ESyncStatus Run(CDestinationFolders& folders) {
        for (size_t i = 0; i < m_plan.arrSteps.size(); ++i) {
            const tagPLAN_STEP& step = m_plan.arrSteps[i];
            if (App::PumpBusyMessages()) {
                return ESyncStatus::Cancelled;
            }
            m_store.SetRowImage(step.nRow, kImageArrow);
            if (m_view.fnEnsureRowVisible) {
                m_view.fnEnsureRowVisible(step.nRow);
            }
            if (m_view.fnRepaintNow) {
                m_view.fnRepaintNow();
            }
            if (!Do(step, m_arrPaths[i], folders)) {
                return m_eStopped;
            }
            m_store.SetRowImage(step.nRow, kImageOnDemand);
        }
        return ESyncStatus::Completed;
    }

    const tagSYNC_FAILURE& Failure() const { return m_failure; }

private:
    bool Stop(ESyncStatus eStatus, const tagSYNC_FAILURE& failure) {
        m_eStopped = eStatus;
        m_failure = failure;
        return false;
    }

    bool Do(const tagPLAN_STEP& step, const QString& strPath, CDestinationFolders& folders) {
        const int nLevel = m_store.GetRowIndent(step.nRow);
        switch (step.eAction) {
        case EPlanAction::MakeFolder:
        case EPlanAction::EnterFolder: {
            App::SetProgress(0, ItemName(*m_store.GetItem(step.nRow)));
            int nError = 0;
            if (!folders.Enter(nLevel, step.strComponent, &nError,
                               step.eAction == EPlanAction::EnterFolder)) {
                return Stop(ESyncStatus::Failed,
                            Fail(m_store, m_busy, step.nRow, App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                                 App::EMessageIcon::Error,
                                 {folders.ParentOf(nLevel).strPath + step.strComponent,
                                  Platform::GetSystemErrorText(nError)}));
            }
            return true;
        }
        case EPlanAction::Skip:
            ++m_result.nSkipped;
            if (step.bOwn) {
                m_arrWritten.push_back(step.recorded);
                // Found unchanged whatever its time says: the destination keeps none.
                m_result.bTimesKept = m_result.bTimesKept && KeptSourceTime(step.recorded);
            }
            return true;
        case EPlanAction::CopyNew:
        case EPlanAction::Overwrite:
            break;
        }
        return Copy(step, strPath, folders.ParentOf(nLevel));
    }

    bool Copy(const tagPLAN_STEP& step, const QString& strPath,
              const CDestinationFolders::tagFOLDER& parent) {
        const auto* pFile = static_cast<const CFileAssocData*>(m_store.GetItem(step.nRow));
        ++m_nFileNumber;
        const QString strText = App::FillArguments(
            m_strProgress, {pFile->m_strName, QString::number(m_nFileNumber), m_strFilesToCopy,
                            App::FormatFileSize(m_result.nBytesWritten), m_strBytesToWrite});
        App::SetProgress(0, strText);
        quint64 nSourceBytes = 0;
        const auto fnProgress = [&strText, &nSourceBytes](quint64 nCopied, quint64 nTotal) {
            if (App::PumpBusyMessages()) {
                return false;
            }
            nSourceBytes = nTotal;
            App::SetProgress(CopyProgressPercent(nCopied, nTotal), strText);
            return true;
        };
        const QString strSource = pFile->GetFullPath();
        Platform::tagCOPY_RESULT copy;
        if (!Platform::CopyFileWithProgress(strSource, parent.handle, step.strComponent, fnProgress,
                                            &copy)) {
            const bool bCancelled = copy.eFailure == Platform::ECopyFailure::Cancelled;
            if (!bCancelled) {
                ++m_result.nFailed;
            }
            return Stop(bCancelled ? ESyncStatus::Cancelled : ESyncStatus::Failed,
                        FailCopy(m_store, m_busy, step.nRow, copy, strSource,
                                 parent.strPath + step.strComponent));
        }
        ++m_result.nCopied;
        m_result.nBytesWritten += nSourceBytes;
        m_result.bTimesKept = m_result.bTimesKept && copy.bTimeKept;
        m_result.bModesKept = m_result.bModesKept && copy.bModeKept;
        m_arrWritten.push_back({strPath, copy.target.nSize, copy.target.modified, true,
                                copy.source.nSize, copy.source.modified});
        return true;
    }

    CRowStore& m_store;
    const tagSYNC_VIEW& m_view;
    App::CBusyScope& m_busy;
    const tagSYNC_PLAN& m_plan;
    const std::vector<QString>& m_arrPaths;
    tagSYNC_RESULT& m_result;
    std::vector<tagMANIFEST_FILE>& m_arrWritten;
    const QString m_strProgress;
    const QString m_strFilesToCopy;
    const QString m_strBytesToWrite;
    int m_nFileNumber = 0;
    ESyncStatus m_eStopped = ESyncStatus::Cancelled;
    tagSYNC_FAILURE m_failure;
};

} // namespace

QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf,
                              const tagSYNC_OPTIONS& options) {
    const CAssocData* pItem = store.GetItem(row);
    if (!pItem) {
        return QString();
    }
    QStringList arrNames;
    if (includeSelf) {
        arrNames.append(DestinationComponent(ItemName(*pItem), options));
    }
    for (int folder = store.GetFolderRow(row, true); folder >= 0;
         folder = store.GetFolderRow(folder, true)) {
        arrNames.prepend(DestinationComponent(ItemName(*store.GetItem(folder)), options) + u'/');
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

QString SyncCountsText(const tagSYNC_RESULT& result) {
    const QString strCounts = App::FillArguments(
        App::LoadString(App::IDS_SYNC_COUNTS),
        {QString::number(result.nCopied), QString::number(result.nSkipped),
         QString::number(result.nFailed), App::FormatFileSize(result.nBytesWritten)});
    QString strText =
        result.bStaleRemoved ? strCounts + u'\n' + StaleResultText(result.stale) : strCounts;
    // What the destination does not keep, each said once.
    const std::pair<bool, unsigned> arrNotKept[] = {
        {result.eReplace != Platform::EReplaceMode::RenameOver && result.nCopied > 0,
         App::IDS_SYNC_WRITTEN_WITHOUT_RENAME},
        {!result.bModesKept, App::IDS_SYNC_MODES_NOT_KEPT},
        {!result.bLocksKept, App::IDS_SYNC_LOCKS_NOT_KEPT},
        {!result.bFlushed, App::IDS_SYNC_FLUSH_NOT_KEPT},
    };
    for (const auto& [bNotKept, nStringId] : arrNotKept) {
        if (bNotKept) {
            strText += u'\n' + App::LoadString(nStringId);
        }
    }
    if (!result.strRecordSetAside.isEmpty()) {
        strText += u'\n' + App::FillArguments(App::LoadString(App::IDS_SYNC_RECORD_SET_ASIDE),
                                              {result.strRecordSetAside});
    }
    return strText;
}

tagSYNC_FAILURE SyncOutcomeMessage(const tagSYNC_OUTCOME& outcome) {
    if (outcome.eStatus != ESyncStatus::Completed) {
        return outcome.failure;
    }
    return {outcome.result.bTimesKept ? App::IDS_SYNC_COMPLETED : App::IDS_SYNC_TIMES_NOT_KEPT,
            {SyncCountsText(outcome.result)},
            -1,
            -1,
            App::EMessageIcon::Information};
}

tagSYNC_OUTCOME SyncToFolder(CRowStore& store, const QString& strDestination,
                             const tagSYNC_VIEW& view, const tagSYNC_OPTIONS& options) {
    tagSYNC_REQUEST request;
    request.strDestination = strDestination;
    request.options = options;
    return SyncToFolder(store, request, view);
}

tagSYNC_OUTCOME SyncToFolder(CRowStore& store, const tagSYNC_REQUEST& request,
                             const tagSYNC_VIEW& view) {
    const QString& strDestination = request.strDestination;
    if (strDestination.isEmpty()) {
        return Stopped(ESyncStatus::Failed);
    }
    Platform::CFolderHandle root;
    int nError = 0;
    if (!root.Open(strDestination, &nError)) {
        return Stopped(ESyncStatus::Failed,
                       {App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                        {strDestination, Platform::GetSystemErrorText(nError)}});
    }
    const Platform::EFolderLock eLock = root.TryLock();
    if (eLock == Platform::EFolderLock::Busy) {
        return Stopped(ESyncStatus::Failed, {App::IDS_SYNC_DESTINATION_BUSY, {strDestination}});
    }

    tagSYNC_OUTCOME outcome;
    outcome.bStarted = true;
    tagSYNC_RESULT& result = outcome.result;
    const auto stop = [&outcome](ESyncStatus eStatus, const tagSYNC_FAILURE& failure = {}) {
        outcome.eStatus = eStatus;
        outcome.failure = failure;
        return outcome;
    };
    App::CBusyScope busy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    const QString strRootPath =
        strDestination.endsWith(u'/') ? strDestination : strDestination + u'/';
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    if (!BuildSyncPlan(store, root, strRootPath, request.options, &plan, &failure,
                       request.eSources)) {
        result.nFailed = failure.nRow >= 0 ? 1 : 0;
        return stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure));
    }
    if (!PlanFits(plan)) {
        busy.End();
        return stop(ESyncStatus::Failed, {App::IDS_SYNC_NO_SPACE,
                                          {strDestination, App::FormatFileSize(plan.nBytesNeeded),
                                           App::FormatFileSize(plan.nFreeBytes)}});
    }
    if (request.fnConfirmRemoval && plan.stale.bRemove && !plan.stale.arrStale.empty() &&
        !request.fnConfirmRemoval(plan.stale)) {
        return stop(ESyncStatus::Declined);
    }

    // A phone refuses to rename a file over another, and some drivers refuse every rename:
    // found once, before the first write, for every file, playlist and record written.
    bool bLocks = true;
    root.SetReplaceMode(Platform::ProbeReplaceMode(root, &bLocks));
    result.eReplace = root.ReplaceMode();
    result.bLocksKept = bLocks && eLock != Platform::EFolderLock::Unsupported;
    // Without the lock another sync may be writing here, and its temporary files are no
    // leftovers.
    CDestinationFolders folders(std::move(root), strRootPath,
                                eLock == Platform::EFolderLock::Locked
                                    ? CDestinationFolders::EMode::MakeAndRemoveLeftovers
                                    : CDestinationFolders::EMode::Make);
    const std::vector<QString> arrPaths = PlanStepPaths(plan);
    std::vector<tagMANIFEST_FILE> arrWritten;
    CPlanRun run(store, view, busy, plan, arrPaths, result, arrWritten);
    const ESyncStatus eRun = run.Run(folders);
    if (eRun != ESyncStatus::Completed) {
        return stop(eRun, run.Failure());
    }
    if (App::PumpBusyMessages()) {
        return stop(ESyncStatus::Cancelled);
    }
    const Platform::CFolderHandle& destination = folders.Root().handle;
    if (!WriteDestinationPlaylists(store, plan, destination, strRootPath, result, &failure)) {
        return failure.nStringId != 0
                   ? stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure))
                   : stop(ESyncStatus::Cancelled);
    }
    for (const tagWRITTEN_PLAYLIST& playlist : result.arrPlaylists) {
        if (playlist.bWritten ||
            IsOwnUnchanged(plan.stale, playlist.strPath, playlist.nSize, playlist.modified)) {
            // The sync makes a playlist: it has no source to record.
            arrWritten.push_back({playlist.strPath, playlist.nSize, playlist.modified});
        }
    }
    // Only what is on the device survives an unplug: the copies first, then the record that
    // names them, and removals last of all.
    const auto flushFailure = [&strDestination, &nError] {
        return tagSYNC_FAILURE{App::IDS_SYNC_FLUSH_FAILED,
                               {strDestination, Platform::GetSystemErrorText(nError)}};
    };
    const auto recordFailure = [&strRootPath, &nError] {
        return tagSYNC_FAILURE{
            App::IDS_SYNC_RECORD_FAILED,
            {strRootPath + SyncManifestName(), Platform::GetSystemErrorText(nError)}};
    };
    App::SetProgress(100, App::LoadString(App::IDS_SYNC_FLUSHING));
    if (!Platform::FlushVolume(destination, &nError, &result.bFlushed)) {
        busy.End();
        return stop(ESyncStatus::Failed, flushFailure());
    }
    // A record that cannot be read whole is kept for the user, not replaced.
    if (plan.stale.bUnreadable &&
        !SetManifestAside(destination, &result.strRecordSetAside, &nError)) {
        busy.End();
        result.strRecordSetAside.clear();
        return stop(ESyncStatus::Failed, recordFailure());
    }
    const QString strListPath = SyncManifestListPath(request.options);
    const QString strListName = SyncManifestListName(request.options);
    // A record that would not change is not written: nothing to write to the device.
    tagSYNC_MANIFEST recorded = plan.stale.manifest;
    bool bMustWrite = plan.stale.bUnreadable;
    bool bUnflushed = false;
    const auto record = [&](const std::vector<tagMANIFEST_FILE>& arrStillOurs) {
        tagSYNC_MANIFEST next =
            NextSyncManifest(plan.stale, strListPath, strListName, arrWritten, arrStillOurs);
        if (next == recorded && !bMustWrite) {
            return true;
        }
        if (!WriteSyncManifest(destination, next, &nError)) {
            return false;
        }
        recorded = std::move(next);
        bMustWrite = false;
        bUnflushed = true;
        return true;
    };
    // The stale files are still named, so that a sync killed while removing them leaves those
    // not yet removed recorded.
    if (!record(plan.stale.arrStale)) {
        busy.End();
        return stop(ESyncStatus::Failed, recordFailure());
    }
    if (bUnflushed && !Platform::FlushVolume(destination, &nError)) {
        busy.End();
        return stop(ESyncStatus::Failed, flushFailure());
    }
    bUnflushed = false;
    if (!plan.stale.bRemove) {
        return stop(ESyncStatus::Completed);
    }

    App::SetProgress(100, App::Translate(QT_TRANSLATE_NOOP(
                              "Corvalen", "Removing the files no longer in the list...")));
    RemoveStaleFiles(destination, plan.stale, PlanWrittenPaths(plan), &result.stale);
    result.bStaleRemoved = true;
    // What stopped the sync once files were removed is told with what the removal did.
    const auto stopAfterRemovals = [&](ESyncStatus eStatus, const tagSYNC_FAILURE& failure) {
        busy.End();
        if (result.stale.arrRemoved.isEmpty()) {
            return stop(eStatus, failure);
        }
        return stop(eStatus, {App::IDS_SYNC_STOPPED_AFTER_REMOVALS,
                              {SyncFailureText(failure), StaleRemovedText(result.stale)},
                              -1,
                              -1,
                              failure.eIcon});
    };
    if (!record(result.stale.arrNotRemoved)) {
        return stopAfterRemovals(ESyncStatus::Failed, recordFailure());
    }
    if (bUnflushed || result.stale.nRemoved > 0 || result.stale.nFoldersRemoved > 0) {
        App::SetProgress(100, App::LoadString(App::IDS_SYNC_FLUSHING));
        if (!Platform::FlushVolume(destination, &nError)) {
            return stopAfterRemovals(ESyncStatus::Failed, flushFailure());
        }
    }
    if (result.stale.bCancelled) {
        return stopAfterRemovals(
            ESyncStatus::Cancelled,
            {App::IDS_SYNC_ABORTED, {}, -1, -1, App::EMessageIcon::Information});
    }
    return stop(ESyncStatus::Completed);
}

QString SyncDestinationPrompt() {
    return QCoreApplication::translate(
        "Corvalen",
        "Select destination location to Sync.\n\nNote: Existing files will be overwriten.");
}

tagSYNC_OUTCOME RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                               const tagSYNC_REQUEST& request, const FnChooseSync& fnChoose) {
    store.EmptyMoveBuffer(true);
    tagSYNC_OUTCOME outcome = ValidateSyncList(store, view, request.options, request.eSources);
    if (outcome.eStatus != ESyncStatus::Completed) {
        return outcome;
    }
    tagSYNC_REQUEST chosen = request;
    if ((fnChoose && !fnChoose(chosen)) || chosen.strDestination.isEmpty()) {
        return Stopped(ESyncStatus::Declined);
    }
    // Other names are written, so other names may collide.
    if (chosen.options.bPortableNames != request.options.bPortableNames ||
        chosen.options.bWritePlaylists != request.options.bWritePlaylists) {
        outcome = ValidateSyncList(store, view, chosen.options, chosen.eSources);
        if (outcome.eStatus != ESyncStatus::Completed) {
            return outcome;
        }
    }
    return SyncToFolder(store, chosen, view);
}
