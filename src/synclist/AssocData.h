#pragma once

#include "platform/FileTime.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace Tags {
class CFileEx;
class CAudioFile;
} // namespace Tags

// The item that each row of the sync list owns: a virtual folder or a file. The tree itself
// lives in the rows' order and indent levels, not here.

// Bits 0-3 of m_nType: the kind of item.
inline constexpr quint32 kItemKindMask = 0x0F;
inline constexpr quint32 kItemFolder = 0;
inline constexpr quint32 kItemFile = 1;
// Bits 4-7 of m_nType: set while the item is held by the move buffer after Cut or Copy.
inline constexpr quint32 kItemBufferMark = 0xF0;

class CAssocData {
public:
    virtual ~CAssocData() = default;
    // A new item of the same class and contents, without buffer mark; null when no copy could
    // be made.
    virtual std::unique_ptr<CAssocData> Clone() const = 0;

    quint32 GetKind() const { return m_nType & kItemKindMask; }
    bool IsFolder() const { return GetKind() == kItemFolder; }
    bool IsFile() const { return GetKind() == kItemFile; }
    bool IsMarked() const { return (m_nType & kItemBufferMark) != 0; }
    void SetMarked(bool marked) {
        m_nType = marked ? (m_nType | kItemBufferMark) : (m_nType & ~kItemBufferMark);
    }

    quint32 m_nType = 0;

protected:
    explicit CAssocData(quint32 kind) : m_nType(kind) {}
    CAssocData(const CAssocData&) = default;
    CAssocData& operator=(const CAssocData&) = default;
};

class CFolderAssocData : public CAssocData {
public:
    explicit CFolderAssocData(const QString& name = QString());
    std::unique_ptr<CAssocData> Clone() const override;
    void SetName(const QString& name) { m_strName = name; }

    QString m_strName;
};

class CFileAssocData : public CAssocData {
public:
    CFileAssocData();
    std::unique_ptr<CAssocData> Clone() const override;

    // Fills every field from the file at `path`: name and folder, size and times, the tag
    // texts (for MP3 the ID3v2 tag first, the ID3v1 tag filling gaps) and the stream figures, from
    // the reader the file's contents call for (OpenAudioFile). False when the
    // file cannot be opened: only the name and the folder are then set, and the item is
    // marked missing.
    bool ReadFileInfo(const QString& path);
    // The same from a reader that is already open, for callers that also want the reader's
    // other facts. False when the reader's file is not open.
    bool ReadFileInfo(const Tags::CAudioFile& reader);
    // Only the facts that opening or stat'ing `file` gave: name and folder, size and times, and
    // whether it is missing (`file` without facts). The tag texts and stream figures are left as
    // they are, as nothing of the file's contents is read. False when `file` has no facts.
    bool ReadFileFacts(const Tags::CFileEx& file);

    // m_strFolder, "/", m_strName.
    QString GetFullPath() const;

    QString m_strName;
    QString m_strFolder;
    quint64 m_nSize = 0;
    Platform::FileTime m_ftCreated = 0;
    Platform::FileTime m_ftAccessed = 0;
    Platform::FileTime m_ftModified = 0;
    QString m_strTitle;
    QString m_strAlbum;
    QString m_strArtist;
    QString m_strYear;
    QString m_strComment;
    qint32 m_nTrack = 0;
    QString m_strGenre;
    qint32 m_nBitRate = 0;
    qint32 m_nSampleRate = 0;
    qint32 m_nChannels = 0;
    qint32 m_nLength = 0;
    // The codec, as the reader found it ("MP3", "FLAC", "Vorbis", "Opus", "AAC", "ALAC"); empty
    // when not known.
    QString m_strFormat;
    // The file could not be opened when the item was read, so only its name and folder are
    // known. The row stays in the list and is saved with it like any other; it is shown as
    // missing and left out of what needs the file.
    bool m_bMissing = false;
};

// Whether `item` is a file item marked missing.
bool IsMissingFile(const CAssocData* item);

// The name of a folder item or the file name of a file item; empty for any other item.
QString ItemName(const CAssocData& item);
