#pragma once

#include <QString>

class CFileAssocData;

// The lines of an extended M3U playlist, as every playlist the program writes has them: text
// with CR LF line ends, for Create Playlist and Play as for the playlists a sync writes.

// The line end of every playlist line.
QString PlaylistLineEnd();

// The first line of an extended M3U playlist: "#EXTM3U" and its line end.
QString ExtendedPlaylistHeader();

// The two lines of `file` in an extended M3U playlist, each with its line end:
// "#EXTINF:<seconds>, <artist> - <title>" (a line break inside the artist or title written as a
// blank) and `path`, the path by which the playlist names the file.
QString ExtendedPlaylistEntry(const CFileAssocData& file, const QString& path);
