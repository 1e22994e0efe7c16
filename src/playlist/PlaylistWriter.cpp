#include "playlist/PlaylistWriter.h"

#include "platform/AtomicFile.h"
#include "platform/LegacyText.h"
#include "synclist/PlaylistLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The file of a row that a playlist names: none for a folder row or a file that is missing.
const CFileAssocData* FileItem(const CRowStore& store, int row) {
    const auto* file = dynamic_cast<const CFileAssocData*>(store.GetItem(row));
    return file && !file->m_bMissing ? file : nullptr;
}

} // namespace

bool WritePlaylist(const CRowStore& store, const QString& path, bool ansi, QString* pstrError) {
    QString text = ExtendedPlaylistHeader();
    const int count = store.GetRowCount();
    for (int row = 0; row < count; ++row) {
        if (const CFileAssocData* file = FileItem(store, row)) {
            text += ExtendedPlaylistEntry(*file, file->GetFullPath());
        }
    }
    const QByteArray bytes = ansi ? Platform::EncodeLegacy(text) : text.toUtf8();
    return Platform::WriteFileAtomically(path, bytes, pstrError);
}

QStringList LegacyUnfitPaths(const CRowStore& store) {
    QStringList unfit;
    const int count = store.GetRowCount();
    for (int row = 0; row < count; ++row) {
        if (const CFileAssocData* file = FileItem(store, row)) {
            const QString path = file->GetFullPath();
            // What the encoding cannot hold comes back as "?" (or another stand-in).
            if (Platform::DecodeLegacy(Platform::EncodeLegacy(path)) != path) {
                unfit.append(path);
            }
        }
    }
    return unfit;
}

bool GetTempPlaylistPath(QString& path) {
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        return false;
    }
    path = QDir(folder).filePath(u"Corvalen.m3u"_qs);
    return true;
}

bool WriteTempPlaylist(const CRowStore& store, QString& path) {
    QString text = ExtendedPlaylistHeader();
    bool anyFile = false;
    for (const int row : store.GetSelectedFileRows()) {
        if (const CFileAssocData* file = FileItem(store, row)) {
            text += file->GetFullPath() + PlaylistLineEnd();
            anyFile = true;
        }
    }
    if (!anyFile || !GetTempPlaylistPath(path)) {
        return false;
    }

    // Made with a new name of its own (no other file can be opened through it), then renamed
    // over the fixed name: the rename replaces a link there instead of following it.
    QTemporaryFile file(QFileInfo(path).dir().filePath(u"Corvalen-XXXXXX.m3u"_qs));
    if (!file.open()) {
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(file.fileName()).constData(),
                                QFile::encodeName(path).constData()) != 0) {
        return false;
    }
    file.setAutoRemove(false);
    return true;
}
