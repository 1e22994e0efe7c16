#include "synclist/PlaylistLines.h"

#include "synclist/AssocData.h"

namespace {

// A tag text on one line: a line break in it would start a line that reads as a path.
QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QString PlaylistLineEnd() {
    return u"\r\n"_qs;
}

QString ExtendedPlaylistHeader() {
    return u"#EXTM3U"_qs + PlaylistLineEnd();
}

QString ExtendedPlaylistEntry(const CFileAssocData& file, const QString& path) {
    return u"#EXTINF:"_qs + QString::number(file.m_nLength) + u", "_qs + OneLine(file.m_strArtist) +
           u" - "_qs + OneLine(file.m_strTitle) + PlaylistLineEnd() + path + PlaylistLineEnd();
}
