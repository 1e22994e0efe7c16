#include "cli/SyncCommand.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "cli/TerminalBusyHost.h"
#include "sync/SyncExecution.h"
#include "sync/SyncPlan.h"
#include "sync/SyncValidation.h"
#include "synclist/RowStore.h"

#include <QFileInfo>

namespace Cli {
namespace {

// After a failed check the offending rows are the selected ones (validation clears every
// selection first and selects only them); the window would show them, the terminal names them.
void ReportSelectedRows(std::FILE* err, const CRowStore& store) {
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (store.IsRowSelected(row)) {
            PrintError(err, u"row %1: %2"_qs.arg(row + 1).arg(PrintableText(TreePath(store, row))));
        }
    }
}

// A cancel between rows or during the check ends without a message in the window; on the
// terminal the user is told either way.
int Cancelled(const CStreamMessageHost& messages) {
    if (!messages.HasShown(App::IDS_SYNC_ABORTED)) {
        App::ShowMessage(App::IDS_SYNC_ABORTED, App::EMessageIcon::Information,
                         App::EMessageButtons::Ok);
    }
    return CancelledExitStatus();
}

// Checks the list and prints what a sync to `strDestination` would do.
int PrintPlan(CRowStore& store, const tagSYNC_REQUEST& request, std::FILE* out, std::FILE* err,
              const CStreamMessageHost& messages, const tagSYNC_VIEW& view) {
    if (!ValidateSyncList(store, view, request.options, request.eSources)) {
        if (App::IsCancelled()) {
            return Cancelled(messages);
        }
        ReportSelectedRows(err, store);
        return kExitFailed;
    }
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    if (!BuildSyncPlan(store, request.strDestination, request.options, &plan, &failure,
                       request.eSources)) {
        App::ShowMessage(failure.nStringId, App::EMessageIcon::Error, App::EMessageButtons::Ok,
                         failure.arrArgs);
        if (failure.nRow >= 0) {
            PrintError(err, u"row %1: %2"_qs.arg(failure.nRow + 1)
                                .arg(PrintableText(TreePath(store, failure.nRow))));
        }
        return kExitFailed;
    }
    QString strText;
    for (const QString& line : PlanStepLines(plan)) {
        strText += PrintableText(line) + u'\n';
    }
    strText += PlanSummary(plan);
    PrintLine(out, strText);
    return kExitOk;
}

} // namespace

int RunSync(const QString& listPath, const QString& destination, const tagSYNC_COMMAND& command,
            std::FILE* out, std::FILE* err, const tagSYNC_VIEW& view) {
    const QFileInfo destInfo(destination);
    if (destination.isEmpty() || !destInfo.exists()) {
        PrintError(err, destination + u": the destination folder does not exist"_qs);
        return kExitFailed;
    }
    if (!destInfo.isDir()) {
        PrintError(err, destination + u": the destination is not a folder"_qs);
        return kExitFailed;
    }
    const QString strDestination = destInfo.absoluteFilePath();

    CStreamMessageHost messages(err);
    CTerminalBusyHost busy(err, {BusyStyleFor(err, EBusyStyle::Lines)});
    CRowStore store;
    QList<tagUNREADABLE_FILE> unreadable;
    // One stat per file gives every source's size and time, which the check and the plan use;
    // playlists need the files' tags too.
    const EFileDetails eDetails =
        command.options.bWritePlaylists ? EFileDetails::All : EFileDetails::WithoutTags;
    if (!LoadListFile(listPath, store, err, unreadable, eDetails)) {
        return kExitFailed;
    }
    if (!unreadable.isEmpty()) {
        App::ShowMessage(App::IDS_SYNC_SOURCE_MISSING, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok);
        for (const tagUNREADABLE_FILE& file : unreadable) {
            PrintError(err, PrintableText(file.strPath) + u": "_qs + file.strReason);
        }
        return kExitFailed;
    }
    // Naming --remove-stale is the answer to the window's question before removing.
    const tagSYNC_REQUEST request{strDestination, command.options, ESourceFacts::FromItems, false};
    if (command.bDryRun) {
        return PrintPlan(store, request, out, err, messages, view);
    }

    // The destination is fixed; being asked for it tells that the list passed its check.
    bool bChecked = false;
    tagSYNC_RESULT result;
    if (RunSyncCommand(
            store, view, request, [&bChecked](tagSYNC_REQUEST&) { return bChecked = true; },
            &result)) {
        return kExitOk;
    }
    const int nStatus = App::IsCancelled() ? Cancelled(messages) : kExitFailed;
    if (nStatus == kExitFailed) {
        ReportSelectedRows(err, store);
    }
    if (bChecked) {
        PrintLine(err, SyncCountsText(result));
    }
    return nStatus;
}

} // namespace Cli
