#include "platform/VolumeIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace Platform {
namespace {

// A field of mountinfo, whose blanks, tabs, line breaks and backslashes are written as "\ooo".
QString UnescapeField(const QByteArray& field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                bytes += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        bytes += field[i];
    }
    return QFile::decodeName(bytes);
}

bool IsAtOrUnder(const QString& path, const QString& folder) {
    return folder == u"/" || (path.startsWith(folder) &&
                              (path.size() == folder.size() || path[folder.size()] == u'/'));
}

// The UUID of the block device `device`, as /dev/disk/by-uuid lists it; empty when it is not
// listed (no udev, or a file system without a block device: FUSE, tmpfs).
QString UuidOfDevice(dev_t device) {
    const QDir byUuid(u"/dev/disk/by-uuid"_qs);
    for (const QString& uuid :
         byUuid.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(byUuid.filePath(uuid)).constData(), &st) == 0 &&
            S_ISBLK(st.st_mode) && st.st_rdev == device) {
            return uuid;
        }
    }
    return {};
}

} // namespace

bool FindMount(const QByteArray& mountInfo, dev_t device, const QString& canonicalPath,
               tagMOUNT_ENTRY* pMount) {
    const QByteArray wanted =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    bool found = false;
    bool bestHolds = false;
    for (const QByteArray& line : mountInfo.split('\n')) {
        // ID, parent ID, major:minor, root, mount folder, options, optional fields, "-", type,
        // source, super options.
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-", 6);
        if (fields.size() < 5 || fields[2] != wanted || separator < 0 ||
            separator + 2 >= fields.size()) {
            continue;
        }
        const QString folder = UnescapeField(fields[4]);
        const bool holds = IsAtOrUnder(canonicalPath, folder);
        if (bestHolds && (!holds || folder.size() <= pMount->strFolder.size())) {
            continue;
        }
        found = true;
        bestHolds = holds;
        *pMount = {UnescapeField(fields[separator + 1]), UnescapeField(fields[separator + 2]),
                   folder};
    }
    return found;
}

QString MountIdentity(const QByteArray& mountInfo, dev_t device, const QString& canonicalPath) {
    tagMOUNT_ENTRY mount;
    if (!FindMount(mountInfo, device, canonicalPath, &mount)) {
        return {};
    }
    return u"mount:"_qs + mount.strType + u' ' + mount.strSource + u' ' + mount.strFolder;
}

namespace {

// The key of the file system holding `path`: "uuid:..." where it has a UUID, else what
// `otherwise` makes of its device number. Empty when `path` is empty or cannot be looked at.
template <class FOtherwise> QString KeyOfVolume(const QString& path, FOtherwise otherwise) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    const QString uuid = UuidOfDevice(st.st_dev);
    return uuid.isEmpty() ? otherwise(st.st_dev) : u"uuid:"_qs + uuid;
}

} // namespace

QString VolumeIdentity(const QString& path) {
    return KeyOfVolume(path, [&path](dev_t device) {
        QFile mountInfo(u"/proc/self/mountinfo"_qs);
        if (!mountInfo.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return MountIdentity(mountInfo.readAll(), device, QFileInfo(path).canonicalFilePath());
    });
}

QString DeviceKey(const QString& path) {
    return KeyOfVolume(path, [&path](dev_t) {
        const QStorageInfo storage(path);
        return u"label:"_qs + storage.name() + u" size:"_qs + QString::number(storage.bytesTotal());
    });
}

} // namespace Platform
