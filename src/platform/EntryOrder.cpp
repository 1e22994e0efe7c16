#include "platform/EntryOrder.h"

#include "platform/FolderHandle.h"

#include <QFile>
#include <QSet>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// The order wanted: the names of `wanted` that are present, then the rest as they stand.
QList<QByteArray> WantedOrder(const QList<QByteArray>& present, const QStringList& wanted) {
    const QSet<QByteArray> here(present.begin(), present.end());
    QList<QByteArray> order;
    QSet<QByteArray> taken;
    for (const QString& name : wanted) {
        const QByteArray encoded = QFile::encodeName(name);
        if (here.contains(encoded) && !taken.contains(encoded)) {
            order.append(encoded);
            taken.insert(encoded);
        }
    }
    for (const QByteArray& name : present) {
        if (!taken.contains(name))
            order.append(name);
    }
    return order;
}

// The entries of `names` that are folders in `folder` (a link counts as none).
QSet<QByteArray> Subfolders(const CFolderHandle& folder, const QList<QByteArray>& names) {
    QSet<QByteArray> subfolders;
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(folder.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode)) {
            subfolders.insert(name);
        }
    }
    return subfolders;
}

QList<QByteArray> Without(QList<QByteArray> names, const QSet<QByteArray>& left) {
    names.removeIf([&left](const QByteArray& name) { return left.contains(name); });
    return names;
}

// Moves `names` from the folder `from` into `to`, in order. Returns the error number of the
// first move that failed (0: all moved); `moved` receives those that were.
int MoveEntries(int from, int to, const QList<QByteArray>& names, QList<QByteArray>* moved) {
    for (const QByteArray& name : names) {
        if (::renameat(from, name.constData(), to, name.constData()) != 0)
            return errno;
        if (moved)
            moved->append(name);
    }
    return 0;
}

// Moves every entry of the hold folder back into `folder`: first `first` in that order, then
// whatever else it holds. Returns the first error (0: the hold folder is empty and removed).
int EmptyHoldFolder(const CFolderHandle& folder, const CFolderHandle& hold,
                    const QList<QByteArray>& first) {
    QList<QByteArray> rest;
    int error = 0;
    if (!ReadEntryOrder(hold, &rest, &error))
        return error;
    QList<QByteArray> order = first;
    for (const QByteArray& name : rest) {
        if (!first.contains(name))
            order.append(name);
    }
    // Every entry is tried even after one fails, so that as few as possible stay held.
    for (const QByteArray& name : order) {
        if (::renameat(hold.Get(), name.constData(), folder.Get(), name.constData()) != 0 &&
            errno != ENOENT && error == 0)
            error = errno;
    }
    if (error == 0 && ::unlinkat(folder.Get(), kEntryOrderHoldName, AT_REMOVEDIR) != 0)
        error = errno;
    return error;
}

} // namespace

bool ReadEntryOrder(const CFolderHandle& folder, QList<QByteArray>* pNames, int* pnError) {
    pNames->clear();
    // A directory stream of its own: closedir closes the duplicate, never the handle's.
    const int fd = ::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (pnError)
            *pnError = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            pNames->append(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0 && pnError)
        *pnError = error;
    return error == 0;
}

tagENTRY_ORDER PutEntriesInOrder(const CFolderHandle& folder, const QStringList& wanted) {
    tagENTRY_ORDER result;
    CFolderHandle hold;
    if (hold.OpenExistingSubfolder(folder, QString::fromLatin1(kEntryOrderHoldName))) {
        if ((result.nError = EmptyHoldFolder(folder, hold, {})) != 0) {
            result.eResult = EEntryOrder::Failed;
            return result;
        }
    }
    QList<QByteArray> entries;
    if (!ReadEntryOrder(folder, &entries, &result.nError)) {
        result.eResult = EEntryOrder::Failed;
        return result;
    }
    // Subfolders stay where they stand (see the header).
    const QSet<QByteArray> subfolders = Subfolders(folder, entries);
    const QList<QByteArray> present = Without(entries, subfolders);
    const QList<QByteArray> order = WantedOrder(present, wanted);
    if (order == present)
        return result;

    if (!hold.OpenSubfolder(folder, QString::fromLatin1(kEntryOrderHoldName), &result.nError)) {
        result.eResult = EEntryOrder::Failed;
        return result;
    }
    QList<QByteArray> moved;
    const int error = MoveEntries(folder.Get(), hold.Get(), present, &moved);
    // Back in the order wanted, also after a failed move: then the sync goes on as it was.
    const int back = EmptyHoldFolder(folder, hold, order);
    if (error != 0 || back != 0) {
        result.eResult = EEntryOrder::Failed;
        result.nError = error != 0 ? error : back;
        return result;
    }
    QList<QByteArray> now;
    if (!ReadEntryOrder(folder, &now, &result.nError)) {
        result.eResult = EEntryOrder::Failed;
        return result;
    }
    result.eResult =
        Without(now, subfolders) == order ? EEntryOrder::Reordered : EEntryOrder::NotKept;
    return result;
}

} // namespace Platform
