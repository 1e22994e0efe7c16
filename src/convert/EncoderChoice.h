#pragma once

#include "convert/ConvertSettings.h"
#include "convert/FfmpegHandles.h"

namespace Convert {

// The encoder of a target and what it is fed.
struct tagENCODER_CHOICE {
    const AVCodec* pCodec = nullptr; // null when FFmpeg has no such encoder
    int nSampleRate = 0;
    int nChannels = 0;
    AVSampleFormat eSampleFormat = AV_SAMPLE_FMT_NONE;
};

// libmp3lame for MP3, libopus for Opus, FFmpeg's own encoder for AAC, fed at the source's rate
// where the encoder takes it (Opus: always 48 kHz; else a rate above the encoder's highest
// becomes the highest one it divides, 96 kHz → 48 kHz, 88.2 kHz → 44.1 kHz), with the source's
// channels up to two (more are mixed down to stereo: the players converted for are portable
// ones), in the source's sample format where the encoder takes it.
tagENCODER_CHOICE ChooseEncoder(const tagCONVERT_SETTINGS& settings, int sourceRate,
                                int sourceChannels, AVSampleFormat sourceFormat);

// Sets the encoder's rate or quality: an MP3 VBR level as LAME's quality scale, else the bit rate.
void ApplyQuality(const tagCONVERT_SETTINGS& settings, AVCodecContext* encoder);

// The muxer of the target: "mp3", "ogg", "ipod" (MP4 with the iTunes items, .m4a).
const char* MuxerName(ETargetFormat target);

// The codec an M4A cover of `mime` is stored as (JPEG or PNG); none for other pictures, which the
// format cannot hold.
AVCodecID CoverCodec(const QString& mime);

} // namespace Convert
