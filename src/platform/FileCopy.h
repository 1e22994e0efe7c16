#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The file-system operations of the sync: a file copy that reports its progress and can be
// cancelled, and directory creation that tells an existing directory apart from a failure.
namespace Platform {

// Bytes copied between two calls of the progress callback.
inline constexpr quint64 kCopyChunkBytes = quint64{8} << 20;

// Called before the first byte and after every chunk with the bytes copied so far and the
// source's size when the copy started. Returns true to go on, false to cancel the copy.
using FnCopyProgress = std::function<bool(quint64 nCopied, quint64 nTotal)>;

// Why a copy failed: cancelled by the progress callback, or the error number of the call that
// failed (nError is 0 for a cancel).
struct tagCOPY_FAILURE {
    bool bCancelled = false;
    int nError = 0;
};

// Copies the regular file `strSource` to `strTarget`, replacing an existing target. The bytes
// go to a hidden temporary file beside the target (".<name>.corvalen-XXXXXX"), which takes the
// source's modification time and permission bits (where the target's file system keeps them)
// and is then renamed over the target, so the target is either the old file or the whole copy.
// The kernel copies in chunks of `nChunkBytes` (copy_file_range), or read and write where the
// kernel cannot. On failure or cancel the temporary file is removed, an existing target stays
// as it was, `pFailure` says why, and the result is false.
bool CopyFileWithProgress(const QString& strSource, const QString& strTarget,
                          const FnCopyProgress& fnProgress, tagCOPY_FAILURE* pFailure = nullptr,
                          quint64 nChunkBytes = kCopyChunkBytes);

// Creates the directory `strPath` (its parent must exist). True when it was created or a
// directory is there already; false with the error number in `pnError` otherwise, EEXIST when
// something that is not a directory stands at that path.
bool MakeDirectory(const QString& strPath, int* pnError = nullptr);

} // namespace Platform
