#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The mounted file systems the Sync dialog offers as destinations: players, memory cards and
// other removable media, which the desktop mounts under /media or /run/media and a user under
// /mnt.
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
};

struct tagSYNC_VOLUME {
    QString strPath;
    // The label, or the name of the folder it is mounted at.
    QString strName;
    qint64 nBytesFree = 0;
};

// The mounts fit to sync to, sorted by path: ready and writable, and either mounted under
// /media, /run/media or /mnt or from a device `fnIsRemovable` takes for removable. The root
// file system is never offered; of several mounts at one folder the last, the one seen there,
// counts.
QList<tagSYNC_VOLUME> SyncVolumes(const QList<tagMOUNT_FACTS>& arrMounts,
                                  const std::function<bool(const QByteArray&)>& fnIsRemovable);

// Whether the kernel marks the block device (or the disk a partition belongs to) removable, as
// it does for card readers and most USB sticks. `strSysRoot` is where sysfs is mounted.
bool IsRemovableDevice(const QByteArray& device, const QString& strSysRoot);

// The system's mounts now, as SyncVolumes offers them.
QList<tagSYNC_VOLUME> MountedSyncVolumes();

} // namespace Ui
