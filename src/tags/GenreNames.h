#pragma once

#include <QString>

namespace Tags {

inline constexpr int kGenreCount = 148;

// The name of ID3v1 genre `index` (0 to 147); an empty string for any other value.
QString GenreNames(int index);

} // namespace Tags
