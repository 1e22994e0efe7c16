#pragma once

#include "sync/SyncManifest.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace Platform {
class CFolderHandle;
}

// The files that an earlier sync of a list put into the destination and that the list no
// longer holds. Only the files of the list's own section of the record (SyncManifest.h) count:
// never a file the user put there, never one that another list's section names, never one
// reached through a symbolic link (every folder is opened from the destination one name at a
// time without following links), never the record itself. A path counts as still in the list
// when it matches one of the sync's paths with Unicode case folding, the way FAT and exFAT
// compare names: a false match only keeps a file.

// What the stale files of a destination are, worked out before anything is written.
struct tagSTALE_PLAN {
    // Whether the sync removes them (tagSYNC_OPTIONS::bRemoveStale).
    bool bRemove = false;
    // The record found at the destination (empty when there was none, or a damaged one).
    tagSYNC_MANIFEST manifest;
    // The list's recorded files that the sync no longer writes and that are there with the
    // recorded size and modification time (within two seconds), in path order.
    std::vector<tagMANIFEST_FILE> arrStale;
    quint64 nStaleBytes = 0;
    // The list's recorded files that the sync no longer writes and that changed since they were
    // synced: they are the user's now and are never removed.
    QStringList arrChanged;
};

// The stale files of the list named `strListName` in the destination `root`, whose sync writes
// the files and folders at `arrSyncPaths` (relative, "/"-separated), removed when `bRemove`.
// Reads the record and makes one stat per recorded file the sync no longer writes.
void PlanStaleFiles(const Platform::CFolderHandle& root, const QString& strListName,
                    const std::vector<QString>& arrSyncPaths, bool bRemove, tagSTALE_PLAN* pStale);

// What the removal did.
struct tagSTALE_RESULT {
    int nRemoved = 0;
    quint64 nBytesFreed = 0;
    int nFoldersRemoved = 0;
    // Stale files that changed since they were synced, kept.
    QStringList arrChanged;
    // Stale files that could not be removed, each with the system's reason.
    QStringList arrFailed;
    // The same files, as recorded: the next sync tries again.
    std::vector<tagMANIFEST_FILE> arrNotRemoved;
};

// Removes the stale files of `stale` from the destination `root`, each only when it still has
// its recorded size and time, and then each folder that those removals left empty, deepest
// first, unless the sync writes that folder (`arrSyncPaths`). Nothing else is removed, never
// the destination itself.
void RemoveStaleFiles(const Platform::CFolderHandle& root, const tagSTALE_PLAN& stale,
                      const std::vector<QString>& arrSyncPaths, tagSTALE_RESULT* pResult);

// The record to write after a sync of the list `strListName` that wrote or left unchanged
// `arrWritten`: the other lists' sections as they were, and this list's files, with the stale
// files that stay ours (all of them when they were not to be removed, else those that could not
// be).
tagSYNC_MANIFEST NextSyncManifest(const tagSTALE_PLAN& stale, const QString& strListName,
                                  std::vector<tagMANIFEST_FILE> arrWritten,
                                  const tagSTALE_RESULT& removal);
