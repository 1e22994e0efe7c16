#pragma once

#include "convert/ConvertTags.h"

namespace Tags {
class CAudioFile;
}

namespace Convert {

// The tags of a file as our readers read it, for its conversion. The seven common values come
// from the first of the file's tags that has each (as the list shows them), the track without
// its total; so do the values beyond them (album artist, track and disc totals, disc, the
// ReplayGain values) that Vorbis comments and MP4 item lists give. An ID3v2 tag (an MP3 file's,
// or one in front of a FLAC file) fills what is still missing from TPE2, TRCK "3/12", TPOS,
// TXXX REPLAYGAIN_* and its attached pictures (the front cover, else the first). The cover comes
// from the file's own format first (open the file with ECoverRead::Keep to have it).
tagCONVERT_TAGS ConvertTagsOf(const Tags::CAudioFile& file);

} // namespace Convert
