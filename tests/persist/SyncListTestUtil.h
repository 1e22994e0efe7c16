#pragma once

#include "persist/SyncListXml.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"

#include <QBuffer>
#include <QStringList>

// Helpers shared by the SyncList tests.
namespace SyncListTest {

// A real MP3 file's bytes: one MPEG-1 Layer III frame, audio, and an ID3v1 tag.
inline QByteArray Mp3Bytes() {
    return Fixture::FirstFrame() + Fixture::AudioFiller(20000) +
           Fixture::Id3v1Tag("Song", "Singer", "Record");
}

// A SyncList file holding `items`.
inline QByteArray Document(const QByteArray& items) {
    return "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" + items + "\n</SyncList>\n";
}

// Each row as "kind|data|level", "F" for a folder (its name), "f" for a file (its full path).
inline QStringList Describe(const CRowStore& store) {
    QStringList rows;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        const CAssocData* item = store.GetItem(row);
        const auto* folder = dynamic_cast<const CFolderAssocData*>(item);
        const auto* file = dynamic_cast<const CFileAssocData*>(item);
        const QString data = folder ? folder->m_strName : file ? file->GetFullPath() : QString();
        rows.append((folder ? u"F|"_qs : u"f|"_qs) + data + u'|' +
                    QString::number(store.GetRowIndent(row)));
    }
    return rows;
}

inline void AppendFolder(CRowStore& store, const QString& name, int level) {
    const int row = store.InsertRow(std::make_unique<CFolderAssocData>(name), true, -1, -1);
    store.SetRowIndent(row, level);
}

// Appends a file row made from the file at `path`; false when it cannot be read.
inline bool AppendFile(CRowStore& store, const QString& path, int level) {
    auto item = std::make_unique<CFileAssocData>();
    if (!item->ReadFileInfo(path)) {
        return false;
    }
    const int row = store.InsertRow(std::move(item), true, -1, -1);
    store.SetRowIndent(row, level);
    return true;
}

inline QByteArray WriteToBytes(const CRowStore& store, bool* ok = nullptr) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = WriteSyncList(store, static_cast<QIODevice&>(buffer));
    if (ok) {
        *ok = written;
    }
    return buffer.data();
}

inline bool ReadFromBytes(CRowStore& store, const QByteArray& bytes,
                          tagSYNCLIST_READ_REPORT* report = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSyncList(store, static_cast<QIODevice&>(buffer), report);
}

} // namespace SyncListTest
