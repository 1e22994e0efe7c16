/*
 * Runs a sync of the list held in a CRowStore to a destination folder, and turns its outcome into
 * the message shown. RunSyncCommand validates the list, lets the caller choose the destination and
 * options, and validates again when the choice changes what is written; it then calls
 * SyncToFolder. SyncToFolder locks the destination, builds and checks a plan, and runs its steps
 * through CPlanRun. It then writes playlists, folder images and play order, flushes, records the
 * manifest, and only then removes stale files. Its exits go through a `stop` lambda that fills one
 * shared tagSYNC_OUTCOME.
 */
#include "sync/SyncExecution.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/CopyTemporary.h"
#include "platform/FileCopy.h"
#include "platform/FolderHandle.h"
#include "platform/RemovableMedia.h"
#include "platform/SystemError.h"
#include "platform/Volume.h"
#include "sync/ConvertStep.h"
#include "sync/ConvertedName.h"
#include "sync/DestinationFolders.h"
#include "sync/FolderImages.h"
#include "sync/PlayOrder.h"
#include "sync/SafeNames.h"
#include "sync/StaleReport.h"
#include "sync/SyncManifest.h"
#include "sync/SyncPlan.h"
#include "sync/SyncProgress.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// The outcome of a sync that stopped with `failure` (string 0: a cancel without a message).
tagSYNC_OUTCOME Stopped(ESyncStatus eStatus, const tagSYNC_FAILURE& failure = {}) {
    // Only status and failure are set: the result counts stay default-constructed, and bStarted is
    // not set, unlike the outcomes SyncToFolder builds after setting it to true.
    tagSYNC_OUTCOME outcome;
    outcome.eStatus = eStatus;
    outcome.failure = failure;
    return outcome;
}

// Whether the source of a copy that failed with `copy` is not there (any more).
bool IsSourceGone(const Platform::tagCOPY_RESULT& copy) {
    // Only a Source-side failure with ENOENT or ENOTDIR counts as gone. Other source errors, such
    // as EACCES, are read failures and are worded with their system error text.
    return copy.eFailure == Platform::ECopyFailure::Source &&
           (copy.nError == ENOENT || copy.nError == ENOTDIR);
}

// What a failure with `nError` on the destination's side says: that the device went away
// (IsDeviceGone), naming the destination, else `nStringId` with `strPath`.
tagSYNC_FAILURE DestinationFailure(unsigned nStringId, const QString& strPath, int nError,
                                   const Platform::CFolderHandle& root,
                                   const QString& strDestination) {
    // The removable-media check runs only for EIO, because of the short-circuit. ENOTCONN,
    // ECONNABORTED or ENODEV name the destination as disconnected. EIO on a fixed volume, or any
    // other error, gives nStringId with the path instead.
    if (IsDeviceGone(nError, nError == EIO && Platform::IsOnRemovableMedia(root, strDestination))) {
        return {App::IDS_SYNC_DISCONNECTED, {strDestination, Platform::GetSystemErrorText(nError)}};
    }
    return {nStringId, {strPath, Platform::GetSystemErrorText(nError)}};
}

// Selects exactly `arrRows`, focuses and shows the first; nothing when there are none.
void SelectRows(CRowStore& store, const tagSYNC_VIEW& view, const std::vector<int>& arrRows) {
    // Returning before anything is cleared leaves the user's current selection as it was when no
    // rows were skipped.
    if (arrRows.empty()) {
        return;
    }
    // Clearing both states on every row first makes the selection exactly arrRows.
    store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    for (const int row : arrRows) {
        store.SetRowSelected(row, true);
    }
    // Only the first row gets focus and is scrolled into view.
    store.SetRowFocused(arrRows.front(), true);
    if (view.fnEnsureRowVisible) {
        view.fnEnsureRowVisible(arrRows.front());
    }
}

// Why no plan could be made or a playlist could not be written; a row at fault is selected,
// focused and shown, as validation shows the rows it stops at.
tagSYNC_FAILURE FailPlan(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
                         const tagSYNC_FAILURE& failure) {
    // The busy state ends before the row is marked and shown.
    busy.End();
    if (failure.nStringId == App::IDS_SYNC_SOURCE_GONE) {
        // A source that went away is also marked missing on its row.
        store.MarkFileMissing(failure.nRow);
    }
    // A negative nRow means no row is at fault; then only the failure is returned, and the
    // selection is left alone.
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
// (PlanStepPaths), into `arrWritten`. A row that stops it is selected, focused and shown.
class CPlanRun {
public:
    // Holds references only, so the store, view, plan, paths, request, result and written list
    // must outlive the run. Progress is sized from the plan's file count and bytes to write. The
    // conversion step is set up from the request's options.
    CPlanRun(CRowStore& store, const tagSYNC_VIEW& view, App::CBusyScope& busy,
             const tagSYNC_PLAN& plan, const std::vector<QString>& arrPaths,
             const tagSYNC_REQUEST& request, tagSYNC_RESULT& result,
             std::vector<tagMANIFEST_FILE>& arrWritten)
        : m_store(store), m_view(view), m_busy(busy), m_plan(plan), m_arrPaths(arrPaths),
          m_request(request), m_result(result), m_arrWritten(arrWritten),
          m_progress(FilesToCopy(plan), plan.nBytesToWrite),
          m_convert(store, plan, request.options) {}

    // Completed when every step was done; else why not (Failure).
    ESyncStatus Run(CDestinationFolders& folders) {
        // The root handle is kept for DestinationFailure's removable-media check; it stays valid
        // while `folders` lives.
        m_pRoot = &folders.Root().handle;
        QString strError;
        // Conversion starts before the first step, so that the workers can convert files ahead of
        // the step that waits for each one.
        if (!m_convert.Start(&strError)) {
            m_busy.End();
            m_failure = {App::IDS_SYNC_CONVERT_FOLDER_FAILED, {strError}};
            return ESyncStatus::Failed;
        }
        // Steps and m_arrPaths are indexed together: m_arrPaths[i] is the destination path of
        // arrSteps[i].
        for (size_t i = 0; i < m_plan.arrSteps.size(); ++i) {
            const tagPLAN_STEP& step = m_plan.arrSteps[i];
            // Checked before each step. A cancel here leaves m_failure default-constructed, which
            // SyncOutcomeMessage words as a cancel with the counts reached so far.
            if (App::PumpBusyMessages()) {
                return ESyncStatus::Cancelled;
            }
            // The arrow marks the row being worked on. It is reset to kImageOnDemand below when
            // the step succeeds, and by Stop when it fails.
            m_store.SetRowImage(step.nRow, kImageArrow);
            if (m_view.fnEnsureRowVisible) {
                m_view.fnEnsureRowVisible(step.nRow);
            }
            if (m_view.fnRepaintNow) {
                m_view.fnRepaintNow();
            }
            // A step that stops cancels the pending conversions and returns the status Stop
            // recorded. A step that FailCopy skipped as missing returns true and the loop goes on.
            if (!Do(step, m_arrPaths[i], folders)) {
                m_convert.Cancel();
                return m_eStopped;
            }
            m_store.SetRowImage(step.nRow, kImageOnDemand);
        }
        return ESyncStatus::Completed;
    }

    const tagSYNC_FAILURE& Failure() const { return m_failure; }

private:
    // Stops at the row of `step` with `failure`: the row unmarked, selected, focused and shown.
    bool Stop(ESyncStatus eStatus, const tagPLAN_STEP& step, tagSYNC_FAILURE failure) {
        // Always returns false, so callers can write `return Stop(...)`. The step's row replaces
        // whatever nRow the failure came with.
        m_store.SetRowImage(step.nRow, kImageOnDemand);
        m_busy.End();
        m_store.SetRowState(step.nRow, kRowStateSelected | kRowStateFocused, true);
        if (m_view.fnEnsureRowVisible) {
            m_view.fnEnsureRowVisible(step.nRow);
        }
        failure.nRow = step.nRow;
        m_eStopped = eStatus;
        m_failure = std::move(failure);
        return false;
    }

    // A failed copy: a cancel, a source gone (skipped when the options say so) or that could not
    // be read or changed while it was copied (named by its path), or a failure on the
    // destination's side (named by the target).
    bool FailCopy(const tagPLAN_STEP& step, const QString& strPath,
                  const Platform::tagCOPY_RESULT& copy, const QString& strSource,
                  const CDestinationFolders::tagFOLDER& parent) {
        // A vanished source with bSkipMissing set counts as skipped, not failed. Its row joins
        // arrMissingRows, which SyncToFolder sorts later, and returning true lets the run go on.
        if (IsSourceGone(copy)) {
            m_store.MarkFileMissing(step.nRow);
            if (m_request.options.bSkipMissing) {
                m_result.arrMissingRows.push_back(step.nRow);
                // Its earlier copy stays the list's, as that of a file missing at the plan.
                if (const auto own = m_plan.stale.hashOwn.constFind(strPath);
                    own != m_plan.stale.hashOwn.cend()) {
                    m_arrWritten.push_back(*own);
                }
                return true;
            }
        }
        // A cancel is not counted as a failed file; every other outcome that reaches here is.
        if (copy.eFailure != Platform::ECopyFailure::Cancelled) {
            ++m_result.nFailed;
        }
        switch (copy.eFailure) {
        case Platform::ECopyFailure::Cancelled:
            return Stop(ESyncStatus::Cancelled, step,
                        {App::IDS_SYNC_ABORTED, {}, -1, -1, App::EMessageIcon::Information});
        case Platform::ECopyFailure::SourceChanged:
            return Stop(ESyncStatus::Failed, step, {App::IDS_SYNC_SOURCE_CHANGED, {strSource}});
        case Platform::ECopyFailure::Source:
            // Without bSkipMissing, a vanished source stops the sync with its own message. Any
            // other source error also shows the system error text.
            return Stop(
                ESyncStatus::Failed, step,
                IsSourceGone(copy)
                    ? tagSYNC_FAILURE{App::IDS_SYNC_SOURCE_GONE, {strSource}}
                    : tagSYNC_FAILURE{App::IDS_SYNC_READ_SOURCE_FAILED,
                                      {strSource, Platform::GetSystemErrorText(copy.nError)}});
        // None and Target fall through to the destination-side message below, which names the
        // target as its parent folder's path plus the step's component.
        case Platform::ECopyFailure::None:
        case Platform::ECopyFailure::Target:
            break;
        }
        return Stop(ESyncStatus::Failed, step,
                    DestinationFailure(App::IDS_SYNC_COPY_FAILED,
                                       parent.strPath + step.strComponent, copy.nError, *m_pRoot,
                                       m_request.strDestination));
    }

    bool Do(const tagPLAN_STEP& step, const QString& strPath, CDestinationFolders& folders) {
        // The row's indent is the level whose parent folder the step works in.
        const int nLevel = m_store.GetRowIndent(step.nRow);
        switch (step.eAction) {
        case EPlanAction::MakeFolder:
        case EPlanAction::EnterFolder: {
            m_progress.ShowFolder(ItemName(*m_store.GetItem(step.nRow)));
            int nError = 0;
            // MakeFolder and EnterFolder both go through Enter, told apart by its last argument. A
            // failure names the folder path it tried.
            if (!folders.Enter(nLevel, step.strComponent, &nError,
                               step.eAction == EPlanAction::EnterFolder)) {
                return Stop(ESyncStatus::Failed, step,
                            DestinationFailure(App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                                               folders.ParentOf(nLevel).strPath + step.strComponent,
                                               nError, *m_pRoot, m_request.strDestination));
            }
            return true;
        }
        case EPlanAction::Skip:
            ++m_result.nSkipped;
            // Only a file the manifest records as the list's own is recorded again, with its
            // earlier record.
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
        // Only CopyNew and Overwrite reach here; a converting step takes the conversion path.
        if (step.bConvert) {
            return CopyConverted(step, strPath, folders.ParentOf(nLevel));
        }
        return Copy(step, strPath, folders.ParentOf(nLevel));
    }

    // Whether the destination has room for a converted file of `nBytes` (its size was only
    // estimated when the plan was made); when not, the sync stops before writing it.
    bool ConvertedFits(const tagPLAN_STEP& step, const CDestinationFolders::tagFOLDER& parent,
                       quint64 nBytes) {
        Platform::tagVOLUME_SPACE space;
        // When free space cannot be read or is not known, the write goes ahead.
        if (!Platform::GetVolumeSpace(parent.handle, &space) || !space.bKnown) {
            return true;
        }
        // The size is rounded up to whole blocks: 5000 bytes on 4096-byte blocks needs 8192 free.
        // The max with 1 keeps a reported block size of 0 from dividing by zero.
        const quint64 nBlock = std::max<quint64>(space.nBlockSize, 1);
        if ((nBytes + nBlock - 1) / nBlock * nBlock <= space.nFreeBytes) {
            return true;
        }
        // A converted file that no longer fits counts as a failed file.
        ++m_result.nFailed;
        return Stop(ESyncStatus::Failed, step,
                    {App::IDS_SYNC_NO_LONGER_FITS,
                     {m_request.strDestination, parent.strPath + step.strComponent,
                      App::FormatFileSize(nBytes), App::FormatFileSize(space.nFreeBytes)}});
    }

    // A file converted on its way: waits for its conversion (the workers convert the files
    // after it meanwhile), then puts the converted file on the destination as a copy.
    bool CopyConverted(const tagPLAN_STEP& step, const QString& strPath,
                       const CDestinationFolders::tagFOLDER& parent) {
        // The static_cast relies on copy steps naming rows whose item is a CFileAssocData.
        const auto* pFile = static_cast<const CFileAssocData*>(m_store.GetItem(step.nRow));
        const QString strSource = pFile->GetFullPath();
        m_progress.SetConverted(m_convert.Finished(), m_convert.Count());
        m_progress.BeginFile(pFile->m_strName);
        CConvertStep::tagCONVERTED converted;
        // The step's index in the plan identifies its conversion. While waiting, the lambda
        // updates the progress and pumps messages; it returns true on a cancel.
        m_convert.Take(
            static_cast<int>(&step - m_plan.arrSteps.data()),
            [this] {
                m_progress.SetConverted(m_convert.Finished(), m_convert.Count());
                m_progress.ShowConverting();
                return App::PumpBusyMessages();
            },
            &converted);
        const Convert::tagCONVERT_RESULT& result = converted.result;
        if (result.eStatus == Convert::EConvertStatus::Cancelled) {
            return Stop(ESyncStatus::Cancelled, step,
                        {App::IDS_SYNC_ABORTED, {}, -1, -1, App::EMessageIcon::Information});
        }
        if (result.eStatus == Convert::EConvertStatus::Failed) {
            // A source that went away is told (or skipped) as for a copy.
            Platform::tagFILE_FACTS facts;
            int nError = 0;
            // A failed conversion is first checked against its source. If the source's facts can
            // no longer be read, a Source failure with that errno goes to FailCopy, which may tell
            // it as gone or skip it. Otherwise the converter's reason is shown.
            if (!Platform::ReadFileFacts(strSource, &facts, &nError)) {
                Platform::tagCOPY_RESULT gone;
                gone.eFailure = Platform::ECopyFailure::Source;
                gone.nError = nError;
                return FailCopy(step, strPath, gone, strSource, parent);
            }
            ++m_result.nFailed;
            return Stop(ESyncStatus::Failed, step,
                        {App::IDS_SYNC_CONVERT_FAILED, {strSource, result.strReason}});
        }
        // ConvertedFits has already recorded the stop; only the converted output is deleted here.
        if (!ConvertedFits(step, parent, result.nSize)) {
            QFile::remove(converted.strOutput);
            return false;
        }
        // The progress is set again for the copy, after the wait for the conversion.
        m_progress.SetConverted(m_convert.Finished(), m_convert.Count());
        m_progress.BeginFile(pFile->m_strName);
        quint64 nBytes = 0;
        // nBytes takes the total the copy reports, which is the converted file's size, not the
        // source's. A cancel makes the callback return false.
        const auto fnProgress = [this, &nBytes](quint64 nCopied, quint64 nTotal) {
            if (App::PumpBusyMessages()) {
                return false;
            }
            nBytes = nTotal;
            m_progress.FileCopied(nCopied);
            return true;
        };
        Platform::tagCOPY_RESULT copy;
        const bool bCopied = Platform::CopyFileWithProgress(converted.strOutput, parent.handle,
                                                            step.strComponent, fnProgress, &copy);
        // The converted output is deleted whether the copy succeeded or not.
        QFile::remove(converted.strOutput);
        if (!bCopied) {
            // The converted file is ours: a failure on its side is not the source's.
            if (copy.eFailure == Platform::ECopyFailure::Source ||
                copy.eFailure == Platform::ECopyFailure::SourceChanged) {
                ++m_result.nFailed;
                return Stop(ESyncStatus::Failed, step,
                            {App::IDS_SYNC_CONVERT_FAILED,
                             {strSource, Platform::GetSystemErrorText(copy.nError)}});
            }
            return FailCopy(step, strPath, copy, strSource, parent);
        }
        m_progress.EndFile(nBytes);
        ++m_result.nCopied;
        m_result.nBytesWritten += nBytes;
        m_result.bTimesKept = m_result.bTimesKept && copy.bTimeKept;
        m_result.bModesKept = m_result.bModesKept && copy.bModeKept;
        // The record pairs the target's size and time with the original source's size and time,
        // not the converted file's, and adds the conversion settings as text.
        m_arrWritten.push_back({strPath, copy.target.nSize, copy.target.modified, true,
                                converted.source.nSize, converted.source.modified,
                                Convert::ConversionText(m_request.options.convert)});
        return true;
    }

    bool Copy(const tagPLAN_STEP& step, const QString& strPath,
              const CDestinationFolders::tagFOLDER& parent) {
        const auto* pFile = static_cast<const CFileAssocData*>(m_store.GetItem(step.nRow));
        m_progress.BeginFile(pFile->m_strName);
        quint64 nSourceBytes = 0;
        // nSourceBytes takes the copy's reported total and stays 0 if the callback never runs. A
        // pumped cancel returns false and stops the copy.
        const auto fnProgress = [this, &nSourceBytes](quint64 nCopied, quint64 nTotal) {
            if (App::PumpBusyMessages()) {
                return false;
            }
            nSourceBytes = nTotal;
            m_progress.FileCopied(nCopied);
            return true;
        };
        const QString strSource = pFile->GetFullPath();
        Platform::tagCOPY_RESULT copy;
        if (!Platform::CopyFileWithProgress(strSource, parent.handle, step.strComponent, fnProgress,
                                            &copy)) {
            return FailCopy(step, strPath, copy, strSource, parent);
        }
        m_progress.EndFile(nSourceBytes);
        ++m_result.nCopied;
        m_result.nBytesWritten += nSourceBytes;
        m_result.bTimesKept = m_result.bTimesKept && copy.bTimeKept;
        m_result.bModesKept = m_result.bModesKept && copy.bModeKept;
        // Unlike a converted copy, this record carries no conversion text.
        m_arrWritten.push_back({strPath, copy.target.nSize, copy.target.modified, true,
                                copy.source.nSize, copy.source.modified});
        return true;
    }

    CRowStore& m_store;
    const tagSYNC_VIEW& m_view;
    App::CBusyScope& m_busy;
    const tagSYNC_PLAN& m_plan;
    const std::vector<QString>& m_arrPaths;
    const tagSYNC_REQUEST& m_request;
    tagSYNC_RESULT& m_result;
    std::vector<tagMANIFEST_FILE>& m_arrWritten;
    CSyncProgress m_progress;
    CConvertStep m_convert;
    // Null until Run sets it, so DestinationFailure calls in the steps rely on Run having started.
    const Platform::CFolderHandle* m_pRoot = nullptr;
    // The status Run returns when a step stops; Stop sets it.
    ESyncStatus m_eStopped = ESyncStatus::Cancelled;
    // What stopped the run; Failure() exposes it once Run has returned.
    tagSYNC_FAILURE m_failure;
};

} // namespace

// Walks up the folder rows with GetFolderRow, prepending each folder's destination component and a
// slash. A file in folder B inside folder A gives A's component, a slash, B's component, a slash,
// then the file's own component when includeSelf is set. A row without an item gives an empty
// string.
QString GetDestinationSubPath(const CRowStore& store, int row, bool includeSelf,
                              const tagSYNC_OPTIONS& options) {
    const CAssocData* pItem = store.GetItem(row);
    if (!pItem) {
        return QString();
    }
    QStringList arrNames;
    if (includeSelf) {
        arrNames.append(DestinationComponent(SyncedItemName(*pItem, options), options));
    }
    for (int folder = store.GetFolderRow(row, true); folder >= 0;
         folder = store.GetFolderRow(folder, true)) {
        arrNames.prepend(DestinationComponent(ItemName(*store.GetItem(folder)), options) + u'/');
    }
    return arrNames.join(QString());
}

// ENOTCONN, ECONNABORTED and ENODEV always count as the device gone; EIO counts only when
// bRemovable is set.
bool IsDeviceGone(int nError, bool bRemovable) {
    return nError == ENOTCONN || nError == ECONNABORTED || nError == ENODEV ||
           (nError == EIO && bRemovable);
}

// The counts line always comes first. Each further line is added only when it has something to
// say, each after a line break.
QString SyncCountsText(const tagSYNC_RESULT& result) {
    const QString strCounts = App::FillArguments(
        App::LoadString(App::IDS_SYNC_COUNTS),
        {App::FormatCount(result.nCopied), App::FormatCount(result.nSkipped),
         App::FormatCount(result.nFailed), App::FormatFileSize(result.nBytesWritten)});
    QString strText = strCounts;
    if (!result.arrMissingRows.empty()) {
        strText +=
            u'\n' + App::FillArguments(
                        App::LoadString(App::IDS_SYNC_MISSING_SKIPPED),
                        {App::FormatCount(static_cast<qint64>(result.arrMissingRows.size()))});
    }
    // Counts of zero or less add no line.
    const std::pair<int, unsigned> counted[] = {
        {result.nFolderImages, App::IDS_SYNC_FOLDER_IMAGES_WRITTEN},
        {result.nFoldersOrdered, App::IDS_SYNC_FOLDERS_ORDERED},
        {result.nOrderNotKept, App::IDS_SYNC_ORDER_NOT_KEPT},
    };
    for (const auto& [count, id] : counted) {
        if (count > 0) {
            strText += u'\n' + App::FillArguments(App::LoadString(id), {App::FormatCount(count)});
        }
    }
    // bStaleRemoved is set only after RemoveStaleFiles ran, so a sync that kept its stale files
    // reports no removal.
    if (result.bStaleRemoved) {
        strText += u'\n' + StaleResultText(result.stale);
    }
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
    const tagSYNC_RESULT& result = outcome.result;
    // Once the copying began, a cancel or a failure tells how far it came.
    const bool bCopying = outcome.bStarted && result.nFilesToCopy >= 0;
    const QString strCopied = App::FormatCount(result.nCopied);
    const QString strToCopy = App::FormatCount(result.nFilesToCopy);
    // A cancel with no message, or with the plain aborted one, becomes the cancel-with-counts
    // message: for example 12 of 40 files, then bytes written of bytes to write. The failure's
    // other fields, such as its row, are kept.
    if (outcome.eStatus == ESyncStatus::Cancelled && bCopying &&
        (outcome.failure.nStringId == 0 || outcome.failure.nStringId == App::IDS_SYNC_ABORTED)) {
        tagSYNC_FAILURE message = outcome.failure;
        message.nStringId = App::IDS_SYNC_CANCELLED_COUNTS;
        message.arrArgs = {strCopied, strToCopy, App::FormatFileSize(result.nBytesWritten),
                           App::FormatFileSize(result.nBytesToWrite)};
        message.eIcon = App::EMessageIcon::Information;
        return message;
    }
    // A failure that has a message is wrapped: its own text first, then the files copied and the
    // files to copy.
    if (outcome.eStatus == ESyncStatus::Failed && bCopying && outcome.failure.nStringId != 0) {
        tagSYNC_FAILURE message = outcome.failure;
        message.nStringId = App::IDS_SYNC_STOPPED_COUNTS;
        message.arrArgs = {SyncFailureText(outcome.failure), strCopied, strToCopy};
        return message;
    }
    // Before copying began, or with no message, the failure is returned as it is.
    if (outcome.eStatus != ESyncStatus::Completed) {
        return outcome.failure;
    }
    // A completed sync tells its counts, under a separate string when any file's time was not
    // kept.
    return {outcome.result.bTimesKept ? App::IDS_SYNC_COMPLETED : App::IDS_SYNC_TIMES_NOT_KEPT,
            {SyncCountsText(outcome.result)},
            -1,
            -1,
            App::EMessageIcon::Information};
}

// Wraps a destination and options in a request whose other fields keep their defaults, so no
// removal confirmation is asked.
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
    // An empty destination fails without a message and without bStarted set.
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
    // Busy means the lock is held elsewhere. Locked and Unsupported both go on; they differ in
    // leftover removal and in the locks-kept flag.
    const Platform::EFolderLock eLock = root.TryLock();
    if (eLock == Platform::EFolderLock::Busy) {
        return Stopped(ESyncStatus::Failed, {App::IDS_SYNC_DESTINATION_BUSY, {strDestination}});
    }

    tagSYNC_OUTCOME outcome;
    // Later returns go through `stop`, which returns a copy of this outcome, so the counts
    // gathered so far stay in its result.
    outcome.bStarted = true;
    tagSYNC_RESULT& result = outcome.result;
    const auto stop = [&outcome](ESyncStatus eStatus, const tagSYNC_FAILURE& failure = {}) {
        outcome.eStatus = eStatus;
        outcome.failure = failure;
        return outcome;
    };
    App::CBusyScope busy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    // The root path always ends with a slash, so step, playlist and manifest paths can be appended
    // to it directly.
    const QString strRootPath =
        strDestination.endsWith(u'/') ? strDestination : strDestination + u'/';
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    if (!BuildSyncPlan(store, root, strRootPath, request.options, &plan, &failure,
                       request.eSources)) {
        // A plan failure tied to a row counts as one failed file; one without a row counts none.
        result.nFailed = failure.nRow >= 0 ? 1 : 0;
        return stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure));
    }
    // Free space is checked against the whole plan before anything is written.
    if (!PlanFits(plan)) {
        busy.End();
        return stop(ESyncStatus::Failed, {App::IDS_SYNC_NO_SPACE,
                                          {strDestination, App::FormatFileSize(plan.nBytesNeeded),
                                           App::FormatFileSize(plan.nFreeBytes)}});
    }
    // Removal is confirmed only when a callback is given, removal is planned and there is at least
    // one stale file. Declining stops before anything is written.
    if (request.fnConfirmRemoval && plan.stale.bRemove && !plan.stale.arrStale.empty() &&
        !request.fnConfirmRemoval(plan.stale)) {
        return stop(ESyncStatus::Declined);
    }
    // Rows found missing while planning are marked now and reported as skipped.
    for (const int row : plan.arrMissingRows) {
        store.MarkFileMissing(row);
    }
    result.arrMissingRows = plan.arrMissingRows;
    result.nFilesToCopy = FilesToCopy(plan);
    result.nBytesToWrite = plan.nBytesToWrite;

    // A phone refuses to rename a file over another, and some drivers refuse every rename:
    // found once, before the first write, for every file, playlist and record written.
    bool bLocks = true;
    root.SetReplaceMode(Platform::ProbeReplaceMode(root, &bLocks));
    result.eReplace = root.ReplaceMode();
    // Locks count as kept only when the probe kept them and the folder lock is supported.
    result.bLocksKept = bLocks && eLock != Platform::EFolderLock::Unsupported;
    // Without the lock another sync may be writing here, and its temporary files are no
    // leftovers.
    CDestinationFolders folders(std::move(root), strRootPath,
                                eLock == Platform::EFolderLock::Locked
                                    ? CDestinationFolders::EMode::MakeAndRemoveLeftovers
                                    : CDestinationFolders::EMode::Make);
    // root has been moved into folders; from here its handle is reached through folders.Root().
    const std::vector<QString> arrPaths = PlanStepPaths(plan);
    std::vector<tagMANIFEST_FILE> arrWritten;
    // A missing file's earlier copy stays recorded as the list's, as an unchanged one does.
    for (const QString& strPath : plan.arrMissingPaths) {
        if (const auto own = plan.stale.hashOwn.constFind(strPath);
            own != plan.stale.hashOwn.cend()) {
            arrWritten.push_back(*own);
        }
    }
    // The run fills result and arrWritten in place; both are used again after it returns.
    CPlanRun run(store, view, busy, plan, arrPaths, request, result, arrWritten);
    const ESyncStatus eRun = run.Run(folders);
    // Rows skipped during the run were appended after those from planning, so sorting puts the
    // topmost row first for SelectRows.
    std::sort(result.arrMissingRows.begin(), result.arrMissingRows.end());
    if (eRun != ESyncStatus::Completed) {
        return stop(eRun, run.Failure());
    }
    // A cancel after the last step stops the sync before any playlist is written.
    if (App::PumpBusyMessages()) {
        return stop(ESyncStatus::Cancelled);
    }
    const Platform::CFolderHandle& destination = folders.Root().handle;
    // A false return without a message means the writing was cancelled.
    if (!WriteDestinationPlaylists(store, plan, destination, strRootPath, result, &failure)) {
        return failure.nStringId != 0
                   ? stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure))
                   : stop(ESyncStatus::Cancelled);
    }
    for (const tagWRITTEN_PLAYLIST& playlist : result.arrPlaylists) {
        // Playlists that were written, and unchanged ones already recorded as the list's own, are
        // recorded; any other playlist is left out of the record.
        if (playlist.bWritten ||
            IsOwnUnchanged(plan.stale, playlist.strPath, playlist.nSize, playlist.modified)) {
            // The sync makes a playlist: it has no source to record.
            arrWritten.push_back({playlist.strPath, playlist.nSize, playlist.modified});
        }
    }
    if (!WriteFolderImages(store, plan, destination, strRootPath, request.options.nCoverSize,
                           result, arrWritten, &failure)) {
        return failure.nStringId != 0
                   ? stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure))
                   : stop(ESyncStatus::Cancelled);
    }
    // Play order is kept only when the options ask for it; a failure goes through FailPlan like a
    // plan failure.
    if (request.options.bKeepPlayOrder &&
        !KeepPlayOrder(store, plan, destination, strRootPath, arrWritten, plan.stale.arrStale,
                       result, &failure)) {
        return stop(ESyncStatus::Failed, FailPlan(store, view, busy, failure));
    }
    // Only what is on the device survives an unplug: the copies first, then the record that
    // names them, and removals last of all.
    const auto flushFailure = [&] {
        return DestinationFailure(App::IDS_SYNC_FLUSH_FAILED, strDestination, nError, destination,
                                  strDestination);
    };
    const auto recordFailure = [&] {
        return DestinationFailure(App::IDS_SYNC_RECORD_FAILED, strRootPath + SyncManifestName(),
                                  nError, destination, strDestination);
    };
    App::SetProgress(100, App::LoadString(App::IDS_SYNC_FLUSHING));
    // This first flush puts the copies on the device before the record that names them is written.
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
    // Writes the next manifest only when it differs from the last one written or read, or when an
    // unreadable record must be replaced. bUnflushed then tells the caller a flush is due.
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
    // The record reaches the device before any removal starts.
    if (bUnflushed && !Platform::FlushVolume(destination, &nError)) {
        busy.End();
        return stop(ESyncStatus::Failed, flushFailure());
    }
    bUnflushed = false;
    // The files left out are selected, the first shown, for the user to see which they are.
    const auto completed = [&] {
        busy.End();
        SelectRows(store, view, result.arrMissingRows);
        return stop(ESyncStatus::Completed);
    };
    // Without removal the sync completes here, with the record already flushed.
    if (!plan.stale.bRemove) {
        return completed();
    }

    App::SetProgress(100, App::Translate(QT_TRANSLATE_NOOP(
                              "Corvalen", "Removing the files no longer in the list...")));
    // PlanWrittenPaths gives the paths this plan wrote; RemoveStaleFiles fills result.stale with
    // what it removed, kept and could not remove.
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
    // The record is rewritten, naming only the stale files that were not removed.
    if (!record(result.stale.arrNotRemoved)) {
        return stopAfterRemovals(ESyncStatus::Failed, recordFailure());
    }
    // A flush is needed only when the record was written or a file or folder was removed.
    if (bUnflushed || result.stale.nRemoved > 0 || result.stale.nFoldersRemoved > 0) {
        App::SetProgress(100, App::LoadString(App::IDS_SYNC_FLUSHING));
        if (!Platform::FlushVolume(destination, &nError)) {
            return stopAfterRemovals(ESyncStatus::Failed, flushFailure());
        }
    }
    // A cancel during the removal is reported only after the record and flush, so what was removed
    // is already recorded.
    if (result.stale.bCancelled) {
        return stopAfterRemovals(
            ESyncStatus::Cancelled,
            {App::IDS_SYNC_ABORTED, {}, -1, -1, App::EMessageIcon::Information});
    }
    return completed();
}

QString SyncDestinationPrompt() {
    return QCoreApplication::translate(
        "Corvalen",
        "Select destination location to Sync.\n\nNote: Existing files will be overwritten.");
}

tagSYNC_OUTCOME RunSyncCommand(CRowStore& store, const tagSYNC_VIEW& view,
                               const tagSYNC_REQUEST& request, const FnChooseSync& fnChoose) {
    // The move buffer is emptied before the list is validated.
    store.EmptyMoveBuffer(true);
    // Missing files do not keep the user from the choice, which may be to skip them.
    tagSYNC_OPTIONS checked = request.options;
    // With a chooser, missing files pass the first validation; e.g. the user may then choose to
    // skip them.
    checked.bSkipMissing = checked.bSkipMissing || fnChoose;
    tagSYNC_OUTCOME outcome = ValidateSyncList(store, view, checked, request.eSources);
    if (outcome.eStatus != ESyncStatus::Completed) {
        return outcome;
    }
    tagSYNC_REQUEST chosen = request;
    // A chooser that declines, or an empty chosen destination, declines the sync without touching
    // the destination.
    if ((fnChoose && !fnChoose(chosen)) || chosen.strDestination.isEmpty()) {
        return Stopped(ESyncStatus::Declined);
    }
    // Other names are written (another name form, or other files converted to another
    // extension), so other names may collide; missing files stop the sync unless they are
    // skipped.
    if (chosen.options.bPortableNames != checked.bPortableNames ||
        chosen.options.bAsciiNames != checked.bAsciiNames ||
        chosen.options.bWritePlaylists != checked.bWritePlaylists ||
        chosen.options.convert.eTarget != checked.convert.eTarget ||
        chosen.options.convert.setKept != checked.convert.setKept ||
        (!chosen.options.bSkipMissing && !outcome.result.arrMissingRows.empty())) {
        // The second validation uses the chosen options and sources, and its outcome replaces the
        // first one.
        outcome = ValidateSyncList(store, view, chosen.options, chosen.eSources);
        if (outcome.eStatus != ESyncStatus::Completed) {
            return outcome;
        }
    }
    return SyncToFolder(store, chosen, view);
}
