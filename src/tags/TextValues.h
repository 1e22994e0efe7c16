#pragma once

#include <QString>
#include <QStringList>

namespace Tags {

// Several values of one field as one text: joined with "; ", the way an ID3v2 text frame with
// several strings shows them, so every format shows multiple values alike.
inline QString JoinTextValues(const QStringList& values) {
    // A single value is shared, not copied.
    if (values.size() == 1)
        return values.first();
    return values.join(u"; ");
}

} // namespace Tags
