// Reading M3U and M3U8 playlists into the rows of an add operation.
#include "synclist/AddFiles.h"

#include "app/BusyState.h"
#include "platform/LegacyText.h"
#include "platform/SystemError.h"
#include "tags/FileEx.h"

#include <QStringDecoder>

#include <cerrno>
#include <utility>

namespace {

// The text of one line of a playlist. Lines end at a carriage return or a line feed byte, which
// no character of UTF-8 or of the legacy encodings holds as a part, so each line decodes on its
// own. In UTF-8 a byte-order mark inside the text stays as U+FEFF and a sequence cut short
// becomes U+FFFD.
QString DecodeLine(QByteArrayView bytes, bool utf8) {
    if (!utf8) {
        return Platform::DecodeLegacy(bytes.data(), bytes.size());
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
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
    // The reader opens only regular files (a FIFO would wait for a writer), checked on the
    // opened file itself.
    Tags::CFileEx file;
    QString error;
    if (!file.OpenFile(fullPath, &error)) {
        m_arrFailed.append({path, error});
        return false;
    }

    // A carriage return or a line feed ends a line, so does the end of the file; empty lines
    // do not count. The first line that is not empty must be the header, so a file that is not
    // a playlist is refused after its first line (at most one block), however large it is.
    // Lines are used as they are completed; a cancel drops the line being read.
    QByteArray block(kPlaylistBlockSize, Qt::Uninitialized);
    QByteArray line;
    bool overlong = false;
    bool headerFound = false;
    bool stopped = false;
    bool cancelled = false;
    int readError = 0;
    // Takes the completed line; false when it shows that the file is not a playlist.
    const auto endLine = [&] {
        const bool skip = std::exchange(overlong, false);
        const QByteArray bytes = std::exchange(line, {});
        if (bytes.isEmpty() && !skip) {
            return true;
        }
        if (!headerFound) {
            headerFound = DecodeLine(bytes, utf8).compare(u"#EXTM3U", Qt::CaseInsensitive) == 0;
            return headerFound;
        }
        if (!skip) {
            AddPlaylistLine(target, baseFolder, DecodeLine(bytes, utf8));
        }
        return true;
    };
    for (bool firstBlock = true; !stopped && !cancelled; firstBlock = false) {
        const qint64 got = file.Read(block.data(), block.size());
        if (got <= 0) {
            readError = got < 0 ? errno : 0;
            break;
        }
        QByteArrayView bytes(block.constData(), got);
        // Many programs start a UTF-8 playlist with a byte-order mark; it is not part of the
        // header line. Any later mark stays in the text.
        if (firstBlock && utf8 && bytes.startsWith("\xEF\xBB\xBF")) {
            bytes = bytes.sliced(3);
        }
        for (const char c : bytes) {
            if (App::PumpBusyMessages()) {
                cancelled = true;
                break;
            }
            if (c == '\r' || c == '\n') {
                if (!endLine()) {
                    stopped = true;
                    break;
                }
            } else if (line.size() < kPlaylistBlockSize) {
                line += c;
            } else if (!headerFound) {
                // Longer than the header line can be.
                stopped = true;
                break;
            } else {
                // No path is this long; the rest of the line is passed over.
                overlong = true;
                line.clear();
            }
        }
    }
    if (!stopped && !cancelled && readError == 0) {
        endLine();
    }
    if (readError != 0) {
        m_arrFailed.append({path, Platform::GetSystemErrorText(readError)});
        return false;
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
