#pragma once

#include "synclist/RowStore.h"

#include <QList>
#include <QString>

#include <vector>

class QFile;
class QIODevice;

// The SyncList file: the rows of the list as a flat XML 1.0 document in UTF-8.
//
//   <?xml version="1.0"?>
//   <SyncList version="1.0">
//   <TAB><Item type="folder" indent="0" data="Rock"/>
//   <TAB><Item type="file" indent="1" data="/music/a.mp3"/>
//   </SyncList>
//
// One Item per row in row order, each on its own line after a tab; `type` is "folder" or
// "file", `indent` the row's level, `data` the folder's name or the file's full path. Nothing
// else of a file is stored: its metadata is read from the file again when the list is loaded.
//
// Characters that XML 1.0 cannot carry (control characters other than tab, line feed and
// carriage return; a lone surrogate; U+FFFE and U+FFFF) can still come into a folder name from
// a tag or into a path from the file system. The row that holds one is written with its `data`
// escaped and a fourth attribute escaped="1" after `data`: each such character becomes "\uXXXX"
// (four hex digits of its UTF-16 unit) and a backslash becomes "\\"; nothing else changes. The
// reader undoes this for rows that carry escaped="1" and takes every other `data` as it stands,
// so every list reads back unchanged and a list without such characters is written exactly in
// the plain form above. An escaped="1" row whose `data` is not a valid escape is skipped.
//
// Both run inside a busy state that the caller has begun (an indeterminate bar) and call
// App::StepProgress once per row written or per node of the root read. Neither shows a message.

// Writes every row to `device` (open for writing). False when the writer failed.
bool WriteSyncList(const CRowStore& store, QIODevice& device);
// Writes every row to the file at `path`, replacing it as a whole (Platform::WriteFileAtomically):
// a failure, a full disk included, leaves the old file as it was, and so does a path that holds
// anything but a regular file. On false `pstrError` (when given) receives the reason.
bool WriteSyncList(const CRowStore& store, const QString& path, QString* pstrError = nullptr);

// A file row whose file could not be opened when the list was read: the row is kept, its item
// marked missing (CFileAssocData::m_bMissing).
struct tagUNREADABLE_FILE {
    QString strPath;   // the row's path as the list holds it, escapes undone
    QString strReason; // the system's text for why the file could not be opened
};

// What a read found that its result does not show, for callers that tell the user.
struct tagSYNCLIST_READ_REPORT {
    // Why the document was refused; empty after a read that succeeded. One of
    // "line N, column M: <the XML error>", "its root element is <X>, not <SyncList>",
    // "it holds a document type declaration", "an element has more than 32 attributes", or the
    // reason the list's file could not be opened (as OpenSyncListFile gives it).
    QString strError;
    // Every file row whose file could not be opened, in document order. Empty when the
    // document was refused, as no row was read then.
    QList<tagUNREADABLE_FILE> arrUnreadableFiles;
};

// Opens the SyncList file at `path` for reading into `file`, without waiting: only a regular
// file is opened (a FIFO would wait for a writer, a device would never end). False with the
// reason in `error`: the system's text, "Is a directory" for a folder, "not a regular file"
// for anything else that is not a file.
bool OpenSyncListFile(const QString& path, QFile& file, QString& error);

// How much of each file a read learns. The window shows every fact of a file; a sync needs only
// its path, size and times, and reading the tags of every file would cost it more than its
// copying does.
enum class EFileDetails {
    All, // the metadata, size and times, as CFileAssocData::ReadFileInfo reads them
    // Whether the file is there as a regular file (else it is missing, with the same reason as
    // for All), and its size and times, from one stat (Tags::CFileEx::ReadFacts); the file is
    // not opened, so the tag texts and stream figures stay empty and a file without read
    // permission is not marked missing (its copy fails instead).
    WithoutTags,
};

// Reads the document from `device` (open for reading), from first to last: the whole document
// is parsed, and any error (not well-formed, a document type declaration, a root not named
// SyncList in any letter case, an element with more than 32 attributes, far more than the
// format uses) gives false. Item elements (any letter case) that are not valid rows are left
// out; each file row's facts are read from its file as `eDetails` asks, and a file row whose
// file cannot be opened is kept with its item marked missing (only its name and folder known, from
// its path; it is written back unchanged). Content nested inside an Item is passed over without
// being kept. `report`, when given, is filled as the document is read. Every row of `store` is
// replaced with the rows read, in one step and only when the whole document was read; on false the
// rows stay as they were. True also when no row survived the checks.
bool ReadSyncList(CRowStore& store, QIODevice& device, tagSYNCLIST_READ_REPORT* report = nullptr,
                  EFileDetails eDetails = EFileDetails::All);
// The same for the file at `path`, opened by OpenSyncListFile.
bool ReadSyncList(CRowStore& store, const QString& path, tagSYNCLIST_READ_REPORT* report = nullptr,
                  EFileDetails eDetails = EFileDetails::All);
