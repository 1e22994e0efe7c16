#pragma once

#include <cstddef>

namespace Platform {

// Writes all `size` bytes of `data` to the descriptor at its position, again after a partial
// write or an interrupted call; false with errno on failure.
bool WriteAll(int fd, const char* data, std::size_t size);

} // namespace Platform
