/*
 * Ignores SIGXFSZ, so an oversized write returns EFBIG instead of ending the process.
 */
#include "platform/FileSizeLimit.h"

#include <csignal>

namespace Platform {

void FailWritesPastFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
