#include "platform/Volume.h"

#include "platform/FolderHandle.h"

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

namespace Platform {

namespace {

bool VolumeError(int* pnError, int nError) {
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

} // namespace

bool GetVolumeSpace(const CFolderHandle& folder, tagVOLUME_SPACE* pSpace, int* pnError) {
    struct statvfs st {};
    if (::fstatvfs(folder.Get(), &st) != 0) {
        return VolumeError(pnError, errno);
    }
    *pSpace = {};
    // A file system without blocks reports no size: the FUSE default for drivers that do not
    // answer the question, which would otherwise read as a full device.
    if (st.f_blocks == 0) {
        return true;
    }
    const quint64 nBlockSize = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    pSpace->bKnown = true;
    pSpace->nFreeBytes = quint64{st.f_bavail} * nBlockSize;
    pSpace->nBlockSize = nBlockSize;
    return true;
}

bool FlushVolume(const CFolderHandle& folder, int* pnError) {
    if (::syncfs(folder.Get()) == 0) {
        return true;
    }
    if (errno != EBADF) {
        return VolumeError(pnError, errno);
    }
    // A folder that may be searched but not read is held by a descriptor that syncfs does not
    // take: every file system is flushed instead.
    ::sync();
    return true;
}

} // namespace Platform
