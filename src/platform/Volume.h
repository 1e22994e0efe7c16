#pragma once

#include <QtGlobal>

// Facts about and actions on the file system that holds a folder: the free space a sync checks
// before it writes, and the flush that makes a player or a card safe to unplug.
namespace Platform {

class CFolderHandle;

struct tagVOLUME_SPACE {
    // False when the file system does not tell (some FUSE drivers report no size at all); the
    // space and block size are then 0.
    bool bKnown = false;
    // What an ordinary user may still write (blocks kept for the superuser do not count).
    quint64 nFreeBytes = 0;
    // The unit in which the file system hands out space: a file of one byte takes one block.
    quint64 nBlockSize = 0;
    // Whether it counts the files and folders it can still take (free inodes, f_ffree): ext4
    // and tmpfs do, FAT, exFAT and btrfs do not, having no such limit for a sync to reach.
    bool bEntriesCounted = false;
    quint64 nFreeEntries = 0;
    // False where a limit on the entries may be there that cannot be counted: a FUSE driver
    // answers for a file system it does not name, and a small FAT is FAT12 or FAT16, whose
    // root folder holds at most 512 entries (fewer with long names).
    bool bEntryLimitsKnown = true;
    // The longest name it takes, in bytes (f_namemax), where it counts bytes (ext4, btrfs, XFS,
    // tmpfs, F2FS, overlay); 0 elsewhere: FAT, exFAT, NTFS and HFS+ count UTF-16 units, and some
    // of them, and FUSE drivers, report 255 for names longer than that in bytes.
    quint64 nNameMax = 0;
    // Whether it keeps times in local time (FAT and exFAT, also through their FUSE drivers):
    // mounted under another time zone, every time there moves by the same whole hours.
    bool bLocalTimes = false;
};

// The free space and the limits of the file system that holds `folder`. False with the error
// number in `pnError` when the system could not be asked.
bool GetVolumeSpace(const CFolderHandle& folder, tagVOLUME_SPACE* pSpace, int* pnError = nullptr);

// Writes everything the system still holds in memory for the file system of `folder` to the
// device, and waits until it is there (syncfs). False with the error number in `pnError` when
// the device reported an error, also one of a write made earlier. A file system that cannot be
// flushed (some FUSE drivers answer that they do not know how) is no failure: true, with
// `pbFlushed` false.
bool FlushVolume(const CFolderHandle& folder, int* pnError = nullptr, bool* pbFlushed = nullptr);

} // namespace Platform
