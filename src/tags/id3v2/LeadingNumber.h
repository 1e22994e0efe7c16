#pragma once

#include <QString>

#include <optional>

namespace Tags::ID3v2Tag {

// The decimal integer that starts at `pos` in `text`: white space skipped, an optional sign,
// then digits. Its size is capped at 2^31 either way, so no text can overflow it. Without
// digits there is no number. `pos` ends after the last digit read.
std::optional<qint64> ReadLeadingNumber(const QString& text, qsizetype& pos);

} // namespace Tags::ID3v2Tag
