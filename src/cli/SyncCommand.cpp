#include "cli/SyncCommand.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "cli/TerminalBusyHost.h"
#include "sync/SyncExecution.h"
#include "sync/SyncPlan.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace Cli {
namespace {

void ShowMessage(const tagSYNC_FAILURE& message) {
    if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId, message.eIcon, App::EMessageButtons::Ok,
                         message.arrArgs);
    }
}

QString RowText(const CRowStore& store, int row) {
    return QCoreApplication::translate("Corvalen", "row %1: %2")
        .arg(QString::number(row + 1), PrintableText(TreePath(store, row)));
}

// The rows a failure is about; the window would show them selected, the terminal names them:
// every pair of rows that share a name, else the row or two at fault.
void ReportRows(std::FILE* err, const CRowStore& store, const tagSYNC_FAILURE& failure) {
    if (!failure.arrPairs.empty()) {
        for (const auto& [first, second] : failure.arrPairs) {
            const QString other =
                second >= 0
                    ? RowText(store, second)
                    : QCoreApplication::translate("Corvalen", "the playlist of the destination");
            PrintError(err, QCoreApplication::translate("Corvalen", "%1 and %2: the same name")
                                .arg(RowText(store, first), other));
        }
        return;
    }
    for (const int row : {failure.nRow, failure.nOtherRow}) {
        if (row >= 0) {
            PrintError(err, RowText(store, row));
        }
    }
}

// Each file a sync left out because its source is missing, with the reason where the list's
// reading found one.
void ReportSkipped(std::FILE* err, const CRowStore& store, const std::vector<int>& arrRows,
                   const QList<tagUNREADABLE_FILE>& unreadable) {
    QHash<QString, QString> hashReasons;
    for (const tagUNREADABLE_FILE& file : unreadable) {
        hashReasons.insert(file.strPath, file.strReason);
    }
    for (const int row : arrRows) {
        const QString strPath =
            static_cast<const CFileAssocData*>(store.GetItem(row))->GetFullPath();
        const QString strReason = hashReasons.value(strPath);
        PrintError(
            err,
            strReason.isEmpty()
                ? QCoreApplication::translate("Corvalen", "skipped: %1").arg(PrintableText(strPath))
                : QCoreApplication::translate("Corvalen", "skipped: %1: %2")
                      .arg(PrintableText(strPath), strReason));
    }
}

// Tells the user how the check or the sync ended and gives the exit status. A cancel between
// rows or during the check ends without a message in the window; on the terminal the user is
// told either way.
int ReportOutcome(std::FILE* err, const CRowStore& store, const tagSYNC_OUTCOME& outcome,
                  const QList<tagUNREADABLE_FILE>& unreadable = {}) {
    const tagSYNC_FAILURE message = SyncOutcomeMessage(outcome);
    ShowMessage(message);
    if (outcome.bStarted) {
        ReportSkipped(err, store, outcome.result.arrMissingRows, unreadable);
    }
    if (outcome.eStatus == ESyncStatus::Completed) {
        return kExitOk;
    }
    if (outcome.eStatus == ESyncStatus::Cancelled) {
        if (message.nStringId == 0) {
            App::ShowMessage(App::IDS_SYNC_ABORTED, App::EMessageIcon::Information,
                             App::EMessageButtons::Ok);
        }
    } else {
        ReportRows(err, store, outcome.failure);
    }
    if (outcome.bStarted) {
        PrintLine(err, SyncCountsText(outcome.result));
    }
    return outcome.eStatus == ESyncStatus::Cancelled ? CancelledExitStatus() : kExitFailed;
}

// Checks the list and prints what a sync to `strDestination` would do.
int PrintPlan(CRowStore& store, const tagSYNC_REQUEST& request, std::FILE* out, std::FILE* err,
              const tagSYNC_VIEW& view) {
    const tagSYNC_OUTCOME check = ValidateSyncList(store, view, request.options, request.eSources);
    if (check.eStatus != ESyncStatus::Completed) {
        return ReportOutcome(err, store, check);
    }
    tagSYNC_PLAN plan;
    tagSYNC_FAILURE failure;
    if (!BuildSyncPlan(store, request.strDestination, request.options, &plan, &failure,
                       request.eSources)) {
        ShowMessage(failure);
        ReportRows(err, store, failure);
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
        PrintError(err, QCoreApplication::translate("Corvalen",
                                                    "%1: the destination folder does not exist")
                            .arg(destination));
        return kExitFailed;
    }
    if (!destInfo.isDir()) {
        PrintError(err,
                   QCoreApplication::translate("Corvalen", "%1: the destination is not a folder")
                       .arg(destination));
        return kExitFailed;
    }
    const QString strDestination = destInfo.absoluteFilePath();

    const CStreamMessageHost messages(err);
    CTerminalBusyHost busy(err, {BusyStyleFor(err, EBusyStyle::Lines)});
    CRowStore store;
    QList<tagUNREADABLE_FILE> unreadable;
    // One stat per file gives every source's size and time, which the check and the plan use;
    // playlists need the files' tags too, and a conversion the format and length of each.
    const EFileDetails eDetails =
        command.options.bWritePlaylists ||
                command.options.convert.eTarget != Convert::ETargetFormat::None
            ? EFileDetails::All
            : EFileDetails::WithoutTags;
    if (!LoadListFile(listPath, store, err, unreadable, eDetails)) {
        return kExitFailed;
    }
    if (!unreadable.isEmpty() && !command.options.bSkipMissing) {
        App::ShowMessage(App::IDS_SYNC_SOURCE_MISSING, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok);
        for (const tagUNREADABLE_FILE& file : unreadable) {
            PrintError(err, PrintableText(file.strPath) + u": "_qs + file.strReason);
        }
        return kExitFailed;
    }
    // Naming --remove-stale is the answer to the window's question before removing.
    tagSYNC_REQUEST request;
    request.strDestination = strDestination;
    request.options = command.options;
    request.eSources = ESourceFacts::FromItems;
    if (command.bDryRun) {
        return PrintPlan(store, request, out, err, view);
    }
    // The destination is fixed: nothing to choose.
    return ReportOutcome(err, store, RunSyncCommand(store, view, request, {}), unreadable);
}

} // namespace Cli
