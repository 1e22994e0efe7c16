#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Which file system holds a folder, told in a way that outlasts unplugging: a card's mount
// folder that stays behind after the card is gone belongs to the disk around it, and a
// destination remembered on the card is then no longer on the card.
namespace Platform {

// A name of the file system that holds `path`, the same after the device is unplugged and
// plugged in again: "uuid:" and the file system's UUID where the system lists it
// (/dev/disk/by-uuid), else "mount:" and the file system's type, its source (the device, the
// image or the FUSE driver's name) and the folder it is mounted at, from /proc/self/mountinfo.
// Empty when `path` cannot be reached or the system tells neither.
QString VolumeIdentity(const QString& path);

// The key under which settings are kept for the device that holds `path`, whatever folder it is
// mounted at: "uuid:" and the file system's UUID where the system lists it, else "label:" and
// the file system's label (often empty), a blank, "size:" and its size in bytes. Empty when
// `path` cannot be reached.
QString DeviceKey(const QString& path);

// The "mount:" name of the mount of the device `device` (as stat's st_dev) that holds
// `canonicalPath`, from the text `mountInfo` of /proc/self/mountinfo: of the lines of that
// device, the one mounted at the longest folder above `canonicalPath` (a bind mount of a part of
// it elsewhere does not count), else the last one. Empty when no line has that device.
QString MountIdentity(const QByteArray& mountInfo, dev_t device, const QString& canonicalPath);

// One line of /proc/self/mountinfo: the file system's type ("vfat", "fuse.fusefat", "fuseblk"),
// its source and the folder it is mounted at.
struct tagMOUNT_ENTRY {
    QString strType;
    QString strSource;
    QString strFolder;
};

// The mount MountIdentity names, as its fields. False when no line has that device.
bool FindMount(const QByteArray& mountInfo, dev_t device, const QString& canonicalPath,
               tagMOUNT_ENTRY* pMount);

} // namespace Platform
