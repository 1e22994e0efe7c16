#pragma once

#include <QString>

namespace Platform {

class CFolderHandle;

// Whether the file system of the open folder `folder` (at `strPath`) is on removable media: it
// is mounted where the desktop mounts such media (below /media or /run/media), or its block
// device, or the disk its partition belongs to, is marked removable by the kernel (sysfs).
bool IsOnRemovableMedia(const CFolderHandle& folder, const QString& strPath);

} // namespace Platform
