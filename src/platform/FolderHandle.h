#pragma once

#include "platform/FileDescriptor.h"

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

namespace Platform {

// What CFolderHandle::TryLock found.
enum class EFolderLock {
    Locked,      // this handle holds the lock until it is closed
    Busy,        // another open handle holds it
    Unsupported, // the file system keeps no locks (or the folder could not be read)
};

// How a file written into a folder takes the place of one that stands at its name. Most file
// systems rename a file over another in one step; a phone mounted through MTP refuses that, and
// some of its drivers refuse every rename.
enum class EReplaceMode {
    // Written under a temporary name and renamed over the old file: the name holds the old file
    // or the whole new one at every moment.
    RenameOver,
    // Written under a temporary name; the old file is removed only once the new one is written,
    // and the new one then renamed to the free name.
    RemoveThenRename,
    // Written straight under its name, after the old file is removed: a copy that is cut off
    // leaves an incomplete file there.
    WriteInPlace,
};

// An open folder. Folders below it are made and opened by one name at a time and never through
// a symbolic link, so nothing reached through a handle lies outside the folder it started
// from. The descriptor closes (and a lock ends) when the handle goes. A handle opened from
// another takes its replace mode.
class CFolderHandle {
public:
    // Opens the folder at `strPath`; symbolic links within that path are followed, as for any
    // path the user gives. False with the error number in `pnError`.
    bool Open(const QString& strPath, int* pnError = nullptr);
    // Makes the folder `strName` (one path component) inside `parent` unless a folder of that
    // name is there, and opens it. False with the error number in `pnError`: EEXIST when a file
    // or a symbolic link stands at that name (the link is neither followed nor touched).
    bool OpenSubfolder(const CFolderHandle& parent, const QString& strName, int* pnError = nullptr);
    // Opens the folder `strName` (one path component) inside `parent` when a folder of that name
    // is there, without making it and without following a symbolic link. False with the error
    // number in `pnError`: ENOENT when nothing is there, ENOTDIR or ELOOP when a file or a link is.
    bool OpenExistingSubfolder(const CFolderHandle& parent, const QString& strName,
                               int* pnError = nullptr);
    // A second descriptor of the folder that `other` holds (dup): a lock belongs to both and ends
    // when both are closed.
    bool OpenSame(const CFolderHandle& other, int* pnError = nullptr);
    // Takes an exclusive advisory lock on the folder without waiting.
    EFolderLock TryLock();

    int Get() const { return m_fd.Get(); }
    bool IsOpen() const { return m_fd.IsOpen(); }

    // How files written into this folder replace others (RenameOver unless set).
    EReplaceMode ReplaceMode() const { return m_eReplace; }
    void SetReplaceMode(EReplaceMode mode) { m_eReplace = mode; }

private:
    CFileDescriptor m_fd;
    EReplaceMode m_eReplace = EReplaceMode::RenameOver;
};

// What makes a file the same file by whatever path it is reached: its device and inode.
struct tagFILE_IDENTITY {
    quint64 nDevice = 0;
    quint64 nInode = 0;
    bool operator==(const tagFILE_IDENTITY&) const = default;
};

inline size_t qHash(const tagFILE_IDENTITY& identity, size_t seed = 0) {
    return qHashMulti(seed, identity.nDevice, identity.nInode);
}

// The identity of the entry at `strPath` below `folder` ("." for the folder itself), without
// following a symbolic link at its end. False when nothing is there.
bool ReadEntryIdentity(const CFolderHandle& folder, const QString& strPath,
                       tagFILE_IDENTITY* pIdentity);
// The identity of the file at `strPath`, following symbolic links as for any path the user
// gives. False when nothing is there.
bool ReadFileIdentity(const QString& strPath, tagFILE_IDENTITY* pIdentity);

// Renames the entry `strName` of `folder` to `strNewName` (both one path component) when nothing
// stands at the new name. False with the error number in `pnError` (EEXIST when something does).
bool RenameEntryUnlessTaken(const CFolderHandle& folder, const QString& strName,
                            const QString& strNewName, int* pnError = nullptr);

// Whether `baName` names an entry right inside a folder: not empty, no "/", not "." or "..".
bool IsOnePathComponent(const QByteArray& baName);

} // namespace Platform
