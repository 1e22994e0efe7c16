#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The mounted file systems the Sync dialog offers as destinations: players, memory cards and
// other removable media, which the desktop mounts under /media or /run/media and a user under
// /mnt, and phones, which the desktop mounts through MTP below /run/user/<uid>/gvfs.
namespace Ui {

// What is known of one mounted file system (the facts QStorageInfo gives).
struct tagMOUNT_FACTS {
    QString strRootPath;
    // The volume's label; often empty.
    QString strName;
    // The device it is mounted from, e.g. "/dev/sdb1"; a FUSE or memory file system has a name
    // of its own here.
    QByteArray device;
    qint64 nBytesFree = 0;
    bool bReady = true;
    bool bReadOnly = false;
    // False where the file system tells no size (a phone's FUSE mount): its free space is not
    // known.
    bool bSizeKnown = true;
};

struct tagSYNC_VOLUME {
    QString strPath;
    // The label, or the name of the folder it is mounted at.
    QString strName;
    qint64 nBytesFree = 0;
    // False where the free space is not known (nBytesFree is then 0).
    bool bFreeKnown = true;
};

// The mounts fit to sync to, sorted by path: ready and writable, and either mounted under
// /media, /run/media or /mnt or from a device `fnIsRemovable` takes for removable. The root
// file system is never offered; of several mounts at one folder the last, the one seen there,
// counts.
QList<tagSYNC_VOLUME> SyncVolumes(const QList<tagMOUNT_FACTS>& arrMounts,
                                  const std::function<bool(const QByteArray&)>& fnIsRemovable);

// The phones and players that gvfs mounts through MTP (and its other mounts) as folders of its
// FUSE mount `strGvfsFolder` (/run/user/<uid>/gvfs), sorted by path: one volume per folder,
// named by the device's name in the folder's ("mtp:host=Google_Pixel_7_2A1B3C" is
// "Google Pixel 7 2A1B3C"), its free space unknown, as gvfs does not tell it.
QList<tagSYNC_VOLUME> GvfsSyncVolumes(const QString& strGvfsFolder);

// Whether the kernel marks the block device (or the disk a partition belongs to) removable, as
// it does for card readers and most USB sticks. `strSysRoot` is where sysfs is mounted.
bool IsRemovableDevice(const QByteArray& device, const QString& strSysRoot);

// The system's mounts now, as SyncVolumes offers them, followed by the user's gvfs mounts
// (GvfsSyncVolumes).
QList<tagSYNC_VOLUME> MountedSyncVolumes();

} // namespace Ui
