#pragma once

#include "synclist/RowStore.h"

#include <QString>
#include <QStringList>

// Playlists written from the sync list: the exported extended M3U of Create Playlist and the
// temporary playlist that Play hands to the media player. Both are text with CR LF line ends
// and no byte-order mark, one absolute path per file, in row order; folder rows and files that
// were missing when the list was read write nothing.

// Writes every file row of `store` to the playlist at `path`: "#EXTM3U", then for each file
// "#EXTINF:<seconds>, <artist> - <title>" and its full path. The text is in the legacy 8-bit
// encoding (Platform::EncodeLegacy, "?" for what it cannot hold) when `ansi`, else UTF-8. A
// line break inside the artist or title is written as a blank, so every entry stays two lines.
// The file is replaced as a whole (Platform::WriteFileAtomically): when it cannot be written,
// a full disk included, or the path holds anything but a regular file, what is there is left
// as it was, `pstrError` (when given) receives the reason and the result is false. Nothing is
// shown: the caller tells the user.
bool WritePlaylist(const CRowStore& store, const QString& path, bool ansi, QString* pstrError);

// The full paths of the files that `store`'s playlist names and that the legacy 8-bit encoding
// cannot hold: written with "?" in their place, such an entry names no file for any player. In
// row order; empty when every path fits.
QStringList LegacyUnfitPaths(const CRowStore& store);

// The temporary playlist's path: "Corvalen.m3u" in the temporary folder. False when there is
// no temporary folder.
bool GetTempPlaylistPath(QString& path);

// Writes the temporary playlist of Play: "#EXTM3U", then the full path of every file row that
// the selection covers (CRowStore::GetSelectedFileRows: the files of selected folders too), in
// UTF-8 although the name ends in ".m3u". The file is written under a new private name
// in the temporary folder and then renamed over the playlist's path, so a link or another
// user's file planted at that path in a shared folder is replaced (or the rename refused),
// never written through. False, with nothing written, when the selection covers no file; false
// when the path cannot be had or the file cannot be written (the caller shows string 138 for
// every false). `path` receives the playlist's path.
bool WriteTempPlaylist(const CRowStore& store, QString& path);
