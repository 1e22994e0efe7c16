#include "cli/AddCommand.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "cli/TerminalBusyHost.h"
#include "persist/SyncListXml.h"
#include "platform/UndecodableName.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {
namespace {

// Why a path that AddPaths could not read failed: the system's reason when it could not be
// opened, else what was wrong with its contents.
QString FailureReason(const tagADD_FAILURE& failure) {
    if (!failure.strError.isEmpty()) {
        return failure.strError;
    }
    const int kind = ClassifyPath(failure.strPath);
    return kind == kPathM3u || kind == kPathM3u8
               ? QCoreApplication::translate(
                     "Corvalen", "not an M3U playlist (empty, or the first line is not #EXTM3U)")
               : QCoreApplication::translate("Corvalen", "cannot be read");
}

} // namespace

int RunAdd(const QString& listPath, const QStringList& paths, const tagADD_OPTIONS& options,
           std::FILE* out, std::FILE* err) {
    CStreamMessageHost messages(err);
    CTerminalBusyHost busy(err, {BusyStyleFor(err, EBusyStyle::Quiet)});

    CRowStore store;
    // A list whose name is not UTF-8 would look missing and be made anew beside itself.
    if (Platform::NamesUndecodableEntry(listPath)) {
        PrintError(err, listPath + u": "_qs + App::LoadString(App::IDS_NAME_NOT_UTF8));
        return kExitFailed;
    }
    if (QFileInfo::exists(listPath)) {
        QList<tagUNREADABLE_FILE> unreadable;
        if (!LoadListFile(listPath, store, err, unreadable)) {
            return kExitFailed;
        }
        ReportMissingFiles(err, listPath, unreadable, EMissingRows::Kept);
    }

    // Absolute, so that a playlist named by a bare file name has a folder for its lines.
    QStringList absolutePaths;
    for (const QString& path : paths) {
        absolutePaths.append(QDir::current().absoluteFilePath(path));
    }

    const tagADD_RESULT result = AddPaths(store, -1, absolutePaths, options);
    for (const QString& path : result.arrIgnored) {
        PrintError(
            err,
            QCoreApplication::translate("Corvalen", "%1: .lst playlists are not read").arg(path));
    }
    if (result.bCancelled) {
        PrintError(err,
                   QCoreApplication::translate("Corvalen", "cancelled; '%1' was left as it was")
                       .arg(listPath));
        return CancelledExitStatus();
    }
    for (const tagADD_FAILURE& failure : result.arrFailed) {
        PrintError(err, PrintableText(failure.strPath) + u": "_qs + FailureReason(failure));
    }
    const bool bAllAdded = result.arrIgnored.isEmpty() && result.arrFailed.isEmpty();

    App::CBusyScope saving(false, App::IDS_SAVING, -1, true);
    QString strError;
    const bool bWritten = WriteSyncList(store, listPath, &strError);
    saving.End();
    if (!bWritten) {
        PrintError(err, App::FillArguments(App::LoadString(App::IDS_FAILED_TO_SAVE),
                                           {listPath, strError}));
        return kExitFailed;
    }
    PrintLine(out, QCoreApplication::translate("Corvalen", "Added %1 file(s) to '%2'.")
                       .arg(QString::number(result.nAdded), listPath));
    return bAllAdded ? kExitOk : kExitFailed;
}

} // namespace Cli
