#include "platform/CopyTemporary.h"

#include "platform/FolderHandle.h"

#include <QByteArrayView>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The marker that makes a leftover unmistakably ours, also where it is an ordinary visible file
// (FAT on a player).
constexpr QByteArrayView kMarker = ".corvalen-tmp-";
constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype kRandomBytes = 6;
constexpr qsizetype kMaxNameBytes = 255;
// Names to try before giving up when every one is taken.
constexpr int kCreateAttempts = 100;

bool IsRandomChar(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

} // namespace

bool IsCopyTemporaryName(QByteArrayView name) {
    const qsizetype nMarkerAt = name.size() - kRandomBytes - kMarker.size();
    if (nMarkerAt < 1 || name.front() != '.' || name.sliced(nMarkerAt, kMarker.size()) != kMarker) {
        return false;
    }
    const QByteArrayView random = name.last(kRandomBytes);
    return std::all_of(random.begin(), random.end(), IsRandomChar);
}

namespace {

// The target's name cut to the room the temporary name leaves, never inside a multi-byte
// character (some file systems refuse a name that is not valid UTF-8).
QByteArray TemporaryStem(const QByteArray& baTargetName) {
    qsizetype nKeep =
        std::min(baTargetName.size(), kMaxNameBytes - 1 - kMarker.size() - kRandomBytes);
    // A continuation byte (10xxxxxx) right after the cut means the cut splits a character.
    while (nKeep > 0 && nKeep < baTargetName.size() &&
           (static_cast<uchar>(baTargetName[nKeep]) & 0xC0) == 0x80) {
        --nKeep;
    }
    return baTargetName.left(nKeep);
}

QByteArray RandomChars() {
    QByteArray baChars(kRandomBytes, Qt::Uninitialized);
    for (char& ch : baChars) {
        ch = kRandomChars[QRandomGenerator::global()->bounded(int(sizeof(kRandomChars) - 1))];
    }
    return baChars;
}

} // namespace

CCopyTemporary::CCopyTemporary(const CFolderHandle& folder)
    : m_nFolder(folder.Get()), m_eMode(folder.ReplaceMode()) {}

CCopyTemporary::~CCopyTemporary() {
    if (!m_baName.isEmpty()) {
        const int nSavedErrno = errno;
        ::unlinkat(m_nFolder, m_baName.constData(), 0);
        errno = nSavedErrno;
    }
}

int CCopyTemporary::Create(const QByteArray& baTargetName) {
    if (m_eMode == EReplaceMode::WriteInPlace) {
        if (::unlinkat(m_nFolder, baTargetName.constData(), 0) != 0 && errno != ENOENT) {
            return -1;
        }
        const int nFd = ::openat(m_nFolder, baTargetName.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (nFd >= 0) {
            m_baName = baTargetName;
            ::flock(nFd, LOCK_EX | LOCK_NB);
        }
        return nFd;
    }
    const QByteArray baPrefix = '.' + TemporaryStem(baTargetName) + kMarker.toByteArray();
    for (int nAttempt = 0; nAttempt < kCreateAttempts; ++nAttempt) {
        const QByteArray baName = baPrefix + RandomChars();
        const int nFd = ::openat(m_nFolder, baName.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (nFd >= 0) {
            m_baName = baName;
            // Held until the descriptor closes: the clean-up of another sync passes over a file
            // that is being written (RemoveLeftoverCopies). A file system without locks has
            // none to take.
            ::flock(nFd, LOCK_EX | LOCK_NB);
            return nFd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return -1;
}

bool CCopyTemporary::Replace(const QByteArray& baTargetName) {
    if (m_eMode == EReplaceMode::RemoveThenRename &&
        ::unlinkat(m_nFolder, baTargetName.constData(), 0) != 0 && errno != ENOENT) {
        return false;
    }
    if (m_eMode != EReplaceMode::WriteInPlace &&
        ::renameat(m_nFolder, m_baName.constData(), m_nFolder, baTargetName.constData()) != 0) {
        return false;
    }
    m_baName.clear();
    return true;
}

EReplaceMode ProbeReplaceMode(const CFolderHandle& folder, bool* pbLocks) {
    if (pbLocks) {
        *pbLocks = false;
    }
    const QByteArray baStem = '.' + QByteArray("corvalen-probe") + kMarker.toByteArray();
    QByteArray arrNames[3];
    int nMade = 0;
    for (; nMade < 2; ++nMade) {
        int nFd = -1;
        for (int nAttempt = 0; nAttempt < kCreateAttempts && nFd < 0; ++nAttempt) {
            arrNames[nMade] = baStem + RandomChars();
            nFd = ::openat(folder.Get(), arrNames[nMade].constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (nFd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (nFd < 0) {
            arrNames[nMade].clear(); // never made: the name is not ours to remove
            break;
        }
        if (pbLocks && nMade == 0) {
            *pbLocks = ::flock(nFd, LOCK_EX | LOCK_NB) == 0;
        }
        ::close(nFd);
    }
    EReplaceMode eMode = EReplaceMode::RenameOver;
    if (nMade == 2 && ::renameat(folder.Get(), arrNames[0].constData(), folder.Get(),
                                 arrNames[1].constData()) != 0) {
        // A rename to a name that nothing has.
        for (int nAttempt = 0; nAttempt < kCreateAttempts && arrNames[2].isEmpty(); ++nAttempt) {
            const QByteArray baName = baStem + RandomChars();
            if (::faccessat(folder.Get(), baName.constData(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
                errno == ENOENT) {
                arrNames[2] = baName;
            }
        }
        eMode = !arrNames[2].isEmpty() && ::renameat(folder.Get(), arrNames[0].constData(),
                                                     folder.Get(), arrNames[2].constData()) == 0
                    ? EReplaceMode::RemoveThenRename
                    : EReplaceMode::WriteInPlace;
    }
    for (int i = 0; i < 3; ++i) {
        if (!arrNames[i].isEmpty()) {
            ::unlinkat(folder.Get(), arrNames[i].constData(), 0);
        }
    }
    return eMode;
}

void RemoveLeftoverCopies(const CFolderHandle& folder) {
    // The entries are read straight from the folder's own descriptor: the sync reaches
    // everything by name from it and never relies on its reading position. A folder held only
    // for searching (O_PATH) cannot be read, and is passed over.
    std::vector<QByteArray> arrNames;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t nBytes = ::getdents64(folder.Get(), buffer, sizeof buffer);
        if (nBytes <= 0) {
            break;
        }
        for (ssize_t nAt = 0; nAt < nBytes;) {
            const auto* pEntry = reinterpret_cast<const dirent64*>(buffer + nAt);
            if (IsCopyTemporaryName(pEntry->d_name)) {
                arrNames.emplace_back(pEntry->d_name);
            }
            nAt += pEntry->d_reclen;
        }
    }
    for (const QByteArray& baName : arrNames) {
        // A copy still writing it holds its lock (CCopyTemporary::Create): only a file whose lock
        // can be taken is a leftover. Non-blocking, so that a FIFO is not waited on.
        const int nFd = ::openat(folder.Get(), baName.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (nFd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(nFd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folder.Get(), baName.constData(), 0);
        }
        ::close(nFd);
    }
}

} // namespace Platform
