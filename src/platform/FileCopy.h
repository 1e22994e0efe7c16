#pragma once

#include "platform/FileFacts.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The file copy of the sync: it reports its progress, can be cancelled, and replaces its target
// only with a whole copy.
namespace Platform {

class CFolderHandle;

// Bytes copied between two calls of the progress callback.
inline constexpr quint64 kCopyChunkBytes = quint64{8} << 20;

// Called before the first byte and after every chunk with the bytes copied so far and the
// source's size when the copy started. Returns true to go on, false to cancel the copy.
using FnCopyProgress = std::function<bool(quint64 nCopied, quint64 nTotal)>;

// Why a copy failed.
enum class ECopyFailure {
    None,
    Cancelled,     // the progress callback asked to stop
    SourceChanged, // the source's size or modification time changed while it was copied
    Source,        // opening or reading the source failed
    Target,        // making, writing or renaming the copy failed
};

// What a copy came to.
struct tagCOPY_RESULT {
    ECopyFailure eFailure = ECopyFailure::None;
    // The error number of the call that failed, for a Source or Target failure; else 0.
    int nError = 0;
    // After a copy: whether the target holds the source's modification time (within the two
    // seconds of FAT's clock). FAT and exFAT drivers may take a time and not keep it, and a
    // phone keeps none.
    bool bTimeKept = false;
    // After a copy: whether the target took the source's permission bits (FAT, exFAT and
    // phones keep none).
    bool bModeKept = false;
    // After a copy: the source's size and modification time as it was copied, and the target's
    // as read back once it has its name.
    tagFILE_FACTS source;
    tagFILE_FACTS target;
};

// Copies the regular file `strSource` to the file `strName` (one path component) in `folder`,
// replacing whatever stands at that name (a symbolic link is replaced, never followed). The
// bytes go to a hidden temporary file beside the target (see CCopyTemporary), which takes the
// source's permission bits, access and modification times (where the target's file system
// keeps them; a file system that refuses them does not fail the copy) and is then renamed over
// the target, so the target is either the old file or the whole copy. When something stands at
// the target's name, the copy's bytes reach the device (fdatasync) before the rename, so that
// holds also across a power cut or an unplug. Where the folder's replace mode says the file
// system cannot rename over a file, the old target is removed once the copy is written, or,
// where it cannot rename at all, before the copy is written under the target's own name (an
// unplug then leaves an incomplete file). The target's size is read back once it has its name:
// a target of another size than the bytes copied fails the copy. The kernel
// copies in chunks of `nChunkBytes` (copy_file_range), or read and write where the kernel
// cannot. A source whose size or modification time changes while it is
// copied fails the copy. On failure or cancel the temporary file is removed, an existing target
// stays as it was, `pResult` says why, and the result is false.
bool CopyFileWithProgress(const QString& strSource, const CFolderHandle& folder,
                          const QString& strName, const FnCopyProgress& fnProgress,
                          tagCOPY_RESULT* pResult = nullptr, quint64 nChunkBytes = kCopyChunkBytes);

// The same for the target path `strTarget`, whose folder is opened as any path is (following
// symbolic links on the way); failing to open it is a Target failure.
bool CopyFileWithProgress(const QString& strSource, const QString& strTarget,
                          const FnCopyProgress& fnProgress, tagCOPY_RESULT* pResult = nullptr,
                          quint64 nChunkBytes = kCopyChunkBytes);

} // namespace Platform
