#pragma once

#include "sync/SyncManifest.h"
#include "sync/SyncPlan.h"

#include <QString>

#include <vector>

class CRowStore;
struct tagSYNC_RESULT;

namespace Platform {
class CFolderHandle;
}

// Players that play a folder in the order of its directory entries (car stereos, simple MP3
// players on FAT and exFAT) play the files of a synced folder in the list's order only when
// the entries stand in that order; a file added by a later sync takes the first free place.

// Makes every folder of `plan` in the destination `root` (path `strRootPath`), the destination
// itself included, list the entries the sync wrote in the list's order: its folders and files
// in row order, then its other entries (the playlist, the folder image, files of the user's) as
// they stand (Platform::PutEntriesInOrder: renames only, nothing copied, checked by reading
// the folder back). Counts into `result` the folders put in order and those whose file system
// lists them in another order all the same. Some drivers give a renamed file a new
// modification time (fusefat): the files of `written` (what the record will name) and of
// `stale` (the stale files, which the sync removes only while they are as recorded) in a folder
// whose files were moved get their size and time read again. False with 332 for the folder's
// row (-1: the destination) when an entry cannot be moved: every entry stays in its folder.
bool KeepPlayOrder(const CRowStore& store, const tagSYNC_PLAN& plan,
                   const Platform::CFolderHandle& root, const QString& strRootPath,
                   std::vector<tagMANIFEST_FILE>& written, std::vector<tagMANIFEST_FILE>& stale,
                   tagSYNC_RESULT& result, tagSYNC_FAILURE* pFailure);
