#include "platform/UndecodableName.h"

#include <QFile>
#include <QStringList>

#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace Platform {
namespace {

struct tagDIR_CLOSER {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether the folder `folder` holds an entry whose name is not valid UTF-8 and reads as `name`.
bool HoldsUndecodableEntry(const QByteArray& folder, const QString& name) {
    const std::unique_ptr<DIR, tagDIR_CLOSER> dir(::opendir(folder.constData()));
    if (!dir) {
        return false;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        if (!IsTextName(bytes) && QFile::decodeName(bytes) == name) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsTextName(const QByteArray& name) {
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

bool NamesUndecodableEntry(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) {
        return false;
    }
    // The bytes of the part of the path found so far.
    QByteArray folder = path.startsWith(u'/') ? QByteArray("/") : QByteArray(".");
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray next =
            (folder.endsWith('/') ? folder : folder + '/') + QFile::encodeName(name);
        struct stat st {};
        if (::lstat(next.constData(), &st) == 0) {
            folder = next;
            continue;
        }
        return name.contains(QChar::ReplacementCharacter) && HoldsUndecodableEntry(folder, name);
    }
    return false;
}

} // namespace Platform
