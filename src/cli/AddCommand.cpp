#include "cli/AddCommand.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "cli/TerminalBusyHost.h"
#include "persist/SyncListXml.h"
#include "synclist/RowStore.h"
#include "tags/FileEx.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {
namespace {

// Why a path that AddPaths could not read failed.
QString FailureReason(const QString& path) {
    Tags::CFileEx file;
    QString reason;
    if (!file.OpenFile(path, &reason)) {
        return reason;
    }
    const int kind = ClassifyPath(path);
    return kind == kPathM3u || kind == kPathM3u8
               ? u"not an M3U playlist (empty, or the first line is not #EXTM3U)"_qs
               : u"cannot be read"_qs;
}

// The paths that adding passes over without a word: directories and .lst playlists.
bool ReportIgnored(std::FILE* err, const QString& path) {
    switch (ClassifyPath(path)) {
    case kPathDirectory:
        PrintError(err, path + u": is a directory; add the files in it instead"_qs);
        return true;
    case kPathLst:
        PrintError(err, path + u": .lst playlists are not read"_qs);
        return true;
    default:
        return false;
    }
}

} // namespace

int RunAdd(const QString& listPath, const QStringList& paths, const tagADD_OPTIONS& options,
           std::FILE* out, std::FILE* err) {
    CStreamMessageHost messages(err);
    CTerminalBusyHost busy(err, {BusyStyleFor(err, EBusyStyle::Quiet)});

    CRowStore store;
    if (QFileInfo::exists(listPath)) {
        QList<tagUNREADABLE_FILE> unreadable;
        if (!LoadListFile(listPath, store, err, unreadable)) {
            return kExitFailed;
        }
        ReportLeftOut(err, listPath, unreadable);
    }

    // Absolute, so that a playlist named by a bare file name has a folder for its lines.
    QStringList absolutePaths;
    bool bAllAdded = true;
    for (const QString& path : paths) {
        const QString absolutePath =
            QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
        absolutePaths.append(absolutePath);
        if (ReportIgnored(err, absolutePath)) {
            bAllAdded = false;
        }
    }

    const tagADD_RESULT result = AddPaths(store, -1, absolutePaths, options);
    if (result.bCancelled) {
        PrintError(err, u"cancelled; '%1' was left as it was"_qs.arg(listPath));
        return kExitCancelled;
    }
    for (const QString& path : result.arrFailed) {
        PrintError(err, PrintableText(path) + u": "_qs + FailureReason(path));
        bAllAdded = false;
    }

    App::BeginBusy(false, App::IDS_SAVING, -1, true);
    const bool bWritten = WriteSyncList(store, listPath);
    App::EndBusy();
    if (!bWritten) {
        PrintError(err, App::FillArguments(App::LoadString(App::IDS_FAILED_TO_SAVE), {listPath}));
        return kExitFailed;
    }
    PrintLine(out, u"Added %1 file(s) to '%2'."_qs.arg(result.nAdded).arg(listPath));
    return bAllAdded ? kExitOk : kExitFailed;
}

} // namespace Cli
