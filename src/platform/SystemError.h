#pragma once

#include <QString>
#include <QtGlobal>

namespace Platform {

// The C library's text for the error number `nError` (what strerror gives), in the user's
// locale; never empty: an unknown number gives the library's "Unknown error" text.
QString GetSystemErrorText(int nError);

// Why a file of the type `nMode` (the st_mode of stat) cannot be read or replaced as a regular
// file: the system's text for a folder ("Is a directory"), else "not a regular file" (a FIFO, a
// device or a socket, which the system would not refuse but which would block or never end).
QString NotRegularFileReason(quint32 nMode);

} // namespace Platform
