#include "cli/ExportCommand.h"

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
    ReportLeftOut(err, listPath, unreadable);

    const bool bAnsi =
        eEncoding == EPlaylistEncoding::Ansi ||
        (eEncoding == EPlaylistEncoding::ByName && outPath.endsWith(u".m3u", Qt::CaseInsensitive));
    const QString strOut = QDir::current().absoluteFilePath(outPath);
    return WritePlaylist(store, strOut, bAnsi) ? kExitOk : kExitFailed;
}

} // namespace Cli
