#pragma once

#include "convert/ConvertTags.h"

#include <QByteArray>

namespace Convert {

// An ID3v2.4 tag holding `tags`, in UTF-8: TIT2, TPE1, TALB, TPE2 (album artist), TDRC, TRCK
// "3/12", TPOS "1/2", TCON, COMM (language "eng", no description), the ReplayGain values as
// TXXX frames when `replayGain`, and the cover as an APIC front cover. It goes at the start of a
// converted MP3 file: FFmpeg's own ID3v2 writer puts a comment in a TXXX frame, where players and
// our reader do not look for it. A cover too large for a frame is left out.
QByteArray RenderId3v2Tag(const tagCONVERT_TAGS& tags, bool replayGain);

} // namespace Convert
