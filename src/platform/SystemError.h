#pragma once

#include <QString>

namespace Platform {

// The C library's text for the error number `nError` (what strerror gives), in the user's
// locale; never empty: an unknown number gives the library's "Unknown error" text.
QString GetSystemErrorText(int nError);

} // namespace Platform
