/*
 * Maps a conversion target to an FFmpeg encoder, a muxer and a cover codec, and picks the sample
 * rate, channel count and sample format the encoder is fed. ChooseEncoder comes first: it looks
 * the encoder up by name and, only when one is found, fits the source's rate and format to the
 * lists the encoder gives. ApplyQuality then sets quality or bit rate on the encoder context built
 * from that choice. None maps to no encoder and no muxer.
 */
#include "convert/EncoderChoice.h"

#include <algorithm>

namespace Convert {
namespace {

constexpr int kOpusRate = 48000;
constexpr int kMostChannels = 2;

const char* EncoderName(ETargetFormat target) {
    switch (target) {
    case ETargetFormat::Mp3:
        return "libmp3lame";
    case ETargetFormat::Opus:
        return "libopus";
    case ETargetFormat::Aac:
        return "aac";
    case ETargetFormat::None:
        break;
    }
    return nullptr;
}

// Returns the source's rate when it is listed. Otherwise it takes the smallest listed rate above
// it, else the highest that divides it, else the highest listed. With 44100 and 48000 among a list
// that has nothing higher, 96000 gives 48000 and 88200 gives 44100, because each is divided evenly
// by one of them. An encoder that lists no rates takes the source's rate.
int ChooseRate(const AVCodec* codec, ETargetFormat target, int sourceRate) {
    if (target == ETargetFormat::Opus)
        return kOpusRate;
    if (!codec->supported_samplerates)
        return sourceRate;
    int above = 0;    // the smallest rate above the source's keeps every frequency
    int dividing = 0; // else the highest one that divides it resamples cleanly
    int highest = 0;
    // The list ends with a 0 entry, so `*rate` is never 0 inside the loop and the `%` is safe.
    for (const int* rate = codec->supported_samplerates; *rate != 0; ++rate) {
        if (*rate == sourceRate)
            return sourceRate;
        if (*rate > sourceRate && (above == 0 || *rate < above)) {
            above = *rate;
        }
        if (sourceRate % *rate == 0) {
            dividing = std::max(dividing, *rate);
        }
        highest = std::max(highest, *rate);
    }
    return above != 0 ? above : dividing != 0 ? dividing : highest;
}

// Keeps the source's sample format when the encoder lists it, or when it lists none. Otherwise it
// takes the first listed format, and the caller converts to it.
AVSampleFormat ChooseFormat(const AVCodec* codec, AVSampleFormat sourceFormat) {
    if (!codec->sample_fmts)
        return sourceFormat;
    for (const AVSampleFormat* format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        if (*format == sourceFormat)
            return sourceFormat;
    }
    return codec->sample_fmts[0];
}

} // namespace

tagENCODER_CHOICE ChooseEncoder(const tagCONVERT_SETTINGS& settings, int sourceRate,
                                int sourceChannels, AVSampleFormat sourceFormat) {
    tagENCODER_CHOICE choice;
    const char* name = EncoderName(settings.eTarget);
    // A target with no name, or an encoder missing from this FFmpeg build, leaves pCodec null and
    // every other field at its default. Callers test pCodec before using the rest.
    choice.pCodec = name ? avcodec_find_encoder_by_name(name) : nullptr;
    if (!choice.pCodec)
        return choice;
    choice.nSampleRate = ChooseRate(choice.pCodec, settings.eTarget, sourceRate);
    // More than two source channels are capped at two; one or two pass through unchanged.
    choice.nChannels = std::min(sourceChannels, kMostChannels);
    choice.eSampleFormat = ChooseFormat(choice.pCodec, sourceFormat);
    return choice;
}

void ApplyQuality(const tagCONVERT_SETTINGS& settings, AVCodecContext* encoder) {
    // A VBR level only applies to MP3. CBR MP3, Opus and AAC all fall through to the bit rate.
    if (settings.eTarget == ETargetFormat::Mp3 && settings.nVbrLevel >= 0) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // global_quality is in lambda units, so the level is scaled by FF_QP2LAMBDA, and
        // libmp3lame divides it back out. V2 becomes 2 × FF_QP2LAMBDA.
        encoder->global_quality = FF_QP2LAMBDA * settings.nVbrLevel;
        return;
    }
    // The setting is in kbit/s: 128 becomes 128000 bit/s. The widening cast keeps the product in
    // 64 bits.
    encoder->bit_rate = static_cast<int64_t>(settings.nBitrate) * 1000;
}

const char* MuxerName(ETargetFormat target) {
    switch (target) {
    case ETargetFormat::Mp3:
        return "mp3";
    case ETargetFormat::Opus:
        return "ogg";
    case ETargetFormat::Aac:
        return "ipod";
    case ETargetFormat::None:
        break;
    }
    return nullptr;
}

AVCodecID CoverCodec(const QString& mime) {
    // The match ignores case and also takes the nonstandard "image/jpg".
    if (mime.compare(u"image/jpeg", Qt::CaseInsensitive) == 0 ||
        mime.compare(u"image/jpg", Qt::CaseInsensitive) == 0)
        return AV_CODEC_ID_MJPEG;
    if (mime.compare(u"image/png", Qt::CaseInsensitive) == 0)
        return AV_CODEC_ID_PNG;
    return AV_CODEC_ID_NONE;
}

} // namespace Convert
