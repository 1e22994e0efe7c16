#include "ui/dialogs/SyncVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

#include <unistd.h>

namespace Ui {

namespace {

bool IsUnder(const QString& strPath, const QString& strFolder) {
    return strPath.startsWith(strFolder) &&
           (strPath.size() == strFolder.size() || strPath.at(strFolder.size()) == u'/');
}

bool IsMediaMount(const QString& strRootPath) {
    static const QString arrFolders[] = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                         QStringLiteral("/mnt")};
    for (const QString& strFolder : arrFolders) {
        if (IsUnder(strRootPath, strFolder)) {
            return true;
        }
    }
    return false;
}

// The flag file "removable" of sysfs folder `strFolder`: true when it holds "1".
bool ReadRemovableFlag(const QString& strFolder) {
    QFile file(QDir(strFolder).filePath(QStringLiteral("removable")));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return file.read(8).trimmed() == "1";
}

// What a gvfs mount calls itself in its folder's name "<kind>:<key>=<value>[,...]": the value
// of its first key, escapes (%XX) decoded and underscores read as blanks; the whole name when it
// is not of that form.
QString GvfsMountName(const QString& strFolderName) {
    const qsizetype nColon = strFolderName.indexOf(u':');
    const qsizetype nEquals = strFolderName.indexOf(u'=', nColon + 1);
    if (nColon < 0 || nEquals < 0) {
        return strFolderName;
    }
    const qsizetype nComma = strFolderName.indexOf(u',', nEquals + 1);
    const QString strValue = strFolderName.mid(nEquals + 1, nComma < 0 ? -1 : nComma - nEquals - 1);
    const QString strName =
        QString::fromUtf8(QByteArray::fromPercentEncoding(strValue.toUtf8())).replace(u'_', u' ');
    return strName.trimmed().isEmpty() ? strFolderName : strName.trimmed();
}

} // namespace

QList<tagSYNC_VOLUME> SyncVolumes(const QList<tagMOUNT_FACTS>& arrMounts,
                                  const std::function<bool(const QByteArray&)>& fnIsRemovable) {
    // Keyed by path: sorted, and a later mount at the same folder hides the earlier one.
    QMap<QString, tagSYNC_VOLUME> mapVolumes;
    for (const tagMOUNT_FACTS& mount : arrMounts) {
        const QString strPath = QDir::cleanPath(mount.strRootPath);
        if (strPath == u'/') {
            continue;
        }
        if (!mount.bReady || mount.bReadOnly ||
            !(IsMediaMount(strPath) || (fnIsRemovable && fnIsRemovable(mount.device)))) {
            mapVolumes.remove(strPath);
            continue;
        }
        const QString strName =
            mount.strName.isEmpty() ? QFileInfo(strPath).fileName() : mount.strName;
        mapVolumes.insert(
            strPath, {strPath, strName, mount.bSizeKnown ? mount.nBytesFree : 0, mount.bSizeKnown});
    }
    return mapVolumes.values();
}

bool IsRemovableDevice(const QByteArray& device, const QString& strSysRoot) {
    if (!device.startsWith("/dev/")) {
        return false;
    }
    // A link such as /dev/disk/by-label/CARD names the device it points to.
    const QString strDevice = QFile::decodeName(device);
    const QString strCanonical = QFileInfo(strDevice).canonicalFilePath();
    const QString strName = QFileInfo(strCanonical.isEmpty() ? strDevice : strCanonical).fileName();
    if (strName.isEmpty()) {
        return false;
    }
    // /sys/class/block/<name> links to the device's folder; a partition's folder lies inside
    // the folder of its disk, which holds the flag.
    const QString strFolder =
        QFileInfo(QDir(strSysRoot).filePath(QStringLiteral("class/block/") + strName))
            .canonicalFilePath();
    if (strFolder.isEmpty()) {
        return false;
    }
    if (QFileInfo::exists(QDir(strFolder).filePath(QStringLiteral("partition")))) {
        return ReadRemovableFlag(QFileInfo(strFolder).path());
    }
    return ReadRemovableFlag(strFolder);
}

QList<tagSYNC_VOLUME> GvfsSyncVolumes(const QString& strGvfsFolder) {
    QList<tagSYNC_VOLUME> arrVolumes;
    const QDir folder(strGvfsFolder);
    QStringList arrNames = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    arrNames.sort();
    for (const QString& strName : arrNames) {
        arrVolumes.append({folder.filePath(strName), GvfsMountName(strName), 0, false});
    }
    return arrVolumes;
}

QList<tagSYNC_VOLUME> MountedSyncVolumes() {
    QList<tagMOUNT_FACTS> arrMounts;
    const QList<QStorageInfo> arrStorages = QStorageInfo::mountedVolumes();
    arrMounts.reserve(arrStorages.size());
    for (const QStorageInfo& storage : arrStorages) {
        arrMounts.append({storage.rootPath(), storage.name(), storage.device(),
                          storage.bytesAvailable(), storage.isReady() && storage.isValid(),
                          storage.isReadOnly(), storage.bytesTotal() > 0});
    }
    return SyncVolumes(arrMounts,
                       [](const QByteArray& device) {
                           return IsRemovableDevice(device, QStringLiteral("/sys"));
                       }) +
           GvfsSyncVolumes(u"/run/user/"_qs + QString::number(::getuid()) + u"/gvfs"_qs);
}

} // namespace Ui
