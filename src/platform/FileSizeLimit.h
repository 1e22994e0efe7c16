#pragma once

// The file-size limit of the process (ulimit -f, RLIMIT_FSIZE).
namespace Platform {

// Makes a write past the file-size limit fail with EFBIG, as a write to a full disk fails with
// ENOSPC, instead of ending the program at once with SIGXFSZ: the failure is then reported like
// any other and the temporary file of the save or the copy removed. Acts on the whole process;
// each program calls it once at its start.
void FailWritesPastFileSizeLimit();

} // namespace Platform
