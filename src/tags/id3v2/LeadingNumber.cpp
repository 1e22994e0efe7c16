/*
 * Parses a signed decimal integer from a caller's position in a string, leaving that position
 * after the digits so a caller can go on reading from there.
 */
#include "tags/id3v2/LeadingNumber.h"

#include <algorithm>
#include <limits>

namespace Tags::ID3v2Tag {

std::optional<qint64> ReadLeadingNumber(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
        negative = text.at(pos++) == u'-';
    const qsizetype digits = pos;
    // With the cap applied at every digit, value * 10 stays far below the qint64 limit; a negative
    // result can reach INT_MIN exactly, a positive one INT_MAX + 1.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9'; ++pos)
        value = std::min(value * 10 + (text.at(pos).unicode() - u'0'), limit);
    // With no digit read, pos has still moved past any white space and sign.
    if (pos == digits)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace Tags::ID3v2Tag
