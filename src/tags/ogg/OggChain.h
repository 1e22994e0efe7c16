#pragma once

#include <QtGlobal>

namespace Tags {

class CFileEx;

// The length in seconds of a chained Ogg file: whole streams one after another, each with its
// own serial number and identification packet, as `cat a.ogg b.ogg` makes. Walks the page
// headers from the file's start (their bodies are never read but for each stream's first
// packet) and sums the links' lengths: each one's last granule position, less its pre-skip, at
// its own rate. Streams of a codec the library does not read count nothing, nor does a page cut
// short by the file's end.
double ChainedSeconds(CFileEx& file);

} // namespace Tags
