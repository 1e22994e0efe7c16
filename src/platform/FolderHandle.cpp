/*
 * Opens folders as descriptors, one name at a time below a starting path, and locks them, reads
 * entry identities and renames entries within a folder. Open starts from a user path and follows
 * links; OpenSubfolder, OpenExistingSubfolder and OpenSame derive a handle from another and copy
 * its replace mode, the first two refusing a symbolic link at the last name. The subfolder and
 * rename calls check their names with IsOnePathComponent first, and every failure reports its
 * errno through FolderError.
 */
#include "platform/FolderHandle.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Opens a folder so that its entries can be read and it can be locked; a folder that may be
// searched but not read is still opened for reaching what lies below it.
int OpenFolderAt(int nParent, const char* pszName, int nFlags) {
    const int nFd = ::openat(nParent, pszName, O_RDONLY | O_DIRECTORY | O_CLOEXEC | nFlags);
    if (nFd < 0 && errno == EACCES) {
        // A descriptor opened this way serves as the base for openat calls below it but cannot be
        // read or locked, so TryLock on it gives Unsupported.
        return ::openat(nParent, pszName, O_PATH | O_DIRECTORY | O_CLOEXEC | nFlags);
    }
    return nFd;
}

bool IdentityOf(int nResult, const struct stat& st, tagFILE_IDENTITY* pIdentity) {
    if (nResult != 0) {
        return false;
    }
    *pIdentity = {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
    return true;
}

bool FolderError(int* pnError, int nError) {
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

} // namespace

bool IsOnePathComponent(const QByteArray& baName) {
    // For example "a/b" and ".." are refused, while "..." and ".x" pass.
    return !baName.isEmpty() && !baName.contains('/') && baName != "." && baName != "..";
}

bool CFolderHandle::Open(const QString& strPath, int* pnError) {
    CFileDescriptor fd(OpenFolderAt(AT_FDCWD, QFile::encodeName(strPath).constData(), 0));
    if (!fd.IsOpen()) {
        return FolderError(pnError, errno);
    }
    m_fd = std::move(fd);
    // Opening from a path resets any mode set earlier with SetReplaceMode, so a reopened handle
    // starts at RenameOver.
    m_eReplace = EReplaceMode::RenameOver;
    return true;
}

bool CFolderHandle::OpenSubfolder(const CFolderHandle& parent, const QString& strName,
                                  int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return FolderError(pnError, EINVAL);
    }
    // The 0777 mode is narrowed by the process umask.
    const bool bMade = ::mkdirat(parent.Get(), baName.constData(), 0777) == 0;
    if (!bMade && errno != EEXIST) {
        return FolderError(pnError, errno);
    }
    CFileDescriptor fd(OpenFolderAt(parent.Get(), baName.constData(), O_NOFOLLOW));
    if (!fd.IsOpen()) {
        // Something stood there already: ENOTDIR or ELOOP mean a file or a symbolic link, which
        // counts as the name being taken.
        const bool bTaken = !bMade && (errno == ENOTDIR || errno == ELOOP);
        // When this call made the folder itself, the open's own errno is kept rather than reported
        // as EEXIST.
        return FolderError(pnError, bTaken ? EEXIST : errno);
    }
    m_fd = std::move(fd);
    m_eReplace = parent.m_eReplace;
    return true;
}

bool CFolderHandle::OpenExistingSubfolder(const CFolderHandle& parent, const QString& strName,
                                          int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    if (!IsOnePathComponent(baName)) {
        return FolderError(pnError, EINVAL);
    }
    CFileDescriptor fd(OpenFolderAt(parent.Get(), baName.constData(), O_NOFOLLOW));
    if (!fd.IsOpen()) {
        return FolderError(pnError, errno);
    }
    m_fd = std::move(fd);
    m_eReplace = parent.m_eReplace;
    return true;
}

bool CFolderHandle::OpenSame(const CFolderHandle& other, int* pnError) {
    // The duplicate shares the open file description, which is why a flock taken through either
    // handle belongs to both.
    CFileDescriptor fd(::fcntl(other.Get(), F_DUPFD_CLOEXEC, 0));
    if (!fd.IsOpen()) {
        return FolderError(pnError, errno);
    }
    m_fd = std::move(fd);
    m_eReplace = other.m_eReplace;
    return true;
}

bool ReadEntryIdentity(const CFolderHandle& folder, const QString& strPath,
                       tagFILE_IDENTITY* pIdentity) {
    struct stat st {};
    return IdentityOf(
        ::fstatat(folder.Get(), QFile::encodeName(strPath).constData(), &st, AT_SYMLINK_NOFOLLOW),
        st, pIdentity);
}

bool ReadFileIdentity(const QString& strPath, tagFILE_IDENTITY* pIdentity) {
    struct stat st {};
    return IdentityOf(::stat(QFile::encodeName(strPath).constData(), &st), st, pIdentity);
}

bool RenameEntryUnlessTaken(const CFolderHandle& folder, const QString& strName,
                            const QString& strNewName, int* pnError) {
    const QByteArray baName = QFile::encodeName(strName);
    const QByteArray baNewName = QFile::encodeName(strNewName);
    if (!IsOnePathComponent(baName) || !IsOnePathComponent(baNewName)) {
        return FolderError(pnError, EINVAL);
    }
    // Not every file system takes RENAME_NOREPLACE (FUSE drivers often refuse it): a look first.
    struct stat st {};
    // Because the look does not follow links, a dangling symbolic link at the new name still
    // counts as taken.
    if (::fstatat(folder.Get(), baNewName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return FolderError(pnError, EEXIST);
    }
    if (::renameat(folder.Get(), baName.constData(), folder.Get(), baNewName.constData()) != 0) {
        return FolderError(pnError, errno);
    }
    return true;
}

EFolderLock CFolderHandle::TryLock() {
    if (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) == 0) {
        return EFolderLock::Locked;
    }
    // Only EWOULDBLOCK means another holder; any other error, such as EBADF on a path-only
    // descriptor, reads as Unsupported.
    return errno == EWOULDBLOCK ? EFolderLock::Busy : EFolderLock::Unsupported;
}

} // namespace Platform
