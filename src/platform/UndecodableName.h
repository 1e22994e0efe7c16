#pragma once

#include <QByteArray>
#include <QString>

// File names that are not valid UTF-8. Qt decodes every file name as UTF-8 and puts U+FFFD in
// place of the bytes that are not, so such a name (a Latin-1 "café" from an old disk or a zip
// archive) shows as text but opens nothing: the text encodes back to other bytes.
namespace Platform {

// Whether the name `name`, as the system gives it, reads back to the same bytes after a round
// trip through text (QFile::decodeName, then encodeName).
bool IsTextName(const QByteArray& name);

// Whether `path`, where nothing stands as spelt, stands for an existing entry whose name on
// disk is not valid UTF-8: taken component by component, the first one that does not exist is
// the text of such an entry of the folder before it. Asks the file system only when `path`
// holds U+FFFD, so a path without it costs nothing.
bool NamesUndecodableEntry(const QString& path);

} // namespace Platform
