#pragma once

#include <QString>
#include <QStringList>

namespace Tags {

// The several values of one field as one text: joined with "; ", the way every tag format of
// the library shows them. A single value is shared, not copied.
inline QString JoinedValues(const QStringList& values) {
    if (values.size() == 1)
        return values.first();
    return values.join(u"; ");
}

} // namespace Tags
