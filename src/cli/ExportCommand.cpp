#include "cli/ExportCommand.h"

#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "playlist/PlaylistWriter.h"
#include "synclist/RowStore.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

int RunExport(const QString& listPath, const QString& outPath, EPlaylistEncoding eEncoding,
              std::FILE* err) {
    const QString strList = QFileInfo(listPath).canonicalFilePath();
    if (!strList.isEmpty() && QFileInfo(outPath).canonicalFilePath() == strList) {
        PrintError(err, outPath + u": is the sync list itself; choose another playlist name"_qs);
        return kExitFailed;
    }
    CStreamMessageHost messages(err);
    CRowStore store;
    QList<tagUNREADABLE_FILE> unreadable;
    if (!LoadListFile(listPath, store, err, unreadable)) {
        return kExitFailed;
    }
    // The playlist names only files that are there.
    ReportMissingFiles(err, listPath, unreadable, EMissingRows::LeftOutOfPlaylist);

    const bool bAnsi =
        eEncoding == EPlaylistEncoding::Ansi ||
        (eEncoding == EPlaylistEncoding::ByName && outPath.endsWith(u".m3u", Qt::CaseInsensitive));
    const QString strOut = QDir::current().absoluteFilePath(outPath);
    QString strError;
    if (!WritePlaylist(store, strOut, bAnsi, &strError)) {
        App::ShowMessage(App::IDS_WRITE_FILE_FAILED, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {strOut, strError});
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace Cli
