#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Saving a document (a list, a playlist) so that it is either the old file or the whole new
// one, never a truncated mix, also after a full disk or a power loss.
namespace Platform {

// Writes the document into `device`; false when it cannot be written whole.
using FnWriteContents = std::function<bool(QIODevice& device)>;

// Replaces the file at `strPath` with what `fnWrite` writes. The bytes go to a temporary file
// beside it that is flushed and synced to the disk before it takes the name, and the folder is
// synced after the rename. A symbolic link at `strPath` stays and its target is replaced.
// Nothing is written over anything but a regular file: a folder, a FIFO or a device there is
// refused. On false the file at `strPath` is as it was, no temporary file is left, and
// `pstrError` (when given) says why: the system's text for the call that failed (for a folder
// "Is a directory"), "not a regular file", or that the document could not be written.
bool WriteFileAtomically(const QString& strPath, const FnWriteContents& fnWrite,
                         QString* pstrError = nullptr);
bool WriteFileAtomically(const QString& strPath, const QByteArray& baContents,
                         QString* pstrError = nullptr);

} // namespace Platform
