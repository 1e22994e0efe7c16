#pragma once

#include "platform/FolderHandle.h"
#include "sync/SyncManifest.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The files that an earlier sync of a list put into the destination and that the list no
// longer holds. Only the files of the list's own section of the record (SyncManifest.h) count:
// never a file the user put there, never one that another list's section names, never one
// reached through a symbolic link (every folder is opened from the destination one name at a
// time without following links), never the record itself, and never the source of a row of the
// list (the same device and inode, whatever path the row names it by). A recorded path that
// the sync writes only in other letter case counts as still in the list when the destination
// takes both names as one file (FAT, exFAT), and as stale when it keeps them apart (ext4).

// What the stale files of a destination are, worked out before anything is written.
struct tagSTALE_PLAN {
    // Whether the sync removes them: tagSYNC_OPTIONS::bRemoveStale, unless the record could not
    // be read whole.
    bool bRemove = false;
    // The record found at the destination (empty when there was none), and whether what stands
    // at its name could not be read whole: then only its readable sections are here, and the
    // sync keeps it aside under a name of its own before it writes the next.
    tagSYNC_MANIFEST manifest;
    bool bUnreadable = false;
    // The key of the list's section (SyncManifestListPath).
    QString strListPath;
    // The files of the list's own section, by path: a file the sync finds unchanged stays its
    // own only when it is here with the same size and time (IsOwnUnchanged).
    QHash<QString, tagMANIFEST_FILE> hashOwn;
    // Whether the destination keeps local times, whose shift by whole hours is no change
    // (IsAsRecorded).
    bool bLocalTimes = false;
    // The list's recorded files that the sync no longer writes and that are there as recorded
    // (IsAsRecorded), in path order.
    std::vector<tagMANIFEST_FILE> arrStale;
    quint64 nStaleBytes = 0;
    // The list's recorded files that the sync no longer writes and that changed since they were
    // synced: they are the user's now and are never removed.
    QStringList arrChanged;
    // The identities of the rows' sources, read when there is anything stale to look at.
    QSet<Platform::tagFILE_IDENTITY> setSources;
};

// Reads the record of the destination `root` into `pStale` (its manifest, whether it could be
// read whole, the files of the section of the list `strListPath`, SyncManifestListPath), for a
// sync that removes the stale files when `bRemove`, onto a destination that keeps local times
// when `bLocalTimes`. The plan asks this before it decides which files are unchanged.
void ReadStaleRecord(const Platform::CFolderHandle& root, const QString& strListPath, bool bRemove,
                     bool bLocalTimes, tagSTALE_PLAN* pStale);

// The stale files of the record `pStale` holds (ReadStaleRecord) in the destination `root`,
// whose sync writes the files and folders at `arrSyncPaths` (relative, "/"-separated) and whose
// rows' sources are `arrSourcePaths`. When the list's section names files the sync no longer
// writes, it looks once at each of them and at each source.
void FindStaleFiles(const Platform::CFolderHandle& root, const std::vector<QString>& arrSyncPaths,
                    const std::vector<QString>& arrSourcePaths, tagSTALE_PLAN* pStale);

// The entry of the list's section at `strPath`; null when it has none.
const tagMANIFEST_FILE* FindOwnFile(const tagSTALE_PLAN& stale, const QString& strPath);

// Whether the file at `strPath` that the sync found with `nSize` and `modified` is in the list's
// section of the record as it is there (IsAsRecorded): what an earlier sync of the list wrote.
bool IsOwnUnchanged(const tagSTALE_PLAN& stale, const QString& strPath, quint64 nSize,
                    const Platform::tagFILE_TIME& modified);

// What the removal did.
struct tagSTALE_RESULT {
    int nRemoved = 0;
    quint64 nBytesFreed = 0;
    int nFoldersRemoved = 0;
    // The files removed, in the order they were.
    QStringList arrRemoved;
    // Stale files that changed since they were synced, kept.
    QStringList arrChanged;
    // Stale files that could not be removed, each with the system's reason.
    QStringList arrFailed;
    // The stale files still there as recorded: those that could not be removed and, after a
    // cancel, those not yet looked at. The next sync tries again.
    std::vector<tagMANIFEST_FILE> arrNotRemoved;
    // Whether the user cancelled between two removals.
    bool bCancelled = false;
};

// Removes the stale files of `stale` from the destination `root`, each only when it is still
// as recorded and is no row's source, and then each folder that those removals
// left empty, deepest first, unless the sync writes that folder (`arrSyncPaths`, in the same
// file system's sense of letter case). Nothing else is removed, never the destination itself.
// Pumps the busy state before each file: a cancel stops between two removals.
void RemoveStaleFiles(const Platform::CFolderHandle& root, const tagSTALE_PLAN& stale,
                      const std::vector<QString>& arrSyncPaths, tagSTALE_RESULT* pResult);

// The record to write after a sync of the list `strListPath` (named `strListName`) that wrote
// or found its own `arrWritten`: the other sections as they were (those of the first form
// included), and this list's files with `arrStillOurs`, the stale files that stay its own.
tagSYNC_MANIFEST NextSyncManifest(const tagSTALE_PLAN& stale, const QString& strListPath,
                                  const QString& strListName,
                                  std::vector<tagMANIFEST_FILE> arrWritten,
                                  const std::vector<tagMANIFEST_FILE>& arrStillOurs);
