#include "cli/SyncCommand.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "cli/TerminalBusyHost.h"
#include "sync/SyncExecution.h"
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

} // namespace

int RunSync(const QString& listPath, const QString& destination, std::FILE* err,
            const tagSYNC_VIEW& view) {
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
    if (!LoadListFile(listPath, store, err, unreadable)) {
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

    if (RunSyncCommand(store, view, [&strDestination] { return strDestination; })) {
        return kExitOk;
    }
    if (App::IsCancelled()) {
        // A cancel between rows or during the check ends without a message in the window; on
        // the terminal the user is told either way.
        if (!messages.HasShown(App::IDS_SYNC_ABORTED)) {
            App::ShowMessage(App::IDS_SYNC_ABORTED, App::EMessageIcon::Information,
                             App::EMessageButtons::Ok);
        }
        return CancelledExitStatus();
    }
    ReportSelectedRows(err, store);
    return kExitFailed;
}

} // namespace Cli
