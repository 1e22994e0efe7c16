#include "platform/Volume.h"

#include "platform/FolderHandle.h"
#include "platform/VolumeIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Platform {

namespace {

bool VolumeError(int* pnError, int nError) {
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

// A FAT with fewer clusters than this is FAT12 or FAT16 (the kernel's FAT reports its clusters
// as blocks).
constexpr quint64 kFat32MinClusters = 65525;

// Whether the file system may limit its entries in a way its counts do not show.
bool HasUncountedEntryLimits(const struct statfs& st) {
    return st.f_type == FUSE_SUPER_MAGIC ||
           (st.f_type == MSDOS_SUPER_MAGIC && quint64{st.f_blocks} < kFat32MinClusters);
}

// Whether the file system's longest name (f_namemax) counts bytes. FAT, exFAT, NTFS and HFS+
// count UTF-16 units, and some of them (and FUSE drivers) report 255 for names that are longer
// than that in bytes.
bool CountsNameBytes(const struct statfs& st) {
    switch (st.f_type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Whether the boot sector of the block device `source` names exFAT or FAT (a FUSE driver of
// type "fuseblk" tells no more than that it serves a block device). False when it cannot be
// read.
bool IsFatDevice(const QString& source) {
    QFile device(source);
    if (!source.startsWith(u"/dev/"_qs) || !device.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray sector = device.read(90);
    return sector.mid(3, 8) == "EXFAT   " || sector.mid(82, 5) == "FAT32" ||
           sector.mid(54, 3) == "FAT";
}

// Whether the file system of the folder `fd` keeps local times: FAT and exFAT, in the kernel or
// through a FUSE driver, which mountinfo names.
bool KeepsLocalTimes(const struct statfs& kind, int fd) {
    if (kind.f_type == MSDOS_SUPER_MAGIC || kind.f_type == EXFAT_SUPER_MAGIC) {
        return true;
    }
    struct stat st {};
    if (kind.f_type != FUSE_SUPER_MAGIC || ::fstat(fd, &st) != 0) {
        return false;
    }
    QFile mountInfo(u"/proc/self/mountinfo"_qs);
    const QString path = QFileInfo(u"/proc/self/fd/"_qs + QString::number(fd)).canonicalFilePath();
    tagMOUNT_ENTRY mount;
    if (!mountInfo.open(QIODevice::ReadOnly) ||
        !FindMount(mountInfo.readAll(), st.st_dev, path, &mount)) {
        return false;
    }
    return mount.strType.contains(u"fat"_qs, Qt::CaseInsensitive) ||
           (mount.strType == u"fuseblk"_qs && IsFatDevice(mount.strSource));
}

} // namespace

bool GetVolumeSpace(const CFolderHandle& folder, tagVOLUME_SPACE* pSpace, int* pnError) {
    struct statvfs st {};
    struct statfs kind {};
    if (::fstatvfs(folder.Get(), &st) != 0 || ::fstatfs(folder.Get(), &kind) != 0) {
        return VolumeError(pnError, errno);
    }
    *pSpace = {};
    pSpace->nNameMax = CountsNameBytes(kind) ? st.f_namemax : 0;
    pSpace->bEntriesCounted = st.f_files != 0;
    pSpace->nFreeEntries = pSpace->bEntriesCounted ? quint64{st.f_ffree} : 0;
    pSpace->bEntryLimitsKnown = !HasUncountedEntryLimits(kind);
    pSpace->bLocalTimes = KeepsLocalTimes(kind, folder.Get());
    // A file system without blocks reports no size: the FUSE default for drivers that do not
    // answer the question, which would otherwise read as a full device.
    if (st.f_blocks == 0) {
        return true;
    }
    const quint64 nBlockSize = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    pSpace->bKnown = true;
    pSpace->nFreeBytes = quint64{st.f_bavail} * nBlockSize;
    pSpace->nBlockSize = nBlockSize;
    return true;
}

bool FlushVolume(const CFolderHandle& folder, int* pnError, bool* pbFlushed) {
    if (pbFlushed) {
        *pbFlushed = true;
    }
    if (::syncfs(folder.Get()) == 0) {
        return true;
    }
    if (errno == ENOSYS || errno == EOPNOTSUPP) {
        if (pbFlushed) {
            *pbFlushed = false;
        }
        return true;
    }
    if (errno != EBADF) {
        return VolumeError(pnError, errno);
    }
    // A folder that may be searched but not read is held by a descriptor that syncfs does not
    // take: every file system is flushed instead.
    ::sync();
    return true;
}

} // namespace Platform
