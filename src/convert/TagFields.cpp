/*
 * Turns a track's tags into lists of name and value pairs, one list for each target: Vorbis
 * comments for Opus, metadata for the MP4 muxer, and ReplayGain fields. The AddText and AddNumber
 * helpers drop empty text and non-positive numbers, so an unset tag never appears as an empty
 * field. The Opus list also converts ReplayGain gains to R128 steps and embeds the cover as a
 * base64 FLAC picture block. Every function here builds its result from its arguments alone and
 * keeps no state between calls.
 */
#include "convert/TagFields.h"

#include <algorithm>
#include <cmath>

namespace Convert {
namespace {

constexpr double kReplayGainAboveR128 = 5.0;
constexpr int kR128Steps = 256;

void AddText(std::vector<tagTAG_FIELD>& fields, const char* name, const QString& value) {
    if (!value.isEmpty()) {
        fields.push_back({name, value.toUtf8()});
    }
}

// Zero or below counts as unset, so track 0 of 0 writes neither TRACKNUMBER nor TRACKTOTAL.
void AddNumber(std::vector<tagTAG_FIELD>& fields, const char* name, int value) {
    if (value > 0) {
        fields.push_back({name, QByteArray::number(value)});
    }
}

// Most significant byte first, as FLAC block fields are: the value 3 gives the bytes 00 00 00 03.
void AppendBigEndian32(QByteArray& bytes, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

} // namespace

QByteArray NumberOfTotal(int number, int total) {
    if (number <= 0)
        return {};
    QByteArray text = QByteArray::number(number);
    if (total > 0) {
        // A total of 0 or less is left out, and a total without a number is never written, since
        // that case returned empty above.
        text += '/' + QByteArray::number(total);
    }
    return text;
}

std::vector<tagTAG_FIELD> ReplayGainFields(const tagREPLAY_GAIN& gain) {
    std::vector<tagTAG_FIELD> fields;
    const auto addGain = [&](const char* name, const std::optional<double>& value) {
        if (value) {
            fields.push_back({name, QByteArray::number(*value, 'f', 2) + " dB"});
        }
    };
    const auto addPeak = [&](const char* name, const std::optional<double>& value) {
        if (value) {
            fields.push_back({name, QByteArray::number(*value, 'f', 6)});
        }
    };
    addGain("REPLAYGAIN_TRACK_GAIN", gain.optTrackGain);
    addPeak("REPLAYGAIN_TRACK_PEAK", gain.optTrackPeak);
    addGain("REPLAYGAIN_ALBUM_GAIN", gain.optAlbumGain);
    addPeak("REPLAYGAIN_ALBUM_PEAK", gain.optAlbumPeak);
    return fields;
}

int R128Gain(double replayGainDb) {
    // Worked example: -3.20 dB gives (-3.2 - 5) * 256 = -2099.2, rounded to -2099. Gains below
    // -123 dB or above about 133 dB fall outside 16 bits and are clamped to the ends of that
    // range.
    const long steps = std::lround((replayGainDb - kReplayGainAboveR128) * kR128Steps);
    return static_cast<int>(std::clamp<long>(steps, -32768, 32767));
}

std::vector<tagTAG_FIELD> OpusCommentFields(const tagCONVERT_TAGS& tags, bool replayGain) {
    std::vector<tagTAG_FIELD> fields;
    AddText(fields, "TITLE", tags.strTitle);
    AddText(fields, "ARTIST", tags.strArtist);
    AddText(fields, "ALBUM", tags.strAlbum);
    AddText(fields, "ALBUMARTIST", tags.strAlbumArtist);
    AddText(fields, "DATE", tags.strDate);
    AddNumber(fields, "TRACKNUMBER", tags.nTrack);
    AddNumber(fields, "TRACKTOTAL", tags.nTrackTotal);
    AddNumber(fields, "DISCNUMBER", tags.nDisc);
    AddNumber(fields, "DISCTOTAL", tags.nDiscTotal);
    AddText(fields, "GENRE", tags.strGenre);
    AddText(fields, "COMMENT", tags.strComment);
    // Only gains are converted, never peaks, and no R128 field is written when `replayGain` is
    // false.
    if (replayGain && tags.replayGain.optTrackGain) {
        fields.push_back(
            {"R128_TRACK_GAIN", QByteArray::number(R128Gain(*tags.replayGain.optTrackGain))});
    }
    if (replayGain && tags.replayGain.optAlbumGain) {
        fields.push_back(
            {"R128_ALBUM_GAIN", QByteArray::number(R128Gain(*tags.replayGain.optAlbumGain))});
    }
    if (!tags.baCover.isEmpty()) {
        fields.push_back({"METADATA_BLOCK_PICTURE",
                          FlacPictureBlock(tags.baCover, tags.strCoverMime).toBase64()});
    }
    return fields;
}

QByteArray FlacPictureBlock(const QByteArray& picture, const QString& mime) {
    // The length field counts the bytes of this Latin-1 form, so it matches what is appended after
    // it.
    const QByteArray mimeBytes = mime.toLatin1();
    QByteArray block;
    AppendBigEndian32(block, kFrontCoverPicture);
    AppendBigEndian32(block, static_cast<quint32>(mimeBytes.size()));
    block += mimeBytes;
    AppendBigEndian32(block, 0); // no description
    // Width, height, colour depth and palette size: 0 where not known, as the format allows.
    for (int i = 0; i < 4; ++i) {
        AppendBigEndian32(block, 0);
    }
    AppendBigEndian32(block, static_cast<quint32>(picture.size()));
    block += picture;
    return block;
}

std::vector<tagTAG_FIELD> Mp4MuxerFields(const tagCONVERT_TAGS& tags) {
    std::vector<tagTAG_FIELD> fields;
    AddText(fields, "title", tags.strTitle);
    AddText(fields, "artist", tags.strArtist);
    AddText(fields, "album", tags.strAlbum);
    AddText(fields, "album_artist", tags.strAlbumArtist);
    AddText(fields, "date", tags.strDate);
    // Number and total share one field here, so a total with no track number is dropped.
    if (tags.nTrack > 0) {
        fields.push_back({"track", NumberOfTotal(tags.nTrack, tags.nTrackTotal)});
    }
    if (tags.nDisc > 0) {
        fields.push_back({"disc", NumberOfTotal(tags.nDisc, tags.nDiscTotal)});
    }
    AddText(fields, "genre", tags.strGenre);
    AddText(fields, "comment", tags.strComment);
    return fields;
}

} // namespace Convert
