#pragma once

#include <QString>
#include <QtGlobal>

// What a sync needs to know of a file to decide whether to copy it: its kind, size and
// modification time, read with one stat.
namespace Platform {

class CFolderHandle;

enum class EFileKind {
    Regular,
    Directory,
    Other, // a symbolic link (where links are not followed), a FIFO, a device or a socket
};

// A point in time as the system gives it: seconds since 1970-01-01 UTC and the nanoseconds
// within that second.
struct tagFILE_TIME {
    qint64 nSeconds = 0;
    qint64 nNanoseconds = 0;
    bool operator==(const tagFILE_TIME&) const = default;
};

struct tagFILE_FACTS {
    EFileKind eKind = EFileKind::Other;
    quint64 nSize = 0;
    tagFILE_TIME modified;
};

// The facts of the file at `strPath`, following symbolic links as for any path the user gives.
// False with the error number in `pnError`.
bool ReadFileFacts(const QString& strPath, tagFILE_FACTS* pFacts, int* pnError = nullptr);

// The facts of the entry `strName` (one path component) in `folder`, without following a
// symbolic link. False with the error number in `pnError` (ENOENT when nothing is there).
bool ReadEntryFacts(const CFolderHandle& folder, const QString& strName, tagFILE_FACTS* pFacts,
                    int* pnError = nullptr);

// Whether two modification times count as the same: at most two seconds apart, the step in
// which FAT keeps times.
bool IsSameModificationTime(const tagFILE_TIME& time, const tagFILE_TIME& other);

} // namespace Platform
