#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Reading, replacing and removing single entries of an open folder by name, never through a
// symbolic link: what the sync does with the small files it writes itself (its playlists and
// its record of the files it wrote) and with the files the list no longer holds.
namespace Platform {

class CFolderHandle;

// The whole contents of the regular file `strName` (one path component) in `folder`, when it
// holds at most `nMaxBytes`. False with the error number in `pnError`: ENOENT when nothing is
// there, ELOOP for a symbolic link, EINVAL for anything but a regular file (a FIFO is not
// waited on), EFBIG when the file is larger.
bool ReadEntryBytes(const CFolderHandle& folder, const QString& strName, qint64 nMaxBytes,
                    QByteArray* pBytes, int* pnError = nullptr);

// Replaces the entry `strName` (one path component) in `folder` with a regular file holding
// `baContents` (readable by everyone, writable by its owner). As a copy of the sync does: the
// bytes go to a temporary file beside it (see CCopyTemporary), which reaches the device before
// it is renamed over an existing entry, so the entry is the old one or the whole new file; a
// symbolic link there is replaced, never followed. False with the error number in `pnError`,
// the old entry untouched.
bool WriteEntryAtomically(const CFolderHandle& folder, const QString& strName,
                          const QByteArray& baContents, int* pnError = nullptr);

// Whether the entry `strName` in `folder` is a regular file holding exactly `baContents`. Reads
// it only when its size matches.
bool EntryHolds(const CFolderHandle& folder, const QString& strName, const QByteArray& baContents);

// Removes the file, link or empty folder `strName` (one path component) from `folder`
// (unlinkat); a folder only when `bFolder`, and only when it is empty. False with the error
// number in `pnError`.
bool RemoveEntry(const CFolderHandle& folder, const QString& strName, bool bFolder,
                 int* pnError = nullptr);

} // namespace Platform
