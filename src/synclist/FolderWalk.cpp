#include "synclist/FolderWalk.h"

#include "app/StringTable.h"
#include "platform/SystemError.h"
#include "platform/UndecodableName.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// What an entry of a folder is, as far as the walk cares.
enum class EWalkEntry { Skip, File, Folder };

// The kind of `entry` of the open folder `dir`, from the type that readdir reports, asking
// the file system only for a link or when the file system reports no type. A link counts as a
// file unless it leads to something else than a regular file: a broken link stays, so that
// adding it says why it cannot be read.
EWalkEntry EntryKind(DIR* dir, const dirent& entry) {
    unsigned char type = entry.d_type;
    struct stat st {};
    if (type == DT_UNKNOWN) {
        if (fstatat(dirfd(dir), entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return EWalkEntry::Skip;
        }
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISREG(st.st_mode) ? DT_REG
               : S_ISLNK(st.st_mode) ? DT_LNK
                                     : DT_UNKNOWN;
    }
    switch (type) {
    case DT_DIR:
        return EWalkEntry::Folder;
    case DT_REG:
        return EWalkEntry::File;
    case DT_LNK:
        if (fstatat(dirfd(dir), entry.d_name, &st, 0) != 0 || S_ISREG(st.st_mode)) {
            return EWalkEntry::File;
        }
        return EWalkEntry::Skip;
    default:
        return EWalkEntry::Skip;
    }
}

// Sorts names as the file manager shows them; names the collator finds equal ("a" and "A")
// keep one order whatever the order readdir gave. Each name's sort key is made once, so that
// the comparisons of the sort only compare bytes.
void SortNames(QStringList& names, const QCollator& collator) {
    if (names.size() < 2) {
        return;
    }
    struct tagKEYED {
        QCollatorSortKey key;
        qsizetype nIndex;
    };
    std::vector<tagKEYED> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        keyed.push_back({collator.sortKey(names[i]), i});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const tagKEYED& a, const tagKEYED& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : names[a.nIndex] < names[b.nIndex];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const tagKEYED& entry : keyed) {
        sorted.append(std::move(names[entry.nIndex]));
    }
    names = std::move(sorted);
}

// Closes the folder however the reading ends.
struct tagDIR_CLOSER {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

tagFOLDER_FILES WalkAudioFiles(const QString& folder,
                               const std::function<bool(qsizetype found)>& cancelled) {
    // Qt's collator of the C locale compares code points and ignores the numeric mode; file
    // managers sort numbers by value in that locale too.
    const QLocale locale = QLocale().language() == QLocale::C
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    tagFOLDER_FILES result;
    QString root = folder;
    while (root.size() > 1 && root.endsWith(u'/')) {
        root.chop(1);
    }
    // Folders still to read; the next one is at the back.
    std::vector<QString> pending{root};
    while (!pending.empty()) {
        if (cancelled && cancelled(result.arrFiles.size())) {
            result.bCancelled = true;
            break;
        }
        const QString path = std::move(pending.back());
        pending.pop_back();
        const std::unique_ptr<DIR, tagDIR_CLOSER> dir(opendir(QFile::encodeName(path).constData()));
        if (!dir) {
            result.arrFailed.append({path, Platform::GetSystemErrorText(errno)});
            continue;
        }
        QStringList files;
        QStringList folders;
        QStringList undecodable;
        for (;;) {
            errno = 0;
            const dirent* entry = readdir(dir.get());
            if (!entry) {
                if (errno != 0) {
                    // What was read before the error is kept; the folder is named as not
                    // fully read.
                    result.arrFailed.append({path, Platform::GetSystemErrorText(errno)});
                }
                break;
            }
            // Hidden entries, and "." and "..".
            if (entry->d_name[0] == '.') {
                continue;
            }
            const EWalkEntry kind = EntryKind(dir.get(), *entry);
            if (kind == EWalkEntry::Skip) {
                continue;
            }
            const QString name = QFile::decodeName(entry->d_name);
            if (!Platform::IsTextName(entry->d_name)) {
                // Its text names nothing on disk: reported (as the audio file or the folder it
                // is), never opened as some other name.
                if (kind == EWalkEntry::Folder || ClassifyName(name) == kPathAudio) {
                    undecodable.append(name);
                }
                continue;
            }
            if (kind == EWalkEntry::Folder) {
                folders.append(name);
            } else if (ClassifyName(name) == kPathAudio) {
                files.append(name);
            }
        }
        const QString prefix = path == u"/" ? path : path + u'/';
        SortNames(undecodable, collator);
        for (const QString& name : std::as_const(undecodable)) {
            result.arrFailed.append({prefix + name, App::LoadString(App::IDS_NAME_NOT_UTF8)});
        }
        SortNames(files, collator);
        for (const QString& name : std::as_const(files)) {
            result.arrFiles.append(prefix + name);
        }
        SortNames(folders, collator);
        for (auto name = folders.crbegin(); name != folders.crend(); ++name) {
            pending.push_back(prefix + *name);
        }
    }
    return result;
}
