#pragma once

#include "app/SyncOptions.h"
#include "platform/FileFacts.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Platform {
class CFolderHandle;
}

// The record that each completed sync leaves at the destination's root: for each list synced
// there, the files the sync wrote (or an earlier sync of the list wrote and it found unchanged),
// with the size and modification time each had there. A later sync of the list removes what the
// list no longer holds from this record alone, so nothing the program did not put there is ever
// removed.

// A file of the record: its path below the destination (relative, "/"-separated, the names as
// written) and its size and modification time there, as read back once it was written.
struct tagMANIFEST_FILE {
    QString strPath;
    quint64 nSize = 0;
    Platform::tagFILE_TIME modified;
    // The size and modification time its source had when it was written (bSourceKnown). Not
    // known for a playlist, which the sync makes, nor in a record of an earlier form.
    bool bSourceKnown = false;
    quint64 nSourceSize = 0;
    Platform::tagFILE_TIME sourceModified = {};
    // For a file converted from its source, what it was converted to
    // (Convert::ConversionText); empty for a copy.
    QString strConversion = {};
    bool operator==(const tagMANIFEST_FILE&) const = default;
};

// The files of one list: its section of the record, found by the absolute path of the list's
// file, so that two lists of the same file name never share one; the file name is kept for
// people reading the record.
struct tagMANIFEST_LIST {
    QString strListName;
    std::vector<tagMANIFEST_FILE> arrFiles;
    // Empty for a list without a file (the window's default list).
    QString strListPath = {};
    // A section of a record of the first form, named by the file name alone: which list wrote
    // it cannot be known, so no list uses it. It is kept as it is, and its files are never
    // removed.
    bool bNameOnly = false;
    bool operator==(const tagMANIFEST_LIST&) const = default;
};

struct tagSYNC_MANIFEST {
    std::vector<tagMANIFEST_LIST> arrLists;
    bool operator==(const tagSYNC_MANIFEST&) const = default;
};

// The record's name at the destination's root.
QString SyncManifestName();

// The name under which a record that cannot be read is kept: ".corvalen-sync.unreadable.json",
// then with "-2", "-3" and so on before ".json" (`nNumber` from 1).
QString UnreadableManifestName(int nNumber);

// The name of the list's section in the record: the file name of options.strListPath (empty for
// a list without a file, the window's default list).
QString SyncManifestListName(const tagSYNC_OPTIONS& options);
// The key of the list's section: the absolute, cleaned path of options.strListPath (empty for a
// list without a file).
QString SyncManifestListPath(const tagSYNC_OPTIONS& options);

// The largest record that is read; a larger one counts as damaged (a list of 100,000 files
// takes about 10 MB).
inline constexpr qint64 kMaxManifestBytes = qint64{32} << 20;

// Whether the record may hold `strPath`: relative, its "/"-separated components neither empty
// nor "." nor "..", no NUL.
bool IsManifestPath(const QString& strPath);

// The record in `baJson`. False, with an empty record, when it is not a record of either form
// or any of its values is out of place (a path IsManifestPath refuses, a negative size): a
// damaged record is no record. A section's sources are kept beside its files, under a name a
// reader of the earlier form passes over ("sources": per file its source's size and time, or
// null where it is not known; "conversions": per file the conversion's text, empty for a copy),
// so that such a reader takes the record as it always did.
bool ParseSyncManifest(const QByteArray& baJson, tagSYNC_MANIFEST* pManifest);

// `manifest` as compact JSON.
QByteArray SyncManifestJson(const tagSYNC_MANIFEST& manifest);

// What stands at the record's name.
enum class EManifestState {
    None,       // nothing, or no regular file (a link, a folder, a FIFO)
    Read,       // a record, read whole
    Unreadable, // a file that is no record of a known form, too large, or cannot be read
};

// The record at the root of the destination `root`. Of one that cannot be read whole, the
// sections that can still be read (none when it is not JSON of a known form or too large).
tagSYNC_MANIFEST ReadSyncManifest(const Platform::CFolderHandle& root, EManifestState* pState);

// Renames what stands at the record's name to the first UnreadableManifestName not taken; its
// name in `pstrName`. False with the error number in `pnError`.
bool SetManifestAside(const Platform::CFolderHandle& root, QString* pstrName,
                      int* pnError = nullptr);

// Replaces the record at the root of `root` atomically (WriteEntryAtomically). False with the
// error number in `pnError`; the old record is then as it was.
bool WriteSyncManifest(const Platform::CFolderHandle& root, const tagSYNC_MANIFEST& manifest,
                       int* pnError = nullptr);

// Whether the record shows that the destination kept the source's modification time when the
// file was written (true when the record does not know the source).
bool KeptSourceTime(const tagMANIFEST_FILE& file);

// Whether the file of the destination whose facts are `target` is as the sync left the recorded
// `file`: a regular file of the recorded size whose modification time is the recorded one
// (within FAT's two seconds), or differs from it by whole hours, up to 14, where the destination
// keeps local times (`bLocalTimes`: FAT or exFAT mounted under another time zone), or is any
// time where the record shows that the destination did not keep the source's time when the file
// was written.
bool IsAsRecorded(const tagMANIFEST_FILE& file, const Platform::tagFILE_FACTS& target,
                  bool bLocalTimes);

// Whether the recorded `file` says that the target `target` of the source `source` needs no
// copy: the record knows the source, the source still has its recorded size and time (within
// two seconds), the file was made as it would be now (`conversion`, the text of the file's
// conversion, empty for a copy) and the target is as recorded (IsAsRecorded).
bool IsUnchangedByRecord(const tagMANIFEST_FILE& file, const Platform::tagFILE_FACTS& source,
                         const Platform::tagFILE_FACTS& target, bool bLocalTimes,
                         const QString& conversion = {});
