#pragma once

#include <QString>
#include <QStringView>

// The escape that lets a SyncList row carry characters XML 1.0 cannot hold (see SyncListXml.h).
namespace Persist {

// Whether `text` holds a UTF-16 unit that XML 1.0 cannot carry: a control character other
// than tab, line feed and carriage return, a surrogate that is not part of a pair, U+FFFE or
// U+FFFF.
bool NeedsXmlEscape(QStringView text);

// `text` with each such unit written as "\uXXXX" (upper-case hex) and each backslash as "\\".
QString EscapeForXml(QStringView text);

// Undoes EscapeForXml. False when `text` holds a backslash that starts neither "\\" nor
// "\u" followed by four hex digits.
bool UnescapeFromXml(QStringView text, QString& result);

} // namespace Persist
