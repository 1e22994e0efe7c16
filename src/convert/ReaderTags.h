#pragma once

#include "convert/ConvertTags.h"

namespace Tags {
class CAudioFile;
}

namespace Convert {

// The tags of a file as our readers read it, for its conversion. The seven common values come
// from the first of the file's tags that has each (as the list shows them), the track without
// its total. An ID3v2 tag (an MP3 file's, or one in front of a FLAC file) also gives the album
// artist (TPE2), the track total (TRCK "3/12"), the disc and its total (TPOS), the ReplayGain
// values (TXXX REPLAYGAIN_*) and the first attached picture with its MIME type.
tagCONVERT_TAGS ConvertTagsOf(const Tags::CAudioFile& file);

} // namespace Convert
