#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The order in which a folder lists its entries. Car stereos and simple players play a folder
// in that order on FAT and exFAT, not by name; those file systems put a new entry in the first
// free place of the folder, so a file added later may stand anywhere.
namespace Platform {

class CFolderHandle;

// The folder, inside the folder being put in order, that holds its entries for a moment.
inline constexpr char kEntryOrderHoldName[] = ".corvalen-order.tmp";

// The names of the entries `folder` holds in the order its file system lists them (readdir),
// "." and ".." left out. False with the error number in `pnError`.
bool ReadEntryOrder(const CFolderHandle& folder, QList<QByteArray>* pNames, int* pnError = nullptr);

enum class EEntryOrder {
    AlreadyInOrder, // nothing was moved
    Reordered,      // moved, and read back in order
    NotKept,        // moved, but the file system lists them in another order
    Failed,         // a move failed: see the error number; no entry is lost
};

struct tagENTRY_ORDER {
    EEntryOrder eResult = EEntryOrder::AlreadyInOrder;
    int nError = 0;
};

// Makes `folder` list the files named in `wanted` in that order, followed by its other files in
// their present order (names `wanted` gives that the folder lacks are left out). Subfolders are
// never moved, as a FAT driver (fusefat) loses the contents of a folder renamed into another:
// they keep their places, and the files fill the places around them. Where the files' order is
// already so, nothing is touched. Otherwise every file is renamed into a folder of its own
// (kEntryOrderHoldName) and back in the order wanted: renames only, no data copied; where the
// file system fills free places from the start, the files then stand in that order. The result
// is read back (the files' order; subfolders left out). A hold folder that an interrupted run left
// behind is emptied back first. When a move fails, every entry already moved is moved back (an
// entry whose way back fails stays in the hold folder, which then stays too) and the result is
// Failed.
tagENTRY_ORDER PutEntriesInOrder(const CFolderHandle& folder, const QStringList& wanted);

} // namespace Platform
