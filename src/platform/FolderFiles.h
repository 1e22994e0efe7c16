#pragma once

#include <QByteArray>
#include <QString>

// Small files that a sync writes itself (its playlists), reached by name from an open folder
// and never through a symbolic link.
namespace Platform {

class CFolderHandle;

// Replaces whatever stands at `strName` (one path component) in `folder` with a regular file
// holding `baContents`, readable by everyone and writable by its owner. As a copy of the sync
// does: the bytes go to a hidden temporary file beside the target (CCopyTemporary), which
// reaches the device before it is renamed over an existing target and is then renamed, so the
// target is either what was there or the whole new file; a symbolic link there is replaced,
// never followed. False with the error number in `pnError`, the temporary file removed.
bool ReplaceFileInFolder(const CFolderHandle& folder, const QString& strName,
                         const QByteArray& baContents, int* pnError = nullptr);

// Whether the entry `strName` in `folder` is a regular file holding exactly `baContents`. Reads
// it only when its size matches.
bool FileInFolderHolds(const CFolderHandle& folder, const QString& strName,
                       const QByteArray& baContents);

} // namespace Platform
