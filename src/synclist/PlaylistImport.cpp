// Reading M3U and M3U8 playlists into the rows of an add operation.
#include "synclist/AddFiles.h"

#include "app/BusyState.h"
#include "platform/LegacyText.h"
#include "tags/FileEx.h"

#include <QStringDecoder>

#include <limits>

namespace {

// The whole text of the playlist at `path`, or a null string when it cannot be read or holds
// nothing; `error` receives the system's reason when it cannot be opened.
QString ReadPlaylistText(const QString& path, bool utf8, QString& error) {
    // The reader opens only regular files (a FIFO would wait for a writer), checked on the
    // opened file itself.
    Tags::CFileEx file;
    if (!file.OpenFile(path, &error) || file.GetLength() == 0 ||
        file.GetLength() > static_cast<quint64>(std::numeric_limits<qsizetype>::max())) {
        return QString();
    }
    QByteArray bytes(static_cast<qsizetype>(file.GetLength()), Qt::Uninitialized);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        return QString();
    }
    if (!utf8) {
        return Platform::DecodeLegacy(bytes);
    }
    // Many programs start a UTF-8 playlist with a byte-order mark; it is not part of the
    // header line. Any later mark stays in the text.
    QByteArrayView content(bytes);
    if (content.startsWith("\xEF\xBB\xBF")) {
        content = content.sliced(3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(content);
}

} // namespace

bool CFileAdder::ImportPlaylist(int target, const QString& path, bool utf8) {
    const QString fullPath = Tags::CFileEx::FullPath(path);
    const qsizetype slash = fullPath.lastIndexOf(u'/');
    if (slash < 0) {
        m_arrFailed.append({path, QString()});
        return false;
    }
    const QString baseFolder = fullPath.left(slash + 1);
    QString error;
    const QString text = ReadPlaylistText(fullPath, utf8, error);
    if (text.isEmpty()) {
        m_arrFailed.append({path, error});
        return false;
    }

    // A carriage return or a line feed ends a line, so does the end of the text; empty lines
    // do not count. Lines are used as they are completed; a cancel drops the line being read.
    bool headerFound = false;
    bool cancelled = false;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            if (App::PumpBusyMessages()) {
                cancelled = true;
                break;
            }
            const QChar c = text.at(i);
            if (c != u'\r' && c != u'\n') {
                continue;
            }
        }
        const QStringView line = QStringView(text).sliced(lineStart, i - lineStart);
        lineStart = i + 1;
        if (line.isEmpty()) {
            continue;
        }
        if (!headerFound) {
            if (line.compare(u"#EXTM3U", Qt::CaseInsensitive) != 0) {
                break;
            }
            headerFound = true;
            continue;
        }
        AddPlaylistLine(target, baseFolder, line);
    }
    if (!headerFound && !cancelled) {
        m_arrFailed.append({path, QString()});
    }
    return headerFound;
}

void CFileAdder::AddPlaylistLine(int target, const QString& baseFolder, QStringView line) {
    // Comments and "#EXTINF" lines: every file's facts come from the file itself.
    if (line.startsWith(u'#')) {
        return;
    }
    // No file name holds a NUL; the system would open the name cut short at it instead.
    if (line.contains(QChar(0))) {
        return;
    }
    QString path = line.toString();
    if (!line.startsWith(u'/')) {
        path.prepend(baseFolder);
    }
    const int kind = ClassifyPath(path);
    if (kind == kPathOther || kind == kPathAudio) {
        AddFileRow(target, path);
    }
}
