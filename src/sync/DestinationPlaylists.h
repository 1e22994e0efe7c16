#pragma once

#include "app/SyncOptions.h"
#include "platform/FileFacts.h"
#include "sync/SyncPlan.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CRowStore;
struct tagSYNC_RESULT;

namespace Platform {
class CFolderHandle;
}

// Playlists that play on the destination (tagSYNC_OPTIONS::bWritePlaylists). After the files,
// each folder of the list that directly holds files gets "<folder>.m3u8" inside the
// destination's copy of that folder, listing those files, and the destination itself gets
// "<list>.m3u8" with every file of the list, all in row order. A playlist names each file by its
// path relative to the playlist's own folder, with "/" between names, as the sync writes them
// (DestinationComponent). The text is what Create Playlist writes (ExtendedPlaylistHeader,
// ExtendedPlaylistEntry) in UTF-8 without a byte-order mark.

// The base name of the destination's playlist: the list file's name without its last extension,
// or "Sync list" for a list without a file (the window's default list) or without a name.
QString RootPlaylistBaseName(const tagSYNC_OPTIONS& options);

// The name written for the playlist "<strBaseName>.m3u8" under `options` (DestinationComponent).
// A folder's playlist takes the name written for the folder as `strBaseName`.
QString PlaylistComponent(const QString& strBaseName, const tagSYNC_OPTIONS& options);

// The line that names the file at `strRelativePath`: the path itself, or "./" before it when a
// player would read it as a comment ("#...") or drop its leading blank.
QString PlaylistEntryPath(const QString& strRelativePath);

// A row whose name in the destination is that of a playlist beside it.
struct tagPLAYLIST_CLASH {
    int nRow = -1; // -1: no clash
    // The folder row whose playlist it is; -1 for the destination's playlist.
    int nFolderRow = -1;
};

// The first row in list order, folder or file, whose name counts as the same as the playlist
// written into its parent folder (DestinationNameKey under `options`); none unless
// options.bWritePlaylists. Linear in the rows.
tagPLAYLIST_CLASH FindFirstPlaylistClash(const CRowStore& store, const tagSYNC_OPTIONS& options);

// Adds the playlists to `plan`, whose steps are made, for the open destination `root` (path
// `strRootPath`, ending in "/"): their texts, and what stands at their names. A playlist is
// skipped when the same bytes are there already (unless options.bCopyAll), else it is new or
// overwrites what is there; the bytes of those written count in nBytesToWrite. Costs one open
// per folder that is there and one stat per playlist, and a read of a playlist of the same
// size. False with `pFailure` set, before anything is written: 177 for the first folder or file
// whose name holds a line break (CR or LF, which names kept as they are may hold) on the path
// of a file, since its entries would split; 176 when a playlist's name is longer in bytes than
// the destination takes (CheckNameLength; the folder's row, -1 for the destination's
// playlist); 149 when the destination cannot be opened again.
bool PlanDestinationPlaylists(const CRowStore& store, const Platform::CFolderHandle& root,
                              const QString& strRootPath, const tagSYNC_OPTIONS& options,
                              tagSYNC_PLAN& plan, tagSYNC_FAILURE* pFailure);

// A playlist as the sync left it, for the record of what it wrote.
struct tagWRITTEN_PLAYLIST {
    QString strPath; // below the destination, "/" between names
    quint64 nSize = 0;
    Platform::tagFILE_TIME modified;
    // False when the same playlist was there already and was left alone.
    bool bWritten = true;
};

// Writes the plan's playlists after its files, each reached from `root` without following a
// symbolic link and written atomically (Platform::WriteEntryAtomically), with the progress text
// "Writing playlists...". Adds each playlist, written or skipped, to result.arrPlaylists and
// the bytes written to result.nBytesWritten. A playlist that cannot be written stops it with
// 151 for that playlist (its folder's row, counted as failed); a cancel between two playlists
// stops it with nStringId 0 (no message, as between rows). True when every playlist is there.
bool WriteDestinationPlaylists(const CRowStore& store, const tagSYNC_PLAN& plan,
                               const Platform::CFolderHandle& root, const QString& strRootPath,
                               tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure);
