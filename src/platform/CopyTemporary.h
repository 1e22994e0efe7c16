#pragma once

#include "platform/FolderHandle.h"

#include <QByteArray>
#include <QByteArrayView>

namespace Platform {

// The file a copy is written to before it takes its target's place, as the folder's replace
// mode (CFolderHandle::ReplaceMode) has it. Under RenameOver and RemoveThenRename it is a hidden
// file beside the target, named "." + the target's name + ".corvalen-tmp-" + six random letters
// or digits; a long target name is shortened on a character boundary, so the name stays within
// one component's 255 bytes and is valid UTF-8 whenever the target's name is. Under
// WriteInPlace it is the target itself. The file is removed when the object goes, unless it
// took its target's place (Replace).
class CCopyTemporary {
public:
    explicit CCopyTemporary(const CFolderHandle& folder);
    ~CCopyTemporary();
    CCopyTemporary(const CCopyTemporary&) = delete;
    CCopyTemporary& operator=(const CCopyTemporary&) = delete;

    // Creates the file (readable and writable by its owner only) for the target named
    // `baTargetName` in the folder and takes an exclusive lock on it (flock), held while the
    // descriptor is open; under WriteInPlace what stood at the target's name is removed first.
    // The open descriptor, or -1 with errno.
    int Create(const QByteArray& baTargetName);
    // Puts the written file in the target's place: renamed over it (RenameOver); the old target
    // removed and the file renamed to its name (RemoveThenRename); nothing more to do
    // (WriteInPlace). From then on nothing is removed. False with errno.
    bool Replace(const QByteArray& baTargetName);
    // The mode the file is written under.
    EReplaceMode Mode() const { return m_eMode; }

private:
    int m_nFolder;
    EReplaceMode m_eMode;
    QByteArray m_baName;
};

// How the file system of `folder` lets the sync replace a file, found by trying it once on two
// small files of the sync's own (named as CCopyTemporary names them, so that a sync killed
// meanwhile leaves nothing but what the next clean-up removes), which are removed again: a
// rename over another file, else a rename to a free name, else none. RenameOver when the files
// cannot even be made: the sync then fails on its first write with the system's reason.
// `pbLocks` (when given) tells whether the file system took a lock on the first file.
EReplaceMode ProbeReplaceMode(const CFolderHandle& folder, bool* pbLocks = nullptr);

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
