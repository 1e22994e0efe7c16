#include "platform/RemovableMedia.h"

#include "platform/FolderHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace Platform {
namespace {

// Whether the sysfs folder `strFolder` has a "removable" flag holding "1".
bool HasRemovableFlag(const QString& strFolder) {
    QFile file(strFolder + u"/removable"_qs);
    return file.open(QIODevice::ReadOnly) && file.read(1) == "1";
}

} // namespace

bool IsOnRemovableMedia(const CFolderHandle& folder, const QString& strPath) {
    const QString strClean = QDir::cleanPath(strPath);
    if (strClean.startsWith(u"/media/"_qs) || strClean.startsWith(u"/run/media/"_qs)) {
        return true;
    }
    struct stat st {};
    if (::fstat(folder.Get(), &st) != 0) {
        return false;
    }
    // The device's folder; a partition's lies inside that of its disk, which holds the flag.
    const QString strDevice =
        QFileInfo(u"/sys/dev/block/%1:%2"_qs.arg(major(st.st_dev)).arg(minor(st.st_dev)))
            .canonicalFilePath();
    return !strDevice.isEmpty() &&
           (HasRemovableFlag(strDevice) || HasRemovableFlag(QFileInfo(strDevice).path()));
}

} // namespace Platform
