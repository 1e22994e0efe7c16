#pragma once

#include "convert/ConvertTags.h"

#include <QByteArray>

#include <vector>

namespace Convert {

// The picture type of a front cover, the same in ID3v2 APIC frames and FLAC PICTURE blocks.
constexpr int kFrontCoverPicture = 3;

// One tag field as a muxer or a tag writer takes it: name and UTF-8 value.
struct tagTAG_FIELD {
    QByteArray baName;
    QByteArray baValue;

    bool operator==(const tagTAG_FIELD&) const = default;
};

// "3/12" for a number and its total, "3" without a total; empty without a number.
QByteArray NumberOfTotal(int number, int total);

// The ReplayGain values as MP3 and M4A files carry them: REPLAYGAIN_TRACK_GAIN "-3.20 dB",
// REPLAYGAIN_TRACK_PEAK "0.988770", and the album's, with upper-case names (M4A writes them in
// lower case, as its players look them up).
std::vector<tagTAG_FIELD> ReplayGainFields(const tagREPLAY_GAIN& gain);

// An Opus file's R128 gain for a ReplayGain gain: Opus measures against -23 LUFS, ReplayGain
// against -18 LUFS (5 dB louder), in 1/256 dB steps held in 16 bits.
int R128Gain(double replayGainDb);

// The Vorbis comment fields of an Opus file: TITLE, ARTIST, ALBUM, ALBUMARTIST, DATE,
// TRACKNUMBER, TRACKTOTAL, DISCNUMBER, DISCTOTAL, GENRE, COMMENT, the R128 gains when
// `replayGain` (Opus players ignore REPLAYGAIN_* and peaks), and the cover as
// METADATA_BLOCK_PICTURE.
std::vector<tagTAG_FIELD> OpusCommentFields(const tagCONVERT_TAGS& tags, bool replayGain);

// A FLAC PICTURE block of a front cover: what METADATA_BLOCK_PICTURE holds in base64.
QByteArray FlacPictureBlock(const QByteArray& picture, const QString& mime);

// The fields the MP4 muxer turns into iTunes items, by its names: title (©nam), artist (©ART),
// album (©alb), album_artist (aART), date (©day), track "3/12" (trkn), disc "1/2" (disk), genre
// (©gen), comment (©cmt).
std::vector<tagTAG_FIELD> Mp4MuxerFields(const tagCONVERT_TAGS& tags);

} // namespace Convert
