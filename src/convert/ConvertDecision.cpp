/*
 * Decides per file whether a sync converts it or copies it, and gives each target's file
 * extension; DecideConversion checks the source's content format against the kept set and against
 * the format the target itself produces.
 */
#include "convert/ConvertDecision.h"

namespace Convert {
namespace {

// The format of the target's own files, which a device converting to it plays.
Tags::EAudioFormat FormatOfTarget(ETargetFormat target) {
    switch (target) {
    case ETargetFormat::Mp3:
        return Tags::EAudioFormat::Mp3;
    case ETargetFormat::Opus:
        return Tags::EAudioFormat::Opus;
    case ETargetFormat::Aac:
        return Tags::EAudioFormat::Aac;
    case ETargetFormat::None:
        break;
    }
    return Tags::EAudioFormat::Unknown;
}

} // namespace

tagCONVERT_DECISION DecideConversion(Tags::EAudioFormat source,
                                     const tagCONVERT_SETTINGS& settings) {
    // FormatOfTarget gives Unknown for None, but None targets and Unknown sources return before
    // this comparison; e.g. a FLAC source, Opus target and default kept set give {true, "opus"}.
    if (settings.eTarget == ETargetFormat::None || source == Tags::EAudioFormat::Unknown ||
        settings.setKept.count(source) != 0 || source == FormatOfTarget(settings.eTarget)) {
        return {};
    }
    return {true, TargetExtension(settings.eTarget)};
}

QString TargetExtension(ETargetFormat target) {
    switch (target) {
    case ETargetFormat::Mp3:
        return u"mp3"_qs;
    case ETargetFormat::Opus:
        return u"opus"_qs;
    case ETargetFormat::Aac:
        // AAC's extension is "m4a", while its TargetText word is "aac".
        return u"m4a"_qs;
    case ETargetFormat::None:
        break;
    }
    return {};
}

} // namespace Convert
