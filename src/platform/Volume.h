#pragma once

#include <QtGlobal>

// Facts about and actions on the file system that holds a folder: the free space a sync checks
// before it writes, and the flush that makes a player or a card safe to unplug.
namespace Platform {

class CFolderHandle;

struct tagVOLUME_SPACE {
    // False when the file system does not tell (some FUSE drivers report no size at all); the
    // other fields are then 0.
    bool bKnown = false;
    // What an ordinary user may still write (blocks kept for the superuser do not count).
    quint64 nFreeBytes = 0;
    // The unit in which the file system hands out space: a file of one byte takes one block.
    quint64 nBlockSize = 0;
};

// The free space of the file system that holds `folder`. False with the error number in
// `pnError` when the system could not be asked.
bool GetVolumeSpace(const CFolderHandle& folder, tagVOLUME_SPACE* pSpace, int* pnError = nullptr);

// Writes everything the system still holds in memory for the file system of `folder` to the
// device, and waits until it is there (syncfs). False with the error number in `pnError` when
// the device reported an error, also one of a write made earlier.
bool FlushVolume(const CFolderHandle& folder, int* pnError = nullptr);

} // namespace Platform
