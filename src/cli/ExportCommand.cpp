/*
 * Writes the sync list as an M3U playlist. It first refuses when the output path resolves to the
 * list file itself. It then loads the list, reports the files that cannot be opened, and picks
 * between the legacy encoding and UTF-8. When the encoding is chosen only by a ".m3u" ending,
 * every path must fit the legacy encoding, or nothing is written.
 */
#include "cli/ExportCommand.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "cli/BaseCommand.h"
#include "platform/LegacyText.h"
#include "playlist/PlaylistWriter.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {

int RunExport(const QString& listPath, const QString& outPath, EPlaylistEncoding eEncoding,
              std::FILE* err) {
    // `canonicalFilePath` is empty for a path that does not exist, so the check runs only when
    // both files exist. It resolves links, so a link that points at the list is also refused.
    const QString strList = QFileInfo(listPath).canonicalFilePath();
    if (!strList.isEmpty() && QFileInfo(outPath).canonicalFilePath() == strList) {
        PrintError(err, QCoreApplication::translate(
                            "Corvalen", "%1: is the sync list itself; choose another playlist name")
                            .arg(outPath));
        return kExitFailed;
    }
    CStreamMessageHost messages(err);
    CRowStore store;
    QList<tagUNREADABLE_FILE> unreadable;
    // A list that cannot be loaded ends the command before any playlist is written.
    if (!LoadListFile(listPath, store, err, unreadable)) {
        return kExitFailed;
    }
    // The playlist names only files that are there.
    ReportMissingFiles(err, listPath, unreadable, EMissingRows::LeftOutOfPlaylist);

    // The ending is compared without case: "mix.M3U" is written in the legacy encoding, and
    // "mix.m3u8" does not end in ".m3u" and gets UTF-8.
    const bool bByName =
        eEncoding == EPlaylistEncoding::ByName && outPath.endsWith(u".m3u", Qt::CaseInsensitive);
    // An explicit --legacy-encoding also writes the legacy encoding, but skips the check below and
    // accepts names it cannot hold.
    const bool bAnsi = eEncoding == EPlaylistEncoding::Legacy || bByName;
    // A name that merely ends in ".m3u" is no choice to lose names for.
    if (bByName) {
        // The message gives the count, the legacy code page and each path that does not fit, each
        // on its own indented line.
        const QStringList unfit = LegacyUnfitPaths(store);
        if (!unfit.isEmpty()) {
            App::ShowMessage(App::IDS_PLAYLIST_LEGACY_UNFIT_CLI, App::EMessageIcon::Error,
                             App::EMessageButtons::Ok,
                             {App::FormatCount(unfit.size()), Platform::LegacyCodePage(),
                              u"  "_qs + unfit.join(u"\n  "_qs)});
            return kExitFailed;
        }
    }
    // A relative OUT is resolved against the current directory.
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
