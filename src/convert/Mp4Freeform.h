#pragma once

#include "convert/TagFields.h"

#include <vector>

namespace Convert {

// Adds `fields` as iTunes freeform items ("----" with mean "com.apple.iTunes", the field's name and
// a UTF-8 data box) at the end of the item list (moov/udta/meta/ilst) of the MP4 file open for
// reading and writing at `fd`. FFmpeg's MP4 muxer writes no freeform items, and players look for
// ReplayGain values there. The file must end with its moov box, as the muxer writes it without
// moving it to the front: the box grows in place and no chunk offset changes. False with
// `error` set to an errno value when the file cannot be read or written, or to EINVAL when it is
// not laid out so.
bool AppendFreeformItems(int fd, const std::vector<tagTAG_FIELD>& fields, int* error);

} // namespace Convert
