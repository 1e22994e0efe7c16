#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Platform {

class CFolderHandle;

// The hidden file a copy is written to beside its target before it replaces the target. Its
// name is "." + the target's name + ".corvalen-tmp-" + six random letters or digits; a long
// target name is shortened on a character boundary, so the name stays within one component's
// 255 bytes and is valid UTF-8 whenever the target's name is. The file is removed when the
// object goes, unless it was renamed over its target.
class CCopyTemporary {
public:
    explicit CCopyTemporary(const CFolderHandle& folder);
    ~CCopyTemporary();
    CCopyTemporary(const CCopyTemporary&) = delete;
    CCopyTemporary& operator=(const CCopyTemporary&) = delete;

    // Creates the file (readable and writable by its owner only) for the target named
    // `baTargetName` in the folder and takes an exclusive lock on it (flock), held while the
    // descriptor is open; the open descriptor, or -1 with errno.
    int Create(const QByteArray& baTargetName);
    // Renames the file over the target; from then on nothing is removed. False with errno.
    bool RenameOver(const QByteArray& baTargetName);

private:
    int m_nFolder;
    QByteArray m_baName;
};

// Whether `name` is one that CCopyTemporary gives: "." + any name + ".corvalen-tmp-" + exactly
// six letters or digits.
bool IsCopyTemporaryName(QByteArrayView name);

// Removes from `folder` the regular files named as CCopyTemporary names them whose lock can be
// taken at once: what a copy that was killed left behind, never the file a running copy (of a
// sync into a folder below) still writes. Where the file system keeps no locks nothing is
// removed. Failures are passed over: a leftover only costs space. The entries are read from the
// handle's own descriptor, which is left at their end: once per handle.
void RemoveLeftoverCopies(const CFolderHandle& folder);

} // namespace Platform
